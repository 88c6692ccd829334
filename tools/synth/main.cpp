// lumavex_synth [output root] [name ...]
// Writes sounds/<effect>.ogg (mono) and music/<track>.ogg (stereo) under the output root (the
// repository by default). With names, only those files are written.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Analysis.h"
#include "Dsp.h"
#include "Effects.h"
#include "Mastering.h"
#include "Music.h"
#include "OggWriter.h"
#include "StageTiming.h"

namespace {
constexpr float kEffectQuality = 0.3f;
constexpr float kMusicQuality = 0.4f;  // ~110-140 kbit/s: keeps the top end and the stereo image
// LUFS, every track: in play the effects come to about -18.5 LUFS at full volume, and the music
// sits 3-4 dB under them, with room left under full scale for the loudest moments.
constexpr double kMusicLoudness = -22.0;
constexpr double kPeakCeiling = -1.0;     // dBTP of the decoded file
// A stage track's holding section loops this long, at least and at most.
constexpr double kHoldMin = 20.0, kHoldMax = 45.0;
}  // namespace

int main(int argc, char** argv) {
  std::string root = argc > 1 ? argv[1] : LUMAVEX_SOURCE_DIR;
  std::set<std::string> only;
  for (int i = 2; i < argc; ++i) only.insert(argv[i]);
  auto wanted = [&](const std::string& n) { return only.empty() || only.count(n) > 0; };
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(root) / "sounds");
  fs::create_directories(fs::path(root) / "music");
  int failures = 0;
  std::mutex printMu;

  int serial = 1;
  for (auto& [name, samples] : synth::makeEffects()) {
    ++serial;
    if (!wanted(name)) continue;
    const auto path = (fs::path(root) / "sounds" / (name + ".ogg")).string();
    if (!synth::writeOgg(path, samples, 1, synth::kRate, kEffectQuality, serial, name)) {
      std::fprintf(stderr, "failed: %s\n", path.c_str());
      ++failures;
      continue;
    }
    std::printf("%-28s %6.2f s %8ju bytes\n", ("sounds/" + name + ".ogg").c_str(),
                static_cast<double>(samples.size()) / synth::kRate,
                static_cast<uintmax_t>(fs::file_size(path)));
  }

  // Each stage track lasts as long as its stage's waves: from its own music step to the boss's.
  std::vector<double> stageSeconds;
  for (int s = 1; s <= 5; ++s) {
    const std::string stage = "stage" + std::to_string(s), boss = "boss" + std::to_string(s);
    const auto t = synth::stageTiming(std::string(LUMAVEX_SOURCE_DIR) + "/assets/common/" + stage +
                                          "/sequence.json",
                                      stage, boss);
    if (!t.error.empty()) {
      std::fprintf(stderr, "%s\n", t.error.c_str());
      return 1;
    }
    if (!t.warning.empty()) std::fprintf(stderr, "%s: %s\n", stage.c_str(), t.warning.c_str());
    stageSeconds.push_back(static_cast<double>(t.ticks) / synth::kTicksPerSecond);
  }
  const auto songs = synth::allSongs(stageSeconds);
  std::atomic<size_t> next{0};
  std::atomic<int> musicFailures{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < songs.size();) {
      const auto& s = songs[i];
      if (!wanted(s.name)) continue;
      const double secs = synth::songSeconds(s);
      const bool stage = s.name.rfind("stage", 0) == 0, boss = s.name.rfind("boss", 0) == 0;
      std::string refusal;
      if (boss && (secs < 60.0 || !s.loop)) refusal = "boss music must loop a minute";
      if (stage) {
        const auto l = synth::stageLayout(s);
        const double hold = static_cast<double>(l.frames - l.loopStart) / synth::kRate;
        if (s.loop || s.holding.empty() || s.lengthSeconds < 10.0 || hold < kHoldMin ||
            hold > kHoldMax)
          refusal = "a stage track runs as long as its stage, then holds on a loop of 20-45 s";
      }
      if (!refusal.empty()) {
        std::lock_guard<std::mutex> lk(printMu);
        std::fprintf(stderr, "%s: %.1f s, looping %d: %s\n", s.name.c_str(), secs, s.loop,
                     refusal.c_str());
        ++musicFailures;
        continue;
      }
      const auto mix = synth::renderSong(s);
      // A stage track is mastered with a second past its end, so the limiter and the filters run
      // on into the loop as the player will, then cut to its length.
      const synth::StageLayout layout = stage ? synth::stageLayout(s) : synth::StageLayout{};
      const long long loopStart = stage ? static_cast<long long>(layout.loopStart) : -1;
      const auto path = (fs::path(root) / "music" / (s.name + ".ogg")).string();
      // The encoder overshoots the mix's peaks a little: lower the limiter until the decoded
      // file keeps under the ceiling.
      double ceiling = kPeakCeiling - 0.8;
      synth::TrackMeasures got;
      bool ok = false;
      for (int attempt = 0; attempt < 6; ++attempt) {
        auto pcm = mix;
        synth::master(pcm, synth::kRate, kMusicLoudness, ceiling, s.loop);
        if (stage) pcm.resize(layout.frames * 2);
        ok = synth::writeOgg(path, pcm, 2, synth::kRate, kMusicQuality,
                             1000 + static_cast<int>(i), s.name, loopStart);
        std::vector<float> decoded;
        int rate = 0;
        ok = ok && synth::decodeOgg(path, decoded, rate);
        if (!ok) break;
        got.truePeak = synth::truePeak(decoded);
        got.loudness = synth::integratedLoudness(decoded, rate);
        if (got.truePeak <= kPeakCeiling - 0.1) break;
        ceiling -= got.truePeak - (kPeakCeiling - 0.2);
      }
      std::lock_guard<std::mutex> lk(printMu);
      if (ok && got.truePeak > kPeakCeiling) {
        std::fprintf(stderr, "%s: true peak %.2f dBTP stays above %.1f\n", s.name.c_str(),
                     got.truePeak, kPeakCeiling);
        ok = false;
      }
      if (!ok) {
        std::fprintf(stderr, "failed: %s\n", path.c_str());
        ++musicFailures;
        continue;
      }
      std::string loops = s.loop ? ", loops" : "";
      if (stage) {
        char text[96];
        std::snprintf(text, sizeof text, ", phrase ends %.2f s, loops from %.2f s",
                      static_cast<double>(layout.phraseEnd) / synth::kRate,
                      static_cast<double>(layout.loopStart) / synth::kRate);
        loops = text;
      }
      std::printf("%-28s %6.2f s %8ju bytes  %.1f bpm%s, %.1f LUFS, %.2f dBTP (limit %.1f)\n",
                  ("music/" + s.name + ".ogg").c_str(), secs,
                  static_cast<uintmax_t>(fs::file_size(path)), s.bpm, loops.c_str(), got.loudness,
                  got.truePeak, ceiling);
    }
  };
  std::vector<std::thread> threads;
  const unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  failures += musicFailures;
  return failures ? 1 : 0;
}
