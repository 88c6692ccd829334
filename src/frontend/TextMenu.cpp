/*
 * Turns key, pad and mouse input into focus moves and row actions over a column of drawn plates.
 * Both input paths meet in setFocus and choose: the plate listeners look up their row and call
 * them, while work compares the inputs held now with those of the frame before and reacts to new
 * presses only. focus_ is an index into rows_, and redraw paints the result. The menu starts
 * hidden and needs open before work has an effect.
 */
#include "frontend/TextMenu.h"

#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/SoundMeister.h"
#include "engine/TransitionMeister.h"
#include "settings/KeyConfig.h"
#include "ui/ZovadaFonts.h"
#include "ui/ZovadaTextField.h"

namespace {
// Accepted beside the configured accept key, so rebinding accept leaves Enter working in this
// menu.
constexpr int ENTER = 13;
constexpr uint32_t PLATE = 0x1c1030, PLATE_FOCUS = 0xff3fa4, EDGE = 0x6a4c9c;
}  // namespace

TextMenu::TextMenu(int interval) : interval_(interval) { visible = false; }

int TextMenu::addRow(const std::string& text, std::function<void()> action) {
  Row row;
  row.text = text;
  row.action = std::move(action);
  row.plate = std::make_shared<kit::Sprite>();
  row.label = std::make_shared<ZovadaTextField>(ROW_WIDTH, 40, ZovadaFonts::quicksand_book, -1, 30,
                                                ZovadaTextField::ALIGN_CENTER);
  row.label->y = 12;
  row.label->mouseEnabled = false;
  row.label->setText(text);
  row.plate->addChild(row.label);
  // The count is taken before the push: with a step of 65 the third row sits at 2 * 65 = 130.
  row.plate->y = static_cast<double>(rows_.size()) * interval_;
  addChild(row.plate);
  // The plate finds its row by its display object, so removing rows never leaves a stale index.
  kit::Sprite* plate = row.plate.get();
  auto indexOf = [this, plate] {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].plate.get() == plate) return static_cast<int>(i);
    return -1;
  };
  plate->addEventListener(kit::MouseEvents::OVER, [this, indexOf](kit::Event&) {
    if (!visible || !TransitionMeister::allowInteraction) return;
    const int i = indexOf();
    if (i >= 0 && i != focus_) {
      setFocus(i);
      SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
    }
  });
  plate->addEventListener(kit::MouseEvents::CLICK, [this, indexOf](kit::Event&) {
    if (!visible || !TransitionMeister::allowInteraction) return;
    const int i = indexOf();
    if (i < 0) return;
    setFocus(i);
    choose();
  });
  rows_.push_back(std::move(row));
  redraw();
  return static_cast<int>(rows_.size()) - 1;
}

void TextMenu::removeRow(int index) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  removeChild(rows_[index].plate.get());
  rows_.erase(rows_.begin() + index);
  // The index stays put, so losing the focused row hands the focus to the one after it. Losing the
  // last of three with focus 2 gives 1, and an emptied list ends at 0 rather than -1.
  if (focus_ >= static_cast<int>(rows_.size())) focus_ = static_cast<int>(rows_.size()) - 1;
  if (focus_ < 0) focus_ = 0;
  redraw();
}

void TextMenu::clearRows() {
  removeChildren();
  rows_.clear();
  focus_ = 0;
}

void TextMenu::setRowText(int index, const std::string& text) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  rows_[index].text = text;
  rows_[index].label->setText(text);
}

void TextMenu::setFocus(int index) {
  if (rows_.empty()) return;
  if (index < 0) index = 0;
  if (index >= static_cast<int>(rows_.size())) index = static_cast<int>(rows_.size()) - 1;
  focus_ = index;
  redraw();
}

void TextMenu::open() {
  visible = true;
  mouseEnabled = true;
  focus_ = 0;
  last_ = readInput();
  redraw();
}

void TextMenu::close() {
  visible = false;
  mouseEnabled = false;
}

TextMenu::Input TextMenu::readInput() {
  Input in;
  in.up = Keyz::isHeld(KeyConfig::moveForward) || Joyz::movingUp;
  in.down = Keyz::isHeld(KeyConfig::moveBackward) || Joyz::movingDown;
  in.accept = Keyz::isHeld(KeyConfig::accept) || Keyz::isHeld(ENTER) || Joyz::checkJoy(Joyz::ACCEPT);
  return in;
}

void TextMenu::work() {
  const Input now = readInput();
  const Input before = last_;
  // Stored before the early return, so a press made while hidden or during a transition is used up
  // and does not act later while still held.
  last_ = now;
  if (!visible || rows_.empty() || !TransitionMeister::allowInteraction) return;
  const int n = static_cast<int>(rows_.size());
  if (now.up && !before.up) {
    // Adding n keeps the sum from going negative: from row 0 of 3, (0 + 3 - 1) % 3 = 2, the last
    // row. When up and down are both new, up wins.
    setFocus((focus_ + n - 1) % n);
    SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
  } else if (now.down && !before.down) {
    setFocus((focus_ + 1) % n);
    SoundMeister::playSound(SoundMeister::MENU_OVER, 0);
  }
  // Checked after the move, so a direction and accept pressed in the same frame choose the newly
  // focused row.
  if (now.accept && !before.accept) choose();
}

void TextMenu::choose() {
  if (focus_ < 0 || focus_ >= static_cast<int>(rows_.size())) return;
  SoundMeister::playSound(SoundMeister::MENU_CLICK, 0);
  // The action may remove its own row or rebuild the menu: run a copy.
  auto action = rows_[focus_].action;
  if (action) action();
}

void TextMenu::redraw() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    auto& g = rows_[i].plate->graphics;
    const bool focused = static_cast<int>(i) == focus_;
    g.clear();
    g.lineStyle(2, focused ? 0xffffff : EDGE, 1);
    g.beginFill(focused ? PLATE_FOCUS : PLATE, focused ? 0.9 : 0.85);
    g.drawRect(0, 0, ROW_WIDTH, ROW_HEIGHT);
    g.endFill();
  }
}

