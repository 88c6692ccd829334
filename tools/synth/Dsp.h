#pragma once
// Small deterministic DSP kit for the synthesiser: random numbers, band-limited oscillators,
// a state-variable filter, envelopes and a few helpers. Everything is plain double arithmetic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// xorshift64*: the same seed gives the same sounds everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {
    if (!s_) s_ = 1;
  }
  uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 2685821657736338717ULL;
  }
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + (b - a) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n); }
  double noise() { return uniform() * 2.0 - 1.0; }
  bool chance(double p) { return uniform() < p; }

 private:
  uint64_t s_;
};

inline double midiToHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// PolyBLEP residual for band-limited saw and square waves.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

enum class Wave { Sine, Triangle, Saw, Square, Pulse25, Noise };

class Osc {
 public:
  double phase = 0.0;
  // One sample at frequency hz; advances the phase.
  double next(Wave w, double hz, Rng* rng = nullptr) {
    const double dt = std::min(0.5, hz / kRate);
    double v = 0.0;
    switch (w) {
      case Wave::Sine: v = std::sin(kTwoPi * phase); break;
      case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
      case Wave::Saw: v = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
      case Wave::Square:
      case Wave::Pulse25: {
        const double width = w == Wave::Square ? 0.5 : 0.25;
        v = phase < width ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        double t2 = phase - width;
        if (t2 < 0) t2 += 1.0;
        v -= polyBlep(t2, dt);
        break;
      }
      case Wave::Noise: v = rng ? rng->noise() : 0.0; break;
    }
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    return v;
  }
};

// Topology-preserving state-variable filter (low, band and high outputs).
class Svf {
 public:
  double low = 0, band = 0, high = 0;
  void set(double cutoffHz, double q) {
    cutoffHz = std::clamp(cutoffHz, 20.0, kRate * 0.45);
    g_ = std::tan(kPi * cutoffHz / kRate);
    k_ = 1.0 / std::max(0.5, q);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
  }
  void process(double v0) {
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    low = v2;
    band = v1;
    high = v0 - k_ * v1 - v2;
  }

 private:
  double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Attack-decay-sustain-release, linear attack and exponential-ish decay and release.
struct Adsr {
  double a = 0.005, d = 0.1, s = 0.8, r = 0.1;
  // Level at time t for a note held for `held` seconds.
  double at(double t, double held) const {
    auto level = [&](double x) {
      if (x < a) return a > 0 ? x / a : 1.0;
      const double y = x - a;
      return s + (1.0 - s) * std::exp(-y / std::max(1e-4, d / 3.0));
    };
    if (t < held) return level(t);
    const double rel = t - held;
    if (rel >= r) return 0.0;
    return level(held) * std::exp(-rel / std::max(1e-4, r / 4.0)) * (1.0 - rel / r);
  }
};

inline double softClip(double x) { return std::tanh(x); }

inline void normalize(std::vector<float>& v, double peak) {
  double m = 0;
  for (float s : v) m = std::max(m, static_cast<double>(std::fabs(s)));
  if (m <= 0) return;
  const double g = peak / m;
  for (float& s : v) s = static_cast<float>(s * g);
}

// Short fades so a sound starts and ends without a click.
inline void fadeEdges(std::vector<float>& v, int channels, double inSec, double outSec) {
  const size_t frames = v.size() / static_cast<size_t>(channels);
  const size_t fin = std::min(frames, static_cast<size_t>(inSec * kRate));
  const size_t fout = std::min(frames, static_cast<size_t>(outSec * kRate));
  for (size_t i = 0; i < fin; ++i)
    for (int c = 0; c < channels; ++c) v[i * channels + c] *= static_cast<float>(i) / fin;
  for (size_t i = 0; i < fout; ++i)
    for (int c = 0; c < channels; ++c)
      v[(frames - 1 - i) * channels + c] *= static_cast<float>(i) / fout;
}

}  // namespace synth
