#include "kit/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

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

void createDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw FileError("cannot create directory " + path + ": " + ec.message());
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

int openFresh(const std::string& tmp) {
  return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Private temporaries made when the usual name is taken by something we may not remove (a
// folder). Earlier ones were left by an interrupted save: they go before a new one is made.
void removeStalePrivateTemporaries(const std::string& path) {
  const std::string folder = folderOf(path);
  const std::string base = path.substr(path.find_last_of('/') == std::string::npos
                                           ? 0
                                           : path.find_last_of('/') + 1) +
                           ".tmp.";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == base.size() + 6 && name.compare(0, base.size(), base) == 0 &&
        it->is_regular_file(ec) && !it->is_symlink(ec))
      ::unlink(it->path().c_str());
  }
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
  std::string tmp = path + ".tmp";
  // A stale temporary (or a link someone left there) is removed first, and the new one is made
  // fresh, never followed, so the write cannot land anywhere but beside the file.
  ::unlink(tmp.c_str());
  int fd = openFresh(tmp);
  if (fd < 0 && errno == EEXIST) {
    // Something we cannot unlink (a folder) holds the usual name: write under a private one.
    removeStalePrivateTemporaries(path);
    std::string pattern = path + ".tmp.XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) tmp = pattern;
  }
  if (fd < 0) fail("cannot write", path, errno);
  // Held until the file is closed: the temporary is in use (removeStaleTemporaries).
  ::flock(fd, LOCK_EX | LOCK_NB);
  ::fchmod(fd, mode);
  try {
    writeAll(fd, text, path);
    if (::fsync(fd) != 0) fail("cannot flush", path, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    fail("cannot write", path, e);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    fail("cannot replace", path, e);
  }
  syncFolder(path);
}

namespace {
// "<saved>.tmp" or "<saved>.tmp.XXXXXX", the names writeText gives its temporaries.
bool isTemporaryOf(const std::string& name, bool (*isSaved)(const std::string&)) {
  const auto at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return false;
  const size_t rest = name.size() - at - 4;
  if (rest != 0 && !(rest == 7 && name[at + 4] == '.')) return false;
  return isSaved(name.substr(0, at));
}

// A temporary nobody writes: not changed lately, and its lock free. The lock is taken from the
// open file, so the check holds for the very file that is then removed.
void removeIfStale(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const long long age = static_cast<long long>(::time(nullptr)) - st.st_mtim.tv_sec;
  if (age < STALE_TEMPORARY_SECONDS && age > -STALE_TEMPORARY_SECONDS) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
      opened.st_ino == st.st_ino && opened.st_dev == st.st_dev)
    ::unlink(path.c_str());
  ::close(fd);
}
}  // namespace

void removeStaleTemporaries(const std::string& folder, bool (*isSaved)(const std::string& name)) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (isTemporaryOf(name, isSaved)) removeIfStale(it->path().string());
  }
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
