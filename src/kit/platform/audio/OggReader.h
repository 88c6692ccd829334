#pragma once
// Ogg Vorbis decoding (libvorbisfile) from bytes held in memory or from a file read as it
// decodes, as 16-bit interleaved PCM.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

namespace kit::audio {

using Bytes = std::shared_ptr<const std::string>;

class OggReader {
 public:
  OggReader() = default;
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;
  ~OggReader();

  // Opens the stream; false with a reason when it is not a usable Ogg Vorbis file.
  bool open(Bytes bytes, std::string& error);
  // Opens the file at path and reads it from disk as it decodes, so only the decoder's state is
  // held. The same refusals as readFileBytes (never blocking on a pipe), then as open.
  bool openFile(const std::string& path, std::string& error);
  // Lets go of the stream and its file; reads fail until it is opened again.
  void close();
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  int64_t totalFrames() const { return totalFrames_; }
  // Reads up to frames frames into out (frames x channels samples). Returns the frames read,
  // 0 at the end, or -1 when the data is damaged past recovery. After damage every later read
  // gives -1 and every seek fails: the decoder's state is not used again.
  long read(int16_t* out, long frames);
  bool seekFrame(int64_t frame);

 private:
  struct Cursor {
    Bytes bytes;
    size_t pos = 0;
  };
  static size_t readCb(void* ptr, size_t size, size_t nmemb, void* src);
  static int seekCb(void* src, ogg_int64_t offset, int whence);
  static long tellCb(void* src);
  static size_t fileReadCb(void* ptr, size_t size, size_t nmemb, void* src);
  static int fileSeekCb(void* src, ogg_int64_t offset, int whence);
  static long fileTellCb(void* src);

  bool openSource(void* source, ov_callbacks callbacks, std::string& error);

  Cursor cursor_;
  std::FILE* file_ = nullptr;
  OggVorbis_File vf_{};
  bool open_ = false;
  // libvorbis must not be called again once it reported damage: a decoder whose set-up failed
  // is left half built, and a second attempt divides by zero inside the library.
  bool damaged_ = false;
  int channels_ = 0, rate_ = 0;
  int64_t totalFrames_ = 0;
};

// The largest sound file accepted (effects are read whole, music is read as it plays), and the
// longest effect decoded.
constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;
constexpr double MAX_EFFECT_SECONDS = 30.0;

// Reads a whole regular file of at most MAX_FILE_BYTES into memory, never blocking on a pipe or
// device; nullptr with a reason otherwise.
Bytes readFileBytes(const std::string& path, std::string& error);

// Decodes a whole stream of at most MAX_EFFECT_SECONDS into mono 16-bit samples (stereo is mixed
// down so that effects can be placed in the stereo field). False with a reason when the data is
// damaged, empty or too long, or when cancel turns true.
bool decodeMono(const Bytes& bytes, std::vector<int16_t>& out, int& rate, std::string& error,
                const std::atomic<bool>* cancel = nullptr);

}  // namespace kit::audio
