#pragma once
// The rows of the keyboard and gamepad pages of the options: seven actions, each showing the name
// of the key or pad button bound to it. Pressing a row makes it wait ("Assign..."), the whole menu
// stops, and the next newly pressed key or pad button becomes the binding, saved at once.
#include <array>
#include <memory>
#include <string>

#include "ui/menu/MenuButton.h"

// One gamepad row: its button, the action's caption and the name of the binding it edits.
struct JoyButtonOption {
  std::shared_ptr<MenuButton> button;
  std::string label;
  std::string kind;
};

// An action offered for rebinding: its caption (a UI text, read when the rows are built) and the
// names of its keyboard and gamepad bindings.
struct BindingAction {
  const std::string* caption;
  const char* key;
  const char* joy;
};
// In row order: Accept/Continue, Attack, Focus, Magnet, Special attack, Special defense, Pause.
// The movement keys are not offered.
const std::array<BindingAction, 7>& bindingActions();

// The name shown for the key code held by the keyboard binding `field`; a code without a name
// shows its number.
std::string keyBindingName(const std::string& field);
// The name shown for the pad button held by the gamepad binding `field`; an id without a name
// shows "Button " and its number.
std::string joyBindingName(const std::string& field);

// The one assignment the options pages may be waiting for. While it waits the menu navigator is
// off. A pad wait can also be given up with Escape or a click while no pad is connected, since no
// pad button could end it then.
class BindingWait {
 public:
  static constexpr int ESCAPE = 27;
  enum class Kind { None, Key, Button };

  BindingWait() = default;
  BindingWait(const BindingWait&) = delete;
  BindingWait& operator=(const BindingWait&) = delete;
  ~BindingWait();

  Kind kind() const { return kind_; }
  bool waiting() const { return kind_ != Kind::None; }

  // The keyboard row `row` was pressed: the next key that goes down becomes binding `field`.
  void waitForKey(MenuButton& row, const std::string& label, const std::string& field);
  // The gamepad row `row` was pressed: the next pad button or trigger that goes down becomes
  // binding `field`.
  void waitForButton(MenuButton& row, const std::string& label, const std::string& field);
  // Once a frame from the page's update: watches for Escape during a pad wait.
  void update();
  // Ends a wait without assigning: the row shows its binding again and the menu reacts again.
  void cancel();

 private:
  void begin(Kind kind, MenuButton& row, const std::string& label, const std::string& field);
  void keyAssigned(int code);
  void buttonAssigned(int id);
  // Stops listening for the giving-up inputs, forgets the row and hands input back to the menu.
  void end();
  bool mayGiveUp() const;

  Kind kind_ = Kind::None;
  std::weak_ptr<MenuButton> row_;
  std::string label_, field_;
  // Frames seen since the wait began: the click that pressed the row cannot also give it up.
  int frames_ = 0;
  bool escapeHeld_ = false;
  int clickListener_ = 0;
};
