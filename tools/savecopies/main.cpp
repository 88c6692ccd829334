// Two copies of the game saving into one folder at the same moment, as two clicks on a launcher
// start them (tests/support/TwoCopies.h: forked processes released together). Each round works in
// a fresh folder of its own:
//   replays: each copy saves --replays replays as fast as it can; a save reported done must hold
//            that save's own bytes.
//   score:   each copy stores --writes high scores and raises the stage unlocks through the game's
//            own Score::setScore / saveScore; score.dat must end with the highest value either copy
//            stored in every slot, and the highest unlocks.
// Everything happens in a scratch folder the tool makes (mkdtemp) inside --folder (default /tmp),
// and only that folder is removed at the end. Exit status 0 when every save of both copies was
// kept, 1 when anything went wrong, 2 for bad arguments.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "settings/SaveFile.h"
#include "settings/Score.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "support/TwoCopies.h"

namespace {
namespace fs = std::filesystem;
using testing_support::runTwoCopies;

constexpr const char* USAGE =
    "usage: lumavex_savecopies [--replays N] [--rounds R] [--writes M] [--folder DIR]";

struct Options {
  int replays = 150, rounds = 3, writes = 500;
  std::string folder = "/tmp";
};

// Every option takes a value; counts are whole numbers from 1 up. Answers what is wrong with the
// arguments, empty when nothing is.
std::string parse(int argc, char** argv, Options& o) {
  const std::map<std::string, int*> counts = {
      {"--replays", &o.replays}, {"--rounds", &o.rounds}, {"--writes", &o.writes}};
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    const auto count = counts.find(name);
    if (name != "--folder" && count == counts.end()) return "unknown argument " + name;
    if (i + 1 >= argc) return name + " needs a value";
    const std::string value = argv[i + 1];
    if (name == "--folder") {
      if (value.empty()) return "--folder needs a folder";
      o.folder = value;
      continue;
    }
    int n = 0;
    const auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (err != std::errc() || end != value.data() + value.size() || n < 1)
      return name + " takes a whole number from 1 up, not " + value;
    *count->second = n;
  }
  return "";
}

// Every replay's bytes differ: its copy and number are in the stage title, so in the label.
std::string title(int copy, int i) {
  return "copy " + std::to_string(copy) + " save " + std::to_string(i);
}

// A failure's reason with its numbers left out, so that one kind of failure is one line.
std::string kindOf(const std::string& reason) {
  std::string out;
  for (char ch : reason)
    if (ch < '0' || ch > '9') out += ch;
    else if (out.empty() || out.back() != 'N') out += 'N';
  return out;
}

// Entries of the folder that are not the saved ones (temporaries, damaged copies kept aside).
int leftovers(const std::string& folder, bool (*saved)(const std::string& name)) {
  int n = 0;
  for (const auto& name : kit::Files::readDirectory(folder))
    if (!saved(name)) ++n;
  return n;
}

// The score's six slots: slot s is character s / 3 + 1 on difficulty s % 3.
constexpr int SLOTS = 6;
constexpr GameDifficulty DIFFICULTIES[] = {GameDifficulty::Easy, GameDifficulty::Normal,
                                           GameDifficulty::Hard};
// Save i of a copy stores an ever higher record in slot i % 6; of the two copies' records for a
// slot, copy s % 2's is the higher, so each copy holds the best of three slots.
int record(int copy, int i) { return (i + 1) * 10 + (copy == i % 2 ? 5 : 0); }
// Each copy raises the unlocks as it goes, to a top of its own: the first opens more to the first
// pilot, the second more to the second. Save i raises character i % 2 + 1's.
int unlockAt(int copy, int i, int writes) {
  constexpr int TOP[2][2] = {{6, 3}, {4, 5}};
  return std::min(TOP[copy][i % 2], 2 + i * 5 / writes);
}

