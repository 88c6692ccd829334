#pragma once
// What the settings file and the score file share: lenient reading of values, safe writing, and
// the start-up load with its handling of missing, damaged and unreadable files.
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace SaveFile {

// The texts of one file's log lines.
struct Messages {
  std::string creating;    // notice before the first write, followed by the path
  std::string loaded;      // notice after a good load, followed by the path
  std::string parseError;  // error line for a damaged file, followed by what is wrong
  std::string readError;   // error line for a file that cannot be read (whole text)
  std::string saved;       // notice after a write, followed by the path
  std::string saveError;   // error line for a failed write, followed by the reason
};

// Our files are a few hundred bytes. Anything past this is not one of them and is treated as
// damaged without being parsed (a huge document would take far more memory than its size).
constexpr std::size_t MAX_BYTES = std::size_t{1} << 20;

// A number's integer part (fraction dropped toward zero), held to the signed 32-bit range so huge
// values neither wrap nor overflow. Anything else (missing, null, text, list, object, boolean)
// reads as 0.
int toInt(const nlohmann::json& value);
int readInt(const nlohmann::json& object, const char* key);
// True for JSON true or a number whose integer part is not 0; false for everything else.
bool toFlag(const nlohmann::json& value);
bool readFlag(const nlohmann::json& object, const char* key);
// Stores the key's number (as toInt reads it) in `into` and answers true; a key that is missing
// or holds no number leaves `into` as it is and answers false.
bool takeInt(const nlohmann::json& object, const char* key, int& into);

// Where the lines go. The settings know nothing of the screen: the engine points this at its
// on-screen log when it starts: errors red and shown, news in white and shown, notices passed
// without the show flag. Unset, the lines go nowhere.
enum class Line { Error, News, Notice };
using LogSink = void (*)(const std::string& text, int frames, Line kind);
void setLogSink(LogSink sink);

// Red line on the on-screen log (shown for 300 frames).
void logError(const std::string& text);
// Notice: passed to the log without the show flag, so it leaves no line on screen.
void logNotice(const std::string& text);
// A shown line in white, for news that is no error (shown for 300 frames).
void logNews(const std::string& text);

// Writes text as the whole file: temporary file in the same folder, flushed, renamed over the old
// one, so a crash or a full disk leaves the old file whole. A failure of the file layer is logged
// and otherwise ignored. A file that load() had to leave where it lay is first kept aside
// (keepAside); while that fails, nothing is written over it.
void write(const std::string& path, const std::string& text, const Messages& m);
// Forgets that load() left the file at path in place (the stores' resets call it).
void release(const std::string& path);

// Damaged files kept aside: the newest at path.bad, older ones at path.bad.2 ... path.bad.10.
constexpr int MAX_BAD_COPIES = 10;
std::string badCopyName(const std::string& path, int k);
// Moves path to path.bad, shifting older copies one place up and dropping the oldest past ten.
// Throws kit::FileError.
void keepAside(const std::string& path);

// The start-up load.
// - Nothing at path: notice, then save() writes the file from the values in memory.
// - The text is a JSON object: apply() takes the keys; the file is left as it is.
// - The text is damaged (not JSON, not an object, over MAX_BYTES, which is found from its size
//   without reading it): error line, the file is moved aside by keepAside so nothing the player
//   had is lost, then save() rewrites it, and a line says where the damaged file went and whether
//   the new one could be written. If the move fails the damaged file is left alone.
// - The file cannot be read (a folder, pipe or device at the path, no permission): error line,
//   nothing written. A file left in place, readable or not, is held: write() keeps it aside
//   before the first save replaces it.
// Only an error that save() itself lets through on the first start leaves this function.
void load(const std::string& path, const Messages& m,
          const std::function<void(const nlohmann::json&)>& apply,
          const std::function<void()>& save);

// A file that two copies of the game started in one folder may both change (score.dat). Every
// step on it, the start-up load and each save, runs under the folder's lock
// (kit::Files::FolderLock) and works from the file as it is under the lock: a save keeps what the
// other copy saved meanwhile, and a damaged file, found at start-up or at a save, is kept aside by
// one copy only, as load() keeps it, before the new file is written. A step never waits for the
// other copy: while that one holds the lock (a slow disk, a copy stopped mid-save) the step is
// owed, and retry(), once a frame, carries it out on the first frame the lock is free.
class SharedFile {
 public:
  struct Hooks {
    // Takes the file's values at start-up (the file is the whole truth then).
    std::function<void(const nlohmann::json& onDisk)> apply;
    // Raises the values in memory to the file's where the file's are higher.
    std::function<void(const nlohmann::json& onDisk)> keepHigher;
    // The values in memory as the file's text.
    std::function<std::string()> text;
  };
  // The line shown once a step has waited WAIT_LINE_SECONDS for the lock: a save, or the
  // start-up load alone (the pages show the start-up values meanwhile).
  struct Waiting {
    std::string save, load;
  };
  // path is read at each step (tests point it elsewhere).
  SharedFile(const std::string& path, Messages m, Waiting waiting, Hooks hooks);

  // The start-up load, with load()'s cases. While the other copy holds the lock a whole file is
  // still read at once (saves replace it in one rename, so it is never seen half written); nothing
  // there, or a damaged or unreadable file, waits for the lock as a save does.
  void load();
  // Writes the values in memory, first raised to what the file holds.
  void save();
  // Once a frame: the owed step, if the lock is free now.
  void retry();
  // At exit: an owed save's last chance, waiting up to waitMillis for the lock. False when it
  // could not be done.
  bool finish(int waitMillis);
  bool waiting() const { return loadOwed_ || saveOwed_; }
  // Nothing owed, nothing held (the stores' resets).
  void reset();

  static constexpr double WAIT_LINE_SECONDS = 2.0;

 private:
  // The owed steps under the lock, when it can be had within waitMillis; false when the other
  // copy holds it.
  bool attempt(int waitMillis);
  void step(bool loading, bool saving);

  const std::string& path_;
  Messages m_;
  Waiting waiting_;
  Hooks hooks_;
  bool loadOwed_ = false, saveOwed_ = false;
  // When the owed step first found the lock taken (seconds on kit::Clock), and whether the line
  // has been shown for this wait.
  double waitingSince_ = -1;
  bool told_ = false;
};

}  // namespace SaveFile
