// The Ogg Vorbis reader on arbitrary bytes: opened and streamed as music is, then decoded whole as
// an effect is. Damaged data must give a reason, never a crash or a read outside the buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/platform/audio/OggReader.h"

namespace {

// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, not reflected, starting at 0.
uint32_t pageCrc(const uint8_t* p, size_t n) {
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= static_cast<uint32_t>(p[i]) << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// A copy whose pages carry the right checksums. Almost every mutation breaks a page's checksum,
// and the container layer drops such a page before the decoder sees it; this copy lets mutations
// reach the headers and the audio packets.
std::string withPageChecksums(std::string s) {
  auto* b = reinterpret_cast<uint8_t*>(s.data());
  size_t at = 0;
  while ((at = s.find("OggS", at)) != std::string::npos) {
    if (at + 27 > s.size()) break;
    const size_t segments = b[at + 26];
    if (at + 27 + segments > s.size()) break;
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += b[at + 27 + i];
    if (at + length > s.size()) break;
    for (int i = 22; i < 26; ++i) b[at + i] = 0;
    const uint32_t crc = pageCrc(b + at, length);
    for (int i = 0; i < 4; ++i) b[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    at += length;
  }
  return s;
}

void readAll(const std::string& input) {
  auto bytes = std::make_shared<const std::string>(input);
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
    } else if (error.empty()) {
      __builtin_trap();  // a track that will not open names why on the log line
    }
  }
  std::vector<int16_t> mono;
  int rate = 0;
  if (kit::audio::decodeMono(bytes, mono, rate, error)) {
    if (mono.empty() || rate < 8000 || rate > 192000) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // every refusal carries its reason for the log line
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  readAll(input);
  const std::string fixed = withPageChecksums(input);
  if (fixed != input) readAll(fixed);
  return 0;
}
