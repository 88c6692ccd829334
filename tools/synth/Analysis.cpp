/*
 * Measures stereo recordings held as interleaved left and right float samples, and decodes Ogg
 * Vorbis files into that form. measure gathers the figures for one track: it calls
 * integratedLoudness, truePeak and offsetOf, then does its own stereo, tail and spectrum passes.
 * Loudness and tail both rest on weightedSteps, which filters the samples and reduces them to one
 * power value per 100 ms. loopSeam works on decoded samples and a loop start in frames. Nothing is
 * kept between calls: filter memory and buffers are local to each one.
 */
#include "Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>

#include <vorbis/vorbisfile.h>

namespace synth {
namespace {

constexpr double kPiA = 3.14159265358979323846;

// One second-order section in direct form I.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  // The last two inputs and outputs. They carry over from call to call, so each channel and each
  // filter stage needs a Biquad of its own.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value moves back before the newer one overwrites it; the other order would lose x2
    // and y2.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K-weighting filter, worked out for any rate from the analogue
// prototypes behind the 48 kHz coefficients of BS.1770.
void kWeighting(int rate, Biquad& shelf, Biquad& highPass) {
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent keeps the corner at f0 whatever the rate is; it needs a rate above twice f0.
    const double k = std::tan(kPiA * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    // Dividing by a0 lets run leave that factor out. Low frequencies pass with gain 1 and the
    // highest with gain vh, about 1.585 or 4 dB.
    shelf.b0 = (vh + vb * k / q + k * k) / a0;
    shelf.b1 = 2.0 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / q + k * k) / a0;
    shelf.a1 = 2.0 * (k * k - 1.0) / a0;
    shelf.a2 = (1.0 - k / q + k * k) / a0;
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPiA * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // These sum to zero, so a constant offset in the recording adds nothing to the loudness once
    // the filter has settled.
    highPass.b0 = 1.0;
    highPass.b1 = -2.0;
    highPass.b2 = 1.0;
    highPass.a1 = 2.0 * (k * k - 1.0) / a0;
    highPass.a2 = (1.0 - k / q + k * k) / a0;
  }
}

// K-weighted squares summed over both channels, per 100 ms step (the gating blocks are four
// steps long and move one step at a time).
std::vector<double> weightedSteps(const std::vector<float>& stereo, int rate) {
  Biquad shelf[2], hp[2];
  for (int c = 0; c < 2; ++c) kWeighting(rate, shelf[c], hp[c]);
  const size_t frames = stereo.size() / 2;
  const size_t step = static_cast<size_t>(rate / 10);
  std::vector<double> steps;
  double acc = 0;
  size_t inStep = 0;
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const double y = hp[c].run(shelf[c].run(stereo[2 * i + static_cast<size_t>(c)]));
      acc += y * y;
    }
    if (++inStep == step) {
      // Divided by frames, not samples: the power of the two channels is added, so the same signal
      // in both counts 3 dB above one channel alone.
      steps.push_back(acc / static_cast<double>(step));
      acc = 0;
      inStep = 0;
    }
  }
  // A rest shorter than one step is dropped, so a recording under 100 ms gives an empty list.
  return steps;
}

double toLufs(double meanSquare) {
  // Silence has no logarithm and takes the floor of -90; a mean square of 1 gives -0.691.
  return std::max(-90.0, meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -90.0);
}

