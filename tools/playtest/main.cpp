// lumavex_playtest: flies stages headless with bots and prints what they met, one table per run
// set, and a PNG of the enemy bullets over time. See README.md ("For developers").
//
//   lumavex_playtest [--bot human|perfect|shooting|all] [--stages 1-5] [--difficulties easy,normal,hard]
//                    [--pilots rosa,violet] [--seeds 10] [--profile modest|slower]
//                    [--reaction-ms 200] [--track 10] [--misjudge 0.2] [--jobs 4]
//                    [--plot FILE | --no-plot] [--runs]
//
// Each run is a process of its own (the game keeps its state in statics), --jobs at a time.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "Plot.h"
#include "Run.h"
#include "engine/Main.h"
#include "engine/TilesheetMeister.h"
#include "sim/Player.h"

namespace {

using namespace playtest;

// The settings of one call, with the values used when an option is absent. parse fills them and
// the rest of the program only reads them.
struct Options {
  std::vector<BotKind> bots{BotKind::Human};
  std::vector<int> stages{1, 2, 3, 4, 5};
  std::vector<GameDifficulty> difficulties{GameDifficulty::Easy, GameDifficulty::Normal,
                                           GameDifficulty::Hard};
  std::vector<int> pilots{Player::CHAR_ONE, Player::CHAR_TWO};
  // -1: ten for the human bot (its lives lost spread by a few between seeds, so three leave the
  // means to chance), one for the others (they do not vary).
  int seeds = -1;
  // The human bot's eyes and hands: a profile's three figures, each of which its own option
  // may change.
  std::string profile = "modest";
  int reactionMs = 200;
  int tracked = 10;
  double misjudge = 0.2;
  int jobs = 4;
  int maxContinues = 25;
  // The first %s becomes the bot's name. An empty string means no plot.
  std::string plot = "playtest_%s.png";
  bool runs = false;
};

const char* botName(BotKind b) {
  switch (b) {
    case BotKind::Human: return "human";
    case BotKind::Perfect: return "perfect";
    case BotKind::Shooting: return "shooting";
  }
  return "?";
}
const char* diffName(GameDifficulty d) {
  return d == GameDifficulty::Easy ? "Easy" : d == GameDifficulty::Normal ? "Normal" : "Hard";
}
const char* pilotName(int p) { return p == Player::CHAR_ONE ? "Rosa" : "Violet"; }

// The players the human bot stands in for: a modest one, and a slower one who reacts later,
// keeps fewer bullets in mind and judges their speeds worse (the player a new difficulty's
// first stages must not stop).
struct Profile {
  // The field order matters, as the table below fills these by position.
  const char* name;
  int reactionMs;
  int tracked;
  double misjudge;
};
constexpr Profile PROFILES[] = {
    {"modest", 200, 10, 0.2},
    {"slower", 300, 6, 0.3},
};

// Cuts at commas and drops empty parts: "1,,3" gives 1 and 3, and "," gives nothing at all, which
// parse refuses at its end.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t comma = s.find(',', start);
    const std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// Prints the problem, if there is one, then the options, and ends the program with status 2. As it
// does not return, callers need no error path after it. --help comes here with an empty problem.
[[noreturn]] void usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "lumavex_playtest: %s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: lumavex_playtest [--bot human|perfect|shooting|all] [--stages 1-5|1,3]\n"
               "         [--difficulties easy,normal,hard] [--pilots rosa,violet] [--seeds N]\n"
               "         [--profile modest|slower] [--reaction-ms MS] [--track N] [--misjudge F]\n"
               "         [--max-continues N]\n"
               "         [--jobs N] [--plot FILE (%%s: the bot) | --no-plot] [--runs]\n");
  std::exit(2);
}

int number(const std::string& s, int lo, int hi, const char* what) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
  // refused. A number too large for long is clamped to the limit of long and fails the range test.
  if (s.empty() || *end || v < lo || v > hi)
    usage(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
          std::to_string(hi) + ", not \"" + s + "\"");
  return static_cast<int>(v);
}

