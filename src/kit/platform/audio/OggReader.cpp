#include "kit/platform/audio/OggReader.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "kit/Files.h"

namespace kit::audio {
namespace {

using ReadHook = std::shared_ptr<const std::function<void(size_t)>>;

// A read left running at exit (a slow disk) may look for the hook after the static destructors:
// its slot is never freed. A read calls its own reference to the hook, so that a new hook never
// frees the one a read is in.
struct HookSlot {
  std::mutex mu;
  ReadHook hook;
};

HookSlot& hookSlot() {
  static HookSlot* const slot = new HookSlot;
  return *slot;
}

ReadHook readHook() {
  HookSlot& slot = hookSlot();
  std::lock_guard<std::mutex> lk(slot.mu);
  return slot.hook;
}

constexpr size_t kPageHeader = 27;
// Candidate pages checked in one window: a window of page look-alikes is refused, not ground
// through at 64 KB a candidate.
constexpr int kMaxCandidates = 64;

// The length of the Ogg page that starts at p when its header and body lie within [p, stop) and
// its checksum holds; 0 otherwise.
size_t wholePageAt(const unsigned char* p, const unsigned char* stop) {
  if (stop - p < static_cast<long>(kPageHeader) || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0)
    return 0;
  const size_t segments = p[26];
  const size_t headerLen = kPageHeader + segments;
  if (static_cast<size_t>(stop - p) < headerLen) return 0;
  size_t bodyLen = 0;
  for (size_t i = 0; i < segments; ++i) bodyLen += p[kPageHeader + i];
  if (static_cast<size_t>(stop - p) < headerLen + bodyLen) return 0;
  unsigned char header[kPageHeader + 255];
  std::memcpy(header, p, headerLen);
  ogg_page page{header, static_cast<long>(headerLen), const_cast<unsigned char*>(p + headerLen),
                static_cast<long>(bodyLen)};
  ogg_page_checksum_set(&page);  // writes the checksum the page should carry
  return std::memcmp(header + 22, p + 22, 4) == 0 ? headerLen + bodyLen : 0;
}

}  // namespace

void setFileReadHook(std::function<void(size_t)> hook) {
  ReadHook next =
      hook ? std::make_shared<const std::function<void(size_t)>>(std::move(hook)) : nullptr;
  HookSlot& slot = hookSlot();
  std::lock_guard<std::mutex> lk(slot.mu);
  slot.hook.swap(next);
}

long OggReader::Source::readAt(int64_t at, void* out, size_t n) const {
  if (cancel && cancel->load()) return -1;
  if (at < 0 || at >= size) return 0;
  n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size - at));
  if (bytes) {
    std::memcpy(out, bytes->data() + at, n);
    return static_cast<long>(n);
  }
  if (const ReadHook hook = readHook()) (*hook)(n);
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, static_cast<char*>(out) + got, n - got,
                              static_cast<off_t>(at + static_cast<int64_t>(got)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;  // cut short since it was opened
    got += static_cast<size_t>(r);
    if (cancel && cancel->load()) return -1;
  }
  return static_cast<long>(got);
}

size_t OggReader::readCb(void* ptr, size_t size, size_t nmemb, void* src) {
  auto* s = static_cast<Source*>(src);
  const size_t want = size * nmemb;
  const int64_t left = s->end - s->pos;
  const size_t n = left <= 0 ? 0 : static_cast<size_t>(std::min<int64_t>(left, want));
  const long got = n ? s->readAt(s->pos, ptr, n) : 0;
  // libvorbisfile tells a failed read from the end of the stream by errno alone.
  if (got < 0) {
    errno = EIO;
    return 0;
  }
  if (got == 0) errno = 0;
  s->pos += got;
  return size ? static_cast<size_t>(got) / size : 0;
}

int OggReader::seekCb(void* src, ogg_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(src);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = s->pos;
  else if (whence == SEEK_END) base = s->end;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > s->end) return -1;
  s->pos = to;
  return 0;
}

