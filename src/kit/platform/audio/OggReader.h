#pragma once
// Ogg Vorbis decoding (libvorbisfile) from bytes held in memory or from a file read as it
// decodes, as 16-bit interleaved PCM.
//
// What one open may cost is bounded: before the decoder sees the stream, the end of its last page
// is looked for in the last TAIL_WINDOW bytes only, and the decoder is shown the stream up to
// there. Bytes after the audio (zeros left by a crash during a copy, garbage, a file that grows
// while it plays) are never read; a stream whose audio does not end within the window is refused.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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
  // While cancel reads true every read of the stream fails: a decode or an open in progress
  // gives up at its next read. Set before open; nullptr for none.
  void setCancel(const std::atomic<bool>* cancel) { source_.cancel = cancel; }
  // Lets go of the stream and its file; reads fail until it is opened again.
  void close();
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  int64_t totalFrames() const { return totalFrames_; }
  // The frame a looping track goes back to at its end: the LOOPSTART comment when it names a
  // frame inside the track, else 0.
  int64_t loopStartFrame() const { return loopStart_; }
  // Reads up to frames frames into out (frames x channels samples). Returns the frames read,
  // 0 at the end, or -1 when the data is damaged past recovery. After damage every later read
  // gives -1 and every seek fails: the decoder's state is not used again.
  long read(int16_t* out, long frames);
  bool seekFrame(int64_t frame);

 private:
  // The stream as the decoder sees it: from byte 0 to end, the end of the last page found.
  struct Source {
    Bytes bytes;  // in memory, or
    int fd = -1;  // a file, read with pread
    int64_t size = 0, end = 0, pos = 0;
    const std::atomic<bool>* cancel = nullptr;
    // Reads up to n bytes at offset at, whatever end says; -1 on a failed read.
    long readAt(int64_t at, void* out, size_t n) const;
  };
  static size_t readCb(void* ptr, size_t size, size_t nmemb, void* src);
  static int seekCb(void* src, ogg_int64_t offset, int whence);
  static long tellCb(void* src);

  bool openSource(std::string& error);
  bool findAudioEnd(std::string& error);

  Source source_;
  OggVorbis_File vf_{};
  bool open_ = false;
  // libvorbis must not be called again once it reported damage: a decoder whose set-up failed
  // is left half built, and a second attempt divides by zero inside the library.
  bool damaged_ = false;
  int channels_ = 0, rate_ = 0;
  int64_t totalFrames_ = 0, loopStart_ = 0;
};

// The largest sound file accepted (effects are read whole, music is read as it plays), and the
// longest effect decoded.
constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;
constexpr double MAX_EFFECT_SECONDS = 30.0;
// How far from a file's end its last page is looked for: what may follow the audio. A page is at
// most 64 KB, so any whole file ends well inside it.
constexpr size_t TAIL_WINDOW = size_t{256} << 10;

// Reads a whole regular file of at most MAX_FILE_BYTES into memory, never blocking on a pipe or
// device; nullptr with a reason otherwise.
Bytes readFileBytes(const std::string& path, std::string& error);

// Decodes a whole stream of at most MAX_EFFECT_SECONDS into mono 16-bit samples (stereo is mixed
// down so that effects can be placed in the stereo field). False with a reason when the data is
// damaged, empty or too long, or when cancel turns true.
bool decodeMono(const Bytes& bytes, std::vector<int16_t>& out, int& rate, std::string& error,
                const std::atomic<bool>* cancel = nullptr);

// ---- for tests and benchmarks ----
// Called with the byte count before every read of a file by any reader, on the reading thread;
// a test counts the bytes an open reads, or holds a read to see who waits for it. nullptr for
// none. A read already in the hook goes on in the one it found.
void setFileReadHook(std::function<void(size_t bytes)> hook);

}  // namespace kit::audio
