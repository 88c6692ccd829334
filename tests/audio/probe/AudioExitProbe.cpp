// A program that ends while both audio threads are held in a file read, as a slow disk holds them
// when the player quits at the loading screen or with music starting: the loader in a music load,
// the music thread in opening a channel's file. Closing the device leaves both behind; the reads
// are let go only after main has returned and every static destructor has run, and the program
// then waits for both threads to end before it does. It must end with code 0 and, built with the
// sanitizers, with no report: a thread left behind touches nothing the exit has freed.
//
// Run with no arguments (the sources' sounds and music are used); a test and the sanitizer build
// run it.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "kit/Audio.h"
#include "kit/MainThread.h"
#include "kit/platform/audio/OggReader.h"
#include "kit/platform/audio/OpenALAudio.h"

namespace {

constexpr auto kLongestHold = std::chrono::seconds(20);  // a probe that went wrong still ends

// Only trivially destructible state out here: the exit handler below runs after every static
// destructor.
std::atomic<bool> exitDone{false};
std::atomic<pid_t> heldThreads[2] = {};

// Holds every read of a file once armed, on the audio threads, until the exit is done. The hook
// owns it, as a test's hook owns what it holds reads with.
struct Gate {
  std::atomic<bool> armed{false}, gaveUp{false};
  std::atomic<int> held{0}, letGo{0};

  void hold() {
    if (!armed) return;
    const int slot = held.fetch_add(1);
    if (slot < 2) heldThreads[slot] = gettid();
    const auto until = std::chrono::steady_clock::now() + kLongestHold;
    while (!exitDone) {
      if (std::chrono::steady_clock::now() > until) {
        gaveUp = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    letGo.fetch_add(1);
  }
};
Gate* gate = nullptr;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "audio exit probe: %s\n", what);
  std::_Exit(1);
}

bool threadGone(pid_t tid) {
  struct stat st {};
  return tid == 0 || ::stat(("/proc/self/task/" + std::to_string(tid)).c_str(), &st) != 0;
}

// Registered before any static object is built, so it runs after every static destructor.
void afterStaticDestructors() {
  if (!gate) return;
  exitDone = true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(threadGone(heldThreads[0]) && threadGone(heldThreads[1]))) {
    if (std::chrono::steady_clock::now() > until) fail("a held audio thread never ended");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (gate->letGo != 2) fail("a held read did not come back");
  std::fprintf(stderr, "audio exit probe: both held threads ended after the static destructors\n");
}

__attribute__((constructor(101))) void registerExitHandler() {
  std::atexit(afterStaticDestructors);
}

std::shared_ptr<kit::Sound> loadNow(const std::string& path, kit::SoundKind kind) {
  std::shared_ptr<kit::Sound> out;
  kit::Audio::load(path, kind, [&](std::shared_ptr<kit::Sound> s, const std::string&) {
    out = std::move(s);
  });
  kit::waitForAudioLoads();
  kit::MainThread::drain();
  return out;
}

}  // namespace

int main() {
  const std::string root = LUMAVEX_SOURCE_DIR;
  if (!kit::openLoopbackAudio()) fail("no loopback audio device");
  auto held = std::make_shared<Gate>();
  gate = held.get();
  kit::audio::setFileReadHook([held](size_t) { held->hold(); });
  auto track = loadNow(root + "/music/stats.ogg", kit::SoundKind::Music);
  if (!track) fail("the track did not load");

  gate->armed = true;
  // The music thread opens the channel's file and is held there.
  auto channel = track->playChannel(0.0, {});
  // An effect (read whole, past the hook) completes and waits in the main-thread queue, as loads
  // finished since the last frame do at the loading screen; then the loader is held in a music
  // load, whose completion would follow.
  kit::Audio::load(root + "/sounds/hit.ogg", kit::SoundKind::Effect,
                   [](std::shared_ptr<kit::Sound>, const std::string&) {});
  kit::Audio::load(root + "/music/loss.ogg", kit::SoundKind::Music,
                   [](std::shared_ptr<kit::Sound>, const std::string&) {});
  const auto start = std::chrono::steady_clock::now();
  while (gate->held < 2) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10))
      fail("the audio threads never reached a read");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  const auto closing = std::chrono::steady_clock::now();
  kit::closeAudioDevice();
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - closing).count();
  if (gate->gaveUp) fail("closing the device waited for the held reads");
  std::fprintf(stderr, "audio exit probe: closed in %.3f s with both threads held\n", waited);
  return 0;
}
