// Two copies of the game saving into one folder at the same moment, as two clicks on a launcher
// start them (tests/support/TwoCopies.h: forked processes released together).
//   replays: each copy saves --replays replays as fast as it can, for --rounds rounds (a fresh
//            folder each round); a save reported done must hold that save's own bytes.
//   score:   each copy writes one score.dat --writes times through kit::Files::writeText.
// Usage: lumavex_savecopies [--replays N] [--rounds R] [--writes M] [--folder DIR]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "kit/Files.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "support/TwoCopies.h"

namespace {
namespace fs = std::filesystem;
using testing_support::runTwoCopies;

// Every save's bytes differ: its copy and number are in the stage title, so in the label.
std::string title(int copy, int i) {
  return "copy " + std::to_string(copy) + " save " + std::to_string(i);
}

std::string scoreText(int copy, int i) {
  return "{\"copy\":" + std::to_string(copy) + ",\"write\":" + std::to_string(i) + ",\"pad\":\"" +
         std::string(static_cast<size_t>(i % 613), 'x') + "\"}";
}

// A failure's reason with its numbers left out, so that one kind of failure is one line.
std::string kindOf(const std::string& reason) {
  std::string out;
  for (char ch : reason)
    if (ch < '0' || ch > '9') out += ch;
    else if (out.empty() || out.back() != 'N') out += 'N';
  return out;
}

// Files in the folder that are none of the saved ones (temporaries left behind).
int leftovers(const std::string& folder, const std::string& savedTail) {
  int n = 0;
  for (const auto& name : kit::Files::readDirectory(folder))
    if (name.size() < savedTail.size() ||
        name.compare(name.size() - savedTail.size(), savedTail.size(), savedTail) != 0)
      ++n;
  return n;
}
}  // namespace

int main(int argc, char** argv) {
  int replays = 150, rounds = 3, writes = 2000;
  std::string folder;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--replays") replays = std::atoi(argv[i + 1]);
    else if (a == "--rounds") rounds = std::atoi(argv[i + 1]);
    else if (a == "--writes") writes = std::atoi(argv[i + 1]);
    else if (a == "--folder") folder = argv[i + 1];
  }
  if (folder.empty()) {
    char name[] = "/tmp/lumavex-savecopies-XXXXXX";
    if (!::mkdtemp(name)) return 2;
    folder = name;
  }
  fs::create_directories(folder);
  fs::current_path(folder);
  std::map<std::string, int> reasons;

  int saves = 0, done = 0, own = 0, left = 0;
  for (int round = 0; round < rounds; ++round) {
    fs::remove_all(Replay::PATH);
    const auto copies = runTwoCopies(replays, [](int copy, int i) {
      Level level;
      level.name = title(copy, i);
      level.replay->addTick(copy);
      return level.replay->save(level, "normal/stage1", std::nullopt);
    });
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < static_cast<int>(copies[c].size()); ++i) {
        const auto& s = copies[c][i];
        ++saves;
        if (s.path.empty()) {
          ++reasons[kindOf(s.error)];
          continue;
        }
        ++done;
        try {
          const Replay r = Replay::fromFileText(kit::Files::readText(s.path));
          if (r.label.find(" - " + title(c, i) + " - ") != std::string::npos &&
              r.data == (c ? "  1" : "  0") && r.stage == "normal/stage1")
            ++own;
        } catch (const kit::KitError&) {
        }
      }
    left += leftovers(Replay::PATH, ".rep");
  }
  const int replayFailed = saves - done;

  fs::create_directories("score");
  const auto writers = runTwoCopies(writes, [](int copy, int i) {
    kit::Files::writeText("score/score.dat", scoreText(copy, i));
    return std::string("score/score.dat");
  });
  int scoreDone = 0, scoreFailed = 0;
  for (const auto& copy : writers)
    for (const auto& s : copy) s.path.empty() ? (++reasons[kindOf(s.error)], ++scoreFailed) : ++scoreDone;
  // The last whole write wins: one of the two copies' last writes.
  const std::string last = kit::Files::readText("score/score.dat");
  const bool lastWins = last == scoreText(0, writes - 1) || last == scoreText(1, writes - 1);

  std::printf("replays %5d saves: %5d reported done (%d holding their own bytes, %d not), "
              "%d failed; %d other files left\n",
              saves, done, own, done - own, replayFailed, left);
  std::printf("score   %5d writes: %5d reported done, %d failed; score.dat %s; %d other files "
              "left\n",
              scoreDone + scoreFailed, scoreDone, scoreFailed,
              lastWins ? "holds a copy's last write" : "does NOT hold a copy's last write",
              leftovers("score", "score.dat"));
  for (const auto& [why, n] : reasons) std::printf("  %5d x %s\n", n, why.c_str());
  fs::current_path("/");
  fs::remove_all(folder);
  return 0;
}
