#include "kit/platform/audio/OpenALAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "kit/Audio.h"
#include "kit/MainThread.h"
#include "kit/platform/audio/OggReader.h"

namespace kit {
namespace {

using audio::OggReader;

constexpr int kVoices = 32;            // effects playing at once; the oldest is cut beyond that
constexpr int kStreamBuffers = 4;      // per music channel
constexpr long kStreamFrames = 8192;   // per buffer: 4 x 8192 frames is ~0.75 s queued at 44.1 kHz
constexpr long kRenderChunk = 1024;    // loopback renders in steps no longer than a buffer
constexpr auto kServiceInterval = std::chrono::milliseconds(10);

double clampVolume(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
double clampPan(double p) { return std::isfinite(p) ? std::clamp(p, -1.0, 1.0) : 0.0; }

// A mono source sits on a half circle in front of the listener: pan -1 hard left, 0 ahead,
// 1 hard right. Distance attenuation is off, so only the direction counts.
void placeSource(ALuint src, double pan) {
  const double p = clampPan(pan);
  alSource3f(src, AL_POSITION, static_cast<float>(p), 0.0f,
             static_cast<float>(-std::sqrt(std::max(0.0, 1.0 - p * p))));
}

class Stream;

struct LoadJob {
  std::string path;
  SoundKind kind = SoundKind::Effect;
  SoundLoaded done;
};

class Device : public std::enable_shared_from_this<Device> {
 public:
  // Guards every OpenAL call and everything below; recursive because a sound or channel dropped
  // while it is held locks it again in its destructor.
  std::recursive_mutex mu;
  ALCdevice* dev = nullptr;
  ALCcontext* ctx = nullptr;
  bool open = false, loopback = false, directChannels = false;
  LPALCRENDERSAMPLESSOFT renderFn = nullptr;
  struct Voice {
    ALuint source = 0;
    uint64_t started = 0;
  };
  std::array<Voice, kVoices> voices{};
  int voiceCount = 0;
  uint64_t serial = 0;
  long steals = 0;
  std::vector<std::shared_ptr<Stream>> streams;
  std::set<ALuint> buffers;
  size_t effectBytes = 0;

  // The loader thread: loads one file at a time, and between loads keeps the music fed.
  std::thread worker;
  std::mutex qmu;
  std::condition_variable qcv, idleCv;
  std::deque<LoadJob> jobs;
  bool quit = false;
  std::atomic<bool> quitting{false};  // read by a running decode, so shutdown need not wait for it
  bool workerDone = false;
  int busy = 0;

  ~Device() {
    // Never closed (the program left without closeAudioDevice): at least stop the thread.
    {
      std::lock_guard<std::mutex> lk(qmu);
      quit = true;
    }
    qcv.notify_all();
    if (worker.joinable()) {
      if (worker.get_id() == std::this_thread::get_id()) worker.detach();
      else worker.join();
    }
  }

  void stopWorker();
  bool init(ALCdevice* d, const ALCint* attrs, std::string& error);
  void shutdown();
  void enqueue(LoadJob job);
  void workerMain();
  void runJob(LoadJob& job);
  static void postFailure(LoadJob& job, const std::string& error);
  void service();
  void playEffect(ALuint buffer, const SoundTransform& t);
};

class EffectSound : public Sound {
 public:
  EffectSound(std::shared_ptr<Device> d, ALuint buffer, double length, size_t bytes)
      : dev_(std::move(d)), buffer_(buffer), length_(length), bytes_(bytes) {}
  ~EffectSound() override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    if (!dev_->open || !buffer_) return;
    for (int i = 0; i < dev_->voiceCount; ++i) {
      const ALuint src = dev_->voices[static_cast<size_t>(i)].source;
      ALint b = 0;
      alGetSourcei(src, AL_BUFFER, &b);
      if (static_cast<ALuint>(b) == buffer_) {
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
      }
    }
    alDeleteBuffers(1, &buffer_);
    dev_->buffers.erase(buffer_);
    dev_->effectBytes -= bytes_;
  }
  SoundKind kind() const override { return SoundKind::Effect; }
  double length() const override { return length_; }
  void play(const SoundTransform& t) override { dev_->playEffect(buffer_, t); }
  std::shared_ptr<SoundChannel> playChannel(double, const SoundTransform&) override {
    return nullptr;
  }

 private:
  std::shared_ptr<Device> dev_;
  ALuint buffer_;
  double length_;
  size_t bytes_;
};

// One music channel: reads its track from its file and decodes it a few buffers ahead.
class Stream : public SoundChannel, public std::enable_shared_from_this<Stream> {
 public:
  enum class State { Playing, Ended, Stopped };

