/*
 * Translates a key without keeping any state: first by its symbol, then, if that gives -1, by its
 * physical place. Both lookups compute runs of consecutive keys by offset and list the rest in a
 * switch, and they use the same numbers, so a key found by place gets the code its US symbol would
 * have.
 */
#include "kit/platform/Keymap.h"

namespace kit {

int keyCodeFromSdl(SDL_Keycode k) {
  // SDL letter symbols are lowercase ASCII while the codes are uppercase: SDLK_c gives 65 + 2 =
  // 67.
  if (k >= SDLK_a && k <= SDLK_z) return 65 + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return 48 + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
  // F13 does not follow F12 in SDL's numbering, so it needs its own range, though the codes run on
  // from 123 to 124.
  if (k >= SDLK_F13 && k <= SDLK_F24) return 124 + (k - SDLK_F13);
  // SDL puts keypad 0 after keypad 9, so it cannot join this range and has its own case below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    // Left and right modifiers share one code, so a binding cannot tell them apart; the two GUI
    // keys stay distinct.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return -1;
  }
}

namespace {
int keyCodeFromPlace(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 65 + (s - SDL_SCANCODE_A);
  // Scancodes run 1 to 9 and then 0, so 0 is handled in the switch.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return 49 + (s - SDL_SCANCODE_1);
  switch (s) {
    case SDL_SCANCODE_0: return 48;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: case SDL_SCANCODE_NONUSHASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    // Code 226 comes only from this lookup; no symbol above maps to it.
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    default: return -1;
  }
}
}  // namespace

// The symbol wins, so letters follow the player's layout: Z on a German keyboard gives 90 although
// it sits at the US Y. The first digit key of a French keyboard has the symbol &, which has no
// code, so its place gives 49.
int keyCodeOf(const SDL_Keysym& key) {
  const int code = keyCodeFromSdl(key.sym);
  return code >= 0 ? code : keyCodeFromPlace(key.scancode);
}

}  // namespace kit
