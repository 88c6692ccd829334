#include "stage/Replay.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <new>

#include "engine/Dorodiruv.h"
#include "engine/OakLog.h"
#include "kit/Clock.h"
#include "kit/Error.h"
#include "kit/Files.h"
#include "settings/Consts.h"
#include "stage/Level.h"
#include "stage/StagePrefixes.h"

namespace {

// The readers' number rule: leading spaces skipped, then decimal digits up to the first other
// character; no digits give 0. Held to the int range so a damaged file cannot overflow it.
int readNumber(const std::string& s) {
  size_t p = 0;
  while (p < s.size() && s[p] == ' ') ++p;
  long long v = 0;
  for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p) {
    v = v * 10 + (s[p] - '0');
    if (v > INT_MAX) v = INT_MAX;
  }
  return static_cast<int>(v);
}

// Split on "\n". A "\r" before a line feed is dropped, so a file that went through an editor
// with Windows line ends reads the same.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// The save time in a name written by Replay::save ("replay_<ms>.rep"), if it is one.
std::optional<int64_t> nameTime(const std::string& name) {
  static const std::string head = "replay_", tail = ".rep";
  if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0)
    return std::nullopt;
  const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoll(digits);
}

bool isSavedName(const std::string& name) {
  return Replay::isFileName(name) && nameTime(name).has_value();
}

bool isKnownStage(const std::string& prefix) {
  const auto& known = StagePrefixes::known();
  return prefix != "tutorial" && std::find(known.begin(), known.end(), prefix) != known.end();
}

// A replay whose first line holds nothing to show (a damaged header) would be a blank row: it is
// listed under its file's name instead, so the player can tell it and find it.
void labelBlank(Replay& r, const std::string& path) {
  if (r.label.find_first_not_of(" \t") != std::string::npos) return;
  r.label = path.substr(path.find_last_of('/') + 1);
}

}  // namespace

void Replay::addTick(int tick) {
  if (tick < 100) data.push_back(' ');
  if (tick < 10) data.push_back(' ');
  data += std::to_string(tick);
}

Tick Replay::getTick(int i) const {
  if (i < 0) return Tick(0);
  const size_t start = static_cast<size_t>(i) * 3;
  if (start >= data.size()) return Tick(0);
  const size_t end = std::min(start + 3, data.size());
  size_t p = start;
  while (p < end && data[p] == ' ') ++p;
  int v = 0;
  bool any = false;
  while (p < end && data[p] >= '0' && data[p] <= '9') {
    v = v * 10 + (data[p] - '0');
    any = true;
    ++p;
  }
  return Tick(any ? v : 0);
}

std::string Replay::fileText() const {
  std::string out;
  auto line = [&out](const std::string& s) {
    out += s;
    out += '\n';
  };
  line(label);
  line(std::to_string(character));
  line(difficulty.value_or(""));
  line(stage.value_or(""));
  line(std::to_string(lives));
  line(std::to_string(power));
  line(std::to_string(livesScore));
  line(std::to_string(powerScore));
  line(std::to_string(score));
  out += data;
  return out;
}

std::string Replay::save(const Level& level, const std::string& stagePrefix,
                         std::optional<GameDifficulty> stageDifficulty) {
  // One reading of the clock gives both the label's date and the file name.
  const int64_t millis = kit::Clock::epochMillis();
  label = kit::Clock::dateStringAt(millis) + " - " + level.name + " - ";
  stage = stagePrefix;
  if (level.scene) character = level.scene->playerCharacter();
  label += (character == 1 ? Dorodiruv::CHARACTER_ONE : Dorodiruv::CHARACTER_TWO) + " - ";
  // No difficulty chosen plays the "normal" stage files (the prefix above), so it is Normal here
  // too: the replay then plays back on the difficulty it was recorded on.
  switch (stageDifficulty.value_or(GameDifficulty::Normal)) {
    case GameDifficulty::Easy:
      difficulty = "1";
      label += Dorodiruv::EASY;
      break;
    case GameDifficulty::Normal:
      difficulty = "2";
      label += Dorodiruv::NORMAL;
      break;
    case GameDifficulty::Hard:
      difficulty = "3";
      label += Dorodiruv::HARD;
      break;
  }
  const std::string text = fileText();
  OakLog::log("Saving: " + label + ", " + *stage);
  // Failures of the file layer travel on as they are, for the overlay to log ("cannot create
  // directory replays: a file named replays is in the way": it is left as it is).
  if (!kit::Files::isDirectory(PATH)) kit::Files::createDirectory(PATH);
  // Every save has a name of its own, so a save cut short leaves a temporary that no later save
  // writes over, or an empty file under a replay's name where the name is claimed in two steps:
  // they go here.
  kit::Files::removeStaleTemporaries(PATH, isSavedName, kit::Files::SavedBy::WriteNumbered);
  // Saves within the same second take the next free number, so none replaces another (nor a save
  // another copy of the game makes at the same moment) and the name order stays the order of
  // saving.
  return kit::Files::writeNumbered(PATH + "/replay_", millis, ".rep", text);
}