// In-place and unscaled forward transform; the length must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the entries in bit-reversed order. j is i with its bits mirrored: for n = 8, i = 1 gives
  // j = 4 and i = 3 gives j = 6. Testing i < j swaps each pair once; without it a second swap
  // would undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Joins pairs of half-length transforms into longer ones, until one spans the whole array.
  for (size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2.0 * kPiA / static_cast<double>(len);
    const std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (size_t j = 0; j < len / 2; ++j) {
        const auto u = a[i + j], v = a[i + j + len / 2] * w;
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

constexpr size_t kFft = 4096;

}  // namespace

std::vector<double> spectrumBands() {
  std::vector<double> v;
  // Third-octave centres, 31 of them from 19.7 Hz to 20159 Hz, in rising order, which the topKHz
  // search in measure relies on.
  for (int k = -17; k <= 13; ++k) v.push_back(1000.0 * std::pow(2.0, k / 3.0));  // 20 Hz..20 kHz
  return v;
}

double integratedLoudness(const std::vector<float>& stereo, int rate) {
  const auto steps = weightedSteps(stereo, rate);
  std::vector<double> blocks;
  // The first block ends at step 3, so a recording under 0.4 s has no blocks and comes out as -70.
  for (size_t i = 3; i < steps.size(); ++i)
    blocks.push_back((steps[i] + steps[i - 1] + steps[i - 2] + steps[i - 3]) / 4.0);
  auto gatedMean = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double b : blocks)
      if (toLufs(b) > gate) {
        sum += b;
        ++n;
      }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  // Two passes: the mean of the blocks above -70 sets a second gate 10 below itself. With half the
  // blocks at -20 and half at -35, the first mean is -22.9, the gate -32.9, and the result -20.
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0) return -70.0;
  return toLufs(gatedMean(toLufs(absolute) - 10.0));
}

// Gives one value per frame: the larger channel's peak at the sample or between it and the next.
// Where both samples lie under 0.3 of `from`, it is the plain sample peak.
std::vector<float> framePeaks(const std::vector<float>& stereo, double from) {
  // Four phases of a Hann-windowed sinc, 12 taps each side of the sample.
  constexpr int kOver = 4, kHalf = 12;
  double taps[kOver][2 * kHalf];
  for (int p = 0; p < kOver; ++p)
    for (int t = 0; t < 2 * kHalf; ++t) {
      // Distance in samples from the tap to the wanted point. For p = 2, taps 11 and 12 lie at
      // -0.5 and 0.5, halfway between two samples.
      const double x = (t - kHalf + 1) - static_cast<double>(p) / kOver;
      const double sinc = x == 0 ? 1.0 : std::sin(kPiA * x) / (kPiA * x);
      const double w = 0.5 + 0.5 * std::cos(kPiA * x / kHalf);
      taps[p][t] = sinc * w;
    }
  const long frames = static_cast<long>(stereo.size() / 2);
  std::vector<float> peaks(static_cast<size_t>(frames), 0.0f);
  for (int c = 0; c < 2; ++c)
    for (long i = 0; i < frames; ++i) {
      const double s = std::fabs(stereo[static_cast<size_t>(2 * i + c)]);
      const double next =
          i + 1 < frames ? std::fabs(stereo[static_cast<size_t>(2 * i + 2 + c)]) : 0.0;
      // The sample itself stands for phase 0, so just the three points between are interpolated.
      double peak = s;
      // Between two samples well under `from` the wave cannot reach it.
      if (s >= from * 0.3 || next >= from * 0.3)
        for (int p = 1; p < kOver; ++p) {
          double y = 0;
          for (int t = 0; t < 2 * kHalf; ++t) {
            const long j = i + t - kHalf + 1;
            // Taps beyond either end of the recording count as silence.
            if (j >= 0 && j < frames) y += taps[p][t] * stereo[static_cast<size_t>(2 * j + c)];
          }
          peak = std::max(peak, std::fabs(y));
        }
      auto& slot = peaks[static_cast<size_t>(i)];
      slot = std::max(slot, static_cast<float>(peak));
    }
  return peaks;
}

double truePeak(const std::vector<float>& stereo) {
  const auto peaks = framePeaks(stereo, 0.5);
  const float peak = peaks.empty() ? 0.0f : *std::max_element(peaks.begin(), peaks.end());
  return peak > 0 ? 20.0 * std::log10(peak) : -90.0;
}

