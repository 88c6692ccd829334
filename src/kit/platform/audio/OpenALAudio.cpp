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
// How long closing the device waits for the loader and the music thread, both together.
constexpr auto kExitWait = std::chrono::milliseconds(500);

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
  // Guards every OpenAL call, the music channels' shared state and everything below. It is held
  // for OpenAL calls and bookkeeping only, never across a file read or a decode, so an effect or
  // a frame never waits for music. Recursive because a sound or channel dropped while it is held
  // locks it again in its destructor.
  std::recursive_mutex mu;
  ALCdevice* dev = nullptr;
  ALCcontext* ctx = nullptr;
  bool open = false, loopback = false, directChannels = false;
  LPALCRENDERSAMPLESSOFT renderFn = nullptr;
  struct Voice {
    ALuint source = 0;
    uint64_t started = 0;
    ALuint buffer = 0;  // the effect it was last given
    float gain = 0;
  };
  std::array<Voice, kVoices> voices{};
  int voiceCount = 0;
  uint64_t serial = 0;
  long steals = 0;
  // Music channels that open, play or are over but not yet let go of by the music feed.
  std::vector<std::shared_ptr<Stream>> streams;
  std::set<ALuint> buffers;
  size_t effectBytes = 0;

  // Held by whoever feeds the music (the music thread, or a loopback render in tests): the
  // channels' files and decoders belong to its holder. The main thread's calls never take it.
  std::mutex feedMu;

  // The loader thread loads one file at a time; the music thread opens the music channels'
  // files and keeps them fed.
  std::thread loader, music;
  std::mutex qmu;
  std::condition_variable qcv, musicCv, idleCv;
  std::deque<LoadJob> jobs;
  // The completion of the load in progress. It is the main thread's: the exit takes it back with
  // the loads still queued, so that a loader left behind holds none of the game's callbacks.
  SoundLoaded current;
  bool quit = false, musicWake = false;
  // Read by every file read and decode, so shutdown need not wait for one.
  std::atomic<bool> quitting{false};
  bool loaderDone = false, musicDone = false;
  int busy = 0;

  ~Device() {
    // Never closed (the program left without closeAudioDevice): at least stop the threads.
    {
      std::lock_guard<std::mutex> lk(qmu);
      quit = true;
      quitting = true;
    }
    qcv.notify_all();
    musicCv.notify_all();
    for (std::thread* t : {&loader, &music}) {
      if (!t->joinable()) continue;
      if (t->get_id() == std::this_thread::get_id()) t->detach();
      else t->join();
    }
  }

  void stopThreads();
  bool init(ALCdevice* d, const ALCint* attrs, std::string& error);
  void shutdown();
  void enqueue(LoadJob job);
  void loaderMain();
  void musicMain();
  void wakeMusic();
  void feedMusic();
  void runJob(const LoadJob& job);
  void complete(std::shared_ptr<Sound> sound, std::string error);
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

// A stretch of the track inside a buffer: a looping track's buffer may end one turn and begin
// the next.
struct Span {
  int64_t frame = 0;  // where in the track it starts
  long frames = 0;
};

// One music channel. The main thread makes it and may stop it, change its volume or ask where it
// is at any time; the music feed alone opens its file, decodes it a few buffers ahead, and hands
// the buffers to OpenAL.
class Stream : public SoundChannel, public std::enable_shared_from_this<Stream> {
 public:
  enum class State { Opening, Playing, Ended, Stopped, Failed };

