#pragma once
// Time access. Game logic never reads a clock: only tweens, the FPS counter and file names do.
#include <cstdint>
#include <functional>
#include <string>

namespace kit::Clock {

// A monotonic seconds clock (the tween kit runs on it).
double seconds();
// Local date and time as "YYYY-MM-DD HH:MM:SS".
std::string dateString();
// The same text for a time already read with epochMillis(), so a name and a label made from one
// moment agree.
std::string dateStringAt(int64_t epochMillis);
// Milliseconds since the epoch, from a clock of whole seconds (so the value ends in 000).
int64_t epochMillis();

// Tests replace the clocks; an empty function restores the real one.
void setSecondsSource(std::function<double()> source);
void setEpochSource(std::function<int64_t()> secondsSinceEpoch);

}  // namespace kit::Clock
