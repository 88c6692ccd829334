// The Ogg Vorbis reader on arbitrary bytes: opened and streamed as music is, then decoded whole as
// an effect is. Damaged data must give a reason, never a crash or a read outside the buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/platform/audio/OggReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  std::string error;
  {
    kit::audio::OggReader r;
    if (r.open(bytes, error)) {
      if (r.channels() < 1 || r.channels() > 2 || r.totalFrames() <= 0) __builtin_trap();
      // Streamed in the music player's chunks, with one rewind as a looped track does.
      std::vector<int16_t> chunk(4096 * static_cast<size_t>(r.channels()));
      for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 4096; ++i) {
          const long n = r.read(chunk.data(), 4096);
          if (n > 4096) __builtin_trap();
          if (n <= 0) break;
        }
        if (!r.seekFrame(0)) break;
      }
      // Opening again on the same reader drops the first stream.
      r.open(bytes, error);
    }
  }
  std::vector<int16_t> mono;
  int rate = 0;
  if (kit::audio::decodeMono(bytes, mono, rate, error)) {
    if (mono.empty() || rate < 8000 || rate > 192000) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // every refusal carries its reason for the log line
  }
  return 0;
}