// Reads the options from left to right; a list option replaces the default list or an earlier one.
// The three single figures wait in locals until the loop is over, which is what makes them win
// over a profile given later.
Options parse(int argc, char** argv) {
  Options o;
  // A profile sets all three figures, whichever comes first; the single options win over it.
  int reactionMs = -1, tracked = -1;
  // -1 marks a figure as not given, which works because the accepted values start at 0 or above.
  double misjudge = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      // Moves i on to the value, so the loop does not take it for the next option.
      return argv[++i];
    };
    if (a == "--bot") {
      const std::string v = value();
      o.bots.clear();
      // "all" replaces whatever this list has gathered so far, while names after it are added to
      // the three.
      for (const auto& b : split(v)) {
        if (b == "human") o.bots.push_back(BotKind::Human);
        else if (b == "perfect") o.bots.push_back(BotKind::Perfect);
        else if (b == "shooting") o.bots.push_back(BotKind::Shooting);
        else if (b == "all") o.bots = {BotKind::Human, BotKind::Perfect, BotKind::Shooting};
        else usage("unknown bot \"" + b + "\"");
      }
    } else if (a == "--stages") {
      const std::string v = value();
      o.stages.clear();
      for (const auto& part : split(v)) {
        const size_t dash = part.find('-');
        if (dash == std::string::npos) {
          o.stages.push_back(number(part, 1, 5, "a stage"));
        } else {
          const int from = number(part.substr(0, dash), 1, 5, "a stage");
          // The start of the range is the lower limit for its end, so "4-2" is refused. "1-3,5"
          // gives 1, 2, 3 and 5.
          const int to = number(part.substr(dash + 1), from, 5, "a stage range's end");
          for (int s = from; s <= to; ++s) o.stages.push_back(s);
        }
      }
    } else if (a == "--difficulties") {
      o.difficulties.clear();
      for (const auto& d : split(value())) {
        if (d == "easy") o.difficulties.push_back(GameDifficulty::Easy);
        else if (d == "normal") o.difficulties.push_back(GameDifficulty::Normal);
        else if (d == "hard") o.difficulties.push_back(GameDifficulty::Hard);
        else usage("unknown difficulty \"" + d + "\"");
      }
    } else if (a == "--pilots") {
      o.pilots.clear();
      for (const auto& p : split(value())) {
        if (p == "rosa") o.pilots.push_back(Player::CHAR_ONE);
        else if (p == "violet") o.pilots.push_back(Player::CHAR_TWO);
        else usage("unknown pilot \"" + p + "\"");
      }
    } else if (a == "--seeds") {
      o.seeds = number(value(), 1, 1000, "--seeds");
    } else if (a == "--profile") {
      const std::string v = value();
      const Profile* found = nullptr;
      for (const Profile& p : PROFILES)
        if (v == p.name) found = &p;
      if (!found) usage("unknown profile \"" + v + "\" (modest or slower)");
      o.profile = found->name;
      o.reactionMs = found->reactionMs;
      o.tracked = found->tracked;
      o.misjudge = found->misjudge;
    } else if (a == "--reaction-ms") {
      reactionMs = number(value(), 0, 2000, "--reaction-ms");
    } else if (a == "--track") {
      tracked = number(value(), 1, 100000, "--track");
    } else if (a == "--misjudge") {
      const std::string v = value();
      char* end = nullptr;
      misjudge = std::strtod(v.c_str(), &end);
      // The range test is written as a negated "inside", so that NaN, which strtod accepts and
      // which fails every comparison, is refused too.
      if (v.empty() || *end || !(misjudge >= 0 && misjudge <= 1))
        usage("--misjudge must be a fraction from 0 to 1, not \"" + v + "\"");
    } else if (a == "--max-continues") {
      o.maxContinues = number(value(), 0, 1000, "--max-continues");
    } else if (a == "--jobs") {
      o.jobs = number(value(), 1, 256, "--jobs");
    } else if (a == "--plot") {
      o.plot = value();
    } else if (a == "--no-plot") {
      o.plot.clear();
    } else if (a == "--runs") {
      o.runs = true;
    } else if (a == "--help" || a == "-h") {
      usage("");
    } else {
      usage("unknown option \"" + a + "\"");
    }
  }
  if (o.stages.empty() || o.difficulties.empty() || o.pilots.empty() || o.bots.empty())
    usage("nothing to play");
  // One single option is enough to call the player "own" in the heading, even when the other two
  // figures still come from a profile.
  if (reactionMs >= 0 || tracked >= 0 || misjudge >= 0) o.profile = "own";
  if (reactionMs >= 0) o.reactionMs = reactionMs;
  if (tracked >= 0) o.tracked = tracked;
  if (misjudge >= 0) o.misjudge = misjudge;
  return o;
}

