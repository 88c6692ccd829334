// The keyboard and gamepad rows of the options: waiting for the next key or pad button, storing
// and saving it, and giving up a pad wait when no pad could end it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OptionsFixture.h"
#include "engine/KeyLabels.h"
#include "kit/GameInput.h"
#include "settings/KeyConfig.h"

namespace options_test {
namespace {

constexpr int KEYBOARD = OptionsScreen::OPT_KEYBOARD;
constexpr int GAMEPAD = OptionsScreen::OPT_GAMEPAD;
constexpr int ESCAPE = 27;

class OptionsBindingTest : public OptionsTest {
 protected:
  void TearDown() override {
    Joyz::devices.clear();
    OptionsTest::TearDown();
  }
  // A pad whose buttons the test holds by hand; control 6 + id is button id.
  std::shared_ptr<kit::FakeGameInputDevice> plugPad() {
    auto pad = std::make_shared<kit::FakeGameInputDevice>("pad");
    Joyz::connect(pad);
    Joyz::listenToMovement();
    return pad;
  }
  static void padButton(kit::FakeGameInputDevice& pad, int id, bool down) {
    pad.values.at(static_cast<size_t>(6 + id)) = down ? 1 : 0;
    Joyz::listenToMovement();
  }
};

TEST_F(OptionsBindingTest, RowsShowEveryActionWithItsBindingByName) {
  open();
  const char* keyboard[] = {"Accept/Continue: A", "Attack: A", "Focus: Control", "Magnet: S",
                            "Special attack: D", "Special defense: F", "Pause: Esc"};
  const char* gamepad[] = {"Accept/Continue: A", "Attack: RT", "Focus: X", "Magnet: Y",
                           "Special attack: A", "Special defense: B", "Pause: Back"};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(caption(row(KEYBOARD, i + 1)), keyboard[i]);
    EXPECT_EQ(caption(row(GAMEPAD, i + 1)), gamepad[i]);
  }
  ASSERT_EQ(screen->joyButtons.size(), 7u);
  EXPECT_EQ(screen->joyButtons[6].kind, "joyPause");
  EXPECT_EQ(screen->joyButtons[6].button.get(), &row(GAMEPAD, 7));

