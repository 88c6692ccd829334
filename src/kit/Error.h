#pragma once
// Errors of the kit and the guard that every dispatch boundary runs its callbacks through.
#include <functional>
#include <stdexcept>
#include <string>

namespace kit {

// The kit's own error class: file access and other platform failures. Callers that expect a
// failure (settings and score files) catch exactly this.
struct KitError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct FileError : KitError {
  using KitError::KitError;
};

// A file larger than the reader's limit; nothing of it was read.
struct FileTooLarge : FileError {
  FileTooLarge(const std::string& what, unsigned long long bytes_) : FileError(what), bytes(bytes_) {}
  unsigned long long bytes;
};

// What happens to an error that escapes everything. The real program shows a message box titled
// "Error" and exits with -1; tests install their own handler.
using FatalHandler = std::function<void(const std::string& message)>;
void setFatalHandler(FatalHandler handler);
void fatal(const std::string& message);

// Runs fn, sending any escaping exception to the fatal handler. Used at every boundary where the
// kit calls into game code: frames, input events, tween and timer callbacks, load completions.
void guard(const std::function<void()>& fn);

}  // namespace kit
