#pragma once
// SDL keys to the game's 0-255 key codes (Windows virtual-key numbering, which the bindings and
// the settings file use).
#include <SDL.h>

namespace kit {
// -1 for a key that has no code; such keys are dropped.
int keyCodeFromSdl(SDL_Keycode key);
// A key press as the game numbers it: by the key's symbol, or, for a symbol of a keyboard layout
// we have no code for (the German umlauts, the French digit row, ...), by the code of the key at
// the same place on a US keyboard, so every key a player can reach can be bound. -1 for keys with
// neither (media keys and the like).
int keyCodeOf(const SDL_Keysym& key);
}