  Stream(std::shared_ptr<Device> d, std::string path)
      : dev_(std::move(d)), path_(std::move(path)) {}
  ~Stream() override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    releaseLocked();
  }

  // Called with the device locked. False with a reason when the file no longer opens or decodes,
  // or no source could be had.
  bool start(double startSeconds, const SoundTransform& t, std::string& error) {
    if (!reader_.openFile(path_, error)) return false;
    channels_ = reader_.channels();
    rate_ = reader_.rate();
    format_ = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    scratch_.resize(static_cast<size_t>(kStreamFrames * channels_));
    int64_t startFrame = 0;
    if (std::isfinite(startSeconds) && startSeconds > 0)
      startFrame = static_cast<int64_t>(std::llround(startSeconds * rate_));
    if (startFrame >= reader_.totalFrames()) {
      finishLocked();  // starting at or past the end: it ends at once
      return true;
    }
    if (startFrame > 0 && !reader_.seekFrame(startFrame)) {
      startFrame = 0;
      reader_.seekFrame(0);
    }
    baseFrame_ = startFrame;

    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
      source_ = 0;
      error = "no audio source free";
      return false;
    }
    alGenBuffers(kStreamBuffers, bufs_.data());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteSources(1, &source_);
      source_ = 0;
      bufs_.fill(0);
      error = "out of audio memory";
      return false;
    }
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source_, AL_GAIN, static_cast<float>(clampVolume(t.volume)));
    if (channels_ == 1) {
      placeSource(source_, t.pan);
    } else {
      alSource3f(source_, AL_POSITION, 0.0f, 0.0f, -1.0f);
      // Stereo music goes straight to the speakers instead of being virtualised at +-30 degrees.
      if (dev_->directChannels) alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    int queued = 0;
    for (int i = 0; i < kStreamBuffers && fillLocked(i); ++i) ++queued;
    if (queued == 0) {
      // Not one note before the end the file claims: it changed since it was loaded. Refused
      // rather than ended, or a looping track would open it again every frame.
      releaseLocked();
      error = "damaged audio data";
      return false;
    }
    alSourcePlay(source_);
    dev_->streams.push_back(shared_from_this());
    return true;
  }

  void stop() override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    releaseLocked();
    auto& s = dev_->streams;
    s.erase(std::remove_if(s.begin(), s.end(), [this](auto& p) { return p.get() == this; }),
            s.end());
  }

  double position() const override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    if (state_ != State::Playing || !dev_->open || !source_ || drainedLocked()) return 0.0;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return static_cast<double>(baseFrame_ + offset) / rate_;
  }

  bool playing() const override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    return state_ == State::Playing && !drainedLocked();
  }

  bool ended() const override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    return state_ == State::Ended || (state_ == State::Playing && drainedLocked());
  }

  // Device locked. Refills played buffers; false once the channel is over (drop it).
  bool serviceLocked() {
    if (state_ != State::Playing) return false;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
      const int i = indexOf(b);
      if (i < 0) continue;
      baseFrame_ += frames_[static_cast<size_t>(i)];
      frames_[static_cast<size_t>(i)] = 0;
      if (!eof_) fillLocked(i);
    }
    ALint st = 0, queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &st);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (st == AL_PLAYING) return true;
    if (queued > 0) {  // ran dry before the refill: carry on
      alSourcePlay(source_);
      return true;
    }
    finishLocked();
    return false;
  }

  // Device locked. Closes the file and frees the OpenAL source and buffers (while the device is
  // still open): a channel that is over holds nothing.
  void releaseLocked() {
    reader_.close();
    if (!source_) return;
    if (dev_->open) {
      alSourceStop(source_);
      alSourcei(source_, AL_BUFFER, 0);
      alDeleteSources(1, &source_);
      alDeleteBuffers(kStreamBuffers, bufs_.data());
    }
    source_ = 0;
    bufs_.fill(0);
  }

  void forceStopLocked() {
    state_ = State::Stopped;
    releaseLocked();
  }

 private:
  int indexOf(ALuint b) const {
    for (int i = 0; i < kStreamBuffers; ++i)
      if (bufs_[static_cast<size_t>(i)] == b) return i;
    return -1;
  }

  // Decodes the next piece of the track into buffer i and queues it; false at the end.
  bool fillLocked(int i) {
    const long n = reader_.read(scratch_.data(), kStreamFrames);
    // The end, or damage past recovery or a failed read (the file cut short or overwritten while
    // it plays): what played so far is the whole track, and it ends as any track does.
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    const ALuint b = bufs_[static_cast<size_t>(i)];
    alBufferData(b, format_, scratch_.data(), static_cast<ALsizei>(n * channels_ * 2), rate_);
    frames_[static_cast<size_t>(i)] = n;
    alSourceQueueBuffers(source_, 1, &b);
    return true;
  }

  // The source has played everything it will ever get, though the loader has not seen it yet.
  bool drainedLocked() const {
    if (!source_ || !eof_) return false;
    ALint st = 0, queued = 0, processed = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &st);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    return st != AL_PLAYING && processed >= queued;
  }

  void finishLocked() {
    state_ = State::Ended;
    releaseLocked();
    std::weak_ptr<Stream> weak = weak_from_this();
    MainThread::post([weak] {
      auto s = weak.lock();
      if (!s) return;
      {
        std::lock_guard<std::recursive_mutex> lk(s->dev_->mu);
        if (s->state_ != State::Ended) return;  // stopped after the end: no "soundComplete"
      }
      auto fn = s->onSoundComplete;
      if (fn) fn();
    });
  }

  std::shared_ptr<Device> dev_;
  std::string path_;
  OggReader reader_;
  ALuint source_ = 0;
  std::array<ALuint, kStreamBuffers> bufs_{};
  std::array<long, kStreamBuffers> frames_{};
  ALenum format_ = AL_FORMAT_STEREO16;
  int channels_ = 2, rate_ = 44100;
  int64_t baseFrame_ = 0;  // frame of the track where the first queued buffer starts
  bool eof_ = false;
  State state_ = State::Playing;
  std::vector<int16_t> scratch_;
};

