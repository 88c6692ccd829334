#pragma once
// Work handed from a worker thread to the main thread: queued from any thread, run between
// frames by the stage (before the tween kit), each call guarded like every other callback.
#include <functional>

namespace kit::MainThread {
void post(std::function<void()> fn);
// Runs everything queued so far; called by Stage::frame.
void drain();
void reset();
}  // namespace kit::MainThread
