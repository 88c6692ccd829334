// Two copies of the game saving into one folder at the same moment, as two clicks on a launcher
// start them. Each copy is a forked process; both start saving together.
//   replays: each copy saves --replays replays as fast as it can, for --rounds rounds (a fresh
//            folder each round); a save reported done must hold that save's own bytes.
//   score:   each copy writes one score.dat --writes times through kit::Files::writeText.
// Usage: lumavex_savecopies [--replays N] [--rounds R] [--writes M] [--folder DIR]
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/Error.h"
#include "kit/Files.h"
#include "stage/Level.h"
#include "stage/Replay.h"

namespace {
namespace fs = std::filesystem;

// What a copy reports about one save: where it went (empty when it failed) and what it wrote.
struct Saved {
  std::string path, text;
};

// Runs work(copy) in two forked copies released at the same moment; each child hands back its
// records through a file of its own, read once both have ended.
std::vector<std::vector<Saved>> runTwoCopies(const std::string& results,
                                             const std::function<std::vector<Saved>(int)>& work) {
  int go[2];
  if (::pipe(go) != 0) std::exit(2);
  pid_t kids[2];
  for (int c = 0; c < 2; ++c) {
    kids[c] = ::fork();
    if (kids[c] < 0) std::exit(2);
    if (kids[c] == 0) {
      ::close(go[1]);
      char b;
      (void)!::read(go[0], &b, 1);  // returns when the parent closes its end: both start at once
      std::string out;
      for (const Saved& s : work(c))
        out += std::to_string(s.path.size()) + " " + std::to_string(s.text.size()) + "\n" +
               s.path + s.text;
      kit::Files::writeText(results + "/copy" + std::to_string(c), out);
      std::_Exit(0);
    }
  }
  ::close(go[0]);
  ::close(go[1]);
  for (pid_t k : kids) ::waitpid(k, nullptr, 0);
  std::vector<std::vector<Saved>> all(2);
  for (int c = 0; c < 2; ++c) {
    const std::string in = kit::Files::readText(results + "/copy" + std::to_string(c));
    for (size_t at = 0; at < in.size();) {
      const size_t nl = in.find('\n', at);
      size_t pathLen = 0, textLen = 0;
      std::sscanf(in.c_str() + at, "%zu %zu", &pathLen, &textLen);
      all[c].push_back({in.substr(nl + 1, pathLen), in.substr(nl + 1 + pathLen, textLen)});
      at = nl + 1 + pathLen + textLen;
    }
  }
  return all;
}

struct Tally {
  int saves = 0, done = 0, own = 0, failed = 0;
  void add(const std::vector<std::vector<Saved>>& all) {
    for (const auto& copy : all)
      for (const Saved& s : copy) {
        ++saves;
        if (s.path.empty()) {
          ++failed;
          continue;
        }
        ++done;
        try {
          if (kit::Files::readText(s.path) == s.text) ++own;
        } catch (const kit::KitError&) {
        }
      }
  }
  void print(const char* what) const {
    std::printf("%-8s %5d saves: %5d reported done, %5d of them holding their own bytes, "
                "%5d not; %5d failed\n",
                what, saves, done, own, done - own, failed);
  }
};

int leftovers(const std::string& folder, bool (*kept)(const std::string&)) {
  int n = 0;
  for (const auto& name : kit::Files::readDirectory(folder))
    if (!kept(name)) ++n;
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
  fs::create_directories(folder + "/results");
  fs::current_path(folder);
  std::string firstError;

  Tally replayTally;
  int replayLeft = 0;
  for (int round = 0; round < rounds; ++round) {
    fs::remove_all(Replay::PATH);
    replayTally.add(runTwoCopies("results", [&](int copy) {
      std::vector<Saved> out;
      Level level;
      for (int i = 0; i < replays; ++i) {
        // Every save's bytes differ: its copy and number are in the stage title.
        level.name = "copy " + std::to_string(copy) + " save " + std::to_string(i);
        Replay& r = *level.replay;
        try {
          const std::string path = r.save(level, "normal/stage1", std::nullopt);
          out.push_back({path, r.fileText()});
        } catch (const kit::KitError& e) {
          if (out.empty() || !out.back().path.empty())
            std::fprintf(stderr, "copy %d: %s\n", copy, e.what());
          out.push_back({"", r.fileText()});
        }
      }
      return out;
    }));
    replayLeft += leftovers(Replay::PATH, [](const std::string& n) {
      return n.size() > 4 && n.compare(n.size() - 4, 4, ".rep") == 0;
    });
  }

  Tally scoreTally;
  auto scoreRuns = runTwoCopies("results", [&](int copy) {
    std::vector<Saved> out;
    for (int i = 0; i < writes; ++i) {
      const std::string text = "{\"copy\":" + std::to_string(copy) + ",\"write\":" +
                               std::to_string(i) + ",\"pad\":\"" +
                               std::string(static_cast<size_t>(i % 613), 'x') + "\"}";
      try {
        kit::Files::writeText("score.dat", text);
        out.push_back({"-", text});
      } catch (const kit::KitError& e) {
        if (out.empty() || !out.back().path.empty())
          std::fprintf(stderr, "copy %d: %s\n", copy, e.what());
        out.push_back({"", text});
      }
    }
    return out;
  });
  // Every score write lands on one name: "own bytes" means the file holds some whole write.
  const std::string last = kit::Files::readText("score.dat");
  bool whole = false;
  for (const auto& copy : scoreRuns)
    for (const Saved& s : copy) {
      ++scoreTally.saves;
      if (s.path.empty()) {
        ++scoreTally.failed;
        continue;
      }
      ++scoreTally.done;
      whole = whole || s.text == last;
    }

  std::printf("folder %s\n", folder.c_str());
  replayTally.print("replays");
  std::printf("         %d files beside the replays after %d rounds\n", replayLeft, rounds);
  std::printf("score    %5d writes: %5d reported done, %5d failed; score.dat %s; %d other files "
              "beside it\n",
              scoreTally.saves, scoreTally.done, scoreTally.failed,
              whole ? "holds a whole write" : "holds NO whole write",
              leftovers(".", [](const std::string& n) {
                return n == "score.dat" || n == "results" || n == "replays";
              }));
  fs::current_path("/");
  fs::remove_all(folder);
  return 0;
}
