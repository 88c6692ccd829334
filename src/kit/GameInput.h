#pragma once
// Gamepads as game-input devices: six axes, then fifteen buttons in game-controller order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class GameInputDevice {
 public:
  virtual ~GameInputDevice() = default;
  virtual std::string name() const = 0;
  virtual int numControls() const = 0;
  // Axes -1..1 (triggers 0..1), buttons 0 or 1. A removed device reads 0 everywhere.
  virtual double value(int control) const = 0;
  bool enabled = false;
};

// A device whose values a test or the harness sets by hand.
class FakeGameInputDevice : public GameInputDevice {
 public:
  explicit FakeGameInputDevice(std::string name, int controls = 21)
      : name_(std::move(name)), values(controls, 0.0) {}
  std::string name() const override { return name_; }
  int numControls() const override { return static_cast<int>(values.size()); }
  double value(int c) const override {
    return c >= 0 && c < static_cast<int>(values.size()) ? values[c] : 0.0;
  }
  std::string name_;
  std::vector<double> values;
};

// Source of "deviceAdded" and "deviceRemoved". The platform layer calls deviceAdded for every pad
// it opens (those connected at start-up too) and deviceRemoved when one goes away.
class GameInput {
 public:
  using Handler = std::function<void(const std::shared_ptr<GameInputDevice>&)>;
  GameInput();
  ~GameInput();
  Handler onDeviceAdded, onDeviceRemoved;

  static void deviceAdded(const std::shared_ptr<GameInputDevice>& d);
  static void deviceRemoved(const std::shared_ptr<GameInputDevice>& d);
  static void reset();
};

}  // namespace kit
