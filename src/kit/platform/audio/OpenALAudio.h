#pragma once
// The OpenAL Soft + Ogg Vorbis sound back end. The application opens it once at start-up and
// closes it on the way out; with no device the game stays on the silent back end.
#include <cstddef>

namespace kit {

// Opens the default output device (or the named one) and installs the OpenAL back end. Returns
// false, leaving the silent back end in place with a reason for the log, when no device can be
// had. Opening twice keeps the first device.
bool openAudioDevice(const char* deviceName = nullptr);
// Stops the loader and music threads (waiting half a second at most for them) and every sound,
// and closes the device; the silent back end takes over. Sounds still held stay safe and play
// nothing.
void closeAudioDevice();
bool audioDeviceOpen();

// ---- for tests and benchmarks ----
// A loopback device: nothing reaches a sound card, the mix is rendered on demand into memory.
bool openLoopbackAudio(int sampleRate = 44100);
// Renders frames of interleaved stereo float samples from the loopback device. Music streams are
// fed between chunks (opened, refilled), as the music thread does in real time.
void renderLoopback(float* out, int frames);
// Blocks until the loader thread has finished every load queued so far (their completions may
// still wait in the main-thread queue).
void waitForAudioLoads();
// Blocks until every music channel started so far has opened its file or failed (a failure's
// report may still wait in the main-thread queue).
void waitForMusic();

struct AudioStats {
  int voices = 0;          // effect voices in the pool
  int busyVoices = 0;      // of them, playing now
  long steals = 0;         // effects cut short to make room
  int streams = 0;         // music channels opening or playing
  size_t effectBytes = 0;  // decoded effect data handed to OpenAL
};
AudioStats audioStats();

}  // namespace kit
