#pragma once
#include <string>
#include <utility>
#include <vector>

namespace synth {
// The 26 sound effects, mono at kRate: (file name without extension, samples).
std::vector<std::pair<std::string, std::vector<float>>> makeEffects();
}  // namespace synth
