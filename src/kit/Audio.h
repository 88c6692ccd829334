#pragma once
// The kit's sound layer: sounds loaded in the background, effects played fire-and-forget with a
// volume and a stereo pan, music played on channels that report their position and their natural
// end ("soundComplete"). The real back end (OpenAL) lives in kit/platform/audio; until it is
// installed, a silent back end serves, so everything above the kit runs without a device.
#include <functional>
#include <memory>
#include <string>

namespace kit {

// Volume 0 (silent) to 1 (full) and pan -1 (left) to 1 (right); read when a sound starts.
// Back ends clamp both to their ranges.
struct SoundTransform {
  double volume = 1.0;
  double pan = 0.0;
};

enum class SoundKind {
  Effect,  // decoded whole once, played many times at once from a pool of voices
  Music,   // streamed while it plays
};

// One playing music stream. Its file is opened and decoded off the main thread: a channel is
// returned at once, and a file that turns out not to play is reported later (onPlayError).
class SoundChannel {
 public:
  virtual ~SoundChannel() = default;
  // Silences the channel for good; no "soundComplete" follows, even one already on its way.
  virtual void stop() = 0;
  // Seconds into the sound (for a looping channel, the place in the track, back at the loop
  // start after each turn); 0 once the channel has ended or been stopped.
  virtual double position() const = 0;
  // True from the start until the channel ends by itself, is stopped or turns out not to play.
  virtual bool playing() const = 0;
  // True once playback has reached the end by itself (false for a stopped channel).
  virtual bool ended() const = 0;
  // Changes the volume (0 to 1) of the sound as it plays, with no break in it.
  virtual void setVolume(double) {}
  // "soundComplete": called once, on the main thread between frames, when playback reaches the
  // end by itself; never for a looping channel, which has no end. Set it right after starting
  // the channel.
  std::function<void()> onSoundComplete;
  // Called once, on the main thread between frames, with the reason ("file missing", ...) when
  // the channel's sound turns out not to play; the channel is silent from then on. Never after
  // stop.
  std::function<void(const std::string& reason)> onPlayError;
};

class Sound {
 public:
  virtual ~Sound() = default;
  virtual SoundKind kind() const = 0;
  // Length in seconds.
  virtual double length() const = 0;
  // Plays an effect once from its start. Never allocates; when every voice is busy the oldest
  // effect is cut. Does nothing for a music sound or once the device is closed.
  virtual void play(const SoundTransform& transform) = 0;
  // Starts a music channel at start seconds (one play-through to the end). Returns nullptr when
  // the sound cannot be played at all (an effect, no device any more); a music file that no
  // longer opens is found out by the channel (onPlayError).
  virtual std::shared_ptr<SoundChannel> playChannel(double start,
                                                    const SoundTransform& transform) = 0;
  // Starts a music channel at start seconds that plays to the end and goes on, with no gap, from
  // the loop start (loopStart()) for as long as it is not stopped. A back end that cannot loop
  // inside the stream plays it once.
  virtual std::shared_ptr<SoundChannel> playLoop(double start, const SoundTransform& transform) {
    return playChannel(start, transform);
  }
  // Seconds into the sound where a loop goes back to.
  virtual double loopStart() const { return 0.0; }
  // Why the last playChannel or playLoop of a music sound returned nullptr; "" after one that
  // returned a channel, or when the back end gives no reason.
  virtual std::string playError() const { return ""; }
};

// Completion of a load: the sound, or nullptr and a short reason ("file missing", ...).
using SoundLoaded = std::function<void(std::shared_ptr<Sound> sound, const std::string& error)>;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts loading the file at path (relative to the working directory). done runs later on the
  // main thread, through MainThread::post, never inside this call; it runs exactly once for every
  // load while the back end stays installed.
  virtual void load(const std::string& path, SoundKind kind, SoundLoaded done) = 0;
  // True for a back end that makes no sound.
  virtual bool silent() const { return false; }
};

// The silent back end: every load completes (in a later drain) with a sound that plays nothing.
// reason says why the program is silent ("" when no device was asked for, as in tests).
class NullAudio : public AudioBackend {
 public:
  explicit NullAudio(std::string reason = "") : reason(std::move(reason)) {}
  void load(const std::string& path, SoundKind kind, SoundLoaded done) override;
  bool silent() const override { return true; }
  std::string reason;
};

namespace Audio {
// Replaces the back end; nullptr puts the silent one back. Sounds of the old back end stay safe
// to hold and to play (as no-ops, once their device is gone).
void install(std::unique_ptr<AudioBackend> backend);
AudioBackend& backend();
void load(const std::string& path, SoundKind kind, SoundLoaded done);
bool silent();
// Why the program is silent, when a device was asked for and none could be had; "" otherwise.
std::string silentReason();
}  // namespace Audio

}  // namespace kit
