#pragma once
#include <string>
#include <vector>

namespace synth {
// Encodes interleaved float samples (-1..1) as Ogg Vorbis at the given VBR quality (-0.1..1) and
// writes the file through a temporary name. The stream serial is fixed so output is repeatable.
// A loopStart of 0 or more is written as the comment LOOPSTART=<frame>: a looping player goes
// back to that frame at the end instead of to the start.
bool writeOgg(const std::string& path, const std::vector<float>& interleaved, int channels,
              int rate, float quality, int serial, const std::string& title,
              long long loopStart = -1);
}  // namespace synth
