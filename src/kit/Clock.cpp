/*
 * Serves monotonic seconds and wall-clock time, each through a replaceable source kept in a
 * function-local static. While a source is empty the system clock answers instead.
 */
#include "kit/Clock.h"

#include <chrono>
#include <ctime>

namespace kit::Clock {
namespace {
std::function<double()>& secondsSource() {
  static std::function<double()> s;
  return s;
}
std::function<int64_t()>& epochSource() {
  static std::function<int64_t()> s;
  return s;
}
int64_t epochSeconds() {
  if (epochSource()) return epochSource()();
  return static_cast<int64_t>(std::time(nullptr));
}
}  // namespace

double seconds() {
  if (secondsSource()) return secondsSource()();
  using namespace std::chrono;
  // Fixed at the first call that reaches the real clock, so its readings count from about 0.
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

std::string dateString() { return dateStringAt(epochSeconds() * 1000); }

std::string dateStringAt(int64_t epochMillis) {
  // Floor division, so a time before 1970 still names its own second.
  int64_t secs = epochMillis / 1000;
  // Division truncates towards zero: -1 gives 0 with remainder -1 and is lowered to -1, while
  // -1000 has no remainder and stays -1.
  if (epochMillis % 1000 < 0) --secs;
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

int64_t epochMillis() { return epochSeconds() * 1000; }

void setSecondsSource(std::function<double()> s) { secondsSource() = std::move(s); }
void setEpochSource(std::function<int64_t()> s) { epochSource() = std::move(s); }

}  // namespace kit::Clock
