#pragma once
// SDL keys to the game's 0-255 key codes (Windows virtual-key numbering, which the bindings and
// the settings file use).
#include <SDL.h>

namespace kit {
// -1 for a key that has no code; such keys are dropped.
int keyCodeFromSdl(SDL_Keycode key);
}