  Stream(std::shared_ptr<Device> d, std::string path, double start, const SoundTransform& t,
         bool loop, int64_t loopStart)
      : dev_(std::move(d)),
        path_(std::move(path)),
        start_(std::isfinite(start) && start > 0 ? start : 0.0),
        loop_(loop),
        loopStart_(loopStart),
        volume_(clampVolume(t.volume)),
        pan_(clampPan(t.pan)) {}
  ~Stream() override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    releaseLocked();
  }

  void stop() override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    releaseLocked();  // its file is closed by the music feed, which drops it
  }

  double position() const override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    if (state_ == State::Opening) return start_;
    if (state_ != State::Playing || !dev_->open || !source_ || drainedLocked()) return 0.0;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the first buffer still queued; the spans say where in the track
    // each of its frames lies.
    long left = offset;
    int64_t frame = 0;
    for (int i : queue_) {
      for (const Span& s : spans_[static_cast<size_t>(i)]) {
        if (left < s.frames) return static_cast<double>(s.frame + left) / rate_;
        left -= s.frames;
        frame = s.frame + s.frames;
      }
    }
    return static_cast<double>(frame) / rate_;
  }

  bool playing() const override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    return state_ == State::Opening || (state_ == State::Playing && !drainedLocked());
  }

  bool ended() const override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    return state_ == State::Ended || (state_ == State::Playing && drainedLocked());
  }

  void setVolume(double volume) override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    volume_ = clampVolume(volume);
    if (source_ && dev_->open) alSourcef(source_, AL_GAIN, static_cast<float>(volume_));
  }

  // True while the channel waits for its file to open (tests wait for that to be over).
  bool openingLocked() const { return state_ == State::Opening; }
  bool liveLocked() const { return state_ == State::Opening || state_ == State::Playing; }

  // The music feed, with Device::feedMu held: opens the file or refills played buffers. False
  // once the channel is over (its file is closed by then): drop it.
  bool feed() {
    State state;
    {
      std::lock_guard<std::recursive_mutex> lk(dev_->mu);
      state = state_;
    }
    bool more = false;
    if (state == State::Opening) more = openAndStart();
    else if (state == State::Playing) more = refill();
    if (!more) reader_.close();
    return more;
  }

  // Device locked. Frees the OpenAL source and buffers (while the device is still open): a
  // channel that is over holds none.
  void releaseLocked() {
    if (!source_) return;
    if (dev_->open) {
      alSourceStop(source_);
      alSourcei(source_, AL_BUFFER, 0);
      alDeleteSources(1, &source_);
      alDeleteBuffers(kStreamBuffers, bufs_.data());
    }
    source_ = 0;
    bufs_.fill(0);
    queue_.clear();
  }

  void forceStopLocked() {
    state_ = State::Stopped;
    releaseLocked();
  }

 private:
  struct Chunk {
    std::vector<int16_t> pcm;
    long frames = 0;
    std::vector<Span> spans;
  };

  // Feed only, no lock: opens the file, finds the start and decodes the first buffers, then
  // hands them to a new source. A file that no longer plays fails the channel with its reason.
  bool openAndStart() {
    std::string error;
    reader_.setCancel(&dev_->quitting);
    if (!reader_.openFile(path_, error)) return fail(error);
    channels_ = reader_.channels();
    rate_ = reader_.rate();
    format_ = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const int64_t total = reader_.totalFrames();
    if (loopStart_ < 0 || loopStart_ >= total) loopStart_ = 0;
    int64_t startFrame = static_cast<int64_t>(std::llround(start_ * rate_));
    if (startFrame >= total) {
      if (!loop_) return endAtOnce();  // starting at or past the end: it ends at once
      startFrame = loopStart_;
    }
    if (startFrame > 0 && !reader_.seekFrame(startFrame)) {
      startFrame = 0;
      reader_.seekFrame(0);
    }
    readFrame_ = startFrame;
    int decoded = 0;
    for (auto& c : chunks_) {
      if (!decode(c)) break;
      ++decoded;
    }
    // Not one note before the end the file claims: it changed since it was loaded.
    if (decoded == 0) return fail(dev_->quitting ? "cancelled" : "damaged audio data");

    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    if (state_ != State::Opening || !dev_->open) return false;  // stopped meanwhile
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
      source_ = 0;
      return failLocked("no audio source free");
    }
    alGenBuffers(kStreamBuffers, bufs_.data());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteSources(1, &source_);
      source_ = 0;
      bufs_.fill(0);
      return failLocked("out of audio memory");
    }
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source_, AL_GAIN, static_cast<float>(volume_));
    if (channels_ == 1) {
      placeSource(source_, pan_);
    } else {
      alSource3f(source_, AL_POSITION, 0.0f, 0.0f, -1.0f);
      // Stereo music goes straight to the speakers instead of being virtualised at +-30 degrees.
      if (dev_->directChannels) alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    for (int i = 0; i < decoded; ++i) queueLocked(i, chunks_[static_cast<size_t>(i)]);
    allQueued_ = eof_;
    alSourcePlay(source_);
    state_ = State::Playing;
    return true;
  }

  // Feed only: takes back the buffers OpenAL has played, decodes the next pieces with no lock
  // held, and queues them.
  bool refill() {
    int freed[kStreamBuffers];
    int nfreed = 0;
    {
      std::lock_guard<std::recursive_mutex> lk(dev_->mu);
      if (state_ != State::Playing || !source_) return false;
      ALint processed = 0;
      alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
      while (processed-- > 0 && !queue_.empty()) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        freed[nfreed++] = queue_.front();
        queue_.pop_front();
      }
    }
    int decoded = 0;
    while (decoded < nfreed && decode(chunks_[static_cast<size_t>(decoded)])) ++decoded;

    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    if (state_ != State::Playing || !source_) return false;  // stopped meanwhile
    for (int i = 0; i < decoded; ++i) queueLocked(freed[i], chunks_[static_cast<size_t>(i)]);
    allQueued_ = eof_;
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

  // Feed only, no lock: decodes the next piece of the track into c; false when there is none.
  // A looping track goes on from its loop start at the end, in the same piece. The end, damage
  // past recovery or a failed read (the file cut short or overwritten while it plays) end the
  // track: what played so far is the whole of it.
  bool decode(Chunk& c) {
    c.pcm.resize(static_cast<size_t>(kStreamFrames * channels_));
    c.frames = 0;
    c.spans.clear();
    bool justLooped = false;
    while (c.frames < kStreamFrames && !eof_) {
      const long n = reader_.read(c.pcm.data() + c.frames * channels_, kStreamFrames - c.frames);
      if (n > 0) {
        if (!c.spans.empty() && c.spans.back().frame + c.spans.back().frames == readFrame_)
          c.spans.back().frames += n;
        else
          c.spans.push_back({readFrame_, n});
        readFrame_ += n;
        c.frames += n;
        justLooped = false;
        continue;
      }
      // The end: a looping track goes back, unless going back gave nothing to play.
      if (n == 0 && loop_ && !justLooped && !dev_->quitting && reader_.seekFrame(loopStart_)) {
        readFrame_ = loopStart_;
        justLooped = true;
        continue;
      }
      eof_ = true;
    }
    return c.frames > 0;
  }

  // Device locked: loads a decoded piece into buffer i and queues it.
  void queueLocked(int i, const Chunk& c) {
    const ALuint b = bufs_[static_cast<size_t>(i)];
    alBufferData(b, format_, c.pcm.data(), static_cast<ALsizei>(c.frames * channels_ * 2), rate_);
    spans_[static_cast<size_t>(i)] = c.spans;
    alSourceQueueBuffers(source_, 1, &b);
    queue_.push_back(i);
  }

  bool fail(const std::string& error) {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    return failLocked(error);
  }

  // Device locked. The channel is silent for good; the main thread hears why, unless it stops
  // the channel first.
  bool failLocked(const std::string& error) {
    if (state_ != State::Opening) return false;
    state_ = State::Failed;
    releaseLocked();
    std::weak_ptr<Stream> weak = weak_from_this();
    MainThread::post([weak, error] {
      auto s = weak.lock();
      if (!s) return;
      {
        std::lock_guard<std::recursive_mutex> lk(s->dev_->mu);
        if (s->state_ != State::Failed) return;
      }
      auto fn = s->onPlayError;
      if (fn) fn(error);
    });
    return false;
  }

  bool endAtOnce() {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    if (state_ == State::Opening) finishLocked();
    return false;
  }

  // The source has played everything it will ever get, though the feed has not seen it yet.
  bool drainedLocked() const {
    if (!source_ || !allQueued_) return false;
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
  const std::string path_;
  const double start_;
  const bool loop_;

  // The feed's own (Device::feedMu): the file, the decoder and what it has decoded.
  OggReader reader_;
  int64_t loopStart_ = 0;
  int64_t readFrame_ = 0;  // where in the track the decoder stands
  bool eof_ = false;
  std::array<Chunk, kStreamBuffers> chunks_;

  // Shared with the main thread (Device::mu).
  State state_ = State::Opening;
  double volume_, pan_;
  int channels_ = 2, rate_ = 44100;
  ALenum format_ = AL_FORMAT_STEREO16;
  ALuint source_ = 0;
  std::array<ALuint, kStreamBuffers> bufs_{};
  std::array<std::vector<Span>, kStreamBuffers> spans_;
  std::deque<int> queue_;  // the buffers queued on the source, first to play first
  bool allQueued_ = false;  // the last piece is queued
};