// A music track: its file was checked when it loaded, and each channel opens it again and reads
// it as it plays, so no track is held in memory.
class MusicSound : public Sound {
 public:
  MusicSound(std::shared_ptr<Device> d, std::string path, double length)
      : dev_(std::move(d)), path_(std::move(path)), length_(length) {}
  SoundKind kind() const override { return SoundKind::Music; }
  double length() const override { return length_; }
  void play(const SoundTransform&) override {}
  std::shared_ptr<SoundChannel> playChannel(double start, const SoundTransform& t) override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    playError_.clear();
    if (!dev_->open) {
      playError_ = "audio closed";
      return nullptr;
    }
    auto s = std::make_shared<Stream>(dev_, path_);
    if (!s->start(start, t, playError_)) return nullptr;
    return s;
  }
  std::string playError() const override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    return playError_;
  }

 private:
  std::shared_ptr<Device> dev_;
  std::string path_;
  double length_;
  std::string playError_;
};

bool Device::init(ALCdevice* d, const ALCint* attrs, std::string& error) {
  dev = d;
  ctx = alcCreateContext(dev, attrs);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    ctx = nullptr;
    error = "cannot start audio";
    return false;
  }
  alDistanceModel(AL_NONE);
  directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
  alGetError();
  for (auto& v : voices) {
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
      v.source = 0;
      break;
    }
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    ++voiceCount;
  }
  open = true;
  // The worker keeps the device alive, so a worker left behind at exit never sees it freed.
  worker = std::thread([self = shared_from_this()] {
    self->workerMain();
    {
      std::lock_guard<std::mutex> lk(self->qmu);
      self->workerDone = true;
    }
    self->idleCv.notify_all();
  });
  return true;
}

// Stops the loader thread, waiting at most a second: whatever a load is doing, the program must
// be able to end (a load that overstays is left to finish on its own; it finds the device closed).
void Device::stopWorker() {
  {
    std::lock_guard<std::mutex> lk(qmu);
    quit = true;
    quitting = true;
    jobs.clear();  // loads not started yet are dropped: the program is on its way out
  }
  qcv.notify_all();
  idleCv.notify_all();
  if (!worker.joinable()) return;
  bool done = false;
  {
    std::unique_lock<std::mutex> lk(qmu);
    done = idleCv.wait_for(lk, std::chrono::seconds(1), [&] { return workerDone; });
  }
  if (done) {
    worker.join();
  } else {
    std::fprintf(stderr, "Audio loader still busy at exit; leaving it behind\n");
    worker.detach();
  }
}

