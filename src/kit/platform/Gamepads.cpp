/*
 * Keeps one map of open controllers, keyed by SDL's joystick instance id, and changes it as add
 * and remove events arrive, telling GameInput of each change. Pads are shared pointers, so one may
 * outlive its map entry; closing it drops the SDL handle and leaves an object that reads 0.
 */
#include "kit/platform/Gamepads.h"

#include <algorithm>
#include <map>
#include <memory>

#include "kit/GameInput.h"

namespace kit::Gamepads {
namespace {

class SdlPad : public GameInputDevice {
 public:
  // Takes over the open handle; SDL may have no name for it, hence the fallback.
  explicit SdlPad(SDL_GameController* c) : pad_(c) {
    const char* n = SDL_GameControllerName(c);
    name_ = n ? n : "Gamepad";
  }
  ~SdlPad() override { close(); }
  std::string name() const override { return name_; }
  // DPAD_RIGHT is 14, so this is 21: controls 0-5 are axes and 6-20 are buttons.
  int numControls() const override { return 6 + SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1; }
  double value(int i) const override {
    if (!pad_ || i < 0) return 0;  // a removed pad reads as released
    static const SDL_GameControllerAxis axes[6] = {
        SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,
        SDL_CONTROLLER_AXIS_RIGHTX,      SDL_CONTROLLER_AXIS_RIGHTY,
        SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    if (i < 6) {
      // SDL axes run from -32768 to 32767, so the lowest value lands just below -1 and needs the
      // clamp.
      double v = SDL_GameControllerGetAxis(pad_, axes[i]) / 32767.0;
      return std::clamp(v, -1.0, 1.0);
    }
    int b = i - 6;
    if (b > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return 0;
    return SDL_GameControllerGetButton(pad_, static_cast<SDL_GameControllerButton>(b)) ? 1 : 0;
  }
  // May run twice, on removal and again from the destructor; the null handle makes the second call
  // do nothing.
  void close() {
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
  }

 private:
  SDL_GameController* pad_;
  std::string name_;
};

std::map<SDL_JoystickID, std::shared_ptr<SdlPad>>& pads() {
  static std::map<SDL_JoystickID, std::shared_ptr<SdlPad>> m;
  return m;
}
}  // namespace

bool handleEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // In an add event "which" is a device index, but in a remove event it is the instance id, so
    // the map key is asked of the opened controller.
    SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
    if (!c) return true;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads().count(id)) {  // already open (SDL reports pads present at start-up too)
      // SDL counts opens of the same controller, so this gives back only the extra one.
      SDL_GameControllerClose(c);
      return true;
    }
    auto pad = std::make_shared<SdlPad>(c);
    pads()[id] = pad;
    GameInput::deviceAdded(pad);
    return true;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    auto it = pads().find(e.cdevice.which);
    if (it == pads().end()) return true;
    auto pad = it->second;
    pads().erase(it);
    pad->close();  // from now on it reads 0 and its handle is gone
    GameInput::deviceRemoved(pad);
    return true;
  }
  return false;
}

void closeAll() {
  // Unlike a removal, this does not notify GameInput.
  for (auto& [id, pad] : pads()) pad->close();
  pads().clear();
}

}  // namespace kit::Gamepads