Replay Replay::fromFileText(const std::string& text) {
  const auto lines = splitLines(text);
  auto at = [&lines](size_t k) -> const std::string* {
    return k < lines.size() ? &lines[k] : nullptr;
  };
  auto number = [&at](size_t k) { return at(k) ? readNumber(*at(k)) : 0; };
  Replay r;
  r.label = lines[0];
  r.character = number(1);
  if (at(2)) r.difficulty = *at(2);
  if (at(3)) r.stage = *at(3);
  r.lives = number(4);
  r.power = number(5);
  r.livesScore = number(6);
  r.powerScore = number(7);
  r.score = number(8);
  if (at(9)) r.data = *at(9);
  return r;
}

Replay Replay::fromTutorialText(const std::string& text) {
  const auto lines = splitLines(text);
  Replay r;
  r.tutorial = true;
  r.label = lines[0];
  r.character = lines.size() > 1 ? readNumber(lines[1]) : 0;
  if (lines.size() > 2) r.difficulty = lines[2];
  if (lines.size() > 3) r.stage = lines[3];
  if (lines.size() > 4) r.data = lines[4];
  return r;
}

Replay Replay::readHeader(const std::string& path) {
  kit::Files::FileStamp stamp;
  Replay r = fromFileText(kit::Files::readHead(path, HEADER_BYTES, MAX_FILE_BYTES, &stamp));
  labelBlank(r, path);
  // Whatever of the recording came with the header's bytes is not kept: only all of it plays.
  r.data = std::string();
  r.file = path;
  r.inputRead = false;
  r.fileStamp = stamp;
  return r;
}

std::optional<std::string> Replay::readInput() {
  if (inputRead) return std::nullopt;
  try {
    kit::Files::FileStamp now;
    std::string text = readWholeFile(file, MAX_FILE_BYTES, &now);
    if (now != fileStamp) return file + " changed after the list was made";
    Replay whole = fromFileText(text);
    labelBlank(whole, file);
    text = std::string();
    whole.file = std::move(file);
    whole.fileStamp = fileStamp;
    *this = std::move(whole);
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return "not enough memory to read " + file;
  } catch (const std::exception& e) {
    if (!kit::Files::exists(file)) return file + " is no longer there";
    return e.what();
  }
}

bool Replay::isFileName(const std::string& name) {
  // Hidden names are left out: an interrupted save's temporary is not a replay.
  return name.size() > 4 && name[0] != '.' && name.compare(name.size() - 4, 4, ".rep") == 0;
}