// A music track: its file was checked when it loaded, and each channel opens it again and reads
// it as it plays, so no track is held in memory.
class MusicSound : public Sound {
 public:
  MusicSound(std::shared_ptr<Device> d, std::string path, double length, int rate,
             int64_t loopStart)
      : dev_(std::move(d)), path_(std::move(path)), length_(length), rate_(rate),
        loopStart_(loopStart) {}
  SoundKind kind() const override { return SoundKind::Music; }
  double length() const override { return length_; }
  double loopStart() const override { return static_cast<double>(loopStart_) / rate_; }
  void play(const SoundTransform&) override {}
  std::shared_ptr<SoundChannel> playChannel(double start, const SoundTransform& t) override {
    return startStream(start, t, false);
  }
  std::shared_ptr<SoundChannel> playLoop(double start, const SoundTransform& t) override {
    return startStream(start, t, true);
  }
  std::string playError() const override {
    std::lock_guard<std::recursive_mutex> lk(dev_->mu);
    return playError_;
  }

 private:
  // Never touches the file: the music thread opens it, and a failure reaches the channel.
  std::shared_ptr<SoundChannel> startStream(double start, const SoundTransform& t, bool loop) {
    std::shared_ptr<Stream> s;
    {
      std::lock_guard<std::recursive_mutex> lk(dev_->mu);
      playError_.clear();
      if (!dev_->open) {
        playError_ = "audio closed";
        return nullptr;
      }
      s = std::make_shared<Stream>(dev_, path_, start, t, loop, loopStart_);
      dev_->streams.push_back(s);
    }
    dev_->wakeMusic();
    return s;
  }