void Device::shutdown() {
  stopWorker();

  std::lock_guard<std::recursive_mutex> lk(mu);
  for (auto& s : streams) s->forceStopLocked();
  streams.clear();
  for (int i = 0; i < voiceCount; ++i) {
    auto& v = voices[static_cast<size_t>(i)];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
    v.source = 0;
  }
  voiceCount = 0;
  for (ALuint b : buffers) alDeleteBuffers(1, &b);
  buffers.clear();
  open = false;
  alcMakeContextCurrent(nullptr);
  if (ctx) alcDestroyContext(ctx);
  if (dev) alcCloseDevice(dev);
  ctx = nullptr;
  dev = nullptr;
}

void Device::enqueue(LoadJob job) {
  {
    std::lock_guard<std::mutex> lk(qmu);
    if (quit) return;
    jobs.push_back(std::move(job));
  }
  qcv.notify_one();
}

void Device::workerMain() {
  for (;;) {
    LoadJob job;
    bool have = false;
    {
      std::unique_lock<std::mutex> lk(qmu);
      if (jobs.empty() && !quit) qcv.wait_for(lk, kServiceInterval);
      if (quit) break;
      if (!jobs.empty()) {
        job = std::move(jobs.front());
        jobs.pop_front();
        ++busy;
        have = true;
      }
    }
    if (have) {
      // Whatever goes wrong in one load (even running out of memory) fails that file only.
      try {
        runJob(job);
      } catch (const std::bad_alloc&) {
        postFailure(job, "out of memory");
      } catch (const std::exception& e) {
        postFailure(job, std::string("cannot load: ") + e.what());
      } catch (...) {
        postFailure(job, "cannot load");
      }
      {
        std::lock_guard<std::mutex> lk(qmu);
        --busy;
      }
      idleCv.notify_all();
    }
    std::lock_guard<std::recursive_mutex> lk(mu);
    if (open) service();
  }
}

void Device::runJob(LoadJob& job) {
  std::string error;
  std::shared_ptr<Sound> sound;
  if (job.kind == SoundKind::Effect) {
    const audio::Bytes bytes = audio::readFileBytes(job.path, error);
    std::vector<int16_t> pcm;
    int rate = 0;
    if (bytes && audio::decodeMono(bytes, pcm, rate, error, &quitting)) {
      std::lock_guard<std::recursive_mutex> lk(mu);
      if (open) {
        ALuint b = 0;
        const size_t size = pcm.size() * sizeof(int16_t);
        alGetError();
        alGenBuffers(1, &b);
        if (alGetError() == AL_NO_ERROR) {
          alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(size), rate);
          if (alGetError() == AL_NO_ERROR) {
            buffers.insert(b);
            effectBytes += size;
            sound = std::make_shared<EffectSound>(shared_from_this(), b,
                                                  static_cast<double>(pcm.size()) / rate, size);
          } else {
            alDeleteBuffers(1, &b);
            error = "out of audio memory";
          }
        } else {
          error = "out of audio memory";
        }
      } else {
        error = "audio closed";
      }
    }
  } else {
    // Music is read from its file while it plays; check now that it opens and that its first
    // notes decode.
    OggReader reader;
    if (reader.openFile(job.path, error)) {
      std::vector<int16_t> probe(4096 * static_cast<size_t>(reader.channels()));
      if (reader.read(probe.data(), 4096) <= 0) {
        error = "damaged audio data";
      } else {
        sound = std::make_shared<MusicSound>(
            shared_from_this(), job.path,
            static_cast<double>(reader.totalFrames()) / reader.rate());
      }
    }
  }
  MainThread::post([done = std::move(job.done), sound, error] {
    if (done) done(sound, sound ? std::string() : error);
  });
}

void Device::postFailure(LoadJob& job, const std::string& error) {
  MainThread::post([done = std::move(job.done), error] {
    if (done) done(nullptr, error);
  });
}

void Device::service() {
  for (size_t i = 0; i < streams.size();) {
    auto s = streams[i];
    if (s->serviceLocked()) {
      ++i;
    } else if (i < streams.size() && streams[i] == s) {
      streams.erase(streams.begin() + static_cast<long>(i));
    }
  }
}

