#pragma once
// Game controllers through SDL's game-controller API, with hot-plug. Each open pad is a
// GameInputDevice: six axes, then buttons 0-14 in SDL's controller order.
#include <SDL.h>

namespace kit::Gamepads {
// Handles controller add/remove events; returns true when the event was one of them.
bool handleEvent(const SDL_Event& e);
// Closes every pad (shutdown).
void closeAll();
}  // namespace kit::Gamepads
