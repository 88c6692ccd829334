#pragma once
// Two copies of the game at work in one folder, as two clicks on a launcher start them: each copy
// is a forked process, and both are released at the same moment, or the second once the first has
// done all its work (both forked from one state, as two copies that read their files at start-up).
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Error.h"
#include "support/ForkedChild.h"

namespace testing_support {

// One save a copy made: the path it reported, or the reason it failed (path empty then).
struct CopySave {
  std::string path, error;
};

enum class Release { Together, OneAfterTheOther };

// Runs save(copy, i) for i = 0 .. saves-1 in each of two forked copies; save returns the path the
// save reported, and a kit::KitError it throws is a failed save. Anything else thrown out of save
// ends that copy without its saves, and the test fails with what was thrown. Returns each copy's
// saves in order once both copies have ended.
inline std::array<std::vector<CopySave>, 2> runTwoCopies(
    int saves, const std::function<std::string(int copy, int i)>& save,
    Release release = Release::Together) {
  int go[2][2];
  std::array<int, 2> from{};
  std::array<std::unique_ptr<ForkedChild>, 2> kids;
  for (auto& pipe : go)
    if (::pipe(pipe) != 0) std::abort();
  for (int c = 0; c < 2; ++c) {
    int out[2];
    if (::pipe(out) != 0) std::abort();
    kids[c] = std::make_unique<ForkedChild>([&, c] {
      ::close(go[0][1]);
      ::close(go[1][1]);
      ::close(out[0]);
      char b;
      (void)!::read(go[c][0], &b, 1);  // returns once the parent closes its end of the copy's pipe
      // "<path>\t<error>\n" a save, sent when all are done (the parent reads the copies in turn).
      std::string report;
      for (int i = 0; i < saves; ++i) {
        try {
          report += save(c, i) + "\t\n";
        } catch (const kit::KitError& e) {
          report += std::string("\t") + e.what() + "\n";
        }
      }
      writeAll(out[1], report);
    });
    ::close(out[1]);
    from[c] = out[0];
  }
  for (auto& pipe : go) ::close(pipe[0]);
  if (release == Release::Together)
    for (auto& pipe : go) ::close(pipe[1]);
  std::array<std::vector<CopySave>, 2> all;
  for (int c = 0; c < 2; ++c) {
    if (release == Release::OneAfterTheOther) ::close(go[c][1]);  // the first copy has ended
    const std::string in = readAll(from[c]);
    ::close(from[c]);
    const std::string ended = kids[c]->wait();
    if (!ended.empty()) failTest("copy " + std::to_string(c) + " " + ended);
    for (size_t at = 0, nl; (nl = in.find('\n', at)) != std::string::npos; at = nl + 1) {
      const size_t tab = in.find('\t', at);
      all[c].push_back({in.substr(at, tab - at), in.substr(tab + 1, nl - tab - 1)});
    }
  }
  return all;
}

}  // namespace testing_support
