// The UI text table: the English texts exactly, trailing blanks included; the author line in
// Russian; a second call changes nothing.
#include <gtest/gtest.h>

#include "engine/Dorodiruv.h"

namespace {

TEST(TextTable, EnglishTextsAreExact) {
  Dorodiruv::reset();
  // After reset() the table is empty, so the texts checked below must come from the setLanguage
  // call and not from an earlier test.
  EXPECT_EQ(Dorodiruv::PLAY, "");
  Dorodiruv::setLanguage(Language::English);
  struct {
    // A reference to the table's own string, so the loop compares what the table holds at that
    // moment.
    const std::string& key;
    const char* text;
  } cases[] = {{Dorodiruv::PLAY, "Start"},
               {Dorodiruv::HUD_HISCORE, "HI-SCORE"},
               {Dorodiruv::BACK_TO_MENU, "Exit to menu"},
               {Dorodiruv::TEXTURE_SMOOTHING, "Texture smoothing: "},
               {Dorodiruv::BUTTON, "Button "},
               {Dorodiruv::DEVICE_ADDED, "Gamepad device detected: "},
               {Dorodiruv::DEVICE_REMOVED, "Gamepad device removed."},
               {Dorodiruv::CHARACTER_ONE, "Rosa"},
               {Dorodiruv::CHARACTER_TWO, "Violet"},
               {Dorodiruv::GAME_BY, "a game by Dastrel"},
               {Dorodiruv::INITIALIZING, "loading, please wait..."},
               {Dorodiruv::ACCEPT, "Accept/Continue: "},
               {Dorodiruv::SPECIAL_DEFENSIVE, "Special defense: "},
               {Dorodiruv::HIT_DISPLAY_FOCUS, "In focus mode"},
               {Dorodiruv::BG_BRIGHTNESS, "BG Brightness: "},
               {Dorodiruv::AUTOMATIC, "Auto"},
               {Dorodiruv::DATABASE, "Library"}};
  for (auto& c : cases) EXPECT_EQ(c.key, c.text);
  // 7 letters, a space, 9 letters, the colon and the trailing blank make 19, so a trimmed blank
  // fails here too.
  EXPECT_EQ(Dorodiruv::TEXTURE_SMOOTHING.size(), 19u);
  EXPECT_EQ(Dorodiruv::ASSIGN_KEY, Dorodiruv::ASSIGN_BUTTON);
}

TEST(TextTable, RussianChangesOnlyTheAuthorLine) {
  // English fills the table first, so the checks after the switch show which texts Russian
  // replaces.
  Dorodiruv::setLanguage(Language::English);
  Dorodiruv::setLanguage(Language::Russian);
  EXPECT_EQ(Dorodiruv::GAME_BY, "Dastrel \xD0\xBF\xD1\x80\xD0\xB5\xD0\xB4\xD1\x81\xD1\x82\xD0\xB0\xD0\xB2\xD0\xBB\xD1\x8F\xD0\xB5\xD1\x82");
  // size() counts UTF-8 bytes, not letters: 8 for the name and its blank, plus 12 Cyrillic letters
  // of 2 bytes each, gives 32.
  EXPECT_EQ(Dorodiruv::GAME_BY.size(), 32u);
  EXPECT_EQ(Dorodiruv::PLAY, "Start");
  EXPECT_EQ(Dorodiruv::STAGE, "Stage");
  Dorodiruv::setLanguage(Language::English);
  // Setting the same language twice must leave the text as one call does, with nothing appended.
  Dorodiruv::setLanguage(Language::English);
  EXPECT_EQ(Dorodiruv::GAME_BY, "a game by Dastrel");
}

}  // namespace
