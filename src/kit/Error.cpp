/*
 * Routes errors to one replaceable process-wide handler; without one, the message goes to stderr
 * and the process exits with -1.
 */
#include "kit/Error.h"

#include <cstdio>
#include <cstdlib>

namespace kit {
namespace {
FatalHandler& handler() {
  static FatalHandler h;
  return h;
}
}  // namespace

void setFatalHandler(FatalHandler h) { handler() = std::move(h); }

void fatal(const std::string& message) {
  if (handler()) {
    // If the handler returns, so does fatal, and guard's caller carries on.
    handler()(message);
    return;
  }
  std::fprintf(stderr, "Error: %s\n", message.c_str());
  std::exit(-1);
}

void guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    fatal(e.what());
  } catch (...) {
    fatal("unknown error");
  }
}

}  // namespace kit