  std::shared_ptr<Device> dev_;
  std::string path_;
  double length_;
  int rate_;
  int64_t loopStart_;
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
  // Each thread keeps the device alive, so a thread left behind at exit never sees it freed.
  loader = std::thread([self = shared_from_this()] {
    self->loaderMain();
    {
      std::lock_guard<std::mutex> lk(self->qmu);
      self->loaderDone = true;
    }
    self->idleCv.notify_all();
  });
  music = std::thread([self = shared_from_this()] {
    self->musicMain();
    {
      std::lock_guard<std::mutex> lk(self->qmu);
      self->musicDone = true;
    }
    self->idleCv.notify_all();
  });
  return true;
}

// Stops both threads, waiting half a second at most for the two together: whatever a load or the
// music is doing (a slow disk, a long decode), the program must be able to end. Every file read
// fails from now on, so a thread that overstays is left to finish on its own, perhaps after the
// program's static destructors: it finds the device closed (the device lives as long as it does),
// posts nothing to the main thread and holds no completion of the game's.
void Device::stopThreads() {
  // The program is on its way out: no load completes any more, started or not. The callbacks go
  // here, on the main thread, once the lock is let go.
  std::deque<LoadJob> dropped;
  SoundLoaded inFlight;
  {
    std::lock_guard<std::mutex> lk(qmu);
    quit = true;
    quitting = true;
    dropped.swap(jobs);
    inFlight.swap(current);
  }
  qcv.notify_all();
  musicCv.notify_all();
  idleCv.notify_all();
  {
    std::unique_lock<std::mutex> lk(qmu);
    idleCv.wait_for(lk, kExitWait, [&] {
      return (loaderDone || !loader.joinable()) && (musicDone || !music.joinable());
    });
  }
  for (auto [t, done] : {std::pair{&loader, &loaderDone}, std::pair{&music, &musicDone}}) {
    if (!t->joinable()) continue;
    bool finished = false;
    {
      std::lock_guard<std::mutex> lk(qmu);
      finished = *done;
    }
    if (finished) {
      t->join();
    } else {
      std::fprintf(stderr, "Audio %s still busy at exit; leaving it behind\n",
                   t == &loader ? "loader" : "music");
      t->detach();
    }
  }
}

void Device::shutdown() {
  stopThreads();

  std::lock_guard<std::recursive_mutex> lk(mu);
  for (auto& s : streams) {
    s->forceStopLocked();
    // A stopped channel calls neither; a music thread left behind may hold the channel last, and
    // must not be the one to let go of the game's callbacks.
    s->onSoundComplete = nullptr;
    s->onPlayError = nullptr;
  }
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

void Device::loaderMain() {
  for (;;) {
    LoadJob job;
    {
      std::unique_lock<std::mutex> lk(qmu);
      qcv.wait(lk, [&] { return quit || !jobs.empty(); });
      if (quit) break;
      job = std::move(jobs.front());
      jobs.pop_front();
      current = std::move(job.done);
      ++busy;
    }
    // Whatever goes wrong in one load (even running out of memory) fails that file only.
    try {
      runJob(job);
    } catch (const std::bad_alloc&) {
      complete(nullptr, "out of memory");
    } catch (const std::exception& e) {
      complete(nullptr, std::string("cannot load: ") + e.what());
    } catch (...) {
      complete(nullptr, "cannot load");
    }
    {
      std::lock_guard<std::mutex> lk(qmu);
      --busy;
    }
    idleCv.notify_all();
  }
}

void Device::wakeMusic() {
  {
    std::lock_guard<std::mutex> lk(qmu);
    musicWake = true;
  }
  musicCv.notify_one();
}

// Refills the playing music every few milliseconds, and opens a new channel's file as soon as it
// is asked for.
void Device::musicMain() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lk(qmu);
      if (!quit && !musicWake) musicCv.wait_for(lk, kServiceInterval);
      musicWake = false;
      if (quit) break;
    }
    try {
      feedMusic();
    } catch (const std::exception& e) {  // out of memory in a decode: the music stops, not the game
      std::fprintf(stderr, "Audio: music feed failed: %s\n", e.what());
      std::lock_guard<std::recursive_mutex> lk(mu);
      for (auto& s : streams) s->forceStopLocked();
    }
  }
}

