#pragma once
// File access by path relative to the working directory. Failures throw kit::FileError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/Error.h"

namespace kit::Files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
void createDirectory(const std::string& path);
// Entry names (not paths) in the order the system lists them; "." and ".." left out.
std::vector<std::string> readDirectory(const std::string& path);
// What tells one version of a file from the next: its size and modification time.
struct FileStamp {
  unsigned long long bytes = 0;
  long long modifiedNanos = 0;
  bool operator==(const FileStamp&) const = default;
};

// The whole file as bytes. Throws FileError when it cannot be read (missing, a directory, a pipe
// or device rather than a regular file, ...), and FileTooLarge, before reading anything, when it
// holds more than maxBytes. When stamp is given it receives the stamp of the file that was read.
std::string readText(const std::string& path, size_t maxBytes = SIZE_MAX,
                     FileStamp* stamp = nullptr);
// At most the first headBytes bytes of the file, with readText's refusals (FileTooLarge when the
// whole file holds more than maxBytes): a look at the start of a big file costs no more than the
// start.
std::string readHead(const std::string& path, size_t headBytes, size_t maxBytes = SIZE_MAX,
                     FileStamp* stamp = nullptr);
// Writes the whole text to a temporary file in the same folder, flushes it to disk, renames it
// over path and flushes the folder, so a crash, a power cut or a full disk mid-write leaves the
// old file or the new one, never neither. Every save writes a temporary of its own,
// "<name>.tmp.<pid>.<count>", made fresh and locked while it exists: two copies of the game saving
// one file at once never touch each other's temporary, and the last whole write wins. Nothing
// lying at a temporary's name can block a save. A save first clears the stale temporaries of the
// same file (removeStaleTemporaries' rules), so a writer killed mid-save leaves at most one
// behind, which a later save clears. A link is written through to the file it names; a file that
// is read-only, or that we may not write, is left as it is and the write fails; the new file
// keeps the old one's permissions. Throws FileError.
void writeText(const std::string& path, const std::string& text);
// While it lives, holds the exclusive lock of the folder that path lies in: two copies of the game
// that each read a file there, change it and write it back take it around the whole step, so one
// never reads before the other's write has landed. It is the kernel's flock on the folder itself:
// a folder is never renamed over (a saved file is, by every save, so a lock on the file would be
// lost with it), nothing is made in the player's folder for it, and the kernel lets go when the
// holder ends, so a copy killed while holding it blocks nobody. It holds between copies on one
// machine only: two machines sharing a network folder do not see each other's flock. Locks on one
// folder exclude each other within one process too.
// It waits up to waitMillis, by the clock, for another holder, then gives up: busy() says so, and
// the caller decides what waits (the frame never should). Where the folder cannot be locked at all
// (it cannot be opened, or a file system refuses flock) it is neither held nor busy: the caller
// goes on without it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path, int waitMillis = 0);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // Another holder kept it for the whole wait.
  bool busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};
// Writes the whole text as a new file named head + n + tail, n the first number from first up
// that no entry in the folder holds, and returns that path. Nothing is ever replaced, and two
// writers (two copies of the game) never take one name: the text is written to a temporary and
// flushed as writeText does, then the free name is claimed in one step, so the file under it is
// never seen half written. One moment is the exception: on a file system with neither a rename
// that refuses to replace nor hard links, the name is claimed by an empty file, locked as a
// temporary is, and the temporary is then renamed over it; between the two the name shows an
// empty file. A writer killed there leaves that empty file, which removeStaleTemporaries with
// SavedBy::WriteNumbered clears once it is stale. Throws FileError; after MAX_NUMBERS_TRIED names
// taken it gives up.
constexpr long long MAX_NUMBERS_TRIED = 1 << 20;
std::string writeNumbered(const std::string& head, long long first, const std::string& tail,
                          const std::string& text);
// Temporaries that saves into folder left behind when they were cut short (the process killed, the
// machine off): "<name>.tmp.<pid>.<count>", and "<name>.tmp" and "<name>.tmp.XXXXXX" of older
// versions, beside each name isSaved accepts. Only stale ones go: a save holds a lock on its
// temporary while it exists, and one changed within STALE_TEMPORARY_SECONDS of now is left
// whatever its lock, so a save that another copy of the game is making at this moment is never
// cut. Regular files only, never a link; failures are ignored (what cannot be removed now may be
// next time). For a folder whose files writeNumbered saves, an empty file under a name isSaved
// accepts goes by the same rule (stale, unlocked): it is the placeholder of a writer killed while
// claiming the name. A file writeText saves is never left empty by it, so an empty one stays.
constexpr int STALE_TEMPORARY_SECONDS = 10;
enum class SavedBy { WriteText, WriteNumbered };
void removeStaleTemporaries(const std::string& folder, bool (*isSaved)(const std::string& name),
                            SavedBy savedBy = SavedBy::WriteText);
// Copies a file byte for byte. Throws FileError.
void copyFile(const std::string& from, const std::string& to);
// Renames from to to, replacing a file at to. Throws FileError.
void rename(const std::string& from, const std::string& to);
// Removes a file; nothing at the path is fine. Throws FileError on other failures.
void removeFile(const std::string& path);

}  // namespace kit::Files
