#include "kit/Resets.h"

#include <vector>

namespace kit::Resets {
namespace {
// Built on first use: stores register while the statics of every file are built, in no set order.
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> list;
  return list;
}
}  // namespace

bool add(void (*reset)()) {
  resets().push_back(reset);
  return true;
}

void runAll() {
  for (auto* reset : resets()) reset();
}

}  // namespace kit::Resets
