#include "settings/SaveFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "kit/Error.h"
#include "kit/Files.h"

namespace SaveFile {
namespace {
using json = nlohmann::json;
constexpr int ERROR_FRAMES = 300;
constexpr int NOTICE_FRAMES = 60;
constexpr std::size_t MAX_REASON = 200;

// The reader's complaint may quote the damaged bytes; keep the log line short and printable.
std::string printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= MAX_REASON) {
      out += "...";
      break;
    }
    out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  return out;
}

// The reader's complaint without its internal tag and stock phrases, so the line stays short:
// "parse error at line 1, column 118: unexpected end of input; expected '}'".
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
  if (g_sink) g_sink(text, ERROR_FRAMES, true);
}

void logNotice(const std::string& text) {
  if (g_sink) g_sink(text, NOTICE_FRAMES, false);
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

void update(const std::string& path, const std::function<std::string(const json* onDisk)>& merge,
            const Messages& m) {
  const kit::Files::FolderLock lock(path);
  json doc;
  bool usable = false;
  try {
    usable = readObject(path, doc).empty();
  } catch (...) {
    // Nothing there, or nothing we may read: it adds nothing, and write() deals with it as ever.
  }
  write(path, merge(usable ? &doc : nullptr), m);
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

void load(const std::string& path, const Messages& m, const std::function<void(const json&)>& apply,
          const std::function<void()>& save) {
  release(path);
  if (!kit::Files::exists(path)) {
    logNotice(m.creating + path);
    save();
    return;
  }
  std::string problem;
  json doc;
  try {
    problem = readObject(path, doc);
  } catch (...) {
    logError(m.readError);
    // A file we may not read is still the player's: the first save moves it aside. A folder at
    // the path is never moved; saves into it just fail.
    if (kit::Files::exists(path) && !kit::Files::isDirectory(path)) heldFiles().insert(path);
    return;
  }
  if (problem.empty()) {
    apply(doc);
    logNotice(m.loaded + path);
    return;
  }
  logError(m.parseError + printable(problem));
  // Keep the damaged file for the player before it is replaced (moved, never read again); if that
  // fails, it is left untouched and nothing is written over it.
  try {
    keepAside(path);
  } catch (...) {
    logError(m.readError);
    heldFiles().insert(path);
    return;
  }
  // The line comes after the save and says what it did: the damaged file was moved away, so a
  // file at the path now is the new one. A failed save has just logged why.
  save();
  logError("The damaged file is kept as " + badCopyName(path, 1) +
           (kit::Files::exists(path) ? "; a new one is written" : "; no new one could be written"));
}

}  // namespace SaveFile
