#pragma once
#include <string>
#include <vector>

namespace synth {
// Encodes interleaved float samples (-1..1) as an Ogg Vorbis stream at the given VBR quality
// (-0.1..1), with the given comments ("NAME=value"). "" when the encoder refuses the settings.
std::string encodeOgg(const std::vector<float>& interleaved, int channels, int rate,
                      float quality, int serial, const std::vector<std::string>& comments);
// The same, titled, written to path through a temporary name; the caller fixes the stream serial
// so output is repeatable. A loopStart of 0 or more is written as the comment LOOPSTART=<frame>: a looping player goes
// back to that frame at the end instead of to the start.
bool writeOgg(const std::string& path, const std::vector<float>& interleaved, int channels,
              int rate, float quality, int serial, const std::string& title,
              long long loopStart = -1);
}  // namespace synth
