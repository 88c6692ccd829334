#pragma once
// The stages that exist, by the prefix their scripts are stored under. The loaders take only
// these, and a replay naming any other cannot be played.
#include <string>
#include <vector>

namespace StagePrefixes {
// easy, normal and hard with stage1 to stage5, then "tutorial".
const std::vector<std::string>& known();
}  // namespace StagePrefixes
