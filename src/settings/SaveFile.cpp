#include "settings/SaveFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "kit/Clock.h"
#include "kit/Error.h"
#include "kit/Files.h"
#include "text/ZovadaFonts.h"

namespace SaveFile {
namespace {
using json = nlohmann::json;
constexpr int ERROR_FRAMES = 300;
constexpr int NOTICE_FRAMES = 60;

// The reader's complaint may quote the damaged bytes; keep the log line printable and within the
// log's width, cut at a word with "..." where it runs past.
std::string printable(const std::string& text, std::size_t room) {
  std::string out;
  for (unsigned char c : text) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  if (out.size() <= room) return out;
  const std::size_t cut = out.rfind(' ', room - 3);
  return out.substr(0, cut == std::string::npos || cut == 0 ? room - 3 : cut) + "...";
}

// What the reader says is wrong, in the player's terms: where, and the first clause of what. Its
// internal tag, its stock phrases and the bytes it last read (damaged bytes mean nothing on
// screen) are left out: "parse error at line 1, column 118: unexpected end of input".
std::string readerText(const json::exception& e) {
  std::string text = e.what();
  if (!text.empty() && text[0] == '[') {
    const auto close = text.find("] ");
    if (close != std::string::npos) text.erase(0, close + 2);
  }
  const auto stock = text.find("syntax error while parsing ");
  if (stock != std::string::npos) {
    const auto dash = text.find(" - ", stock);
    if (dash != std::string::npos) text.erase(stock, dash + 3 - stock);
  }
  const auto clause = text.find("; ");
  if (clause != std::string::npos) text.erase(clause);
  return text;
}

// Reads the file at path into doc and answers what is wrong with it: nothing ("") for a JSON
// object. A file that cannot be read at all throws (kit::FileError, or whatever the read met).
std::string readObject(const std::string& path, json& doc) {
  try {
    // The size is checked before anything is read: a huge file is never loaded or copied.
    const std::string text = kit::Files::readText(path, MAX_BYTES);
    try {
      doc = json::parse(text);
      return doc.is_object() ? "" : "not a JSON object";
    } catch (const json::exception& e) {
      return readerText(e);
    }
  } catch (const kit::FileTooLarge& e) {
    return "file too large (" + std::to_string(e.bytes) + " bytes)";
  }
}

LogSink g_sink = nullptr;

// Files the start-up load had to leave where they lay (unreadable, or damaged and not movable):
// what the player had there is moved aside before anything is written over it.
std::set<std::string>& heldFiles() {
  static std::set<std::string> held;
  return held;
}
}  // namespace

int toInt(const json& v) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(hi) ? hi : static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    return i < lo ? lo : i > hi ? hi : static_cast<int>(i);
  }
  if (v.is_number_float()) {
    const double d = std::trunc(v.get<double>());
    if (std::isnan(d)) return 0;
    if (d <= static_cast<double>(lo)) return lo;
    if (d >= static_cast<double>(hi)) return hi;
    return static_cast<int>(d);
  }
  return 0;
}

int readInt(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? 0 : toInt(*it);
}

bool toFlag(const json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_float()) return std::trunc(v.get<double>()) != 0;  // 0.5 reads as false
  if (v.is_number()) return v != 0;
  return false;
}

bool readFlag(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && toFlag(*it);
}

bool takeInt(const json& object, const char* key, int& into) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return false;
  into = toInt(*it);
  return true;
}

void setLogSink(LogSink sink) { g_sink = sink; }

void logError(const std::string& text) {
  if (g_sink) g_sink(text, ERROR_FRAMES, Line::Error);
}

void logNotice(const std::string& text) {
  if (g_sink) g_sink(text, NOTICE_FRAMES, Line::Notice);
}

void logNews(const std::string& text) {
  if (g_sink) g_sink(text, ERROR_FRAMES, Line::News);
}

void write(const std::string& path, const std::string& text, const Messages& m) {
  try {
    if (heldFiles().count(path)) {
      keepAside(path);
      heldFiles().erase(path);
      logError("The old " + path + " is kept as " + badCopyName(path, 1));
    }
    kit::Files::writeText(path, text);
    logNotice(m.saved + path);
  } catch (const kit::KitError& e) {
    logError(m.saveError + e.what());
  }
}

void release(const std::string& path) { heldFiles().erase(path); }

std::string badCopyName(const std::string& path, int k) {
  return k == 1 ? path + ".bad" : path + ".bad." + std::to_string(k);
}

void keepAside(const std::string& path) {
  // Only our own copies are shifted: a folder standing at one of the names stops the move.
  for (int k = 1; k <= MAX_BAD_COPIES; ++k)
    if (kit::Files::isDirectory(badCopyName(path, k)))
      throw kit::FileError("cannot keep " + path + " aside: a folder is at " + badCopyName(path, k));
  kit::Files::removeFile(badCopyName(path, MAX_BAD_COPIES));
  for (int k = MAX_BAD_COPIES - 1; k >= 1; --k)
    if (kit::Files::exists(badCopyName(path, k)))
      kit::Files::rename(badCopyName(path, k), badCopyName(path, k + 1));
  kit::Files::rename(path, badCopyName(path, 1));
}

