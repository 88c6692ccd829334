#pragma once
// One line of the on-screen log: its text field, its remaining life in frames and its id.
#include <memory>
#include <string>

class ZovadaFont;
class ZovadaTextField;

struct LogMessage {
  // Size of every line's text field, and the vertical step of the stack.
  static constexpr int debugWidth = 1000;
  static constexpr int lineHeight = 25;

  // A null font is the white debug font.
  LogMessage(const std::string& text, int delay, const std::string& id, ZovadaFont* font = nullptr);

  int delay;       // frames left; -1 stays for good
  std::string id;  // "" for a line without id
  std::shared_ptr<ZovadaTextField> field;
  std::string text;
  ZovadaFont* font;  // the font the line is drawn in

  // A given font replaces the line's font; without one the line keeps it.
  void setText(const std::string& text, ZovadaFont* font = nullptr);
};
