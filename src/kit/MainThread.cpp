/*
 * Holds posted calls in a mutex-guarded queue and runs them in posting order, a whole batch per
 * drain.
 */
#include "kit/MainThread.h"

#include <mutex>
#include <vector>

#include "kit/Error.h"

namespace kit::MainThread {
namespace {
std::mutex mu;
std::vector<std::function<void()>> queue;
}  // namespace

void post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mu);
  queue.push_back(std::move(fn));
}

void drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mu);
    batch.swap(queue);
  }
  // Runs unlocked, so a call may post again; that work waits for the next drain.
  for (auto& fn : batch) guard(fn);
}

void reset() {
  std::lock_guard<std::mutex> lock(mu);
  queue.clear();
}
}  // namespace kit::MainThread