TrackMeasures measure(const std::vector<float>& stereo, int rate) {
  TrackMeasures m;
  const size_t frames = stereo.size() / 2;
  m.seconds = static_cast<double>(frames) / rate;
  m.loudness = integratedLoudness(stereo, rate);
  m.truePeak = truePeak(stereo);

  double mid = 0, side = 0, ll = 0, rr = 0, lr = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double l = stereo[2 * i], r = stereo[2 * i + 1];
    mid += (l + r) * (l + r);
    side += (l - r) * (l - r);
    ll += l * l;
    rr += r * r;
    lr += l * r;
  }
  // The missing halves in mid and side cancel in the ratio. Identical channels have no side and
  // give -90.
  m.sideToMid = side > 0 && mid > 0 ? 10.0 * std::log10(side / mid) : -90.0;
  // 0 for channels alike up to their level, 1 for unrelated ones, 2 for one the inverse of the
  // other.
  m.decorrelation = ll > 0 && rr > 0 ? 1.0 - lr / std::sqrt(ll * rr) : 0.0;
  m.offset = offsetOf(stereo);

  const auto steps = weightedSteps(stereo, rate);
  double tail = 0;
  // The last half second, ungated; the minimum keeps the start index from wrapping below zero in
  // short recordings.
  const size_t last = std::min<size_t>(5, steps.size());
  for (size_t i = steps.size() - last; i < steps.size(); ++i) tail += steps[i];
  m.tailLoudness = last ? toLufs(tail / static_cast<double>(last)) : -90.0;

  // Mean power spectrum of the mid signal, Hann windowed frames side by side.
  std::vector<double> power(kFft / 2 + 1, 0.0);
  std::vector<std::complex<double>> buf(kFft);
  size_t count = 0;
  for (size_t start = 0; start + kFft <= frames; start += kFft, ++count) {
    for (size_t i = 0; i < kFft; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2.0 * kPiA * static_cast<double>(i) / kFft);
      buf[i] = {0.5 * (stereo[2 * (start + i)] + stereo[2 * (start + i) + 1]) * w, 0.0};
    }
    fft(buf);
    for (size_t k = 0; k < power.size(); ++k) power[k] += std::norm(buf[k]);
  }
  // Under 4096 frames there is no spectrum: it stays empty, and the division by count and the
  // search for a maximum below are not reached.
  if (count == 0) return m;
  const double binHz = static_cast<double>(rate) / kFft;
  for (double centre : spectrumBands()) {
    // A sixth of an octave each way, so neighbouring bands meet. At 44.1 kHz the bins are 10.8 Hz
    // apart: the 24.8 Hz band, from 22.1 to 27.8, holds none, and n stays 0.
    const double lo = centre / std::pow(2.0, 1.0 / 6.0), hi = centre * std::pow(2.0, 1.0 / 6.0);
    double sum = 0;
    int n = 0;
    for (size_t k = 1; k < power.size(); ++k) {
      const double f = static_cast<double>(k) * binHz;
      if (f >= lo && f < hi) {
        sum += power[k];
        ++n;
      }
    }
    // Narrow low bands take the nearest bin.
    if (n == 0) sum = power[static_cast<size_t>(std::lround(centre / binHz))];
    // The small addend keeps a silent band at -200 instead of minus infinity.
    m.spectrum.push_back(10.0 * std::log10(sum / static_cast<double>(count) + 1e-20));
  }
  const double loudest = *std::max_element(m.spectrum.begin(), m.spectrum.end());
  const auto bands = spectrumBands();
  for (size_t b = 0; b < bands.size(); ++b)
    if (m.spectrum[b] > loudest - 60.0) m.topKHz = bands[b] / 1000.0;
  return m;
}

double spectralCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t n = std::min(a.size(), b.size());
  if (n == 0) return 0;
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= static_cast<double>(n);
  mb /= static_cast<double>(n);
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < n; ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  // Subtracting the means makes a plain level difference between the spectra irrelevant; a flat
  // spectrum has no shape to compare and gives 0.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

