#include "stage/Replay.h"

#include <algorithm>

void Replay::addTick(int tick) {
  if (tick < 100) data.push_back(' ');
  if (tick < 10) data.push_back(' ');
  data += std::to_string(tick);
}

Tick Replay::getTick(int i) const {
  if (i < 0) return Tick(0);
  const size_t start = static_cast<size_t>(i) * 3;
  if (start >= data.size()) return Tick(0);
  const size_t end = std::min(start + 3, data.size());
  size_t p = start;
  while (p < end && data[p] == ' ') ++p;
  int v = 0;
  bool any = false;
  while (p < end && data[p] >= '0' && data[p] <= '9') {
    v = v * 10 + (data[p] - '0');
    any = true;
    ++p;
  }
  return Tick(any ? v : 0);
}
