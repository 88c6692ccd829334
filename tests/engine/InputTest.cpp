// Gamepad poll: triggers as buttons, dead zones, the assignment hooks and the bindings.
#include "engine/Joyz.h"

#include <gtest/gtest.h>

#include "engine/Keyz.h"
#include "kit/GameInput.h"
#include "settings/KeyConfig.h"

namespace {
class Pad : public ::testing::Test {
 protected:
  void SetUp() override {
    Joyz::reset();
    KeySelector::reset();
    KeyConfig::resetDefaults();
    pad = std::make_shared<kit::FakeGameInputDevice>("Pad");
    Joyz::connect(pad);
  }
  void TearDown() override {
    Joyz::reset();
    KeySelector::reset();
  }
  void button(int id, double v) { pad->values[6 + id] = v; }
  std::shared_ptr<kit::FakeGameInputDevice> pad;
};
}  // namespace

TEST_F(Pad, NoDeviceMeansNothingHeld) {
  Joyz::deviceGone(pad.get());
  Joyz::listenToMovement();
  EXPECT_FALSE(Joyz::isMoving);
  for (int a = 0; a <= 8; ++a) EXPECT_FALSE(Joyz::checkJoy(a)) << a;
}

TEST_F(Pad, PollEnablesTheDevice) {
  pad->enabled = false;
  Joyz::listenToMovement();
  EXPECT_TRUE(pad->enabled);
}

// A stick resting a little off its centre, as real ones do, moves nothing.
TEST_F(Pad, StickDeadZoneIsStrict) {
  struct Case {
    double y;
    bool up, down, moving;
  } cases[] = {{-0.25, false, false, false}, {-0.26, true, false, true},
               {0.07, false, false, false},  {0.25, false, false, false},
               {0.251, false, true, true},   {0.0, false, false, false}};
  for (auto c : cases) {
    pad->values[1] = c.y;
    Joyz::listenToMovement();
    EXPECT_EQ(Joyz::movingUp, c.up) << c.y;
    EXPECT_EQ(Joyz::movingDown, c.down) << c.y;
    EXPECT_EQ(Joyz::isMoving, c.moving) << c.y;
  }
}

TEST_F(Pad, DpadAndStickCanDisagree) {
  button(Joyz::DPAD_UP, 1);
  pad->values[1] = 0.8;
  Joyz::listenToMovement();
  EXPECT_TRUE(Joyz::movingUp);
  EXPECT_TRUE(Joyz::movingDown);
}

TEST_F(Pad, TriggersAreVirtualButtonsPastASmallThreshold) {
  std::vector<int> got;
  KeySelector::joyHandler = [&](int b) { got.push_back(b); };
  pad->values[5] = 0.01;  // resting noise
  Joyz::listenToMovement();
  EXPECT_FALSE(Joyz::isHeld(Joyz::RT_KEYCODE));
  EXPECT_TRUE(got.empty());
  KeySelector::joyHandler = [&](int b) { got.push_back(b); };
  pad->values[5] = 0.2;  // right trigger pulled a little
  Joyz::listenToMovement();
  EXPECT_TRUE(Joyz::isHeld(Joyz::RT_KEYCODE));
  EXPECT_TRUE(Joyz::checkJoy(Joyz::ATTACK));  // default attack is the right trigger
  EXPECT_EQ(got, std::vector<int>{32});
  pad->values[5] = 0;
  Joyz::listenToMovement();
  EXPECT_FALSE(Joyz::checkJoy(Joyz::ATTACK));
}

TEST_F(Pad, HookGetsEachPressOnceOnItsRisingEdge) {
  std::vector<int> got;
  auto hook = [&](int b) { got.push_back(b); };
  KeySelector::joyHandler = hook;
  button(0, 1);
  Joyz::listenToMovement();
  KeySelector::joyHandler = hook;
  Joyz::listenToMovement();  // still held: no new press
  EXPECT_EQ(got, std::vector<int>{0});
  button(0, 0);
  Joyz::listenToMovement();
  button(0, 1);
  Joyz::listenToMovement();
  EXPECT_EQ(got, (std::vector<int>{0, 0}));
}

TEST_F(Pad, KeyAndPadHooksAreIndependentAndOneShot) {
  int keyCalls = 0;
  KeySelector::keyHandler = [&](int) {
    ++keyCalls;
    KeySelector::keyHandler = [&](int) { ++keyCalls; };  // installed during the call: removed
  };
  pad->values[4] = 1;  // left trigger does not reach the key hook
  Joyz::listenToMovement();
  EXPECT_EQ(keyCalls, 0);
  KeySelector::handleKeySelect(65);
  KeySelector::handleKeySelect(66);
  EXPECT_EQ(keyCalls, 1);
  EXPECT_FALSE(KeySelector::keyHandler);
}

TEST_F(Pad, BindingsOutsideTheTableMatchNothing) {
  KeyConfig::joyFocus = 9999;
  KeyConfig::joyMagnet = -3;
  Joyz::listenToMovement();
  EXPECT_FALSE(Joyz::checkJoy(Joyz::FOCUS));
  EXPECT_FALSE(Joyz::checkJoy(Joyz::MAGNET));
  KeyConfig::joyFocus = 2;
  button(2, 1);
  Joyz::listenToMovement();
  EXPECT_TRUE(Joyz::checkJoy(Joyz::FOCUS));
}

TEST_F(Pad, ShortDeviceFillsOnlyItsAxes) {
  auto small = std::make_shared<kit::FakeGameInputDevice>("Small", 2);
  small->values = {-1.0, 0.0};
  Joyz::deviceGone(pad.get());
  Joyz::connect(small);
  Joyz::listenToMovement();
  EXPECT_TRUE(Joyz::movingLeft);
  EXPECT_DOUBLE_EQ(Joyz::axis[4], 0);
}

// Two pads act as one: either one's buttons and sticks count, and losing one leaves the other.
TEST_F(Pad, EveryConnectedPadIsPolledAndOneGoingLeavesTheOther) {
  auto second = std::make_shared<kit::FakeGameInputDevice>("Second");
  Joyz::connect(second);
  std::vector<int> got;
  KeySelector::joyHandler = [&](int b) { got.push_back(b); };
  button(0, 1);                    // A on the first pad
  second->values[0] = -0.9;        // the second pad's stick pushed left
  second->values[6 + 3] = 1;       // Y on the second
  Joyz::listenToMovement();
  EXPECT_TRUE(Joyz::isHeld(0));
  EXPECT_TRUE(Joyz::isHeld(3));
  EXPECT_TRUE(Joyz::movingLeft);
  EXPECT_EQ(got, std::vector<int>{0});  // one hook call, for the first new press

  Joyz::deviceGone(second.get());
  Joyz::listenToMovement();
  EXPECT_TRUE(Joyz::isHeld(0)) << "the first pad goes on";
  EXPECT_FALSE(Joyz::isHeld(3));
  EXPECT_FALSE(Joyz::movingLeft);
  EXPECT_TRUE(Joyz::connected());
  Joyz::deviceGone(pad.get());
  EXPECT_FALSE(Joyz::isHeld(0));
  EXPECT_FALSE(Joyz::connected());
}
