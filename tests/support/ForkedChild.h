#pragma once
// A forked child of a test program that never returns into the test program: returned into, it
// would run every test after its own as a second test program beside the first. However the
// child's work ends (it returns, throws anything, or records a gtest failure, which in the child
// no one would see), the child ends there, and the parent learns why. A program without gtest
// (the two-copies tool) defines TESTING_SUPPORT_NO_GTEST.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

#ifndef TESTING_SUPPORT_NO_GTEST
#include <gtest/gtest.h>
#endif

namespace testing_support {

// Makes the running test fail with what (in a program without gtest, says it on stderr).
inline void failTest(const std::string& what) {
#ifndef TESTING_SUPPORT_NO_GTEST
  ADD_FAILURE() << what;
#else
  std::fprintf(stderr, "%s\n", what.c_str());
#endif
}

// Writes all of text to fd, as far as the reader takes it.
inline void writeAll(int fd, const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
}

// Reads fd until its end (or, non-blocking, until nothing more waits in it).
inline std::string readAll(int fd) {
  std::string in;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) in.append(buf, static_cast<size_t>(n));
  return in;
}

class ForkedChild {
 public:
  // Forks and runs body in the child; the parent goes on at once.
  explicit ForkedChild(const std::function<void()>& body) {
    int why[2];
    if (::pipe2(why, O_CLOEXEC) != 0) std::abort();
    const int partsBefore = testPartCount();
    std::fflush(nullptr);  // or what waits in the parent's buffers is written twice
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      ::close(why[0]);
      std::string reason;
      try {
        body();
      } catch (const std::exception& e) {
        reason = std::string("threw: ") + e.what();
      } catch (...) {
        reason = "threw an unknown exception";
      }
      reason += failuresSince(partsBefore, reason.empty() ? "" : "; ");
      reason.resize(std::min<size_t>(reason.size(), MAX_REASON));  // the pipe holds it all
      writeAll(why[1], reason);
      std::_Exit(reason.empty() ? 0 : ESCAPED);
    }
    ::close(why[1]);
    why_ = why[0];
  }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;
  ~ForkedChild() {
    if (pid_ > 0) kill();
  }

  pid_t pid() const { return pid_; }

  // Waits for the child to end. Empty when its body returned with nothing recorded against it;
  // else why it ended: what it threw, the gtest failures recorded in it, or how it exited.
  std::string wait() { return end(false); }
  // Kills the child and waits for it. Empty when the kill ended it; else why it ended before.
  std::string kill() { return end(true); }

 private:
  static constexpr int ESCAPED = 86;
  static constexpr size_t MAX_REASON = 16000;

#ifndef TESTING_SUPPORT_NO_GTEST
  static const ::testing::TestResult* currentResult() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? test->result() : nullptr;
  }
  static int testPartCount() {
    const ::testing::TestResult* result = currentResult();
    return result ? result->total_part_count() : 0;
  }
  // The gtest failures recorded in the running test from part `from` on.
  static std::string failuresSince(int from, const char* separator) {
    std::string out;
    const ::testing::TestResult* result = currentResult();
    for (int i = from; result && i < result->total_part_count(); ++i) {
      const ::testing::TestPartResult& part = result->GetTestPartResult(i);
      if (!part.failed()) continue;
      out += std::string(out.empty() ? separator : "; ") + "gtest failure at " +
             (part.file_name() ? part.file_name() : "?") + ":" +
             std::to_string(part.line_number()) + ": " + part.summary();
    }
    return out;
  }
#else
  static int testPartCount() { return 0; }
  static std::string failuresSince(int, const char*) { return ""; }
#endif

  std::string end(bool killing) {
    if (pid_ <= 0) return "no child";
    if (killing) ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // The child is gone; its reason, if it gave one, lies whole in the pipe (a process it forked
    // in turn may still hold the pipe open, so the read does not wait for the end of it).
    ::fcntl(why_, F_SETFL, O_NONBLOCK);
    const std::string reason = readAll(why_);
    ::close(why_);
    if (!reason.empty()) return reason;
    if (WIFEXITED(status))
      return WEXITSTATUS(status) == 0 ? "" : "exited with " + std::to_string(WEXITSTATUS(status));
    if (!WIFSIGNALED(status)) return "ended";
    const int sig = WTERMSIG(status);
    return killing && sig == SIGKILL ? "" : "ended by signal " + std::to_string(sig);
  }

  pid_t pid_ = -1;
  int why_ = -1;
};

}  // namespace testing_support