namespace {
// What lies at a path, read by load()'s rules.
struct Found {
  enum { Nothing, Whole, Damaged, Unreadable } state = Nothing;
  json doc;             // Whole: the file's object
  std::string problem;  // Damaged: what is wrong with it
};

Found look(const std::string& path) {
  Found f;
  if (!kit::Files::exists(path)) return f;
  try {
    f.problem = readObject(path, f.doc);
    f.state = f.problem.empty() ? Found::Whole : Found::Damaged;
  } catch (...) {
    f.state = Found::Unreadable;
  }
  return f;
}

// A damaged file: an error line says what is wrong, the file is kept aside for the player (moved,
// never read again), then writeNew() writes the new one and a line says where the damaged file
// went and whether the new one is there. Where it cannot be kept aside it is left untouched,
// held, and nothing is written over it.
void keepDamagedAside(const std::string& path, const Found& f, const Messages& m,
                      const std::function<void()>& writeNew) {
  logError(m.parseError + printable(f.problem, DEBUG_LINE_CHARS - m.parseError.size()));
  try {
    keepAside(path);
  } catch (...) {
    logError(m.readError);
    heldFiles().insert(path);
    return;
  }
  // The damaged file was moved away, so a file at the path now is the new one. A failed save has
  // just logged why.
  writeNew();
  logError("The damaged file is kept as " + badCopyName(path, 1) +
           (kit::Files::exists(path) ? "; a new one is written" : "; no new one could be written"));
}

// A file we may not read is still the player's: the first save moves it aside. A folder at the
// path is never moved; saves into it just fail.
void cannotRead(const std::string& path, const Messages& m) {
  logError(m.readError);
  if (kit::Files::exists(path) && !kit::Files::isDirectory(path)) heldFiles().insert(path);
}
}  // namespace

void load(const std::string& path, const Messages& m, const std::function<void(const json&)>& apply,
          const std::function<void()>& save) {
  release(path);
  const Found f = look(path);
  switch (f.state) {
    case Found::Nothing:
      logNotice(m.creating + path);
      save();
      return;
    case Found::Whole:
      apply(f.doc);
      logNotice(m.loaded + path);
      return;
    case Found::Damaged: keepDamagedAside(path, f, m, save); return;
    case Found::Unreadable: cannotRead(path, m); return;
  }
}

SharedFile::SharedFile(const std::string& path, Messages m, Waiting waiting, Hooks hooks)
    : path_(path), m_(std::move(m)), waiting_(std::move(waiting)), hooks_(std::move(hooks)) {}

void SharedFile::load() {
  release(path_);
  loadOwed_ = true;
  if (attempt(0)) return;
  const Found f = look(path_);
  if (f.state != Found::Whole || saveOwed_) return;
  hooks_.apply(f.doc);
  logNotice(m_.loaded + path_);
  loadOwed_ = false;
}

void SharedFile::save() {
  saveOwed_ = true;
  attempt(0);
}

void SharedFile::retry() {
  if (!waiting() || attempt(0) || told_) return;
  if (kit::Clock::seconds() - waitingSince_ < WAIT_LINE_SECONDS) return;
  told_ = true;
  logNews(saveOwed_ ? waiting_.save : waiting_.load);
}

bool SharedFile::finish(int waitMillis) {
  // A start-up load alone loses nothing if it never happens: the other copy, whose turn it waits
  // for, reads and mends the file under the lock itself.
  return !saveOwed_ || attempt(waitMillis);
}

void SharedFile::reset() {
  loadOwed_ = saveOwed_ = told_ = false;
  waitingSince_ = -1;
  release(path_);
}

bool SharedFile::attempt(int waitMillis) {
  const kit::Files::FolderLock lock(path_, waitMillis);
  if (lock.busy()) {
    if (waitingSince_ < 0) waitingSince_ = kit::Clock::seconds();
    return false;
  }
  // Held, or a folder that cannot be locked at all (the step goes on without it).
  const bool loading = loadOwed_, saving = saveOwed_;
  loadOwed_ = saveOwed_ = told_ = false;
  waitingSince_ = -1;
  step(loading, saving);
  return true;
}

void SharedFile::step(bool loading, bool saving) {
  const auto writeNew = [this] { write(path_, hooks_.text(), m_); };
  const Found f = look(path_);
  switch (f.state) {
    case Found::Nothing:
      if (loading) logNotice(m_.creating + path_);
      writeNew();
      return;
    case Found::Whole:
      release(path_);  // whatever an earlier load left in place has since been replaced
      if (!saving) {
        hooks_.apply(f.doc);
        logNotice(m_.loaded + path_);
        return;
      }
      hooks_.keepHigher(f.doc);
      writeNew();
      if (loading) logNotice(m_.loaded + path_);
      return;
    case Found::Damaged:
      // One an earlier load could not keep aside is tried again by write(), which says so.
      if (heldFiles().count(path_)) writeNew();
      else keepDamagedAside(path_, f, m_, writeNew);
      return;
    case Found::Unreadable:
      if (loading) cannotRead(path_, m_);
      if (saving) writeNew();
      return;
  }
}

}  // namespace SaveFile
