/*
 * Forwards sound loading to a single shared back end, which is a silent one until another is
 * installed. A silent load posts its completion to MainThread and delivers a sound that remembers
 * just its kind, so callers follow the same asynchronous path with or without a device.
 */
#include "kit/Audio.h"

#include "kit/MainThread.h"

namespace kit {
namespace {

class NullChannel : public SoundChannel {
 public:
  void stop() override { playing_ = false; }
  double position() const override { return 0.0; }
  bool playing() const override { return playing_; }
  bool ended() const override { return false; }

 private:
  // Falls only through stop(): with nothing to play there is no natural end, so a silent channel
  // reports playing until then and does not call onSoundComplete.
  bool playing_ = true;
};

class NullSound : public Sound {
 public:
  explicit NullSound(SoundKind kind) : kind_(kind) {}
  SoundKind kind() const override { return kind_; }
  double length() const override { return 0.0; }
  void play(const SoundTransform&) override {}
  std::shared_ptr<SoundChannel> playChannel(double, const SoundTransform&) override {
    if (kind_ != SoundKind::Music) return nullptr;
    return std::make_shared<NullChannel>();
  }

 private:
  SoundKind kind_;
};

std::unique_ptr<AudioBackend>& current() {
  static std::unique_ptr<AudioBackend> b = std::make_unique<NullAudio>();
  return b;
}

}  // namespace

void NullAudio::load(const std::string&, SoundKind kind, SoundLoaded done) {
  MainThread::post([kind, done = std::move(done)] {
    if (done) done(std::make_shared<NullSound>(kind), "");
  });
}

namespace Audio {
void install(std::unique_ptr<AudioBackend> backend) {
  current() = backend ? std::move(backend) : std::make_unique<NullAudio>();
}

AudioBackend& backend() { return *current(); }

void load(const std::string& path, SoundKind kind, SoundLoaded done) {
  current()->load(path, kind, std::move(done));
}

bool silent() { return current()->silent(); }

std::string silentReason() {
  // Only NullAudio carries a reason, so any other back end yields "".
  if (auto* n = dynamic_cast<NullAudio*>(current().get())) return n->reason;
  return "";
}
}  // namespace Audio

}  // namespace kit
