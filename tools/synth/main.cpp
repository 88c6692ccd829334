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

#include "Dsp.h"
#include "Effects.h"
#include "Music.h"
#include "OggWriter.h"

namespace {
constexpr float kEffectQuality = 0.3f;
constexpr float kMusicQuality = -0.1f;  // ~45-60 kbit/s: all music fits in a few megabytes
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

  const auto songs = synth::allSongs();
  std::atomic<size_t> next{0};
  std::atomic<int> musicFailures{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < songs.size();) {
      const auto& s = songs[i];
      if (!wanted(s.name)) continue;
      const bool needsMinute = s.name.rfind("stage", 0) == 0 || s.name.rfind("boss", 0) == 0;
      const double secs = synth::songSeconds(s);
      if (needsMinute && (secs < 60.0 || !s.loop)) {
        std::lock_guard<std::mutex> lk(printMu);
        std::fprintf(stderr, "%s: %.1f s, looping %d: stage and boss music must loop a minute\n",
                     s.name.c_str(), secs, s.loop);
        ++musicFailures;
        continue;
      }
      const auto pcm = synth::renderSong(s);
      const auto path = (fs::path(root) / "music" / (s.name + ".ogg")).string();
      const bool ok = synth::writeOgg(path, pcm, 2, synth::kRate, kMusicQuality,
                                      1000 + static_cast<int>(i), s.name);
      std::lock_guard<std::mutex> lk(printMu);
      if (!ok) {
        std::fprintf(stderr, "failed: %s\n", path.c_str());
        ++musicFailures;
        continue;
      }
      std::printf("%-28s %6.2f s %8ju bytes  %s, %.0f bpm%s\n",
                  ("music/" + s.name + ".ogg").c_str(),
                  static_cast<double>(pcm.size() / 2) / synth::kRate,
                  static_cast<uintmax_t>(fs::file_size(path)), s.name.c_str(), s.bpm,
                  s.loop ? ", loops" : "");
    }
  };
  std::vector<std::thread> threads;
  const unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  failures += musicFailures;
  return failures ? 1 : 0;
}
