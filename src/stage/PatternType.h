#pragma once
// An enemy's firing script: its steps (already expanded by the loader) and the offset at which
// its bullets appear.
#include <utility>
#include <vector>

#include "stage/PatternNode.h"

class PatternType {
 public:
  PatternType(bool repeat_, std::vector<PatternNode> nodes_, double offsetX_ = 0,
              double offsetY_ = 0)
      : repeat(repeat_), nodes(std::move(nodes_)), offsetX(offsetX_), offsetY(offsetY_) {}
  // Loaded but not consulted: firing always starts over after the last step.
  bool repeat;
  std::vector<PatternNode> nodes;
  double offsetX;
  double offsetY;
};
