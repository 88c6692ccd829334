#include "kit/platform/audio/OggReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kit/Files.h"

namespace kit::audio {

size_t OggReader::readCb(void* ptr, size_t size, size_t nmemb, void* src) {
  auto* c = static_cast<Cursor*>(src);
  const size_t want = size * nmemb;
  const size_t left = c->bytes->size() - c->pos;
  const size_t n = want < left ? want : left;
  std::memcpy(ptr, c->bytes->data() + c->pos, n);
  c->pos += n;
  return size ? n / size : 0;
}

int OggReader::seekCb(void* src, ogg_int64_t offset, int whence) {
  auto* c = static_cast<Cursor*>(src);
  const auto size = static_cast<ogg_int64_t>(c->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(c->pos);
  else if (whence == SEEK_END) base = size;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  c->pos = static_cast<size_t>(to);
  return 0;
}

long OggReader::tellCb(void* src) { return static_cast<long>(static_cast<Cursor*>(src)->pos); }

size_t OggReader::fileReadCb(void* ptr, size_t size, size_t nmemb, void* src) {
  auto* f = static_cast<std::FILE*>(src);
  const size_t n = std::fread(ptr, size, nmemb, f);
  // libvorbisfile tells a failed read from the end of the file by errno alone.
  if (n == 0 && std::ferror(f) && errno == 0) errno = EIO;
  return n;
}

int OggReader::fileSeekCb(void* src, ogg_int64_t offset, int whence) {
  return ::fseeko(static_cast<std::FILE*>(src), static_cast<off_t>(offset), whence);
}

long OggReader::fileTellCb(void* src) {
  return static_cast<long>(::ftello(static_cast<std::FILE*>(src)));
}

OggReader::~OggReader() { close(); }

void OggReader::close() {
  if (open_) ov_clear(&vf_);  // no close callback: the file is closed here, after the decoder
  open_ = false;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  cursor_ = Cursor{};
}

bool OggReader::open(Bytes bytes, std::string& error) {
  close();
  if (!bytes || bytes->empty()) {
    error = "empty file";
    return false;
  }
  cursor_.bytes = std::move(bytes);
  cursor_.pos = 0;
  return openSource(&cursor_,
                    ov_callbacks{&OggReader::readCb, &OggReader::seekCb, nullptr,
                                 &OggReader::tellCb},
                    error);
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
  file_ = ::fdopen(fd, "rb");
  if (!file_) {
    ::close(fd);
    error = "cannot read file";
    return false;
  }
  return openSource(file_,
                    ov_callbacks{&OggReader::fileReadCb, &OggReader::fileSeekCb, nullptr,
                                 &OggReader::fileTellCb},
                    error);
}

bool OggReader::openSource(void* source, ov_callbacks callbacks, std::string& error) {
  damaged_ = false;
  if (ov_open_callbacks(source, &vf_, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis file";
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
