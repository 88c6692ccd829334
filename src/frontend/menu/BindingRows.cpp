/*
 * Lets a menu row take a new key or pad button for an action and shows the current one by name.
 * BindingWait handles one wait at a time: begin switches menu navigation off and remembers the
 * row, a KeySelector handler delivers the code, KeyConfig takes it and the settings are saved.
 * Assigned or cancelled, a wait finishes in end, which gives the menu back.
 */
#include "frontend/menu/BindingRows.h"

#include "engine/Dorodiruv.h"
#include "engine/Joyz.h"
#include "engine/KeyLabels.h"
#include "engine/Keyz.h"
#include "kit/Stage.h"
#include "settings/KeyConfig.h"
#include "settings/Settings.h"
#include "ui/menu/MenuNavigator.h"

const std::array<BindingAction, 7>& bindingActions() {
  static const std::array<BindingAction, 7> table{{
      {&Dorodiruv::ACCEPT, "accept", "joyAccept"},
      {&Dorodiruv::ATTACK, "attack", "joyAttack"},
      {&Dorodiruv::FOCUS, "focus", "joyFocus"},
      {&Dorodiruv::MAGNET, "magnet", "joyMagnet"},
      {&Dorodiruv::SPECIAL_OFFENSIVE, "specialOffensive", "joySpecialOffensive"},
      {&Dorodiruv::SPECIAL_DEFENSIVE, "specialDefensive", "joySpecialDefensive"},
      {&Dorodiruv::PAUSE, "pause", "joyPause"},
  }};
  return table;
}

// A code without a label is shown as its number, so the row still tells which key is bound.
std::string keyBindingName(const std::string& field) {
  const int code = KeyConfig::get(field);
  std::string name = KeyLabels::keyLabel(code);
  return name.empty() ? std::to_string(code) : name;
}

std::string joyBindingName(const std::string& field) {
  const int id = KeyConfig::get(field);
  std::string name = KeyLabels::joyLabel(id);
  return name.empty() ? Dorodiruv::BUTTON + std::to_string(id) : name;
}

// The handlers and the stage listener hold a bare this, so a running wait must be undone before
// the object goes.
BindingWait::~BindingWait() { cancel(); }

void BindingWait::waitForKey(MenuButton& row, const std::string& label, const std::string& field) {
  begin(Kind::Key, row, label, field);
  row.setText(label + Dorodiruv::ASSIGN_KEY);
  KeySelector::keyHandler = [this](int code) { keyAssigned(code); };
}

void BindingWait::waitForButton(MenuButton& row, const std::string& label, const std::string& field) {
  begin(Kind::Button, row, label, field);
  row.setText(label + Dorodiruv::ASSIGN_BUTTON);
  KeySelector::joyHandler = [this](int id) { buttonAssigned(id); };
  // Escape is watched from update; a click anywhere reaches the stage.
  escapeHeld_ = Keyz::isHeld(ESCAPE);
  // frames_ stays 0 until the first update, so the click that started the wait cannot also cancel
  // it.
  clickListener_ = kit::Stage::get().addEventListener(kit::MouseEvents::CLICK, [this](kit::Event&) {
    if (frames_ > 0 && mayGiveUp()) cancel();
  });
}

void BindingWait::begin(Kind kind, MenuButton& row, const std::string& label, const std::string& field) {
  // A row can only be pressed while nothing waits, but a second wait must never leave the first
  // one's hooks behind.
  if (waiting()) cancel();
  MenuNavigator::enabled = false;
  kind_ = kind;
  // The row must be owned by a shared_ptr, or shared_from_this throws. row_ is locked before each
  // use, so a row destroyed during the wait is just skipped.
  row_ = std::dynamic_pointer_cast<MenuButton>(row.shared_from_this());
  label_ = label;
  field_ = field;
  frames_ = 0;
}

void BindingWait::keyAssigned(int code) {
  KeyConfig::set(field_, code);
  // Has to come before end, which drops row_.
  if (auto row = row_.lock()) row->setText(label_ + keyBindingName(field_));
  end();
  Settings::saveSettings();
}

void BindingWait::buttonAssigned(int id) {
  KeyConfig::set(field_, id);
  const std::string label = label_, field = field_;
  auto row = row_.lock();
  end();
  Settings::saveSettings();
  if (row) row->setText(label + joyBindingName(field));
}

// A button wait can be given up only while no pad is connected; a key wait never ends through
// Escape or a click here.
bool BindingWait::mayGiveUp() const { return kind_ == Kind::Button && !Joyz::connected(); }

void BindingWait::update() {
  if (kind_ != Kind::Button) return;
  ++frames_;
  const bool escape = Keyz::isHeld(ESCAPE);
  // Only a fresh press counts: Escape held since the wait began does nothing until it is released
  // and pressed again.
  const bool pressed = escape && !escapeHeld_;
  escapeHeld_ = escape;
  if (pressed && mayGiveUp()) cancel();
}

void BindingWait::cancel() {
  if (!waiting()) return;
  if (kind_ == Kind::Key)
    KeySelector::keyHandler = nullptr;
  else
    KeySelector::joyHandler = nullptr;
  const Kind kind = kind_;
  // KeyConfig was not changed, so this replaces the prompt with the binding that was there before.
  if (auto row = row_.lock())
    row->setText(label_ + (kind == Kind::Key ? keyBindingName(field_) : joyBindingName(field_)));
  end();
}

void BindingWait::end() {
  if (clickListener_) kit::Stage::get().removeEventListener(kit::MouseEvents::CLICK, clickListener_);
  clickListener_ = 0;
  kind_ = Kind::None;
  row_.reset();
  // The menu reacts again, but not to the key or button that ended the wait: it is still down,
  // and as an accept it would press the row again (a new wait), as a direction move off it.
  MenuNavigator::enabled = true;
  MenuNavigator::acceptConfirm = false;
  MenuNavigator::acceptMove = false;
}