void Device::feedMusic() {
  std::lock_guard<std::mutex> feeding(feedMu);
  std::vector<std::shared_ptr<Stream>> list;
  {
    std::lock_guard<std::recursive_mutex> lk(mu);
    list = streams;
  }
  for (auto& s : list) {
    if (quitting) return;
    if (s->feed()) continue;
    std::lock_guard<std::recursive_mutex> lk(mu);
    streams.erase(std::remove(streams.begin(), streams.end(), s), streams.end());
  }
}

void Device::runJob(const LoadJob& job) {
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
    reader.setCancel(&quitting);
    if (reader.openFile(job.path, error)) {
      std::vector<int16_t> probe(4096 * static_cast<size_t>(reader.channels()));
      if (reader.read(probe.data(), 4096) <= 0) {
        error = "damaged audio data";
      } else {
        sound = std::make_shared<MusicSound>(
            shared_from_this(), job.path,
            static_cast<double>(reader.totalFrames()) / reader.rate(), reader.rate(),
            reader.loopStartFrame());
      }
    }
  }
  complete(std::move(sound), std::move(error));
}

// Hands the load in progress to the main thread, unless the exit has begun: a loader left behind
// then posts nothing, for the main-thread queue may already be gone with the static destructors.
// Checked and posted under the lock, so the exit cannot begin in between.
void Device::complete(std::shared_ptr<Sound> sound, std::string error) {
  std::lock_guard<std::mutex> lk(qmu);
  if (quit) return;
  if (sound) error.clear();
  MainThread::post([done = std::move(current), sound = std::move(sound), error = std::move(error)] {
    if (done) done(sound, error);
  });
  current = nullptr;
}

void Device::playEffect(ALuint buffer, const SoundTransform& t) {
  std::lock_guard<std::recursive_mutex> lk(mu);
  if (!open || !buffer || voiceCount == 0) return;
  const float gain = static_cast<float>(clampVolume(t.volume));
  // The same effect started again before the mixer has moved it on would begin on the same
  // sample: the copies add up in phase (a dozen enemies firing on one frame is +20 dB) and clip.
  // One voice plays it instead, as loud as the loudest start.
  for (int i = 0; i < voiceCount; ++i) {
    auto& v = voices[static_cast<size_t>(i)];
    if (v.buffer != buffer) continue;
    ALint st = 0, offset = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &st);
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    if (st != AL_PLAYING || offset != 0) continue;
    if (gain > v.gain) {
      v.gain = gain;
      alSourcef(v.source, AL_GAIN, gain);
      placeSource(v.source, t.pan);
    }
    return;
  }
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
  alSourcef(v.source, AL_GAIN, gain);
  placeSource(v.source, t.pan);
  alSourcePlay(v.source);
  v.started = ++serial;
  v.buffer = buffer;
  v.gain = gain;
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
    d->feedMusic();
    {
      std::lock_guard<std::recursive_mutex> lk(d->mu);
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

void waitForMusic() {
  auto d = device();
  if (!d) return;
  for (;;) {
    {
      std::lock_guard<std::recursive_mutex> lk(d->mu);
      if (d->quitting || std::none_of(d->streams.begin(), d->streams.end(),
                                      [](auto& s) { return s->openingLocked(); }))
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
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
  s.streams = static_cast<int>(
      std::count_if(d->streams.begin(), d->streams.end(), [](auto& p) { return p->liveLocked(); }));
  s.effectBytes = d->effectBytes;
  return s;
}

}  // namespace kit
