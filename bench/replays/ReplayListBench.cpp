// Opening the replays page on a folder of 1,000 long runs, each a valid replay of about 4 MB (just
// under the size cap). The page lists headers only, so neither its time nor its memory may grow
// with the recordings: the target is under 1 s and 100 MB. Counters: the replays listed, and the
// growth of peak resident memory while listing. The folder is written once, in the system's
// temporary folder, and removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "frontend/menu/ReplaysScreen.h"
#include "kit/Display.h"
#include "stage/Replay.h"

namespace {
namespace fs = std::filesystem;

constexpr int FILES = 1000;

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0.0;
}

// Starts a new peak: the next VmHWM is the highest resident size from now on.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The folder of replays, the working directory while it lives.
class ReplayFolder {
 public:
  ReplayFolder() : old_(fs::current_path()) {
    root_ = fs::temp_directory_path() / ("lumavex_replay_bench_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / Replay::PATH);
    fs::current_path(root_);
    // Ticks of a long run: flying, shooting, focusing, all the same three characters a tick.
    Replay run;
    run.character = 2;
    run.difficulty = "2";
    run.stage = "normal/stage3";
    run.lives = 3;
    run.power = 2;
    run.livesScore = 5000;
    run.powerScore = 3000;
    const int values[] = {0, 64, 66, 80, 72, 65, 0, 96};
    for (size_t i = 0; run.data.size() + 300 < Replay::MAX_FILE_BYTES; ++i)
      run.addTick(values[i % 8]);
    for (int k = 0; k < FILES; ++k) {
      run.label = "2026-01-01 00:00:00 - Neon District - Violet - Normal - run " + std::to_string(k);
      run.score = 1000 * k;
      std::ofstream(Replay::PATH + "/replay_" + std::to_string(1767225600000LL + 1000LL * k) +
                        ".rep",
                    std::ios::binary)
          << run.fileText();
    }
    bytes_ = run.fileText().size();
  }
  ~ReplayFolder() {
    fs::current_path(old_);
    fs::remove_all(root_);
  }
  size_t fileBytes() const { return bytes_; }

 private:
  fs::path old_, root_;
  size_t bytes_ = 0;
};

void OpenReplaysPage(benchmark::State& state) {
  ReplayFolder folder;
  ReplaysScreen page(std::make_shared<kit::Sprite>(), nullptr);
  double growthMB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    page.replays.clear();
    page.replays.shrink_to_fit();
    const double before = statusMB("VmRSS");
    resetPeak();
    state.ResumeTiming();
    page.loadReplays();
    state.PauseTiming();
    growthMB = std::max(growthMB, statusMB("VmHWM") - before);
    if (page.replays.size() != FILES) state.SkipWithError("not every replay was listed");
    state.ResumeTiming();
  }
  state.counters["replays"] = static_cast<double>(page.replays.size());
  state.counters["file_MB"] = static_cast<double>(folder.fileBytes()) / 1048576.0;
  state.counters["peak_growth_MB"] = growthMB;
}
BENCHMARK(OpenReplaysPage)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
