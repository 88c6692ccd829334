#include "kit/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>

namespace kit::Files {
namespace fs = std::filesystem;

namespace {
[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
  throw FileError(what + " " + path + ": " + std::strerror(err));
}

void writeAll(int fd, const std::string& text, const std::string& path) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write", path, errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}
}  // namespace

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// The first folder on the way to path (path itself last) that something other than a folder
// holds, or nothing: what "Not a directory" or "File exists" means to the player.
std::optional<std::string> inTheWay(const std::string& path) {
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string at = path.substr(0, end);
    struct stat st;
    if (!at.empty() && ::lstat(at.c_str(), &st) == 0 && !isDirectory(at)) return at;
    if (end == std::string::npos) return std::nullopt;
  }
}
}  // namespace

void createDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (!ec) return;
  if (const auto file = inTheWay(path))
    throw FileError("cannot create directory " + path + ": a file named " + *file +
                    " is in the way");
  throw FileError("cannot create directory " + path + ": " + ec.message());
}

std::vector<std::string> readDirectory(const std::string& path) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) throw FileError("cannot list " + path + ": " + ec.message());
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) throw FileError("cannot list " + path + ": " + ec.message());
    out.push_back(it->path().filename().string());
  }
  return out;
}

namespace {
// Opens a regular file for reading and checks it against the limit. Non-blocking open: a named
// pipe at the path would otherwise wait for a writer for good. Only regular files are read (a
// pipe or a device like /dev/zero may never end).
int openRegular(const std::string& path, size_t maxBytes, FileStamp& stamp) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail("cannot open", path, errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    fail("cannot read", path, e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) fail("cannot read", path, EISDIR);
    throw FileError("cannot read " + path + ": not a regular file");
  }
  const auto size = static_cast<unsigned long long>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    throw FileTooLarge("cannot read " + path + ": file too large (" + std::to_string(size) +
                           " bytes)",
                       size);
  }
  stamp.bytes = size;
  stamp.modifiedNanos = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                        static_cast<long long>(st.st_mtim.tv_nsec);
  return fd;
}

// Reads from fd until the end or until `want` bytes; more than maxBytes is refused.
std::string readOpen(int fd, const std::string& path, size_t want, size_t reserve,
                     size_t maxBytes) {
  std::string out;
  try {
    out.reserve(std::min(want, reserve));
    char buf[65536];
    while (out.size() < want) {
      ssize_t n = ::read(fd, buf, std::min(sizeof buf, want - out.size()));
      if (n < 0) {
        if (errno == EINTR) continue;
        fail("cannot read", path, errno);
      }
      if (n == 0) break;
      out.append(buf, static_cast<size_t>(n));
      // The file grew while we read it: still never hold more than the limit.
      if (out.size() > maxBytes)
        throw FileTooLarge("cannot read " + path + ": file too large", out.size());
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return out;
}
}  // namespace

std::string readText(const std::string& path, size_t maxBytes, FileStamp* stamp) {
  return readHead(path, SIZE_MAX, maxBytes, stamp);
}

std::string readHead(const std::string& path, size_t headBytes, size_t maxBytes,
                     FileStamp* stamp) {
  FileStamp s;
  const int fd = openRegular(path, maxBytes, s);
  if (stamp) *stamp = s;
  return readOpen(fd, path, headBytes, static_cast<size_t>(s.bytes), maxBytes);
}

namespace {
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// After a rename the folder entry must reach the disk too, or a power cut could lose both the
// old and the new file. File systems that cannot sync a folder are left as they are.
void syncFolder(const std::string& path) {
  int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

// "<saved>.tmp", "<saved>.tmp.XXXXXX" (both left by older versions) or "<saved>.tmp.<pid>.<count>":
// the saved file's name when name is one of its temporaries.
std::optional<std::string> savedNameOf(const std::string& name) {
  const auto at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return std::nullopt;
  const std::string rest = name.substr(at + 4);
  auto digits = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  const auto dot = rest.find('.', 1);
  const bool ours = !rest.empty() && rest[0] == '.' && dot != std::string::npos &&
                    digits(rest.substr(1, dot - 1)) && digits(rest.substr(dot + 1));
  if (rest.empty() || ours || (rest.size() == 7 && rest[0] == '.')) return name.substr(0, at);
  return std::nullopt;
}

// A leftover nobody writes: not changed lately, and its lock free. The lock is taken from the open
// file, and the name must still lead to that very file once the lock is held (a placeholder's
// writer lets go only after renaming its file over it), so what is removed is what was checked.
// emptyOnly: only an empty file goes.
void removeIfStale(const std::string& path, bool emptyOnly) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (emptyOnly && st.st_size != 0) return;
  const long long age = static_cast<long long>(::time(nullptr)) - st.st_mtim.tv_sec;
  if (age < STALE_TEMPORARY_SECONDS && age > -STALE_TEMPORARY_SECONDS) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened, named;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && opened.st_ino == st.st_ino &&
      opened.st_dev == st.st_dev && named.st_ino == st.st_ino && named.st_dev == st.st_dev &&
      (!emptyOnly || opened.st_size == 0))
    ::unlink(path.c_str());
  ::close(fd);
}

// Stale temporaries of the files isSaved accepts; with placeholders, also such a file itself
// when it is empty, stale and unlocked: what a numbered write killed between its two steps left.
template <class IsSaved>
void clearStale(const std::string& folder, IsSaved isSaved, bool placeholders) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto saved = savedNameOf(name);
    if (saved && isSaved(*saved))
      removeIfStale(it->path().string(), false);
    else if (placeholders && isSaved(name))
      removeIfStale(it->path().string(), true);
  }
}