void Device::playEffect(ALuint buffer, const SoundTransform& t) {
  std::lock_guard<std::recursive_mutex> lk(mu);
  if (!open || !buffer || voiceCount == 0) return;
  // A free voice if there is one, else the one that started longest ago.
  int pick = -1, oldest = 0;
  for (int i = 0; i < voiceCount; ++i) {
    ALint st = 0;
    alGetSourcei(voices[static_cast<size_t>(i)].source, AL_SOURCE_STATE, &st);
    if (st != AL_PLAYING) {
      pick = i;
      break;
    }
    if (voices[static_cast<size_t>(i)].started < voices[static_cast<size_t>(oldest)].started)
      oldest = i;
  }
  if (pick < 0) {
    pick = oldest;
    ++steals;
  }
  auto& v = voices[static_cast<size_t>(pick)];
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(v.source, AL_GAIN, static_cast<float>(clampVolume(t.volume)));
  placeSource(v.source, t.pan);
  alSourcePlay(v.source);
  v.started = ++serial;
}

class OpenALBackend : public AudioBackend {
 public:
  explicit OpenALBackend(std::shared_ptr<Device> d) : dev_(std::move(d)) {}
  void load(const std::string& path, SoundKind kind, SoundLoaded done) override {
    dev_->enqueue(LoadJob{path, kind, std::move(done)});
  }

 private:
  std::shared_ptr<Device> dev_;
};

std::shared_ptr<Device>& device() {
  static std::shared_ptr<Device> d;
  return d;
}

void goSilent(const std::string& reason) {
  std::fprintf(stderr, "Audio: %s, playing without sound\n", reason.c_str());
  Audio::install(std::make_unique<NullAudio>(reason));
}

bool start(ALCdevice* d, const ALCint* attrs, bool loopback, LPALCRENDERSAMPLESSOFT render) {
  auto dev = std::make_shared<Device>();
  dev->loopback = loopback;
  dev->renderFn = render;
  std::string error;
  if (!dev->init(d, attrs, error)) {
    alcCloseDevice(d);
    goSilent(error);
    return false;
  }
  device() = dev;
  Audio::install(std::make_unique<OpenALBackend>(dev));
  return true;
}

}  // namespace

bool openAudioDevice(const char* deviceName) {
  if (device()) return true;
  ALCdevice* d = alcOpenDevice(deviceName);
  if (!d) {
    goSilent("no audio device");
    return false;
  }
  return start(d, nullptr, false, nullptr);
}

void closeAudioDevice() {
  auto d = device();
  if (!d) return;
  device().reset();
  d->shutdown();
  if (dynamic_cast<OpenALBackend*>(&Audio::backend())) Audio::install(nullptr);
}

bool audioDeviceOpen() { return device() != nullptr; }

bool openLoopbackAudio(int sampleRate) {
  if (device()) return false;
  auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto renderFn =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openFn || !renderFn) return false;
  ALCdevice* d = openFn(nullptr);
  if (!d) return false;
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sampleRate,
                          ALC_HRTF_SOFT,            ALC_FALSE,       0};
  return start(d, attrs, true, renderFn);
}

void renderLoopback(float* out, int frames) {
  auto d = device();
  if (!d || !d->loopback) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(frames, 0)));
    return;
  }
  while (frames > 0) {
    const int n = static_cast<int>(std::min<long>(frames, kRenderChunk));
    {
      std::lock_guard<std::recursive_mutex> lk(d->mu);
      d->service();
      d->renderFn(d->dev, out, n);
    }
    out += 2 * n;
    frames -= n;
  }
}

void waitForAudioLoads() {
  auto d = device();
  if (!d) return;
  std::unique_lock<std::mutex> lk(d->qmu);
  d->idleCv.wait(lk, [&] { return d->quit || (d->jobs.empty() && d->busy == 0); });
}

AudioStats audioStats() {
  AudioStats s;
  auto d = device();
  if (!d) return s;
  std::lock_guard<std::recursive_mutex> lk(d->mu);
  s.voices = d->voiceCount;
  for (int i = 0; i < d->voiceCount; ++i) {
    ALint st = 0;
    alGetSourcei(d->voices[static_cast<size_t>(i)].source, AL_SOURCE_STATE, &st);
    if (st == AL_PLAYING) ++s.busyVoices;
  }
  s.steals = d->steals;
  s.streams = static_cast<int>(d->streams.size());
  s.effectBytes = d->effectBytes;
  return s;
}

}  // namespace kit
