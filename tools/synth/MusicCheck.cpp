// lumavex_musiccheck [--check] [music folder [sounds folder]]
// Prints, for every committed music track, its length, loudness, true peak, stereo width, top
// end, how quietly it ends, its steady offset and, for a track that loops from a point inside it,
// where and how smoothly its end joins that point; then how alike the tracks' mean spectra are,
// and every sound effect's length, peak and offset. With --check it fails when the tracks stray
// from one loudness, peak too high or sound too alike between districts, when a stage track has
// no loop point or clicks where its loop joins, or when any file sits off zero.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
constexpr double kMostOffset = 0.002;        // a file's mean, either way from zero (full scale 1)
// A stage track holds on a loop this long after its stage's music.
constexpr double kLoopMin = 20.0, kLoopMax = 45.0;
// Where a loop joins, the last sample stays within this many typical steps between neighbouring
// samples of the sample before the loop start: the end then runs on into the loop start as the
// first pass did, but for the coding noise at the two spots (up to about 1.3 steps). A loop
// point off by a single frame already misses by two steps or more, a click by far more.
constexpr double kSeamSteps = 2.0;

bool isStageTrack(const std::string& name) { return name.rfind("stage", 0) == 0; }

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) check = true;
    else folders.push_back(argv[i]);
  }
  const std::string folder =
      folders.size() > 0 ? folders[0] : std::string(LUMAVEX_SOURCE_DIR) + "/music";
  const std::string soundFolder =
      folders.size() > 1 ? folders[1]
                         : (std::filesystem::path(folder).parent_path() / "sounds").string();

  std::vector<synth::TrackMeasures> m(kCount);
  std::vector<bool> read(kCount, false);
  std::vector<long long> loopStart(kCount, -1);
  std::vector<synth::Seam> seam(kCount);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < kCount;) {
      std::vector<float> pcm;
      int rate = 0;
      const std::string path = folder + "/" + kTracks[i] + ".ogg";
      if (!synth::decodeOgg(path, pcm, rate)) continue;
      m[i] = synth::measure(pcm, rate);
      loopStart[i] = synth::loopStartOf(path);
      if (loopStart[i] >= 0 && static_cast<size_t>(loopStart[i]) < pcm.size() / 2)
        seam[i] = synth::loopSeam(pcm, static_cast<size_t>(loopStart[i]), rate);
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

  std::printf("%-8s %8s %8s %7s %8s %7s %7s %8s %8s %9s  %s\n", "track", "length", "LUFS",
              "dBTP", "S/M dB", "1-corr", "top kHz", "end LU", "offset", "loop from",
              "seam: jump/first pass/mismatch/typical step");
  for (size_t i = 0; i < kCount; ++i) {
    if (!read[i]) {
      std::printf("%-8s unreadable\n", kTracks[i]);
      ++failures;
      continue;
    }
    const auto& t = m[i];
    char loop[48] = "-", join[96] = "-";
    if (loopStart[i] >= 0) {
      std::snprintf(loop, sizeof loop, "%.2fs", static_cast<double>(loopStart[i]) / 44100.0);
      std::snprintf(join, sizeof join, "%.4f/%.4f/%.4f/%.4f", seam[i].jump,
                    seam[i].firstPassStep, seam[i].mismatch, seam[i].typicalStep);
    }
    std::printf("%-8s %7.1fs %8.1f %7.2f %8.1f %7.3f %7.1f %8.1f %8.4f %9s  %s\n", kTracks[i],
                t.seconds, t.loudness, t.truePeak, t.sideToMid, t.decorrelation, t.topKHz,
                t.tailLoudness - t.loudness, t.offset, loop, join);
    if (check && std::fabs(t.offset) > kMostOffset) {
      std::printf("  %s: offset %.4f, more than %.3f from zero\n", kTracks[i], t.offset,
                  kMostOffset);
      ++failures;
    }
    if (check && isStageTrack(kTracks[i])) {
      const double frames = t.seconds * 44100.0;
      const double loopSeconds = t.seconds - static_cast<double>(loopStart[i]) / 44100.0;
      if (loopStart[i] <= 0 || static_cast<double>(loopStart[i]) >= frames) {
        std::printf("  %s: no LOOPSTART inside the file\n", kTracks[i]);
        ++failures;
      } else if (loopSeconds < kLoopMin || loopSeconds > kLoopMax) {
        std::printf("  %s: loops %.1f s, not %.0f-%.0f s\n", kTracks[i], loopSeconds, kLoopMin,
                    kLoopMax);
        ++failures;
      } else if (seam[i].mismatch > std::max(kSeamSteps * seam[i].typicalStep, 1e-3)) {
        std::printf("  %s: the loop joins with a jump of %.4f where the first pass stepped %.4f "
                    "(typical step %.4f): a click\n",
                    kTracks[i], seam[i].jump, seam[i].firstPassStep, seam[i].typicalStep);
        ++failures;
      }
    }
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

  // The sound effects: each one centred on zero.
  std::vector<std::string> sounds;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(soundFolder, ec))
    if (e.path().extension() == ".ogg") sounds.push_back(e.path().string());
  std::sort(sounds.begin(), sounds.end());
  std::printf("\n%-16s %8s %8s %8s\n", "sound", "length", "peak dB", "offset");
  if (sounds.empty()) {
    std::printf("no sounds in %s\n", soundFolder.c_str());
    ++failures;
  }
  for (const auto& path : sounds) {
    const std::string name = std::filesystem::path(path).stem().string();
    std::vector<float> pcm;
    int rate = 0;
    if (!synth::decodeOgg(path, pcm, rate)) {
      std::printf("%-16s unreadable\n", name.c_str());
      ++failures;
      continue;
    }
    double peak = 0;
    for (float v : pcm) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    const double offset = synth::offsetOf(pcm);
    std::printf("%-16s %7.2fs %8.1f %8.4f\n", name.c_str(),
                static_cast<double>(pcm.size() / 2) / rate,
                20.0 * std::log10(std::max(peak, 1e-9)), offset);
    if (check && std::fabs(offset) > kMostOffset) {
      std::printf("  %s: offset %.4f, more than %.3f from zero\n", name.c_str(), offset,
                  kMostOffset);
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