long OggReader::tellCb(void* src) { return static_cast<long>(static_cast<Source*>(src)->pos); }

OggReader::~OggReader() { close(); }

void OggReader::close() {
  if (open_) ov_clear(&vf_);  // no close callback: the file is closed here, after the decoder
  open_ = false;
  if (source_.fd >= 0) ::close(source_.fd);
  const std::atomic<bool>* cancel = source_.cancel;
  source_ = Source{};
  source_.cancel = cancel;
}

bool OggReader::open(Bytes bytes, std::string& error) {
  close();
  if (!bytes || bytes->empty()) {
    error = "empty file";
    return false;
  }
  source_.bytes = std::move(bytes);
  source_.size = static_cast<int64_t>(source_.bytes->size());
  return openSource(error);
}

bool OggReader::openFile(const std::string& path, std::string& error) {
  close();
  // Non-blocking, or a named pipe at the path would hold us until a writer came.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno == ENOENT || errno == ENOTDIR ? "file missing" : "cannot read file";
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) > MAX_FILE_BYTES || st.st_size == 0) {
    if (S_ISDIR(st.st_mode)) error = "not a file";
    else if (!S_ISREG(st.st_mode)) error = "cannot read file";
    else if (st.st_size == 0) error = "empty file";
    else error = "file larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB";
    ::close(fd);
    return false;
  }
  source_.fd = fd;
  source_.size = static_cast<int64_t>(st.st_size);
  return openSource(error);
}

// Looks for the last whole page in the stream's last TAIL_WINDOW bytes, from the end backwards,
// and ends the stream there for the decoder.
bool OggReader::findAudioEnd(std::string& error) {
  const int64_t from = std::max<int64_t>(0, source_.size - static_cast<int64_t>(TAIL_WINDOW));
  std::vector<unsigned char> tail(static_cast<size_t>(source_.size - from));
  const long got = source_.readAt(from, tail.data(), tail.size());
  if (got < 0) {
    error = source_.cancel && source_.cancel->load() ? "cancelled" : "cannot read file";
    return false;
  }
  const unsigned char* begin = tail.data();
  const unsigned char* stop = begin + got;
  int candidates = 0;
  for (long at = got - static_cast<long>(kPageHeader); at >= 0; --at) {
    const unsigned char* p = begin + at;
    if (p[0] != 'O' || std::memcmp(p, "OggS", 4) != 0) continue;
    if (++candidates > kMaxCandidates) break;
    if (const size_t len = wholePageAt(p, stop)) {
      source_.end = from + (p - begin) + static_cast<int64_t>(len);
      return true;
    }
  }
  char head[4] = {};
  if (source_.readAt(0, head, 4) != 4 || std::memcmp(head, "OggS", 4) != 0) {
    error = "not an Ogg Vorbis file";
  } else {
    error = "damaged: no end of its audio found";
    if (from > 0) error += " in its last " + std::to_string(TAIL_WINDOW >> 10) + " KB";
  }
  return false;
}

