#pragma once
// Another copy of the game in its turn at a file the copies share (score.dat), as in a save on a
// slow disk: a forked process that takes the lock of the file's folder, does `meanwhile` (what
// that copy writes), and lets go when told, or by itself after holdMillis.
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "kit/Files.h"
#include "support/ForkedChild.h"

namespace testing_support {

class OtherCopysTurn {
 public:
  explicit OtherCopysTurn(const std::string& file, const std::function<void()>& meanwhile = {},
                          int holdMillis = -1) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(letGo_) != 0) std::abort();
    child_ = std::make_unique<ForkedChild>([&] {
      ::close(ready[0]);
      ::close(letGo_[1]);
      const kit::Files::FolderLock lock(file);
      if (!lock.held()) throw std::runtime_error("the folder's lock was not free");
      if (meanwhile) meanwhile();
      (void)!::write(ready[1], "x", 1);
      if (holdMillis >= 0) {
        ::usleep(static_cast<useconds_t>(holdMillis) * 1000);
      } else {
        char b;
        (void)!::read(letGo_[0], &b, 1);  // returns once the parent closes its end
      }
    });
    ::close(ready[1]);
    ::close(letGo_[0]);
    char b = 0;
    if (::read(ready[0], &b, 1) != 1) failTest("the other copy never took its turn");
    ::close(ready[0]);
  }
  OtherCopysTurn(const OtherCopysTurn&) = delete;
  OtherCopysTurn& operator=(const OtherCopysTurn&) = delete;
  ~OtherCopysTurn() { end(); }
  // Lets go of the lock, and waits for the other copy to end.
  void end() {
    if (letGo_[1] < 0) return;
    ::close(letGo_[1]);
    letGo_[1] = -1;
    if (const std::string why = child_->wait(); !why.empty()) failTest("the other copy " + why);
  }

 private:
  int letGo_[2] = {-1, -1};
  std::unique_ptr<ForkedChild> child_;
};

}  // namespace testing_support
