#pragma once
// A seconds clock that only moves when told to, in place of the real one once installed.
#include "kit/Clock.h"

namespace testing_support {

struct ManualClock {
  double now = 100.0;
  void install() {
    kit::Clock::setSecondsSource([this] { return now; });
  }
  static void uninstall() { kit::Clock::setSecondsSource(nullptr); }
};

}  // namespace testing_support