bool OggReader::openSource(std::string& error) {
  damaged_ = false;
  loopStart_ = 0;
  if (!findAudioEnd(error)) return false;
  source_.pos = 0;
  const ov_callbacks callbacks{&OggReader::readCb, &OggReader::seekCb, nullptr,
                               &OggReader::tellCb};
  if (ov_open_callbacks(&source_, &vf_, nullptr, 0, callbacks) != 0) {
    error = source_.cancel && source_.cancel->load() ? "cancelled" : "not an Ogg Vorbis file";
    return false;
  }
  open_ = true;
  const vorbis_info* info = ov_info(&vf_, -1);
  const ogg_int64_t total = ov_pcm_total(&vf_, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 8000 ||
      info->rate > 192000) {
    error = "unsupported channel count or rate";
    return false;
  }
  if (total <= 0) {
    error = "no audio";
    return false;
  }
  channels_ = info->channels;
  rate_ = static_cast<int>(info->rate);
  totalFrames_ = total;
  // A tag that names no frame of the track is no loop point: the track loops from its start.
  if (const vorbis_comment* vc = ov_comment(&vf_, -1)) {
    for (int i = 0; i < vc->comments; ++i) {
      const char* c = vc->user_comments[i];
      if (!c || static_cast<size_t>(vc->comment_lengths[i]) < 11 ||
          ::strncasecmp(c, "LOOPSTART=", 10) != 0)
        continue;
      const std::string value(c + 10, static_cast<size_t>(vc->comment_lengths[i]) - 10);
      if (value.empty() || value.size() > 18 ||
          !std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        continue;
      const int64_t frame = std::stoll(value);
      if (frame < totalFrames_) loopStart_ = frame;
    }
  }
  return true;
}

long OggReader::read(int16_t* out, long frames) {
  if (!open_ || damaged_) return -1;
  long got = 0;
  int holes = 0;
  while (got < frames) {
    int section = 0;
    const int bytes = static_cast<int>((frames - got) * channels_ * 2);
    const long n = ov_read(&vf_, reinterpret_cast<char*>(out + got * channels_), bytes, 0, 2, 1,
                           &section);
    if (n == 0) break;
    if (n == OV_HOLE && ++holes < 64) continue;  // a gap in the data: skip it and go on
    if (n < 0) {
      damaged_ = true;
      return got > 0 ? got : -1;
    }
    const vorbis_info* info = ov_info(&vf_, section);
    if (!info || info->channels != channels_) {  // chained stream of another shape
      damaged_ = true;
      return -1;
    }
    got += n / (2 * channels_);
  }
  return got;
}

bool OggReader::seekFrame(int64_t frame) {
  if (!open_ || damaged_) return false;
  const int r = ov_pcm_seek(&vf_, frame);
  // A position outside the stream is refused before anything is decoded; any other failure is
  // damage met on the way.
  if (r != 0 && r != OV_EINVAL) damaged_ = true;
  return r == 0;
}

Bytes readFileBytes(const std::string& path, std::string& error) {
  if (!kit::Files::exists(path)) {
    error = "file missing";
    return nullptr;
  }
  try {
    return std::make_shared<const std::string>(kit::Files::readText(path, MAX_FILE_BYTES));
  } catch (const kit::FileTooLarge&) {
    error = "file larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB";
  } catch (const kit::FileError& e) {
    error = kit::Files::isDirectory(path) ? "not a file" : "cannot read file";
  }
  return nullptr;
}

bool decodeMono(const Bytes& bytes, std::vector<int16_t>& out, int& rate, std::string& error,
                const std::atomic<bool>* cancel) {
  OggReader r;
  if (!r.open(bytes, error)) return false;
  // Checked before decoding: an hour-long "effect" would hold the loader for seconds.
  if (static_cast<double>(r.totalFrames()) > MAX_EFFECT_SECONDS * r.rate()) {
    error = "effect longer than " + std::to_string(static_cast<int>(MAX_EFFECT_SECONDS)) + " s";
    return false;
  }
  rate = r.rate();
  const int ch = r.channels();
  out.clear();
  out.reserve(static_cast<size_t>(r.totalFrames()));
  std::vector<int16_t> chunk(4096 * static_cast<size_t>(ch));
  for (;;) {
    if (cancel && cancel->load()) {
      error = "cancelled";
      return false;
    }
    const long n = r.read(chunk.data(), 4096);
    if (n < 0) {
      error = "damaged audio data";
      return false;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i) {
      if (ch == 1) {
        out.push_back(chunk[static_cast<size_t>(i)]);
      } else {
        const int s = chunk[static_cast<size_t>(2 * i)] + chunk[static_cast<size_t>(2 * i + 1)];
        out.push_back(static_cast<int16_t>(s / 2));
      }
    }
  }
  if (out.empty()) {
    error = "no audio";
    return false;
  }
  return true;
}

}  // namespace kit::audio
