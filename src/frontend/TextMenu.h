#pragma once
// A short vertical list of text rows for the in-game overlays and the stand-in main menu, until
// the real menu buttons land: up/down (keys or pad) move the focus, the accept key or pad button
// chooses, and the mouse focuses and clicks a row. Nothing reacts while a screen transition runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Display.h"

class ZovadaTextField;

class TextMenu : public kit::Sprite {
 public:
  static constexpr int ROW_WIDTH = 380, ROW_HEIGHT = 50;

  struct Row {
    std::string text;
    std::function<void()> action;
    std::shared_ptr<kit::Sprite> plate;
    std::shared_ptr<ZovadaTextField> label;
  };

  // interval: vertical step between rows.
  explicit TextMenu(int interval = 65);

  // Adds a row at the next place; returns its index.
  int addRow(const std::string& text, std::function<void()> action);
  // Takes a row out of the navigation (and off the screen); the rows below keep their places.
  void removeRow(int index);
  void clearRows();
  void setRowText(int index, const std::string& text);
  size_t rowCount() const { return rows_.size(); }
  const std::vector<Row>& rows() const { return rows_; }
  int focus() const { return focus_; }
  void setFocus(int index);

  // Shows the menu with the first row focused. Keys and buttons held at this moment count only
  // once released and pressed again, so the press that opened the menu chooses nothing.
  void open();
  void close();
  // Once per frame while shown: reads the input edges and acts on them.
  void work();
  // Runs the focused row's action (as the accept key does).
  void choose();

 private:
  struct Input {
    bool up = false, down = false, accept = false;
  };
  static Input readInput();
  void redraw();

  int interval_;
  int focus_ = 0;
  std::vector<Row> rows_;
  Input last_;
};
