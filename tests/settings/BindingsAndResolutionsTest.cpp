// Bindings by name, the resolution list and its label lookup.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/KeyConfig.h"
#include "settings/Settings.h"

namespace {
// Bindings and settings are static state shared by the whole process, so the defaults are restored
// both before and after each test. A test may then overwrite them freely without the next one
// seeing it.
struct Stores : ::testing::Test {
  void SetUp() override {
    KeyConfig::resetDefaults();
    Settings::resetDefaults();
  }
  void TearDown() override { SetUp(); }
};
}  // namespace

TEST_F(Stores, EveryBindingIsReachableByItsFileName) {
  // The order matters: entry i is compared with row i of the binding table, and the keyboard names
  // fill rows 0 to 10, so the gamepad flag must turn true from row 11.
  const char* order[] = {"moveForward",      "moveBackward",     "moveLeft",  "moveRight",
                         "attack",           "focus",            "magnet",    "accept",
                         "specialOffensive", "specialDefensive", "pause",     "joyAttack",
                         "joyFocus",         "joyMagnet",        "joyAccept", "joySpecialOffensive",
                         "joySpecialDefensive", "joyPause"};
  // Collects the addresses behind the names, not their values. Two names wired to one variable
  // would leave the set smaller than COUNT, while two bindings holding the same code still count
  // as two.
  std::set<int*> distinct;
  for (int i = 0; i < KeyConfig::COUNT; ++i) {
    const auto& b = KeyConfig::all()[i];
    EXPECT_STREQ(b.name, order[i]);
    EXPECT_EQ(KeyConfig::byName(b.name), b.value);
    EXPECT_EQ(b.gamepad, i >= 11) << b.name;
    distinct.insert(b.value);
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(KeyConfig::COUNT));

  EXPECT_TRUE(KeyConfig::set("attack", 90));
  EXPECT_EQ(KeyConfig::attack, 90);
  EXPECT_EQ(KeyConfig::get("attack"), 90);
  EXPECT_TRUE(KeyConfig::set("joyPause", 31));
  EXPECT_EQ(KeyConfig::joyPause, 31);
  // Lookup is case-sensitive: "Attack" finds nothing although "attack" exists, and set reports an
  // unknown name by returning false.
  EXPECT_EQ(KeyConfig::byName("Attack"), nullptr);
  EXPECT_FALSE(KeyConfig::set("fire", 1));
  EXPECT_EQ(KeyConfig::get(""), 0);

  KeyConfig::resetDefaults();
  EXPECT_EQ(KeyConfig::attack, 65);
  EXPECT_EQ(KeyConfig::accept, 65);  // shoot and accept share A by default
  EXPECT_EQ(KeyConfig::joyAttack, 32);
  EXPECT_EQ(KeyConfig::joyAccept, KeyConfig::joySpecialOffensive);
}

TEST(KeyRanges, OnlyRealKeysAndButtonsMatch) {
  EXPECT_TRUE(KeyConfig::isKeyCode(0));
  EXPECT_TRUE(KeyConfig::isKeyCode(255));
  EXPECT_FALSE(KeyConfig::isKeyCode(256));
  EXPECT_FALSE(KeyConfig::isKeyCode(-1));
  EXPECT_FALSE(KeyConfig::isKeyCode(1000));
  // The accepted ids have a gap: 14 passes, 15 and 30 fail, 31 and 32 pass, 33 fails. A single
  // range check would not do.
  for (int id : {0, 14, 31, 32}) EXPECT_TRUE(KeyConfig::isJoyButton(id)) << id;
  for (int id : {-1, 15, 30, 33, 1 << 30}) EXPECT_FALSE(KeyConfig::isJoyButton(id)) << id;
}

TEST_F(Stores, ResolutionListIsFixedAndLabelled) {
  const auto& all = Settings::allResolutions;
  ASSERT_EQ(all.size(), 21u);
  EXPECT_TRUE(all[0].automatic);
  EXPECT_EQ(all[0].getLabel(), "Auto");
  EXPECT_EQ(all[1].getLabel(), "940x720");
  // Entries 13 and 14 share the width 1400, so only the height tells them apart.
  EXPECT_EQ(all[13].getLabel(), "1400x1050");
  EXPECT_EQ(all[14].getLabel(), "1400x900");
  EXPECT_EQ(all[16].getLabel(), "1600x900");
  EXPECT_EQ(all[20].getLabel(), "1920x1080");
  for (size_t i = 1; i < all.size(); ++i) EXPECT_FALSE(all[i].automatic);
  EXPECT_TRUE(Settings::resolution.automatic);
}

TEST_F(Stores, LabelLookupMatchesExactlyOrLeavesTheChoice) {
  struct Row {
    std::string label;
    int expectIndex;  // -1: unchanged
  } rows[] = {{"Auto", 0},      {"940x720", 1},    {"1920x1080", 20}, {"1280x720", 6},
              {"800x600", -1},  {"1280X720", -1},  {"1280x720 ", -1}, {"", -1},
              {"auto", -1},     {"01280x720", -1}, {"0x0", -1}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.label);
    // Each row starts from entry 14, which no row expects as a match, so a lookup that leaves the
    // choice alone can't be mistaken for one that succeeded.
    Settings::resolution = Settings::allResolutions[14];
    Settings::setResolutionByLabel(r.label);
    const int want = r.expectIndex < 0 ? 14 : r.expectIndex;
    EXPECT_EQ(Settings::resolution.getLabel(), Settings::allResolutions[want].getLabel());
  }
}

TEST_F(Stores, OnlyTheChosenEntryIsCurrent) {
  // Covers the automatic entry and a fixed size whose width another entry shares.
  for (int chosen : {0, 14}) {
    Settings::resolution = Settings::allResolutions[chosen];
    for (int i = 0; i < 21; ++i)
      EXPECT_EQ(Settings::allResolutions[i].isCurrent(), i == chosen) << chosen << " " << i;
  }
}

TEST_F(Stores, PercentagesAreClampedOnlyWhereTheyAreUsed) {
  Settings::soundVolume = 250;
  Settings::musicVolume = -5;
  Settings::bgBrightness = 37;
  EXPECT_EQ(Settings::effectiveSoundVolume(), 100);
  EXPECT_EQ(Settings::effectiveMusicVolume(), 0);
  EXPECT_EQ(Settings::effectiveBgBrightness(), 37);
  // Clamping happens on reading: the effective volume was 100, yet the stored 250 stays as it was
  // set.
  EXPECT_EQ(Settings::soundVolume, 250);
}
