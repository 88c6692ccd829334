// Music as the frame thread sees it, on the real back end (loopback device): a file whose audio
// end lies behind megabytes of zeros or garbage is refused after a bounded read, opening a track
// never holds the main thread or the effects, a volume change reaches the channel that plays even
// when its file has gone, and a looping track goes on from its loop point with no gap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/OakLog.h"
#include "engine/SoundMeister.h"
#include "kit/Audio.h"
#include "kit/MainThread.h"
#include "kit/Tween.h"
#include "kit/platform/audio/OggReader.h"
#include "kit/platform/audio/OpenALAudio.h"
#include "settings/Settings.h"
#include "synth/OggWriter.h"
#include "text/ZovadaFonts.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stereo Ogg Vorbis file of the given frames (interleaved, -1 to 1), with the given comments.
std::string encode(const std::vector<float>& lr, const std::vector<std::string>& comments) {
  return synth::encodeOgg(lr, 2, kRate, 0.4f, 77, comments);
}

// Two sweeps that never repeat, so any frame of the track is told from any other.
std::vector<float> sweep(double seconds) {
  const auto frames = static_cast<size_t>(seconds * kRate);
  std::vector<float> lr(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    lr[2 * i] = static_cast<float>(0.5 * std::sin(2 * M_PI * (200 * t + 300 * t * t)));
    lr[2 * i + 1] = static_cast<float>(0.4 * std::sin(2 * M_PI * (900 * t - 100 * t * t)));
  }
  return lr;
}

// The whole track decoded, as floats in the output's scale.
std::vector<float> decodeAll(const std::string& bytes) {
  kit::audio::OggReader r;
  std::string error;
  EXPECT_TRUE(r.open(std::make_shared<const std::string>(bytes), error)) << error;
  std::vector<float> out;
  std::vector<int16_t> chunk(8192);
  for (long n; (n = r.read(chunk.data(), 4096)) > 0;)
    for (long i = 0; i < 2 * n; ++i) out.push_back(chunk[static_cast<size_t>(i)] / 32768.0f);
  return out;
}

std::vector<float> render(double seconds) {
  std::vector<float> buf(2 * static_cast<size_t>(seconds * kRate));
  kit::renderLoopback(buf.data(), static_cast<int>(buf.size() / 2));
  return buf;
}

// Largest difference between out from frame at and ref from frame from, over frames frames.
double diff(const std::vector<float>& out, size_t at, const std::vector<float>& ref, size_t from,
            size_t frames) {
  double worst = 0;
  for (size_t i = 0; i < 2 * frames; ++i)
    worst = std::max(worst, std::fabs(double(out.at(2 * at + i)) - ref.at(2 * from + i)));
  return worst;
}

struct Loaded {
  std::shared_ptr<kit::Sound> sound;
  std::string error;
};

Loaded load(const std::string& path, kit::SoundKind kind = kit::SoundKind::Music) {
  Loaded out;
  kit::Audio::load(path, kind,
                   [&out](std::shared_ptr<kit::Sound> s, const std::string& e) {
                     out.sound = std::move(s);
                     out.error = e;
                   });
  kit::waitForAudioLoads();
  kit::MainThread::drain();
  return out;
}

class MusicStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::MainThread::reset();
    SoundMeister::reset();
    Settings::resetDefaults();
    ASSERT_TRUE(kit::openLoopbackAudio(kRate));
    dir = fs::temp_directory_path() / ("lvx_music_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    track = readAll(fs::path(LUMAVEX_SOURCE_DIR) / "music/stats.ogg");
    ASSERT_GT(track.size(), 100000u);
  }
  void TearDown() override {
    SoundMeister::reset();
    kit::closeAudioDevice();
    kit::MainThread::reset();
    kit::Tweens::reset();
    fs::remove_all(dir);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  fs::path dir;
  std::string track;
};