  // Codes without a name in the label tables still show something.
  KeyConfig::attack = 1000;
  KeyConfig::joyFocus = 20;
  screen->removed();
  open();
  EXPECT_EQ(caption(row(KEYBOARD, 2)), "Attack: 1000");
  EXPECT_EQ(caption(row(GAMEPAD, 3)), "Focus: Button 20");
}

// The accept key that presses the row is already held, so only a key that goes down afterwards
// is taken; it is stored, shown, saved, and the menu reacts again.
TEST_F(OptionsBindingTest, KeyboardRowTakesTheNextKeyAndSavesIt) {
  open(KEYBOARD);
  MenuButton& attack = row(KEYBOARD, 2);
  MenuNavigator::focusItem(2);
  keyDown(KeyConfig::accept);
  screen->update();
  EXPECT_EQ(caption(attack), "Attack: Assign...");
  EXPECT_FALSE(MenuNavigator::enabled);

  keyDown(KeyConfig::accept);  // still held: no new press
  click(row(KEYBOARD, 0));     // Back is dead while the row waits, and a click gives nothing up
  EXPECT_EQ(screen->currentOpt, KEYBOARD);
  EXPECT_EQ(caption(attack), "Attack: Assign...");
  screen->update();
  EXPECT_EQ(KeyConfig::attack, 65);

  keyUp(KeyConfig::accept);
  keyDown(ESCAPE);
  EXPECT_EQ(KeyConfig::attack, ESCAPE);
  EXPECT_EQ(KeyConfig::pause, ESCAPE);
  EXPECT_EQ(caption(attack), "Attack: Esc");
  EXPECT_EQ(caption(row(KEYBOARD, 7)), "Pause: Esc");
  EXPECT_TRUE(MenuNavigator::enabled);
  EXPECT_EQ(savedSettings().value("attack", 0), ESCAPE);
  EXPECT_FALSE(KeySelector::keyHandler);

  keyUp(ESCAPE);
  keyDown(90);  // the wait is over: later keys change nothing
  EXPECT_EQ(KeyConfig::attack, ESCAPE);
}

// A row pressed by the mouse waits for a key the menu also knows. That key is still down on the
// frames after it is taken: it neither presses the row again (a new wait that the next key would
// end) nor moves the focus off the row.
TEST_F(OptionsBindingTest, TheKeyThatEndsAWaitDoesNothingElse) {
  const struct {
    size_t row;
    int key;
    const char* caption;
  } cases[] = {{4, 65, "Magnet: A"}, {3, 40, "Focus: Down"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    KeyConfig::resetDefaults();
    open(KEYBOARD);
    MenuButton& r = row(KEYBOARD, c.row);
    click(r);
    screen->update();
    ASSERT_TRUE(r.focused);
    keyDown(c.key);
    screen->update();
    screen->update();
    EXPECT_EQ(caption(r), c.caption);
    EXPECT_TRUE(MenuNavigator::enabled) << "no new wait";
    EXPECT_TRUE(r.focused);
    keyUp(c.key);
    screen->update();
    EXPECT_EQ(caption(r), c.caption);
    screen->removed();
  }
}

// The same with the pad: A is the pad's accept, so binding Attack to it by the mouse must take
// one press of A, not two.
TEST_F(OptionsBindingTest, ThePadButtonThatEndsAWaitDoesNothingElse) {
  auto pad = plugPad();
  open(GAMEPAD);
  MenuButton& attack = row(GAMEPAD, 2);
  click(attack);
  screen->update();
  ASSERT_TRUE(attack.focused);
  padButton(*pad, 0, true);
  screen->update();
  screen->update();
  EXPECT_EQ(caption(attack), "Attack: A");
  EXPECT_TRUE(MenuNavigator::enabled) << "no new wait";
  padButton(*pad, 0, false);
  screen->update();
  padButton(*pad, 2, true);  // the next button pressed is not taken for Attack
  screen->update();
  EXPECT_EQ(KeyConfig::joyAttack, 0);
  EXPECT_EQ(savedSettings().value("joyAttack", -1), 0);
}

TEST_F(OptionsBindingTest, GamepadRowTakesTheNextPadButtonOrTrigger) {
  auto pad = plugPad();
  open(GAMEPAD);
  MenuButton& magnet = row(GAMEPAD, 4);

  click(magnet);
  EXPECT_EQ(caption(magnet), "Magnet: Assign...");
  EXPECT_FALSE(MenuNavigator::enabled);
  // With a pad connected only the pad ends the wait: no key, no click.
  keyDown(ESCAPE);
  screen->update();
  keyDown(90);
  click(row(GAMEPAD, 1));
  screen->update();
  EXPECT_EQ(caption(magnet), "Magnet: Assign...");
  EXPECT_EQ(KeyConfig::magnet, 83);

  padButton(*pad, 1, true);
  EXPECT_EQ(KeyConfig::joyMagnet, 1);
  EXPECT_EQ(caption(magnet), "Magnet: B");
  EXPECT_TRUE(MenuNavigator::enabled);
  EXPECT_EQ(savedSettings().value("joyMagnet", -1), 1);
  padButton(*pad, 1, false);

  // A trigger binds its virtual id.
  click(row(GAMEPAD, 3));
  pad->values[5] = 1;  // right trigger
  Joyz::listenToMovement();
  EXPECT_EQ(KeyConfig::joyFocus, Joyz::RT_KEYCODE);
  EXPECT_EQ(caption(row(GAMEPAD, 3)), "Focus: RT");
  EXPECT_EQ(savedSettings().value("joyFocus", -1), Joyz::RT_KEYCODE);
}

// No pad button can end a pad wait while no pad is connected, so Escape or a click gives it up:
// nothing is stored or saved and the menu reacts again.
TEST_F(OptionsBindingTest, PadWaitWithoutAPadIsGivenUpByEscapeOrAClick) {
  enum How { Escape, ClickOnBack, ClickOnTheRow, PadUnplugged };
  for (How how : {Escape, ClickOnBack, ClickOnTheRow, PadUnplugged}) {
    SCOPED_TRACE(how);
    KeyConfig::resetDefaults();
    Settings::saveSettings();
    std::shared_ptr<kit::FakeGameInputDevice> pad;
    if (how == PadUnplugged) pad = plugPad();
    open(GAMEPAD);
    MenuButton& magnet = row(GAMEPAD, 4);
    const std::string savedBefore = savedSettings().dump();

    click(magnet);
    screen->update();
    EXPECT_EQ(caption(magnet), "Magnet: Assign...");
    EXPECT_FALSE(MenuNavigator::enabled) << "the click that pressed the row gave the wait up";

    switch (how) {
      case Escape:
        keyDown(ESCAPE);
        screen->update();
        keyUp(ESCAPE);
        break;
      case ClickOnBack:
        click(row(GAMEPAD, 0));
        break;
      case ClickOnTheRow:
        click(magnet);
        break;
      case PadUnplugged:
        Joyz::deviceGone(pad.get());
        keyDown(ESCAPE);
        screen->update();
        keyUp(ESCAPE);
        break;
    }
    EXPECT_TRUE(MenuNavigator::enabled);
    EXPECT_EQ(caption(magnet), "Magnet: Y");
    EXPECT_EQ(KeyConfig::joyMagnet, 3);
    EXPECT_FALSE(KeySelector::joyHandler);
    EXPECT_EQ(savedSettings().dump(), savedBefore);
    EXPECT_EQ(screen->currentOpt, GAMEPAD) << "the giving-up click pressed Back as well";

    // The menu works again: Back leaves the page, and a later click is no cancel of anything.
    click(row(GAMEPAD, 0));
    EXPECT_EQ(screen->currentOpt, OptionsScreen::OPT_MAIN);
    screen->removed();
    Joyz::devices.clear();
  }
}

TEST_F(OptionsBindingTest, LeavingTheOptionsWhileARowWaitsEndsTheWait) {
  for (int page : {KEYBOARD, GAMEPAD}) {
    SCOPED_TRACE(page);
    open(page);
    click(row(page, 1));
    EXPECT_FALSE(MenuNavigator::enabled);
    screen->removed();
    EXPECT_TRUE(MenuNavigator::enabled);
    EXPECT_FALSE(KeySelector::keyHandler);
    EXPECT_FALSE(KeySelector::joyHandler);
  }
  // Even when the screen itself goes away mid-wait, no hook is left pointing at it.
  open(GAMEPAD);
  click(row(GAMEPAD, 1));
  screen.reset();
  EXPECT_TRUE(MenuNavigator::enabled);
  EXPECT_FALSE(KeySelector::joyHandler);
  kit::Stage::get().mouseButton(1, true, 10, 10);
  kit::Stage::get().mouseButton(1, false, 10, 10);
}

}  // namespace
}  // namespace options_test