// Plays every spec, `jobs` processes at a time, and gives the results in the specs' order.
std::vector<RunResult> playAll(const std::vector<RunSpec>& specs, int jobs) {
  // Sized in advance, because runs end in any order and each result is stored under its spec's
  // index.
  std::vector<RunResult> results(specs.size());
  // A running process: the read end of its pipe, the index of its spec and the text received so
  // far, which is decoded only once the pipe has ended.
  struct Child {
    pid_t pid;
    int fd;
    size_t index;
    std::string text;
  };
  std::vector<Child> running;
  size_t next = 0, done = 0;
  while (done < specs.size()) {
    // Tops the set up to the number of jobs before each wait, so a finished run's place is taken
    // at once.
    while (next < specs.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
      }
      // The child gets a copy of the output buffers. Emptying them first keeps it from holding
      // text that the parent will also print.
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid < 0) {
        std::perror("fork");
        std::exit(1);
      }
      if (pid == 0) {
        close(fds[0]);
        // The child ends here whatever happens in the run, saying why when it fails.
        std::string text;
        try {
          text = encode(runStage(specs[next]));
        } catch (const std::exception& e) {
          std::fprintf(stderr, "\nrun %zu: %s\n", next, e.what());
          // _exit leaves out the exit handlers and buffers inherited from the parent, which are
          // the parent's to run and flush.
          _exit(1);
        } catch (...) {
          std::fprintf(stderr, "\nrun %zu: unknown exception\n", next);
          _exit(1);
        }
        size_t off = 0;
        // write may take only part of the text, so the loop goes on from where it stopped. An
        // error ends the child with status 1, and the parent then counts the run as failed.
        while (off < text.size()) {
          const ssize_t n = write(fds[1], text.data() + off, text.size() - off);
          if (n <= 0) _exit(1);
          off += static_cast<size_t>(n);
        }
        _exit(0);
      }
      // The parent must give up its write end, or its read would never see the end of the pipe
      // after the child has gone. Closing it before the next fork also keeps later children from
      // inheriting it.
      close(fds[1]);
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    std::vector<pollfd> polls;
    // Built anew each round in the order of running, so that polls[i] belongs to running[i].
    for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
    // Waits without a time limit. When poll fails, for instance because a signal interrupted it,
    // the round is simply started again.
    if (poll(polls.data(), polls.size(), -1) < 0) continue;
    // Goes from back to front because a finished child is erased on the way: only entries already
    // visited move, and the lower indices still match polls.
    for (size_t i = running.size(); i-- > 0;) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = running[i];
      char buf[8192];
      // One read per child and round. Text beyond the buffer stays in the pipe, and the next poll
      // reports it again.
      const ssize_t n = read(c.fd, buf, sizeof buf);
      if (n > 0) {
        c.text.append(buf, static_cast<size_t>(n));
        continue;
      }
      close(c.fd);
      int status = 0;
      // Reached only after the pipe has ended. Waiting sooner could hang both sides, as a child
      // with more text than the pipe holds would block in write while the parent waits for its
      // exit.
      waitpid(c.pid, &status, 0);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        results[c.index] = decode(c.text);
      } else {
        // A failed run keeps its place: the spec is filled in so that it still falls into its
        // group, and finished stays false.
        results[c.index].spec = specs[c.index];
        std::fprintf(stderr, "run %zu (stage %d %s) failed\n", c.index, specs[c.index].stage,
                     diffName(specs[c.index].difficulty));
      }
      running.erase(running.begin() + static_cast<long>(i));
      // Failed runs count as done too, otherwise the outer loop would not end.
      ++done;
      std::fprintf(stderr, "\r%zu / %zu runs", done, specs.size());
    }
  }
  std::fprintf(stderr, "\n");
  return results;
}

