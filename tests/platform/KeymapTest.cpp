// SDL keys to the game's key codes: the codes the bindings and the settings file use.
#include "kit/platform/Keymap.h"

#include <gtest/gtest.h>

TEST(Keymap, MapsToTheGamesCodes) {
  struct Case {
    SDL_Keycode key;
    int code;
  } cases[] = {{SDLK_LEFT, 37},   {SDLK_UP, 38},     {SDLK_RIGHT, 39},  {SDLK_DOWN, 40},
               {SDLK_a, 65},      {SDLK_z, 90},      {SDLK_0, 48},      {SDLK_9, 57},
               {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17},  {SDLK_RCTRL, 17},
               {SDLK_LALT, 18},   {SDLK_RALT, 18},   {SDLK_ESCAPE, 27}, {SDLK_RETURN, 13},
               {SDLK_SPACE, 32},  {SDLK_F1, 112},    {SDLK_F12, 123},   {SDLK_KP_0, 96},
               {SDLK_KP_9, 105},  {SDLK_COMMA, 188}, {SDLK_QUOTE, 222}};
  for (auto c : cases) EXPECT_EQ(kit::keyCodeFromSdl(c.key), c.code) << SDL_GetKeyName(c.key);
}

TEST(Keymap, KeysWithoutACodeAreDropped) {
  EXPECT_EQ(kit::keyCodeFromSdl(SDLK_AUDIOPLAY), -1);
  EXPECT_EQ(kit::keyCodeFromSdl(SDLK_UNKNOWN), -1);
  for (int k : {SDLK_a, SDLK_F24, SDLK_QUOTE}) {
    int c = kit::keyCodeFromSdl(k);
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 255);
  }
}

// Keys of other layouts that have no code of their own bind by their place on the keyboard.
TEST(Keymap, LayoutKeysWithoutACodeTakeTheCodeOfTheirPlace) {
  auto press = [](SDL_Scancode place, SDL_Keycode symbol) {
    SDL_Keysym k{};
    k.scancode = place;
    k.sym = symbol;
    return kit::keyCodeOf(k);
  };
  EXPECT_EQ(press(SDL_SCANCODE_SEMICOLON, 0xE4), 186);  // German a-umlaut
  EXPECT_EQ(press(SDL_SCANCODE_MINUS, 0xDF), 189);      // German sharp s
  EXPECT_EQ(press(SDL_SCANCODE_1, SDLK_AMPERSAND), 49);   // French digit row
  EXPECT_EQ(press(SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS), 226);
  EXPECT_EQ(press(SDL_SCANCODE_Q, SDLK_a), 65) << "a symbol with a code goes by the symbol";
  EXPECT_EQ(press(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY), -1);
}