// Error lines of the score's saves; a copy's save that adds one failed.
std::vector<std::string> g_errors;
void keepErrors(const std::string& text, int, SaveFile::Line kind) {
  if (kind == SaveFile::Line::Error) g_errors.push_back(text);
}

struct Tally {
  int saves = 0, done = 0, own = 0, left = 0;
  int records = 0, recordsDone = 0, kept = 0, values = 0, scoreLeft = 0;
  std::map<std::string, int> reasons;
};

// Counts the saves of both copies, each asked for `asked`: one reported without a path failed for
// the reason it gives, and one never reported (its copy ended early) failed too.
void count(const std::array<std::vector<testing_support::CopySave>, 2>& copies, int asked,
           int& saves, int& done, Tally& t) {
  for (const auto& copy : copies) {
    saves += asked;
    for (const auto& s : copy) s.path.empty() ? ++t.reasons[kindOf(s.error)] : ++done;
    if (static_cast<int>(copy.size()) < asked)
      t.reasons["the copy ended before all its saves"] += asked - static_cast<int>(copy.size());
  }
}

void replayRound(const Options& o, Tally& t) {
  const auto copies = runTwoCopies(o.replays, [](int copy, int i) {
    Level level;
    level.name = title(copy, i);
    level.replay->addTick(copy);
    return level.replay->save(level, "normal/stage1", std::nullopt);
  });
  count(copies, o.replays, t.saves, t.done, t);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < static_cast<int>(copies[c].size()); ++i) {
      if (copies[c][i].path.empty()) continue;
      try {
        const Replay r = Replay::fromFileText(kit::Files::readText(copies[c][i].path));
        if (r.label.find(" - " + title(c, i) + " - ") != std::string::npos &&
            r.data == (c ? "  1" : "  0") && r.stage == "normal/stage1")
          ++t.own;
      } catch (const kit::KitError&) {
      }
    }
  if (kit::Files::exists(Replay::PATH))
    t.left += leftovers(Replay::PATH, &Replay::isFileName);
}

void scoreRound(const Options& o, Tally& t) {
  Score::resetDefaults();
  Score::loadScore();  // a new score.dat, as a first start writes; both copies start from it
  const int writes = o.writes;
  const auto copies = runTwoCopies(writes, [writes](int copy, int i) {
    const size_t before = g_errors.size();
    Score::setScore(DIFFICULTIES[i % 3], i % SLOTS / 3 + 1, record(copy, i));
    int& unlock = i % 2 ? Score::char2_stage_unlock : Score::char1_stage_unlock;
    if (unlock < unlockAt(copy, i, writes)) {  // as the stage-complete overlay raises it
      unlock = unlockAt(copy, i, writes);
      Score::saveScore();
    }
    // A save that found the other copy's turn waits for a later frame, the last for the exit.
    Score::saveWaitingScore();
    if (i + 1 == writes && !Score::finishWaitingScore())
      throw kit::FileError("the last save found the other copy's turn for good");
    if (g_errors.size() > before) throw kit::FileError(g_errors.back());
    return Score::PATH;
  });
  count(copies, writes, t.records, t.recordsDone, t);
  // What the file must hold: the highest each copy stored, the defaults where neither stored.
  int best[SLOTS] = {};
  int unlocks[2] = {1, 1};
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < writes; ++i) {
      best[i % SLOTS] = std::max(best[i % SLOTS], record(c, i));
      unlocks[i % 2] = std::max(unlocks[i % 2], unlockAt(c, i, writes));
    }
  // Read back as the game reads it at start-up.
  Score::resetDefaults();
  Score::loadScore();
  for (int s = 0; s < SLOTS; ++s)
    t.kept += Score::getScore(DIFFICULTIES[s % 3], s / 3 + 1) == best[s];
  t.kept += Score::char1_stage_unlock == unlocks[0];
  t.kept += Score::char2_stage_unlock == unlocks[1];
  t.values += SLOTS + 2;
  t.scoreLeft += leftovers(".", [](const std::string& name) {
    return name == "score.dat" || name == Replay::PATH;
  });
}

