#pragma once
// One logic tick of player input as nine bits: the whole interface between the input devices and
// the simulation, and the one thing a replay records per tick.

class Tick {
 public:
  static constexpr int NONE = 0;
  static constexpr int MOVE_UP = 1;
  static constexpr int MOVE_RIGHT = 2;
  static constexpr int MOVE_DOWN = 4;
  static constexpr int MOVE_LEFT = 8;
  static constexpr int FOCUS = 16;
  static constexpr int MAGNET = 32;
  static constexpr int SHOOT = 64;
  static constexpr int SPECIAL_DEFENSE = 128;
  static constexpr int SPECIAL_ATTACK = 256;
  // All nine bits: every value fits three decimal digits.
  static constexpr int ALL = 511;

  int val = 0;

  Tick() = default;
  explicit Tick(int v) : val(v) {}

  void remove(int flag) { val &= ~flag; }
  void add(int flag) { val |= flag; }
  bool contains(int flag) const { return (val & flag) != 0; }
  static int value(int n) { return static_cast<int>(1u << (static_cast<unsigned>(n) & 31u)); }
};
