// Key and gamepad button labels.
#include <gtest/gtest.h>

#include "engine/KeyLabels.h"

namespace {

TEST(KeyLabels, KeyboardNamesAndNumbers) {
  KeyLabels::reset();
  ASSERT_EQ(KeyLabels::keyboard.size(), 256u);
  // A code without a name is labelled with its own number, such as 108. Code 0 and the digit key
  // 48 therefore both read "0".
  struct {
    int code;
    const char* label;
  } cases[] = {{65, "A"},     {90, "Z"},          {13, "Enter"},   {108, "108"}, {255, "255"},
               {0, "0"},      {48, "0"},          {57, "9"},       {91, "Windows"}, {92, "Windows"},
               {96, "Num 0"}, {111, "Num /"},     {112, "F1"},     {123, "F12"}, {124, "124"},
               {220, "\\"},   {192, "~"},         {222, "'"},      {27, "Esc"},  {145, "Scroll Lock"}};
  for (auto& c : cases) EXPECT_EQ(KeyLabels::keyboard[c.code], c.label) << c.code;
  int named = 0;
  // Counts the labels that differ from their code's decimal number. Digit keys count as named,
  // since "0" is not "48", while code 0 does not.
  for (int i = 0; i < 256; ++i) named += KeyLabels::keyboard[i] != std::to_string(i);
  EXPECT_EQ(named, 100);
  EXPECT_EQ(KeyLabels::keyLabel(256), "");
  EXPECT_EQ(KeyLabels::keyLabel(-1), "");
}

TEST(KeyLabels, GamepadButtonsAndTriggers) {
  KeyLabels::reset();
  EXPECT_EQ(KeyLabels::joystick.size(), 15u);
  EXPECT_EQ(KeyLabels::joystick[5], "5");
  EXPECT_EQ(KeyLabels::joystick[14], "Right");
  KeyLabels::init();
  // The second call must change nothing: init extends the 15 entries to 33, and repeating it may
  // not append the triggers again.
  KeyLabels::init();
  ASSERT_EQ(KeyLabels::joystick.size(), 33u);
  EXPECT_EQ(KeyLabels::joystick[31], "LT");
  EXPECT_EQ(KeyLabels::joystick[32], "RT");
  // Slots between the 15 buttons and the triggers at 31 and 32 hold empty labels, the same answer
  // joyLabel gives past the end.
  EXPECT_EQ(KeyLabels::joystick[20], "");
  EXPECT_EQ(KeyLabels::joyLabel(33), "");
  EXPECT_EQ(KeyLabels::joyLabel(0), "A");
}

}  // namespace
