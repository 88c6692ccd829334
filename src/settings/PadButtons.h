#pragma once
// Gamepad button ids as the bindings store them: the pad's own buttons 0 to 14, the d-pad among
// them, and the two triggers as the virtual buttons 31 and 32.

namespace PadButtons {
constexpr int DPAD_UP = 11, DPAD_DOWN = 12, DPAD_LEFT = 13, DPAD_RIGHT = 14;
constexpr int LT_KEYCODE = 31, RT_KEYCODE = 32;
}  // namespace PadButtons