bool decodeOgg(const std::string& path, std::vector<float>& stereo, int& rate) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    ov_clear(&vf);
    return false;
  }
  rate = static_cast<int>(info->rate);
  const int ch = info->channels;
  stereo.clear();
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0) stereo.reserve(static_cast<size_t>(total) * 2);
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    // A gap in the data is not fatal: the decoder carries on after it, while other negative
    // results end the decoding.
    if (n == OV_HOLE) continue;
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i) {
      stereo.push_back(pcm[0][i]);
      // A mono file's one channel goes to both sides.
      stereo.push_back(pcm[ch > 1 ? 1 : 0][i]);
    }
  }
  ov_clear(&vf);
  return !stereo.empty();
}

double offsetOf(const std::vector<float>& stereo) {
  const size_t frames = stereo.size() / 2;
  if (frames == 0) return 0;
  double sum[2] = {0, 0};
  for (size_t i = 0; i < frames; ++i)
    for (size_t c = 0; c < 2; ++c) sum[c] += stereo[2 * i + c];
  const double l = sum[0] / static_cast<double>(frames), r = sum[1] / static_cast<double>(frames);
  // The mean further from zero, with its sign: 0.01 and -0.02 give -0.02.
  return std::fabs(l) >= std::fabs(r) ? l : r;
}

long long loopStartOf(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return -1;
  long long at = -1;
  if (const char* v = vorbis_comment_query(ov_comment(&vf, -1), "LOOPSTART", 0)) {
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    // The tag must be a whole number to its end: "1000" is taken, "1000x" and "-5" leave -1. The
    // text belongs to vf, so it is read before ov_clear.
    if (end != v && *end == '\0' && n >= 0) at = n;
  }
  ov_clear(&vf);
  return at;
}

Seam loopSeam(const std::vector<float>& stereo, size_t loopStart, int rate) {
  Seam seam;
  const size_t frames = stereo.size() / 2;
  if (frames < 2 || loopStart >= frames) return seam;
  // 50 ms of frames, 2205 at 44.1 kHz, on each side of the seam.
  const size_t w = std::max<size_t>(1, static_cast<size_t>(rate / 20));
  double sq = 0;
  size_t n = 0;
  auto steps = [&](size_t from, size_t to) {  // steps i -> i + 1 for i in [from, to)
    for (size_t i = from; i < to && i + 1 < frames; ++i)
      for (size_t c = 0; c < 2; ++c) {
        const double d = stereo[2 * (i + 1) + c] - stereo[2 * i + c];
        sq += d * d;
        ++n;
      }
  };
  // The lower bound is clamped so that a recording shorter than the window starts at frame 0.
  steps(frames - 1 - std::min(w, frames - 1), frames - 1);
  steps(loopStart, loopStart + w);
  seam.typicalStep = n ? std::sqrt(sq / static_cast<double>(n)) : 0.0;
  auto at = [&](size_t frame, size_t c) { return static_cast<double>(stereo[2 * frame + c]); };
  for (size_t c = 0; c < 2; ++c) {
    // The step heard when playback goes from the last frame back to loopStart, to be judged
    // against typicalStep.
    seam.jump = std::max(seam.jump, std::fabs(at(loopStart, c) - at(frames - 1, c)));
    if (loopStart > 0) {
      seam.firstPassStep =
          std::max(seam.firstPassStep, std::fabs(at(loopStart, c) - at(loopStart - 1, c)));
      // Compares the two frames that come before loopStart, on the first pass and on a repeat;
      // when they are equal, the repeat enters with the same step as the first pass.
      seam.mismatch = std::max(seam.mismatch, std::fabs(at(frames - 1, c) - at(loopStart - 1, c)));
    }
  }
  return seam;
}

}  // namespace synth
