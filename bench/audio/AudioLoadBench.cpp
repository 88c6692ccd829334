// Start-up loading of every sound: the 40 loads the intro scene counts, from the first request to
// the last completion handed to the main thread, on the real OpenAL back end (loopback device,
// so no sound card is needed). Counters report resident memory after the loads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/SoundMeister.h"
#include "frontend/IntroScene.h"
#include "kit/MainThread.h"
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

}  // namespace

BENCHMARK_MAIN();
