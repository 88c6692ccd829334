/*
 * Builds the list on the first call and hands every caller the same one: fifteen joined prefixes
 * such as "hard/stage5", then the tutorial.
 */
#include "stage/StagePrefixes.h"

namespace StagePrefixes {

const std::vector<std::string>& known() {
  static const std::vector<std::string> prefixes = [] {
    std::vector<std::string> out;
    for (const char* d : {"easy", "normal", "hard"})
      for (int s = 1; s <= 5; ++s) out.push_back(std::string(d) + "/stage" + std::to_string(s));
    out.push_back("tutorial");
    return out;
  }();
  return prefixes;
}

}  // namespace StagePrefixes