// Running sum, count, lowest and highest. The limits start far outside the values expected, so the
// first one added sets both, and the mean of nothing is 0 instead of a division by zero.
struct Stat {
  double sum = 0, lo = 1e300, hi = -1e300;
  int n = 0;
  void add(double v) {
    sum += v, ++n;
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  double mean() const { return n ? sum / n : 0; }
};

// Prints one bot's table, a row per stage, difficulty and pilot, and gathers the mean losses and
// continues on the way for the two small tables at the end.
void printSet(BotKind bot, const Options& o, const std::vector<RunResult>& results) {
  std::printf("\n== %s bot", botName(bot));
  if (bot == BotKind::Human)
    std::printf(", %s player (reaction %d ms, %d bullets tracked, speeds misjudged by up to %.0f %%)",
                o.profile.c_str(), o.reactionMs, o.tracked, o.misjudge * 100);
  std::printf(": means over the seeds; lost = health points lost (fewest-most)\n");
  std::printf("%-5s %-6s %-6s %4s %6s %12s %5s %7s %6s %5s %5s %5s %-26s %6s %9s\n", "stage",
              "diff", "pilot", "runs", "end s", "lost", "cont", "score", "boss s", "mean",
              "waves", "peak", "boss phases (mean bullets)", "quiet", "crystals");
  if (bot == BotKind::Perfect) std::printf("(perfect: rewinds of the search in the last column)\n");
  // Grouped by stage, difficulty and pilot, over the seeds.
  std::map<std::tuple<int, int, int>, std::vector<const RunResult*>> groups;
  // The groups hold pointers into results and copy nothing. The map sorts its keys, so rows come
  // by stage, then difficulty, then pilot, whatever order was asked for.
  for (const RunResult& r : results)
    groups[{r.spec.stage, static_cast<int>(r.spec.difficulty), r.spec.pilot}].push_back(&r);
  std::map<std::pair<int, int>, std::map<int, double>> lostTable, contTable;
  for (const auto& [key, rs] : groups) {
    const auto [stage, diff, pilot] = key;
    Stat end, lost, cont, score, boss, mean, waves, peak, quiet, drop, got, rewinds;
    std::vector<Stat> phases;
    int finished = 0;
    for (const RunResult* r : rs) {
      finished += r->finished;
      // 60 ticks make a second, here and in the other times.
      end.add(r->ticks / 60.0);
      lost.add(r->livesLost);
      cont.add(r->continues);
      score.add(r->score);
      boss.add(r->bossTicks / 60.0);
      mean.add(r->bulletsMean);
      waves.add(r->wavesBulletsMean);
      peak.add(r->bulletsPeak10s);
      quiet.add(r->longestQuiet / 60.0);
      drop.add(r->crystalsDropped);
      got.add(r->crystalsCollected);
      rewinds.add(r->rewinds);
      // Runs may reach different numbers of phases. Each phase is averaged over the runs that have
      // an entry for it: phase means of 10, 20 in one run and 30 in another give 20 and 20.
      if (phases.size() < r->phaseMeans.size()) phases.resize(r->phaseMeans.size());
      for (size_t p = 0; p < r->phaseMeans.size(); ++p) phases[p].add(r->phaseMeans[p]);
    }
    std::string ph;
    for (const Stat& s : phases) {
      char b[16];
      std::snprintf(b, sizeof b, "%s%.0f", ph.empty() ? "" : " ", s.mean());
      ph += b;
    }
    char lostText[32];
    // Losses of 2, 3 and 7 in three runs read "4.0 (2-7)".
    std::snprintf(lostText, sizeof lostText, "%.1f (%.0f-%.0f)", lost.mean(), lost.lo, lost.hi);
    char crystals[32];
    if (bot == BotKind::Perfect)
      std::snprintf(crystals, sizeof crystals, "%.0f/%.0f r%.0f", drop.mean(), got.mean(), rewinds.mean());
    else
      std::snprintf(crystals, sizeof crystals, "%.0f/%.0f", drop.mean(), got.mean());
    // The quiet column takes the highest value of the group, while the other measures are means.
    std::printf("%-5d %-6s %-6s %2d/%-1zu %6.1f %12s %5.1f %7.0f %6.1f %5.1f %5.1f %5.1f %-26s %6.1f %9s\n",
                stage, diffName(static_cast<GameDifficulty>(diff)), pilotName(pilot), finished,
                rs.size(), end.mean(), lostText, cont.mean(), score.mean(), boss.mean(),
                mean.mean(), waves.mean(), peak.mean(), ph.c_str(), quiet.hi, crystals);
    lostTable[{diff, stage}][pilot] = lost.mean();
    contTable[{diff, stage}][pilot] = cont.mean();
  }
  std::printf("(runs = ended/played; quiet = the longest stretch in any run, s; crystals = dropped/collected)\n");
  // The lives table, pilots side by side.
  // The lives and continues tables, pilots side by side.
  auto printTable = [&](const auto& table) {
    // Walks the options and not the table, so rows and columns keep the order asked for and line
    // up with the heading. A combination without a value shows 0.0.
    for (GameDifficulty d : o.difficulties) {
      std::printf("%-7s", diffName(d));
      for (int s : o.stages) {
        const auto found = table.find({static_cast<int>(d), s});
        // Stands in for a missing entry. It is a named variable because m refers to it until the
        // cell is done.
        const std::map<int, double> none;
        const auto& m = found != table.end() ? found->second : none;
        std::string cell;
        for (int p : o.pilots) {
          char b[16];
          std::snprintf(b, sizeof b, "%s%.1f", cell.empty() ? "" : " / ", m.count(p) ? m.at(p) : 0.0);
          cell += b;
        }
        std::printf(" | %-12s", cell.c_str());
      }
      std::printf("\n");
    }
  };
  std::printf("\nlives lost, %s:\n%-7s", o.pilots.size() == 2 ? "Rosa / Violet" : pilotName(o.pilots[0]), "");
  // "stage 1" and five spaces make 12 characters, the width of the cells in printTable.
  for (int s : o.stages) std::printf(" | stage %d     ", s);
  std::printf("\n");
  printTable(lostTable);
  std::printf("continues, same order:\n");
  printTable(contTable);
  // Sends the tables out before the next bot's runs start writing their progress.
  std::fflush(stdout);
}

// Prints a line of figures for each run and then, for runs that lost health, the seconds of the
// hits. "CUT" marks a run whose stage did not reach its end.
void printRuns(const std::vector<RunResult>& results) {
  for (const RunResult& r : results)
    std::printf("run: stage %d %-6s %-6s seed %-3llu %s ticks %d (all %d) lost %d cont %d score %.0f "
                "boss %d quiet %d at %d rewinds %d\n",
                r.spec.stage, diffName(r.spec.difficulty), pilotName(r.spec.pilot),
                static_cast<unsigned long long>(r.spec.seed), r.finished ? "ended" : "CUT",
                r.ticks, r.totalTicks, r.livesLost, r.continues, r.score, r.bossTicks,
                r.longestQuiet, r.quietStart, r.rewinds);
  for (const RunResult& r : results) {
    if (r.hitTicks.empty()) continue;
    std::printf("hits: stage %d %-6s %-6s seed %-3llu at s:", r.spec.stage, diffName(r.spec.difficulty),
                pilotName(r.spec.pilot), static_cast<unsigned long long>(r.spec.seed));
    // Whole seconds, rounded down: tick 119 shows as 1. After a Continue the ticks start from 0
    // again, so the numbers may fall within a line.
    for (int t : r.hitTicks) std::printf(" %d", t / 60);
    std::printf("\n");
  }
}

void plot(BotKind bot, const Options& o, const std::vector<RunResult>& results) {
  if (o.plot.empty()) return;
  std::string path = o.plot;
  // Only the first %s is replaced. A path without one is the same for every bot.
  if (const size_t at = path.find("%s"); at != std::string::npos) path.replace(at, 2, botName(bot));
  // Each stage and difficulty: the mean over its runs, second by second from the stage's start.
  std::vector<Curve> curves;
  for (int s : o.stages)
    for (GameDifficulty d : o.difficulties) {
      Curve c;
      c.stage = s;
      c.difficulty = static_cast<int>(d);
      // How many runs lasted into each second. With runs of 100 s and 80 s, seconds 80 to 99 are
      // the mean of the longer run alone and are not pulled down by the shorter.
      std::vector<int> counts;
      Stat bossAt;
      for (const RunResult& r : results) {
        if (r.spec.stage != s || r.spec.difficulty != d) continue;
        if (c.perSecond.size() < r.bulletsPerSecond.size()) {
          c.perSecond.resize(r.bulletsPerSecond.size());
          counts.resize(r.bulletsPerSecond.size());
        }
        for (size_t i = 0; i < r.bulletsPerSecond.size(); ++i) {
          c.perSecond[i] += r.bulletsPerSecond[i];
          ++counts[i];
        }
        // Runs that did not get to the boss are left out, so they do not shift the mean start.
        if (r.bossStartTick >= 0) bossAt.add(r.bossStartTick / 60.0);
      }
      // No count is zero here: the lists are as long as the longest run, and that run has added 1
      // to every entry.
      for (size_t i = 0; i < c.perSecond.size(); ++i) c.perSecond[i] /= counts[i];
      c.bossAtSecond = bossAt.n ? static_cast<int>(bossAt.mean()) : -1;
      // A stage and difficulty without any measured second gets no curve.
      if (!c.perSecond.empty()) curves.push_back(c);
    }
  const std::string title = std::string("ENEMY BULLETS ON THE FIELD, ") + botName(bot) + " BOT";
  if (writePlot(path, title, curves))
    std::printf("plot: %s\n", path.c_str());
  else
    std::fprintf(stderr, "lumavex_playtest: could not write %s\n", path.c_str());
}

}  // namespace

