#pragma once
// The PNG of enemy bullets over time: one panel per stage, one curve per difficulty.
#include <string>
#include <vector>

namespace playtest {

struct Curve {
  int stage = 1;
  int difficulty = 0;              // 0 Easy, 1 Normal, 2 Hard
  std::vector<double> perSecond;   // mean enemy bullets in each second
  int bossAtSecond = -1;           // where the boss came on
};

// Writes the plot; false when the file cannot be written.
bool writePlot(const std::string& path, const std::string& title, const std::vector<Curve>& curves);

}  // namespace playtest
