#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "Analysis.h"
#include "Dsp.h"

namespace synth {
namespace {

// Smallest value of v within `reach` places either side, on a line or a circle.
std::vector<float> windowMin(const std::vector<float>& v, size_t reach, bool wrap) {
  const size_t n = v.size();
  std::vector<float> out(n, 1.0f);
  if (n == 0) return out;
  const long r = static_cast<long>(reach), len = static_cast<long>(n);
  auto at = [&](long i) -> float {
    if (wrap) return v[static_cast<size_t>(((i % len) + len) % len)];
    return i < 0 || i >= len ? 1.0f : v[static_cast<size_t>(i)];
  };
  std::deque<long> q;  // positions whose values rise from front to back
  for (long i = -r; i < len + r; ++i) {
    while (!q.empty() && at(q.back()) >= at(i)) q.pop_back();
    q.push_back(i);
    const long centre = i - r;
    if (centre < 0) continue;
    while (q.front() < centre - r) q.pop_front();
    out[static_cast<size_t>(centre)] = at(q.front());
  }
  return out;
}

void limit(std::vector<float>& stereo, int rate, double ceiling, bool wrap) {
  const size_t frames = stereo.size() / 2;
  // Peaks between the samples count: bright hats and bells overshoot their samples by decibels.
  std::vector<float> need = framePeaks(stereo, ceiling);
  for (float& p : need) p = static_cast<float>(p > ceiling ? ceiling / p : 1.0);
  const size_t look = static_cast<size_t>(0.004 * rate);
  auto gain = windowMin(need, look, wrap);
  // Let go slowly (about 80 ms), so the gain rides the beat instead of buzzing with the wave.
  const double release = 1.0 - std::exp(-1.0 / (0.08 * rate));
  for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
    double g = pass == 0 ? 1.0 : gain[frames - 1];
    for (size_t i = 0; i < frames; ++i) {
      g = std::min<double>(gain[i], g + (1.0 - g) * release);
      gain[i] = static_cast<float>(g);
    }
  }
  // Average over half the look-ahead: a smooth gain that is still under every peak's need.
  const long half = static_cast<long>(look / 2), len = static_cast<long>(frames);
  double sum = 0;
  auto at = [&](long i) -> double {
    if (wrap) return gain[static_cast<size_t>(((i % len) + len) % len)];
    return i < 0 || i >= len ? 1.0 : gain[static_cast<size_t>(i)];
  };
  for (long i = -half; i <= half; ++i) sum += at(i);
  std::vector<float> smooth(frames);
  for (long i = 0; i < len; ++i) {
    smooth[static_cast<size_t>(i)] = static_cast<float>(sum / static_cast<double>(2 * half + 1));
    sum += at(i + half + 1) - at(i - half);
  }
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < 2; ++c)
      stereo[2 * i + c] = static_cast<float>(
          std::clamp(static_cast<double>(stereo[2 * i + c] * smooth[i]), -ceiling, ceiling));
}

}  // namespace

void blockDc(std::vector<float>& v, int channels, int rate, double cornerHz, bool wrap) {
  const size_t ch = static_cast<size_t>(channels), frames = v.size() / ch;
  if (frames == 0) return;
  const double r = std::exp(-2.0 * kPi * cornerHz / rate);
  for (size_t c = 0; c < ch; ++c) {
    double x1 = 0, y1 = 0;
    if (wrap) {
      // Start with the state the end leaves (twice round, so it has settled).
      x1 = v[(frames - 1) * ch + c];
      for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < frames; ++i) {
          const double x = v[i * ch + c];
          y1 = x - x1 + r * y1;
          x1 = x;
        }
    } else {
      x1 = v[c];  // the first sample is the signal's start, not a step from silence
    }
    for (size_t i = 0; i < frames; ++i) {
      const double x = v[i * ch + c];
      y1 = x - x1 + r * y1;
      x1 = x;
      v[i * ch + c] = static_cast<float>(y1);
    }
  }
}

void removeMean(std::vector<float>& v, int channels) {
  const size_t ch = static_cast<size_t>(channels), frames = v.size() / ch;
  if (frames < 3) return;
  std::vector<double> w(frames);
  double wsum = 0;
  for (size_t i = 0; i < frames; ++i) {
    w[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(frames - 1));
    wsum += w[i];
  }
  for (size_t c = 0; c < ch; ++c) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += v[i * ch + c];
    const double k = sum / wsum;
    for (size_t i = 0; i < frames; ++i) v[i * ch + c] = static_cast<float>(v[i * ch + c] - k * w[i]);
  }
}

double master(std::vector<float>& stereo, int rate, double targetLufs, double ceilingDb,
              bool wrap) {
  const double ceiling = std::pow(10.0, ceilingDb / 20.0);
  // Below the kick's fundamental: takes a steady offset out and leaves the music alone.
  blockDc(stereo, 2, rate, 5.0, wrap);
  const std::vector<float> mix = stereo;
  double gainDb = targetLufs - integratedLoudness(mix, rate);
  double reached = targetLufs;
  // Limiting takes a little loudness away: measure again and make up for it.
  for (int round = 0; round < 3; ++round) {
    const float g = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = mix[i] * g;
    limit(stereo, rate, ceiling, wrap);
    reached = integratedLoudness(stereo, rate);
    if (std::fabs(reached - targetLufs) < 0.1) break;
    gainDb += targetLufs - reached;
  }
  return reached;
}

}  // namespace synth