namespace {

struct FolderEntry {
  std::string name;
  // Milliseconds since the epoch: the save time in the name, else the modification time.
  int64_t time = 0;
  Replay replay;
};

int64_t modifiedMillis(const std::string& path) {
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return 0;
  const auto sys = std::chrono::file_clock::to_sys(t);
  return std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
}

std::vector<FolderEntry> readEntries(const std::string& folder, bool headersOnly) {
  std::vector<FolderEntry> out;
  if (!kit::Files::isDirectory(folder)) return out;
  std::vector<std::string> names;
  try {
    names = kit::Files::readDirectory(folder);
  } catch (const kit::KitError& e) {
    OakLog::error(std::string("Replays not listed: ") + e.what());
    return out;
  }
  // Entries that looked like replays but could not be read: name, and why.
  std::vector<std::pair<std::string, std::string>> unread;
  for (const auto& name : names) {
    if (!Replay::isFileName(name)) continue;
    const std::string path = folder + "/" + name;
    try {
      // The reader takes regular files only (a folder, a pipe or a device is refused) and stops
      // at the cap, so no entry can hang or exhaust the listing.
      kit::Files::FileStamp stamp;
      Replay r = headersOnly ? Replay::readHeader(path)
                             : Replay::fromFileText(
                                   kit::Files::readText(path, Replay::MAX_FILE_BYTES, &stamp));
      if (headersOnly) stamp = r.fileStamp;
      // An empty file is no replay yet: the name a save is claiming (its file comes in a moment)
      // or what a save killed then left (a later save clears it). Not damage, so not told.
      if (stamp.bytes == 0) continue;
      const auto t = nameTime(name);
      out.push_back({name, t ? *t : modifiedMillis(path), std::move(r)});
    } catch (const std::bad_alloc&) {
      unread.emplace_back(name, "not enough memory to read " + path);
    } catch (const std::exception& e) {
      unread.emplace_back(name, e.what());
    }
  }
  // One line for all of them, renewed however often the page is opened: a folder of many would
  // otherwise stack a line each over the whole menu. One alone says why; more are counted and
  // named.
  if (unread.size() == 1) {
    OakLog::error("Replay not listed: " + unread[0].second, 300, "replay-list");
  } else if (unread.size() > 1) {
    std::sort(unread.begin(), unread.end());
    std::vector<std::string> unreadNames;
    for (const auto& u : unread) unreadNames.push_back(u.first);
    OakLog::error(
        OakLog::namesLine(std::to_string(unread.size()) + " replays not listed: ", unreadNames),
        300, "replay-list");
  }
  return out;
}

std::vector<Replay> replaysOf(std::vector<FolderEntry>& entries) {
  std::vector<Replay> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(std::move(e.replay));
  return out;
}

}  // namespace

std::vector<Replay> Replay::readFolder(const std::string& folder) {
  auto entries = readEntries(folder, false);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return replaysOf(entries);
}

std::vector<Replay> Replay::readFolderNewestFirst(const std::string& folder) {
  auto entries = readEntries(folder, true);
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return a.time != b.time ? a.time > b.time : a.name < b.name;
  });
  return replaysOf(entries);
}

std::optional<std::string> Replay::playProblem() const {
  if (data.empty()) return "no recorded input";
  if (data.find_first_not_of(" 0123456789") != std::string::npos)
    return "input holds characters other than digits and spaces";
  if (character != 1 && character != 2)
    return "unknown character " + std::to_string(character);
  // The tutorial's own header lines choose nothing: it always starts from fixed values.
  if (tutorial) return std::nullopt;
  if (!stage || !isKnownStage(*stage)) return "unknown stage \"" + stage.value_or("") + "\"";
  // No stage starts without health (the last point lost ends the run), and a run started at 0
  // would go below it and never end.
  if (lives < 1 || lives > Consts::MAX_LIVES) return "health " + std::to_string(lives) + " out of range";
  if (power < 0 || power > Consts::MAX_POWER) return "power " + std::to_string(power) + " out of range";
  // The counters run down from one step of score to 1; a run never scores anywhere near the
  // ceiling, which keeps the stage's tally sum well inside its range.
  if (livesScore < 1 || livesScore > Consts::SCORE_PER_HEALTH || powerScore < 1 ||
      powerScore > Consts::SCORE_PER_POWER)
    return "score counters out of range";
  if (score < 0 || score > MAX_SCORE) return "score " + std::to_string(score) + " out of range";
  return std::nullopt;
}

GameDifficulty Replay::playDifficulty() const {
  if (difficulty == "2") return GameDifficulty::Normal;
  if (difficulty == "3") return GameDifficulty::Hard;
  return GameDifficulty::Easy;
}

int Replay::stageNumber() const {
  if (!stage) return 0;
  const size_t p = stage->find("stage");
  if (p == std::string::npos) return 0;
  size_t end = stage->find("stage", p + 5);
  return readNumber(stage->substr(p + 5, end == std::string::npos ? std::string::npos : end - p - 5));
}