// Sets up the shared game state once, then takes the bots one after another: builds the specs,
// plays them all, and prints and plots the results before the next bot starts.
int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  // The state every run starts from; each run's process gets its own copy.
  Main::resetAll();
  TilesheetMeister::initParticles();
  for (BotKind bot : o.bots) {
    // A number given with --seeds holds for every bot; otherwise it depends on the kind of bot.
    const int seeds = o.seeds > 0 ? o.seeds : (bot == BotKind::Human ? 10 : 1);
    std::vector<RunSpec> specs;
    for (int s : o.stages)
      for (GameDifficulty d : o.difficulties)
        for (int p : o.pilots)
          for (int seed = 1; seed <= seeds; ++seed) {
            RunSpec spec;
            spec.bot = bot;
            spec.stage = s;
            spec.difficulty = d;
            spec.pilot = p;
            spec.seed = static_cast<uint64_t>(seed);
            // Milliseconds become ticks at 60 a second, rounded to the nearest: 200 ms are 12
            // ticks, 300 ms are 18, and 25 ms, at 1.5, go up to 2.
            spec.reactionTicks = static_cast<int>(std::lround(o.reactionMs * 60.0 / 1000.0));
            spec.tracked = o.tracked;
            spec.misjudge = o.misjudge;
            spec.maxContinues = o.maxContinues;
            specs.push_back(spec);
          }
    const std::vector<RunResult> results = playAll(specs, o.jobs);
    if (o.runs) printRuns(results);
    printSet(bot, o, results);
    plot(bot, o, results);
  }
  return 0;
}
