/*
 * Turns interleaved float samples into an Ogg Vorbis stream in memory, then saves it. libvorbis
 * makes packets from blocks of samples, libogg gathers the packets into pages, and each finished
 * page is appended to one string. That string goes to a temporary file beside the target and is
 * renamed over it only after a clean close, so a failed write leaves an existing file as it was.
 */
#include "OggWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <vorbis/vorbisenc.h>

namespace synth {

std::string encodeOgg(const std::vector<float>& interleaved, int channels, int rate,
                      float quality, int serial, const std::vector<std::string>& comments) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return {};
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  for (const auto& c : comments) vorbis_comment_add(&vc, c.c_str());

  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  std::string out;
  ogg_page og;
  // The page points into the stream's own buffers, so its bytes are copied before libogg is called
  // again.
  auto put = [&] {
    out.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
    out.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
  };
  ogg_packet header, headerComm, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
  // Vorbis needs its three headers in this order, and the flush ends their page so that audio
  // starts on a new one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComm);
  ogg_stream_packetin(&os, &headerCode);
  while (ogg_stream_flush(&os, &og) != 0) put();

  const long frames = static_cast<long>(interleaved.size() / static_cast<size_t>(channels));
  long pos = 0;
  bool eos = false;
  while (!eos) {
    // 2500 frames go in as 1024, 1024 and 452; then n is 0.
    const long n = std::min<long>(1024, frames - pos);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buf[c][i] = interleaved[static_cast<size_t>((pos + i) * channels + c)];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    } else {
      // Zero frames mark the end of input. The last page then carries the end flag, which is what
      // stops the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          put();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // The info struct goes last because the encoder state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

bool writeOgg(const std::string& path, const std::vector<float>& interleaved, int channels,
              int rate, float quality, int serial, const std::string& title,
              long long loopStart) {
  std::vector<std::string> comments = {"TITLE=" + title, "ARTIST=Lumavex"};
  if (loopStart >= 0) comments.push_back("LOOPSTART=" + std::to_string(loopStart));
  const std::string bytes = encodeOgg(interleaved, channels, rate, quality, serial, comments);
  if (bytes.empty()) return false;
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the check below also catches a late write error.
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace synth
