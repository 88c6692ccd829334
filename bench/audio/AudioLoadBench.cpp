// Start-up loading of every sound: the 40 loads the intro scene counts, from the first request to
// the last completion handed to the main thread, on the real OpenAL back end (loopback device,
// so no sound card is needed). Counters report resident memory after the loads.
//
// Opening one music file, as the load check and every start of a track do (open, then decode the
// first 4096 frames), for the worst files: the most bytes after the audio that are still
// accepted, a 64 MB file with its audio end at its end and 63 MB of zeros inside, and the 63 MB
// of zeros or random bytes after a track that are refused.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <vector>

#include "engine/SoundMeister.h"
#include "frontend/IntroScene.h"
#include "kit/MainThread.h"
#include "kit/platform/audio/OggReader.h"
#include "kit/platform/audio/OpenALAudio.h"

namespace {

double residentMB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

void LoadAllSounds(benchmark::State& state) {
  std::filesystem::current_path(LUMAVEX_SOURCE_DIR);
  const double rssBefore = residentMB();
  if (!kit::openLoopbackAudio(44100)) {
    state.SkipWithError("no loopback device");
    return;
  }
  double rssAfter = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SoundMeister::reset();
    auto scene = std::make_shared<IntroScene>();
    state.ResumeTiming();
    SoundMeister::init(*scene);
    while (scene->completed < scene->started) {
      kit::MainThread::drain();
      std::this_thread::yield();
    }
    state.PauseTiming();
    if (!SoundMeister::failedFiles.empty()) state.SkipWithError("a sound failed to load");
    rssAfter = residentMB();
    state.ResumeTiming();
  }
  const auto stats = kit::audioStats();
  state.counters["rss_after_MB"] = rssAfter;
  state.counters["rss_audio_MB"] = rssAfter - rssBefore;
  state.counters["effects_MB"] = stats.effectBytes / 1048576.0;
  SoundMeister::reset();
  kit::closeAudioDevice();
}
BENCHMARK(LoadAllSounds)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string randomBytes(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 987654321u;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

enum Worst { TrailingRandomAccepted, TrailingZerosAccepted, ZerosInside64MB, Zeros63MB, Random63MB };

void OpenWorstMusic(benchmark::State& state) {
  const auto which = static_cast<Worst>(state.range(0));
  const std::string track = readAll(std::string(LUMAVEX_SOURCE_DIR) + "/music/pause.ogg");
  // Just under what the window lets through: the window less the longest page there can be.
  const size_t accepted = kit::audio::TAIL_WINDOW - 65307 - 1;
  std::string bytes;
  switch (which) {
    case TrailingRandomAccepted: bytes = track + randomBytes(accepted); break;
    case TrailingZerosAccepted: bytes = track + std::string(accepted, '\0'); break;
    case ZerosInside64MB: {
      // The track's last page moved to the end of a 64 MB file, zeros before it.
      size_t last = track.size() - 27;
      while (std::memcmp(track.data() + last, "OggS", 4) != 0) --last;
      bytes = track.substr(0, last) +
              std::string(kit::audio::MAX_FILE_BYTES - track.size(), '\0') + track.substr(last);
      break;
    }
    case Zeros63MB: bytes = track.substr(0, 200000) + std::string(63u << 20, '\0'); break;
    case Random63MB: bytes = track.substr(0, 200000) + randomBytes(63u << 20); break;
  }
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lvx_bench_music_" + std::to_string(::getpid()) + ".ogg"))
                               .string();
  std::ofstream(path, std::ios::binary) << bytes;
  bool opened = false;
  std::string error;
  for (auto _ : state) {
    kit::audio::OggReader reader;
    opened = reader.openFile(path, error);
    if (opened) {
      std::vector<int16_t> probe(4096 * static_cast<size_t>(reader.channels()));
      opened = reader.read(probe.data(), 4096) > 0;
    }
  }
  std::filesystem::remove(path);
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1048576.0;
  state.counters["accepted"] = opened ? 1 : 0;
  state.SetLabel(opened ? "opens" : error);
  // A case that went the other way timed another path than the worst one it is named for.
  const bool meantToOpen = which != Zeros63MB && which != Random63MB;
  if (opened != meantToOpen)
    state.SkipWithError(meantToOpen ? ("meant to open, refused: " + error).c_str()
                                    : "meant to be refused, opened");
}
BENCHMARK(OpenWorstMusic)
    ->Arg(TrailingRandomAccepted)
    ->Arg(TrailingZerosAccepted)
    ->Arg(ZerosInside64MB)
    ->Arg(Zeros63MB)
    ->Arg(Random63MB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