// Runs the rounds in the scratch folder; answers what went wrong, empty when nothing did.
std::string run(const Options& o, const fs::path& scratch) {
  SaveFile::setLogSink(keepErrors);
  Tally t;
  for (int round = 0; round < o.rounds; ++round) {
    const fs::path here = scratch / ("round" + std::to_string(round + 1));
    fs::create_directory(here);
    fs::current_path(here);
    replayRound(o, t);
    scoreRound(o, t);
  }
  std::printf("replays %6d saves: %6d reported done (%d holding their own bytes, %d not), "
              "%d failed; %d other files left\n",
              t.saves, t.done, t.own, t.done - t.own, t.saves - t.done, t.left);
  std::printf("score   %6d records stored: %6d saved, %d failed; %d of %d highest values kept "
              "(%d each round); %d other files left\n",
              t.records, t.recordsDone, t.records - t.recordsDone, t.kept, t.values, SLOTS + 2,
              t.scoreLeft);
  std::fflush(stdout);
  // Why saves failed goes with the verdict, to stderr.
  for (const auto& [why, n] : t.reasons) std::fprintf(stderr, "  %5d x %s\n", n, why.c_str());

  std::vector<std::string> wrong;
  if (t.saves != t.done) wrong.push_back(std::to_string(t.saves - t.done) + " replay saves failed");
  if (t.done != t.own)
    wrong.push_back(std::to_string(t.done - t.own) + " replays do not hold their own bytes");
  if (t.records != t.recordsDone)
    wrong.push_back(std::to_string(t.records - t.recordsDone) + " score saves failed");
  if (t.kept != t.values)
    wrong.push_back(std::to_string(t.values - t.kept) + " of the highest score values were lost");
  if (t.left + t.scoreLeft > 0)
    wrong.push_back(std::to_string(t.left + t.scoreLeft) + " other files were left");
  std::string out;
  for (const auto& w : wrong) out += (out.empty() ? "" : "; ") + w;
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("%s\n", USAGE);
    return 0;
  }
  Options o;
  if (const std::string wrong = parse(argc, argv, o); !wrong.empty()) {
    std::fprintf(stderr, "lumavex_savecopies: %s\n%s\n", wrong.c_str(), USAGE);
    return 2;
  }
  // The folder it was started in, to go back to; one removed meanwhile has no path.
  std::error_code here;
  const fs::path started = fs::current_path(here);
  if (here) {
    std::fprintf(stderr, "FAILED: the folder it was started in is gone: %s\n",
                 here.message().c_str());
    return 1;
  }
  // Our own fresh folder inside the one given: nothing that was there before is touched.
  std::string name =
      ((started / o.folder).lexically_normal() / "lumavex-savecopies-XXXXXX").string();
  if (!::mkdtemp(name.data())) {
    std::fprintf(stderr, "FAILED: cannot make a scratch folder in %s: %s\n", o.folder.c_str(),
                std::strerror(errno));
    return 1;
  }
  const fs::path scratch = name;
  std::printf("working in %s (removed at the end)\n", scratch.c_str());
  std::fflush(stdout);

  std::string wrong;
  try {
    wrong = run(o, scratch);
  } catch (const std::exception& e) {
    wrong = std::string("stopped: ") + e.what();
  }
  std::error_code ec;
  fs::current_path(started, ec);  // gone meanwhile: the scratch folder goes all the same
  fs::remove_all(scratch, ec);
  if (ec) {
    if (!wrong.empty()) wrong += "; ";
    wrong += "could not remove " + scratch.string() + ": " + ec.message();
  }
  if (!wrong.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "FAILED: %s\n", wrong.c_str());
    return 1;
  }
  std::printf("OK: both copies' saves were all kept\n");
  return 0;
}