std::string randomBytes(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// Zeros after a file's end are what a crash during a copy leaves. The decoder's own search for
// the last page reads back from the end in steps, each step reading to the end again: megabytes
// of them took seconds to minutes, at the start of every track.
TEST_F(MusicStreamTest, AFileWhoseAudioEndsFarFromItsEndIsRefusedAfterABoundedRead) {
  std::atomic<size_t> bytesRead{0};
  kit::audio::setFileReadHook([&](size_t n) { bytesRead += n; });
  const size_t window = kit::audio::TAIL_WINDOW;
  const std::string refusal = "damaged: no end of its audio found in its last 256 KB";
  struct Case {
    const char* what;
    std::string after;
    bool plays;
  };
  const Case cases[] = {
      {"8 MB of zeros", std::string(8u << 20, '\0'), false},
      {"8 MB of random bytes", randomBytes(8u << 20), false},
      {"zeros just short of the window", std::string(window - 70000, '\0'), true},
      {"random bytes just short of the window", randomBytes(window - 70000), true},
      {"nothing", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = write("damaged.ogg", track + c.after);
    bytesRead = 0;
    const Loaded loaded = load(path);
    // What an open reads: the stream's start and the window at its end, never all of it.
    EXPECT_LT(bytesRead.load(), 2 * window + 64 * 1024);
    if (!c.plays) {
      EXPECT_EQ(loaded.sound, nullptr);
      EXPECT_EQ(loaded.error, refusal);
      continue;
    }
    ASSERT_NE(loaded.sound, nullptr) << loaded.error;
    EXPECT_NEAR(loaded.sound->length(), load(write("clean.ogg", track)).sound->length(), 1e-9);
    // A track that loaded and was damaged since is refused when it starts, the same way.
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(8u << 20, '\0');
    auto ch = loaded.sound->playLoop(0.0, {1.0, 0.0});
    ASSERT_NE(ch, nullptr);
    std::string reason;
    ch->onPlayError = [&](const std::string& r) { reason = r; };
    bytesRead = 0;
    kit::waitForMusic();
    kit::MainThread::drain();
    EXPECT_EQ(reason, refusal);
    EXPECT_LT(bytesRead.load(), 2 * window + 64 * 1024);
    EXPECT_FALSE(ch->playing());
  }
  kit::audio::setFileReadHook(nullptr);
}

// Holds every read of a music file, on whichever thread, until the test lets them go (or `longest`
// has passed), through the kit's file-read hook; notes a read on the main thread and a held read
// that has returned.
struct HeldReads {
  std::mutex m;
  std::condition_variable cv;
  bool open = false, readOnMain = false, left = false;
  int held = 0;

  static std::shared_ptr<HeldReads> install(std::chrono::seconds longest) {
    auto gate = std::make_shared<HeldReads>();
    const auto mainThread = std::this_thread::get_id();
    kit::audio::setFileReadHook([gate, mainThread, longest](size_t) {
      std::unique_lock<std::mutex> lk(gate->m);
      if (std::this_thread::get_id() == mainThread) gate->readOnMain = true;
      ++gate->held;
      gate->cv.notify_all();
      gate->cv.wait_for(lk, longest, [&] { return gate->open; });
      gate->left = true;
      gate->cv.notify_all();
    });
    return gate;
  }
  // True once a read is being held.
  bool waitHeld() {
    std::unique_lock<std::mutex> lk(m);
    return cv.wait_for(lk, std::chrono::seconds(5), [&] { return held > 0; });
  }
};

// Opening a track reads its file, which may be slow (a damaged file, a slow disk): the read is
// held here until the test lets it go, and meanwhile the main thread starts the track, plays
// effects, asks where the music is and changes its volume without waiting for it.
TEST_F(MusicStreamTest, OpeningATrackHoldsNeitherTheMainThreadNorTheEffects) {
  const Loaded hit =
      load(std::string(LUMAVEX_SOURCE_DIR) + "/sounds/hit.ogg", kit::SoundKind::Effect);
  ASSERT_NE(hit.sound, nullptr) << hit.error;
  const Loaded music = load(write("track.ogg", track));
  ASSERT_NE(music.sound, nullptr) << music.error;

  auto gate = HeldReads::install(std::chrono::seconds(10));
  auto ch = music.sound->playLoop(2.0, {1.0, 0.0});
  ASSERT_NE(ch, nullptr);
  ASSERT_TRUE(gate->waitHeld());
  {
    std::lock_guard<std::mutex> lk(gate->m);
    EXPECT_FALSE(gate->readOnMain) << "the main thread read the file";
    EXPECT_FALSE(gate->left) << "starting the track waited for its file's read";
  }
  // All of this while the open is held.
  EXPECT_TRUE(ch->playing());
  EXPECT_EQ(ch->position(), 2.0);
  ch->setVolume(0.5);
  hit.sound->play({1.0, 0.0});
  EXPECT_EQ(kit::audioStats().busyVoices, 1);
  kit::MainThread::drain();
  {
    std::lock_guard<std::mutex> lk(gate->m);
    // Only the test lets the read go, so a read that has come back was waited out by one of the
    // calls above.
    EXPECT_FALSE(gate->left) << "the main thread waited for the held read";
    gate->open = true;
  }
  gate->cv.notify_all();
  kit::waitForMusic();
  EXPECT_GT(render(0.3).size(), 0u);
  EXPECT_NEAR(ch->position(), 2.3, 0.05);
  kit::audio::setFileReadHook(nullptr);
}

// The program must end within a second of being asked, whatever the music is reading.
TEST_F(MusicStreamTest, ClosingTheDeviceNeverWaitsForAHeldRead) {
  const Loaded music = load(write("track.ogg", track));
  ASSERT_NE(music.sound, nullptr) << music.error;
  auto gate = HeldReads::install(std::chrono::seconds(10));
  auto ch = music.sound->playChannel(0.0, {1.0, 0.0});
  ASSERT_TRUE(gate->waitHeld());
  kit::closeAudioDevice();
  {
    std::unique_lock<std::mutex> lk(gate->m);
    // The read comes back only when the test lets it go (or after 10 s): back already, closing
    // waited for it.
    EXPECT_FALSE(gate->left) << "closing waited for the read";
    gate->open = true;
    gate->cv.notify_all();
    gate->cv.wait_for(lk, std::chrono::seconds(5), [&] { return gate->left; });
  }
  EXPECT_FALSE(ch->playing());
  kit::audio::setFileReadHook(nullptr);
}

// A change of the music volume is heard on the track that plays, from where it is, also when its
// file has gone meanwhile (the open file plays on): no new channel, no line.
TEST_F(MusicStreamTest, AVolumeChangeReachesThePlayingTrackEvenWhenItsFileHasGone) {
  ZovadaFonts::init();
  auto log = std::make_shared<OakLog>();
  const std::string path = write("pause.ogg", track);
  auto run = [&](bool change) {
    SoundMeister::reset();
    Settings::musicVolume = 100;
    const Loaded music = load(path);
    EXPECT_NE(music.sound, nullptr) << music.error;
    SoundMeister::BGM["pause"] = music.sound;
    SoundMeister::playBGM("pause", true);
    render(0.5);
    kit::MainThread::drain();
    auto channel = SoundMeister::currentMusicChannel;
    if (change) {
      fs::remove(path);
      Settings::musicVolume = 50;
      SoundMeister::changeMusicVolume();
    }
    auto out = render(0.5);
    kit::MainThread::drain();
    EXPECT_EQ(SoundMeister::currentMusicChannel, channel);
    SoundMeister::stopMusic();
    return out;
  };
  const auto full = run(false);
  const auto half = run(true);
  // Past the gain's short ramp, every sample is half of what it was at full volume.
  const size_t from = kRate / 20;
  double worst = 0, level = 0;
  for (size_t i = 2 * from; i < full.size(); ++i) {
    worst = std::max(worst, std::fabs(double(half[i]) - 0.5 * full[i]));
    level = std::max(level, std::fabs(double(full[i])));
  }
  EXPECT_GT(level, 0.05);
  EXPECT_LT(worst, 1e-4);
  EXPECT_TRUE(log->texts().empty()) << log->texts()[0];
}

// A track loops inside its stream: the frame after its last is its loop start (the LOOPSTART
// comment, in frames), with nothing between them, turn after turn, and also after a pause.
TEST_F(MusicStreamTest, ALoopingTrackGoesOnFromItsLoopStartWithNoGap) {
  const std::string bytes = encode(sweep(1.0), {"TITLE=loop", "LOOPSTART=15000"});
  const std::vector<float> ref = decodeAll(bytes);
  const size_t total = ref.size() / 2, loopStart = 15000;
  ASSERT_EQ(total, static_cast<size_t>(kRate));
  const Loaded music = load(write("loop.ogg", bytes));
  ASSERT_NE(music.sound, nullptr) << music.error;
  EXPECT_DOUBLE_EQ(music.sound->loopStart(), 15000.0 / kRate);

  int completions = 0;
  SoundMeister::musicTransform.reset();
  Settings::musicVolume = 100;
  SoundMeister::playMusic(music.sound, true);
  SoundMeister::currentMusicChannel->onSoundComplete = [&] { ++completions; };
  const auto out = render(2.5);  // the whole track, then two turns from the loop start
  kit::MainThread::drain();
  // The output starts with the track (after the mixer's few frames of delay, if any).
  size_t lag = 0;
  while (lag < 64 && diff(out, lag, ref, 0, 2048) > 1e-3) ++lag;
  ASSERT_LT(lag, 64u) << "the output does not begin with the track";
  const size_t turn = total - loopStart;
  for (size_t end : {total, total + turn}) {
    SCOPED_TRACE(end);
    EXPECT_LT(diff(out, lag + end - 4096, ref, total - 4096, 4096), 1e-3) << "before the seam";
    EXPECT_LT(diff(out, lag + end, ref, loopStart, 4096), 1e-3) << "after the seam";
  }
  auto ch = SoundMeister::currentMusicChannel;
  EXPECT_TRUE(ch->playing());
  // The place in the track: so far into the turn that plays now.
  const size_t into = (static_cast<size_t>(2.5 * kRate) - lag - total) % turn;
  EXPECT_NEAR(ch->position() * kRate, static_cast<double>(loopStart + into), 64.0);

  // Paused and resumed, it goes on from where it was and keeps looping.
  SoundMeister::pauseCurrent();
  SoundMeister::resumePaused();
  kit::waitForMusic();
  const double resumedAt = SoundMeister::pausedPosition;
  const double toEnd = static_cast<double>(total) / kRate - resumedAt;
  render(toEnd + 0.25);
  kit::MainThread::drain();
  EXPECT_TRUE(SoundMeister::currentMusicChannel->playing());
  EXPECT_NEAR(SoundMeister::currentMusicChannel->position(), 15000.0 / kRate + 0.25, 0.05);
  EXPECT_EQ(completions, 0);  // a loop has no end

  // Played once, the same track ends at its end, with its "soundComplete".
  SoundMeister::playMusic(music.sound, false);
  SoundMeister::currentMusicChannel->onSoundComplete = [&] { ++completions; };
  render(1.3);
  kit::MainThread::drain();
  kit::MainThread::drain();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(SoundMeister::currentMusicChannel->playing());
}

// A loop point that names no frame of the track means the track loops from its start.
TEST_F(MusicStreamTest, ALoopStartThatNamesNoFrameLoopsFromTheStart) {
  const std::vector<float> lr = sweep(0.5);
  const std::pair<std::string, double> cases[] = {
      {"LOOPSTART=11025", 0.25}, {"loopstart=441", 0.01},  {"LOOPSTART=22050", 0.0},
      {"LOOPSTART=-5", 0.0},     {"LOOPSTART=12ab", 0.0},  {"LOOPSTART=", 0.0},
      {"LOOPSTART=99999999999999999999", 0.0},             {"TITLE=none", 0.0},
  };
  for (const auto& [tag, seconds] : cases) {
    const Loaded music = load(write("tagged.ogg", encode(lr, {tag})));
    ASSERT_NE(music.sound, nullptr) << tag << ": " << music.error;
    EXPECT_DOUBLE_EQ(music.sound->loopStart(), seconds) << tag;
  }
}

}  // namespace
