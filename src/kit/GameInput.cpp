#include "kit/GameInput.h"

#include <algorithm>

#include "kit/Error.h"

namespace kit {
namespace {
// Never destroyed: a GameInput that outlives the program's teardown must still find it.
std::vector<GameInput*>& listeners() {
  static auto* v = new std::vector<GameInput*>;
  return *v;
}
}  // namespace

GameInput::GameInput() { listeners().push_back(this); }
GameInput::~GameInput() { std::erase(listeners(), this); }

void GameInput::deviceAdded(const std::shared_ptr<GameInputDevice>& d) {
  auto copy = listeners();
  for (GameInput* g : copy)
    if (g->onDeviceAdded) guard([&] { g->onDeviceAdded(d); });
}

void GameInput::deviceRemoved(const std::shared_ptr<GameInputDevice>& d) {
  auto copy = listeners();
  for (GameInput* g : copy)
    if (g->onDeviceRemoved) guard([&] { g->onDeviceRemoved(d); });
}

void GameInput::reset() { listeners().clear(); }

}  // namespace kit