// A save's temporary, open for writing and locked while it exists: the lock tells clearing that
// its writer lives.
struct Temporary {
  std::string path;
  int fd = -1;
};

// Every save writes a temporary of its own, "<path>.tmp.<pid>.<count>", made fresh: never a file
// that another save (of this copy of the game or another) writes, never a link followed. A name
// already taken (a folder, a file a dead writer of the same pid left) is passed over.
Temporary makeTemporary(const std::string& path, mode_t mode) {
  static std::atomic<unsigned long long> count{0};
  const std::string head = path + ".tmp." + std::to_string(::getpid()) + ".";
  for (int tries = 0; tries < 1000; ++tries) {
    Temporary t{head + std::to_string(count++)};
    t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (t.fd >= 0) {
      ::flock(t.fd, LOCK_EX | LOCK_NB);
      ::fchmod(t.fd, mode);
      return t;
    }
    if (errno != EEXIST) fail("cannot write", path, errno);
  }
  fail("cannot write", path, EEXIST);
}

// Drops a temporary that did not become the file.
void discard(const Temporary& t) {
  ::unlink(t.path.c_str());
  ::close(t.fd);
}

// The whole text into the temporary and on the disk before it takes the file's name.
void fill(const Temporary& t, const std::string& text, const std::string& path) {
  try {
    writeAll(t.fd, text, path);
    if (::fsync(t.fd) != 0) fail("cannot flush", path, errno);
  } catch (...) {
    discard(t);
    throw;
  }
}

// Gives the finished temporary the name `to` if nothing holds it; false when something does. The
// name is claimed in one step, so a file under it is never replaced: a rename that refuses to
// replace, else a hard link (file systems without the first); either way the name shows the whole
// file from the start. Where neither is offered, an empty placeholder made exclusively under the
// name holds it until the temporary is renamed over it: for that moment the name shows an empty
// file. The placeholder is locked as a temporary is until the rename is done, so clearing never
// takes it for a leftover; a writer killed in between leaves it empty and unlocked, and it goes
// like a stale temporary (removeStaleTemporaries with SavedBy::WriteNumbered).
bool claim(const Temporary& t, const std::string& to) {
  if (::renameat2(AT_FDCWD, t.path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) fail("cannot write", to, errno);
  if (::link(t.path.c_str(), to.c_str()) == 0) {
    ::unlink(t.path.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) fail("cannot write", to, errno);
  const int held = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (held < 0 && errno == EEXIST) return false;
  if (held < 0) fail("cannot write", to, errno);
  ::flock(held, LOCK_EX | LOCK_NB);
  if (::rename(t.path.c_str(), to.c_str()) != 0) {
    const int e = errno;
    ::unlink(to.c_str());
    ::close(held);
    fail("cannot write", to, e);
  }
  // The name shows the whole file now: the placeholder may let go.
  ::close(held);
  return true;
}

// A link at the path is written through: the file it names is replaced, beside itself, and the
// link stays a link. A link to nothing is replaced like a file.
std::string linkTarget(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  const fs::path target = fs::canonical(path, ec);
  return ec ? path : target.string();
}
}  // namespace

void writeText(const std::string& pathAsGiven, const std::string& text) {
  const std::string path = linkTarget(pathAsGiven);
  if (isDirectory(path)) fail("cannot write", path, EISDIR);
  // The file we replace: a file the player made read-only, or one we may not write, is not
  // replaced behind its back (the write fails as it would in place), and the new file keeps the
  // old one's permissions.
  struct stat old;
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing && ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
    fail("cannot write", path, EACCES);
  const mode_t mode = replacing ? (old.st_mode & 0777) : 0644;
  // What saves of this file cut short left goes first (never one whose writer still lives).
  const std::string name = path.substr(path.find_last_of('/') + 1);
  clearStale(
      folderOf(path), [&name](const std::string& saved) { return saved == name; }, false);
  const Temporary t = makeTemporary(path, mode);
  fill(t, text, path);
  // Renamed while still locked, so its name never stands unlocked; the last rename wins.
  if (::rename(t.path.c_str(), path.c_str()) != 0) {
    const int e = errno;
    discard(t);
    fail("cannot replace", path, e);
  }
  ::close(t.fd);
  syncFolder(path);
}

FolderLock::FolderLock(const std::string& path, int waitMillis) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Asked again every millisecond rather than waited for in the kernel, so that the wait ends
  // when the clock says, however long each sleep really takes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMillis);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      busy_ = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::close(fd);
}

// Closing the folder lets the lock go.
FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string writeNumbered(const std::string& head, long long first, const std::string& tail,
                          const std::string& text) {
  const std::string firstPath = head + std::to_string(first) + tail;
  const Temporary t = makeTemporary(firstPath, 0644);
  fill(t, text, firstPath);
  try {
    for (long long n = first; n - first < MAX_NUMBERS_TRIED; ++n) {
      const std::string path = head + std::to_string(n) + tail;
      if (claim(t, path)) {
        ::close(t.fd);
        syncFolder(path);
        return path;
      }
    }
    fail("cannot write", firstPath, EEXIST);
  } catch (...) {
    discard(t);
    throw;
  }
}

void removeStaleTemporaries(const std::string& folder, bool (*isSaved)(const std::string& name),
                            SavedBy savedBy) {
  clearStale(folder, isSaved, savedBy == SavedBy::WriteNumbered);
}

void copyFile(const std::string& from, const std::string& to) { writeText(to, readText(from)); }

void rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    throw FileError("cannot rename " + from + " to " + to + ": " + std::strerror(errno));
  syncFolder(to);
}

void removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail("cannot remove", path, errno);
}

}  // namespace kit::Files
