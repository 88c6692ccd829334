// lumavex_musiccheck [--check] [music folder]
// Prints, for every committed music track, its length, loudness, true peak, stereo width, top
// end and how quietly it ends, then how alike the tracks' mean spectra are. With --check it fails
// when the tracks stray from one loudness, peak too high or sound too alike between districts.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Analysis.h"

namespace {

const char* kTracks[] = {"stage1", "stage2", "stage3", "stage4", "stage5", "boss1", "boss2",
                         "boss3",  "boss4",  "boss5",  "pause",  "loss",   "stats", "victory"};
constexpr size_t kCount = sizeof(kTracks) / sizeof(kTracks[0]);

// The district a track belongs to (1-5), 0 for the menu and jingle tracks.
int districtOf(const std::string& name) {
  for (const char* prefix : {"stage", "boss"}) {
    const size_t n = std::strlen(prefix);
    if (name.compare(0, n, prefix) == 0) return std::atoi(name.c_str() + n);
  }
  return 0;
}

// The targets a change to the music has to meet.
constexpr double kLoudnessSpread = 1.0;      // LU either side of the tracks' median loudness
constexpr double kPeakCeiling = -1.0;        // dBTP
constexpr double kMostAlike = 0.95;          // spectral correlation between two districts

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::string folder = std::string(LUMAVEX_SOURCE_DIR) + "/music";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) check = true;
    else folder = argv[i];
  }

  std::vector<synth::TrackMeasures> m(kCount);
  std::vector<bool> read(kCount, false);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < kCount;) {
      std::vector<float> pcm;
      int rate = 0;
      if (!synth::decodeOgg(folder + "/" + kTracks[i] + ".ogg", pcm, rate)) continue;
      m[i] = synth::measure(pcm, rate);
      read[i] = true;
    }
  };
  std::vector<std::thread> threads;
  const unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  int failures = 0;
  std::vector<double> levels;
  for (size_t i = 0; i < kCount; ++i)
    if (read[i]) levels.push_back(m[i].loudness);
  std::sort(levels.begin(), levels.end());
  const double median = levels.empty() ? -70 : levels[levels.size() / 2];

  std::printf("%-8s %8s %8s %7s %8s %7s %7s %8s\n", "track", "length", "LUFS", "dBTP", "S/M dB",
              "1-corr", "top kHz", "end LU");
  for (size_t i = 0; i < kCount; ++i) {
    if (!read[i]) {
      std::printf("%-8s unreadable\n", kTracks[i]);
      ++failures;
      continue;
    }
    const auto& t = m[i];
    std::printf("%-8s %7.1fs %8.1f %7.2f %8.1f %7.3f %7.1f %8.1f\n", kTracks[i], t.seconds,
                t.loudness, t.truePeak, t.sideToMid, t.decorrelation, t.topKHz,
                t.tailLoudness - t.loudness);
    if (check && std::fabs(t.loudness - median) > kLoudnessSpread) {
      std::printf("  %s: %.1f LUFS is more than %.0f LU from the median %.1f\n", kTracks[i],
                  t.loudness, kLoudnessSpread, median);
      ++failures;
    }
    if (check && t.truePeak > kPeakCeiling) {
      std::printf("  %s: true peak %.2f dBTP above %.0f\n", kTracks[i], t.truePeak, kPeakCeiling);
      ++failures;
    }
  }

  std::printf("\nspectral correlation (mean third-octave spectra, dB)\n%-8s", "");
  for (size_t j = 0; j < kCount; ++j) std::printf(" %7s", kTracks[j]);
  std::printf("\n");
  double worst = -1;
  std::string worstPair;
  for (size_t i = 0; i < kCount; ++i) {
    std::printf("%-8s", kTracks[i]);
    for (size_t j = 0; j < kCount; ++j) {
      const double c = read[i] && read[j]
                           ? synth::spectralCorrelation(m[i].spectrum, m[j].spectrum)
                           : 0.0;
      std::printf(" %7.3f", c);
      const int di = districtOf(kTracks[i]), dj = districtOf(kTracks[j]);
      if (i < j && di && dj && di != dj && c > worst) {
        worst = c;
        worstPair = std::string(kTracks[i]) + " / " + kTracks[j];
      }
    }
    std::printf("\n");
  }
  std::printf("\nmost alike across districts: %s at %.3f\n", worstPair.c_str(), worst);
  if (check && worst >= kMostAlike) {
    std::printf("  districts too alike (at least %.2f)\n", kMostAlike);
    ++failures;
  }
  return failures ? 1 : 0;
}
