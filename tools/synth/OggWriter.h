#pragma once
#include <string>
#include <vector>

namespace synth {
// Encodes interleaved float samples (-1..1) as Ogg Vorbis at the given VBR quality (-0.1..1) and
// writes the file through a temporary name. The stream serial is fixed so output is repeatable.
bool writeOgg(const std::string& path, const std::vector<float>& interleaved, int channels,
              int rate, float quality, int serial, const std::string& title);
}  // namespace synth
