#include "engine/Keyz.h"

#include "kit/Resets.h"

std::vector<bool> Keyz::held;
double Mouze::x = 0, Mouze::y = 0;
bool Mouze::middleDown = false;
int Mouze::wheelDelta = 0;
std::function<void(int)> KeySelector::keyHandler;
std::function<void(int)> KeySelector::joyHandler;

// Main::resetAll releases every key, parks the mouse and drops the rebinding hooks through these.
const bool keysRegistered = kit::Resets::add(&Keyz::reset);
const bool mouseRegistered = kit::Resets::add(&Mouze::reset);
const bool selectorRegistered = kit::Resets::add(&KeySelector::reset);

void Keyz::set(int code, bool down) {
  if (code < 0 || code > MAX_CODE) return;
  if (code >= static_cast<int>(held.size())) held.resize(code + 1, false);
  held[code] = down;
}

namespace {
// Each hook serves one press: it is cleared after the call, so a hook of the same kind that the
// handler installs during its call is removed again. A handler that throws stays installed.
void fire(std::function<void(int)>& hook, int value) {
  if (!hook) return;
  auto fn = hook;
  fn(value);
  hook = nullptr;
}
}  // namespace

void KeySelector::handleKeySelect(int code) { fire(keyHandler, code); }
void KeySelector::handleJoySelect(int button) { fire(joyHandler, button); }
