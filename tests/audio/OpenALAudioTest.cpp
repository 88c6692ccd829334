// The OpenAL back end rendered through OpenAL Soft's loopback device, so the mix can be measured
// with no sound card: pan and volume reach the output, loads complete on the main thread, music
// streams, ends, loops, pauses and resumes, damaged files fail cleanly, and a missing device
// leaves the game silent.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "engine/SoundMeister.h"
#include "frontend/IntroScene.h"
#include "kit/Audio.h"
#include "kit/MainThread.h"
#include "kit/Tween.h"
#include "kit/platform/audio/OggReader.h"
#include "kit/platform/audio/OpenALAudio.h"
#include "settings/Settings.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 44100;

struct Level {
  double left = 0, right = 0;
};

Level rms(const std::vector<float>& buf) {
  Level l;
  const size_t n = buf.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    l.left += buf[2 * i] * buf[2 * i];
    l.right += buf[2 * i + 1] * buf[2 * i + 1];
  }
  l.left = std::sqrt(l.left / std::max<size_t>(n, 1));
  l.right = std::sqrt(l.right / std::max<size_t>(n, 1));
  return l;
}

std::vector<float> render(double seconds) {
  std::vector<float> buf(2 * static_cast<size_t>(seconds * kRate));
  kit::renderLoopback(buf.data(), static_cast<int>(buf.size() / 2));
  return buf;
}

struct Loaded {
  std::shared_ptr<kit::Sound> sound;
  std::string error;
  bool done = false;
  std::thread::id thread;
};

// Loads one file and waits for its completion the way the game does: the loader thread finishes,
// then the main thread drains its queue.
Loaded load(const std::string& path, kit::SoundKind kind) {
  auto out = std::make_shared<Loaded>();
  kit::Audio::load(path, kind, [out](std::shared_ptr<kit::Sound> s, const std::string& e) {
    out->sound = std::move(s);
    out->error = e;
    out->done = true;
    out->thread = std::this_thread::get_id();
  });
  kit::waitForAudioLoads();
  kit::MainThread::drain();
  return *out;
}

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldDir_ = fs::current_path();
    fs::current_path(LUMAVEX_SOURCE_DIR);  // sounds/ and music/ live at the top of the tree
    kit::MainThread::reset();
    SoundMeister::reset();
    Settings::resetDefaults();
    ASSERT_TRUE(kit::openLoopbackAudio(kRate));
  }
  void TearDown() override {
    SoundMeister::reset();
    kit::closeAudioDevice();
    kit::MainThread::reset();
    kit::Tweens::reset();
    fs::current_path(oldDir_);
  }
  fs::path oldDir_;
};

TEST_F(LoopbackTest, CompletionsArriveOnTheMainThreadWhenItDrainsItsQueue) {
  bool done = false;
  std::thread::id where;
  kit::Audio::load("sounds/collect.ogg", kit::SoundKind::Effect,
                   [&](std::shared_ptr<kit::Sound> s, const std::string&) {
                     done = s != nullptr;
                     where = std::this_thread::get_id();
                   });
  kit::waitForAudioLoads();
  EXPECT_FALSE(done);  // decoded, but only the main thread's drain hands it over
  kit::MainThread::drain();
  EXPECT_TRUE(done);
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(LoopbackTest, EffectPanAndVolumeReachTheOutput) {
  auto boom = load("sounds/explosion_bass.ogg", kit::SoundKind::Effect).sound;
  ASSERT_NE(boom, nullptr);
  auto measure = [&](double volume, double pan) {
    boom->play({volume, pan});
    const Level l = rms(render(0.5));
    render(boom->length());  // let it ring out before the next one
    return l;
  };
  const Level centre = measure(1.0, 0.0);
  const Level left = measure(1.0, -1.0);
  const Level right = measure(1.0, 1.0);
  const Level halfRight = measure(1.0, 0.5);
  const Level quiet = measure(0.5, 0.0);
  const Level silent = measure(0.0, 0.0);
  const Level clamped = measure(1.0, 7.0);

  ASSERT_GT(centre.left, 0.01);
  EXPECT_NEAR(centre.left, centre.right, centre.left * 0.01);
  EXPECT_LT(left.right, left.left * 0.01);  // hard left: nothing on the right
  EXPECT_LT(right.left, right.right * 0.01);
  EXPECT_GT(halfRight.right, halfRight.left * 2);
  EXPECT_GT(halfRight.left, right.left);
  EXPECT_NEAR(quiet.left / centre.left, 0.5, 0.01);
  EXPECT_LT(silent.left + silent.right, 1e-6);
  EXPECT_NEAR(clamped.right, right.right, right.right * 0.01);  // pan beyond 1 is hard right
}

TEST_F(LoopbackTest, AFullVoicePoolCutsTheOldestEffectAndNeverFails) {
  auto boom = load("sounds/explosion_bass.ogg", kit::SoundKind::Effect).sound;
  ASSERT_NE(boom, nullptr);
  const auto before = kit::audioStats();
  for (int i = 0; i < before.voices + 8; ++i) {
    boom->play({0.1, 0.0});
    render(0.002);  // each start a moment after the last, so none share their first sample
  }
  const auto after = kit::audioStats();
  EXPECT_EQ(after.busyVoices, before.voices);
  EXPECT_EQ(after.steals - before.steals, 8);
  render(1.5);
  EXPECT_EQ(kit::audioStats().busyVoices, 0);
}

// Starts of one effect before the mixer moves on would begin on the same sample and add up in
// phase: they sound as one start at the loudest volume, on one voice. A moment later the same
// effect gets a voice of its own again.
TEST_F(LoopbackTest, OneEffectStartedManyTimesAtOnceSoundsOnceAtTheLoudestVolume) {
  auto boom = load("sounds/explosion_bass.ogg", kit::SoundKind::Effect).sound;
  auto hit = load("sounds/hit.ogg", kit::SoundKind::Effect).sound;
  ASSERT_NE(boom, nullptr);
  ASSERT_NE(hit, nullptr);
  boom->play({0.5, 0.0});
  const Level once = rms(render(0.3));
  render(boom->length());

  boom->play({0.25, 0.0});
  for (int i = 0; i < 12; ++i) boom->play({0.5, 0.0});
  boom->play({0.1, 0.0});
  hit->play({0.5, 0.0});  // another effect at the same moment still gets its voice
  EXPECT_EQ(kit::audioStats().busyVoices, 2);
  render(0.3);
  render(boom->length());

  for (int i = 0; i < 12; ++i) boom->play({0.5, 0.0});
  const Level together = rms(render(0.3));
  EXPECT_NEAR(together.left, once.left, once.left * 0.01);
  boom->play({0.5, 0.0});
  EXPECT_EQ(kit::audioStats().busyVoices, 2);
  render(boom->length());
}

TEST_F(LoopbackTest, MusicStreamsReportsItsPositionAndCompletesOnceAtTheEnd) {
  auto loss = load("music/loss.ogg", kit::SoundKind::Music).sound;
  ASSERT_NE(loss, nullptr);
  EXPECT_GT(loss->length(), 10.0);
  auto ch = loss->playChannel(loss->length() - 2.0, {1.0, 0.0});
  ASSERT_NE(ch, nullptr);
  int completions = 0;
  ch->onSoundComplete = [&] { ++completions; };
  render(1.0);
  EXPECT_NEAR(ch->position(), loss->length() - 1.0, 0.05);
  EXPECT_TRUE(ch->playing());
  EXPECT_EQ(kit::audioStats().streams, 1);
  render(1.5);
  EXPECT_FALSE(ch->playing());
  EXPECT_TRUE(ch->ended());
  EXPECT_EQ(ch->position(), 0.0);
  EXPECT_EQ(completions, 0);  // not before the main thread's drain
  kit::MainThread::drain();
  kit::MainThread::drain();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(kit::audioStats().streams, 0);
  EXPECT_LT(rms(render(0.3)).left, 1e-6);
}

TEST_F(LoopbackTest, AStoppedChannelIsSilentAndNeverCompletes) {
  auto stats = load("music/stats.ogg", kit::SoundKind::Music).sound;
  ASSERT_NE(stats, nullptr);
  auto ch = stats->playChannel(0.0, {1.0, 0.0});
  int completions = 0;
  ch->onSoundComplete = [&] { ++completions; };
  EXPECT_GT(rms(render(0.5)).left, 0.01);
  ch->stop();
  EXPECT_FALSE(ch->playing());
  EXPECT_EQ(ch->position(), 0.0);
  EXPECT_LT(rms(render(0.2)).left, 1e-6);
  kit::MainThread::drain();
  EXPECT_EQ(completions, 0);
}

TEST_F(LoopbackTest, BadFilesFailWithAReasonAndNeverHang) {
  const fs::path dir = fs::temp_directory_path() / ("lvx_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  std::ifstream real("music/stats.ogg", std::ios::binary);
  const std::string ogg((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  ASSERT_GT(ogg.size(), 4000u);

  struct Case {
    std::string path;
    kit::SoundKind kind;
  };
  const Case bad[] = {
      {(dir / "missing.ogg").string(), kit::SoundKind::Effect},
      {write("empty.ogg", ""), kit::SoundKind::Effect},
      {write("text.ogg", "this is not an ogg file at all"), kit::SoundKind::Music},
      {write("noise.ogg", std::string(5000, '\x5a')), kit::SoundKind::Effect},
      {write("headless.ogg", ogg.substr(0, 40)), kit::SoundKind::Music},
      {dir.string(), kit::SoundKind::Effect},  // a folder
  };
  for (const auto& c : bad) {
    const Loaded r = load(c.path, c.kind);
    EXPECT_TRUE(r.done) << c.path;
    EXPECT_EQ(r.sound, nullptr) << c.path;
    EXPECT_FALSE(r.error.empty()) << c.path;
  }
  EXPECT_EQ(load((dir / "missing.ogg").string(), kit::SoundKind::Music).error, "file missing");

  // Cut off mid-stream: its audio ends at its last whole page, inside the file's last 256 KB, so
  // it is taken, as long as what is left; it plays up to the cut, then ends like any track.
  const Loaded whole = load("music/stats.ogg", kit::SoundKind::Music);
  ASSERT_NE(whole.sound, nullptr) << whole.error;
  const Loaded cut = load(write("cut.ogg", ogg.substr(0, ogg.size() / 2)), kit::SoundKind::Music);
  ASSERT_TRUE(cut.done);
  ASSERT_NE(cut.sound, nullptr) << cut.error;
  EXPECT_GT(cut.sound->length(), 1.0);
  EXPECT_LT(cut.sound->length(), whole.sound->length() * 0.75);
  auto ch = cut.sound->playChannel(0.0, {1.0, 0.0});
  ASSERT_NE(ch, nullptr);
  EXPECT_GT(rms(render(0.5)).left, 0.01) << "plays up to the cut";
  render(cut.sound->length() + 3.0);
  EXPECT_FALSE(ch->playing());
  EXPECT_TRUE(ch->ended());
  fs::remove_all(dir);
}

// A set-up header whose decoder cannot be built (found by fuzzing): libvorbis reports it once, and
// a second read or seek on the same stream divided by zero inside the library. Behind a good
// stream (a chained file) the effect loader read on after the first failure and the game died.
TEST_F(LoopbackTest, ADecoderThatFailsToBuildIsNeverCalledAgain) {
  std::ifstream in("tests/fuzz/corpus/ogg/damaged_setup", std::ios::binary);
  const std::string damaged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(damaged.size(), 4000u);
  std::ifstream good("sounds/hit.ogg", std::ios::binary);
  const std::string chained =
      std::string((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>()) + damaged;

  for (const std::string& bytes : {damaged, chained}) {
    kit::audio::OggReader r;
    std::string error;
    ASSERT_TRUE(r.open(std::make_shared<const std::string>(bytes), error)) << error;
    std::vector<int16_t> buf(4096 * static_cast<size_t>(r.channels()));
    long n = 0;
    for (int reads = 0; reads < 1000 && n >= 0; ++reads) n = r.read(buf.data(), 4096);
    EXPECT_EQ(n, -1) << "the damage is met, not the end";
    EXPECT_FALSE(r.seekFrame(0));
    EXPECT_EQ(r.read(buf.data(), 4096), -1);
  }

  const fs::path dir = fs::temp_directory_path() / ("lvx_audio_setup_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "chained.ogg", std::ios::binary) << chained;
  // Loading meets the damaged stream and refuses the file, as an effect and as music alike.
  for (kit::SoundKind kind : {kit::SoundKind::Effect, kit::SoundKind::Music}) {
    SCOPED_TRACE(kind == kit::SoundKind::Effect ? "effect" : "music");
    const Loaded r = load((dir / "chained.ogg").string(), kind);
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.sound, nullptr);
    EXPECT_EQ(r.error, "damaged audio data");
  }
  fs::remove_all(dir);
}

TEST_F(LoopbackTest, OversizedOrEndlessInputIsRefusedWithoutWaiting) {
  const fs::path dir = fs::temp_directory_path() / ("lvx_audio_big_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A named pipe would block a plain open until a writer came, and the loader with it.
  ASSERT_EQ(::mkfifo((dir / "pipe.ogg").c_str(), 0644), 0);
  // Sparse: reading it would take 65 MB of memory.
  std::ofstream(dir / "huge.ogg").put('x');
  fs::resize_file(dir / "huge.ogg", 65u << 20);
  struct Case {
    std::string path;
    kit::SoundKind kind;
    std::string error;
  };
  const Case cases[] = {
      {(dir / "pipe.ogg").string(), kit::SoundKind::Effect, "cannot read file"},
      {(dir / "huge.ogg").string(), kit::SoundKind::Music, "file larger than 64 MB"},
      // A whole music track asked for as an effect: longer than an effect may be.
      {"music/stage1.ogg", kit::SoundKind::Effect, "effect longer than 30 s"},
  };
  for (const auto& c : cases) {
    const Loaded r = load(c.path, c.kind);
    EXPECT_TRUE(r.done) << c.path;
    EXPECT_EQ(r.sound, nullptr) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
  }
  fs::remove_all(dir);
}

// Music is read from its file while it plays; what happens to the file after loading shows at
// play time.
class MusicFileTest : public LoopbackTest {
 protected:
  void SetUp() override {
    LoopbackTest::SetUp();
    dir = fs::temp_directory_path() / ("lvx_audio_music_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    track = (dir / "stats.ogg").string();
    restore();
  }
  void TearDown() override {
    fs::remove_all(dir);
    LoopbackTest::TearDown();
  }
  void restore() {
    std::error_code ec;
    fs::remove_all(track, ec);
    fs::copy_file("music/stats.ogg", track);
  }
  void overwrite(const std::string& bytes, std::streamoff at) {
    std::fstream f(track, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f << bytes;
  }
  fs::path dir;
  std::string track;
};

TEST_F(MusicFileTest, AFileGoneOrDamagedAfterLoadingIsNotPlayedAndSaysWhy) {
  const Loaded loaded = load(track, kit::SoundKind::Music);
  ASSERT_NE(loaded.sound, nullptr) << loaded.error;
  auto& sound = *loaded.sound;
  const auto size = static_cast<std::streamoff>(fs::file_size(track));
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string error;
  };
  const Case cases[] = {
      {"removed", [&] { fs::remove(track); }, "file missing"},
      {"renamed", [&] { fs::rename(track, track + ".old"); }, "file missing"},
      {"replaced by text",
       [&] { std::ofstream(track, std::ios::binary) << "this is not an ogg file"; },
       "not an Ogg Vorbis file"},
      {"emptied", [&] { fs::resize_file(track, 0); }, "empty file"},
      {"replaced by a folder",
       [&] {
         fs::remove(track);
         fs::create_directory(track);
       },
       "not a file"},
      // A plain open of a named pipe would wait for a writer for good.
      {"replaced by a pipe",
       [&] {
         fs::remove(track);
         ::mkfifo(track.c_str(), 0644);
       },
       "cannot read file"},
      {"noise after its headers", [&] { overwrite(std::string(size - 8000, '\x5a'), 8000); },
       "no audio"},
      // It opens, but not one note decodes.
      {"replaced by one whose decoder cannot be built",
       [&] { fs::copy_file("tests/fuzz/corpus/ogg/damaged_setup", track,
                           fs::copy_options::overwrite_existing); },
       "damaged audio data"},
  };
  for (const auto& c : cases) {
    c.change();
    // The file is opened off the main thread: the channel hears why it cannot play.
    auto ch = sound.playChannel(0.0, {1.0, 0.0});
    ASSERT_NE(ch, nullptr) << c.what;
    std::vector<std::string> reasons;
    ch->onPlayError = [&](const std::string& r) { reasons.push_back(r); };
    kit::waitForMusic();
    EXPECT_TRUE(reasons.empty()) << "not before the main thread's drain";
    kit::MainThread::drain();
    EXPECT_EQ(reasons, std::vector<std::string>{c.error}) << c.what;
    EXPECT_FALSE(ch->playing()) << c.what;
    EXPECT_FALSE(ch->ended()) << c.what;
    EXPECT_EQ(kit::audioStats().streams, 0) << c.what;
    EXPECT_LT(rms(render(0.2)).left, 1e-6) << c.what;
    restore();
  }
  // Back in place, the same sound plays it again.
  auto ch = sound.playChannel(1.0, {1.0, 0.0});
  ASSERT_NE(ch, nullptr);
  bool failed = false;
  ch->onPlayError = [&](const std::string&) { failed = true; };
  EXPECT_GT(rms(render(0.5)).left, 0.01);
  EXPECT_NEAR(ch->position(), 1.5, 0.05);
  kit::MainThread::drain();
  EXPECT_FALSE(failed);
}

TEST_F(MusicFileTest, AFileCutOrOverwrittenWhileItPlaysEndsTheTrackThere) {
  const Loaded loaded = load(track, kit::SoundKind::Music);
  ASSERT_NE(loaded.sound, nullptr) << loaded.error;
  const double length = loaded.sound->length();
  ASSERT_GT(length, 6.0);
  const auto size = static_cast<std::streamoff>(fs::file_size(track));
  struct Case {
    const char* what;
    std::function<void()> change;
    bool playsOn;
  };
  const Case cases[] = {
      // The open file stays readable under its old name's inode: the track is not cut.
      {"renamed", [&] { fs::rename(track, track + ".old"); }, true},
      {"removed", [&] { fs::remove(track); }, true},
      {"cut short", [&] { fs::resize_file(track, static_cast<uintmax_t>(size / 3)); }, false},
      {"overwritten with noise",
       [&] { overwrite(std::string(size - size / 3, '\x5a'), size / 3); }, false},
  };
  for (const auto& c : cases) {
    auto ch = loaded.sound->playChannel(0.0, {1.0, 0.0});
    ASSERT_NE(ch, nullptr) << c.what;
    int completions = 0;
    ch->onSoundComplete = [&] { ++completions; };
    render(0.5);
    c.change();
    // A third of the file is about a third of the track; render on past it.
    render(length * 0.6);
    kit::MainThread::drain();
    EXPECT_EQ(ch->playing(), c.playsOn) << c.what;
    if (c.playsOn) {
      EXPECT_NEAR(ch->position(), 0.5 + length * 0.6, 0.05) << c.what;
      ch->stop();
    } else {  // it ends as any track does: once, reading 0, silent
      EXPECT_TRUE(ch->ended()) << c.what;
      EXPECT_EQ(completions, 1) << c.what;
      EXPECT_EQ(ch->position(), 0.0) << c.what;
      EXPECT_LT(rms(render(0.2)).left, 1e-6) << c.what;
    }
    EXPECT_EQ(kit::audioStats().streams, 0) << c.what;
    restore();
  }
}

TEST(AudioDevice, RunningOutOfMemoryInALoadFailsThatFileOnly) {
  if (const char* file = std::getenv("LVX_OOM_FILE")) {
    // The child: a fresh process with just enough address space left for the game to go on,
    // not for a 60 MB file.
    kit::MainThread::reset();
    if (!kit::openLoopbackAudio(kRate)) ::_exit(2);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (40u << 20);
    struct rlimit rl {limit, limit};
    if (::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(3);
    // An effect is read whole: no room for it.
    const Loaded effect = load(file, kit::SoundKind::Effect);
    if (effect.error != "out of memory")
      std::fprintf(stderr, "effect load gave: %s\n", effect.error.c_str());
    // Music is read as it plays: the load looks at the file's start only, needs no room for the
    // rest, and refuses it for what it is.
    const Loaded music = load(file, kit::SoundKind::Music);
    if (music.error != "not an Ogg Vorbis file")
      std::fprintf(stderr, "music load gave: %s\n", music.error.c_str());
    ::_exit(effect.done && !effect.sound && effect.error == "out of memory" && music.done &&
                    !music.sound && music.error == "not an Ogg Vorbis file"
                ? 0
                : 1);
  }
  const fs::path file =
      fs::temp_directory_path() / ("lvx_audio_oom_" + std::to_string(::getpid()) + ".ogg");
  {
    std::ofstream out(file, std::ios::binary);
    const std::string block(1 << 20, 'O');
    for (int i = 0; i < 60; ++i) out << block;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("LVX_OOM_FILE", file.c_str(), 1);
    // One malloc arena for every thread: a thread's own arena keeps 64 MB of address space in
    // reserve, and the file's block could come from it without any new room.
    ::setenv("MALLOC_ARENA_MAX", "1", 1);
    ::execl("/proc/self/exe", "test_audio",
            "--gtest_filter=AudioDevice.RunningOutOfMemoryInALoadFailsThatFileOnly",
            static_cast<char*>(nullptr));
    ::_exit(4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::remove(file);
  ASSERT_TRUE(WIFEXITED(status)) << "the loader's error ended the program (signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LoopbackTest, SoundsOutliveTheDeviceAndThenPlayNothing) {
  auto hit = load("sounds/hit.ogg", kit::SoundKind::Effect).sound;
  auto pause = load("music/pause.ogg", kit::SoundKind::Music).sound;
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(pause, nullptr);
  auto ch = pause->playChannel(3.0, {1.0, 0.0});
  kit::closeAudioDevice();
  EXPECT_TRUE(kit::Audio::silent());
  hit->play({1.0, 0.0});
  EXPECT_EQ(pause->playChannel(0.0, {1.0, 0.0}), nullptr);
  EXPECT_FALSE(ch->playing());
  ch->stop();
}

// The whole service on the real back end: the 40 files of the game load, music loops at its end,
// and pausing and resuming continue where the track was.
class SoundMeisterLoopbackTest : public LoopbackTest {
 protected:
  void loadAll() {
    scene = std::make_shared<IntroScene>();
    SoundMeister::init(*scene);
    ASSERT_EQ(scene->started, 40);
    kit::waitForAudioLoads();
    EXPECT_EQ(scene->completed, 0);
    kit::MainThread::drain();
    ASSERT_EQ(scene->completed, 40);
    ASSERT_TRUE(SoundMeister::failedFiles.empty());
  }
  // Renders in frame-sized steps, draining the main-thread queue between them as the stage does.
  std::vector<float> play(double seconds) {
    std::vector<float> all;
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      auto b = render(1.0 / 60);
      all.insert(all.end(), b.begin(), b.end());
      kit::MainThread::drain();
    }
    return all;
  }
  std::shared_ptr<IntroScene> scene;
};

TEST_F(SoundMeisterLoopbackTest, EveryFileLoadsAndEveryEffectSounds) {
  loadAll();
  for (auto& [slot, file] : SoundMeister::effectFiles()) {
    (void)slot;
    Loaded r = load("sounds/" + file + ".ogg", kit::SoundKind::Effect);
    ASSERT_NE(r.sound, nullptr) << file;
    EXPECT_GT(r.sound->length(), 0.02) << file;
    EXPECT_LT(r.sound->length(), 2.0) << file;
    r.sound->play({1.0, 0.0});
    EXPECT_GT(rms(render(r.sound->length())).left, 0.005) << file;
  }
  for (auto& name : SoundMeister::musicTracks()) {
    auto& s = SoundMeister::BGM[name];
    ASSERT_NE(s, nullptr) << name;
    if (name.rfind("stage", 0) == 0 || name.rfind("boss", 0) == 0) {
      EXPECT_GE(s->length(), 60.0) << name;
    }
  }
}

TEST_F(SoundMeisterLoopbackTest, ALoopingTrackGoesOnFromItsStartOnTheSameChannel) {
  loadAll();
  Settings::musicVolume = 100;
  SoundMeister::playBGM("boss1", true);
  auto boss = SoundMeister::BGM["boss1"];
  // jump near the end through a pause and resume
  SoundMeister::pauseCurrent();
  SoundMeister::pausedPosition = boss->length() - 0.5;
  SoundMeister::resumePaused();
  auto first = SoundMeister::currentMusicChannel;
  const auto out = play(1.0);
  EXPECT_EQ(SoundMeister::currentMusicChannel, first);
  ASSERT_NE(SoundMeister::currentMusicChannel, nullptr);
  EXPECT_TRUE(SoundMeister::currentMusicChannel->playing());
  EXPECT_NEAR(SoundMeister::currentMusicChannel->position(), 0.5, 0.05);
  EXPECT_GT(rms(std::vector<float>(out.end() - 2 * kRate / 5, out.end())).left, 0.01);
}

TEST_F(SoundMeisterLoopbackTest, PauseSilencesAndResumeContinuesFromThePausedPlace) {
  loadAll();
  SoundMeister::playBGM("stage1", true);
  play(1.0);
  SoundMeister::pauseCurrent();
  EXPECT_NEAR(SoundMeister::pausedPosition, 1.0, 0.05);
  EXPECT_LT(rms(play(0.3)).left, 1e-6);
  Settings::musicVolume = 50;
  SoundMeister::resumePaused();
  EXPECT_NEAR(SoundMeister::currentMusicChannel->position(), 1.0, 0.05);
  EXPECT_GT(rms(play(0.5)).left, 0.01);
  EXPECT_NEAR(SoundMeister::currentMusicChannel->position(), 1.5, 0.05);
  EXPECT_EQ(kit::audioStats().streams, 1);  // one track at a time
}

TEST_F(SoundMeisterLoopbackTest, AVolumeChangeCarriesOnWithoutAGap) {
  loadAll();
  SoundMeister::playBGM("stage3", true);
  play(2.0);
  Settings::musicVolume = 20;
  const double before = SoundMeister::currentMusicChannel->position();
  SoundMeister::changeMusicVolume();
  EXPECT_NEAR(SoundMeister::currentMusicChannel->position(), before, 0.05);
  EXPECT_EQ(kit::audioStats().streams, 1);
  EXPECT_GT(rms(play(0.5)).left, 0.001);
}

TEST(AudioDevice, NoDeviceLeavesTheGameSilentWithAReason) {
  EXPECT_FALSE(kit::openAudioDevice("no such device, surely"));
  EXPECT_FALSE(kit::audioDeviceOpen());
  EXPECT_TRUE(kit::Audio::silent());
  EXPECT_EQ(kit::Audio::silentReason(), "no audio device");
  kit::closeAudioDevice();  // harmless
  kit::Audio::install(nullptr);
}

TEST(AudioDevice, OpeningAndClosingTheDefaultDeviceNeverHangs) {
  // Whatever this machine has (a card, OpenAL's null output, or nothing), both calls return.
  const bool opened = kit::openAudioDevice();
  EXPECT_EQ(opened, kit::audioDeviceOpen());
  EXPECT_EQ(opened, !kit::Audio::silent());
  if (opened) {
    kit::Audio::load(std::string(LUMAVEX_SOURCE_DIR) + "/sounds/hit.ogg", kit::SoundKind::Effect,
                     [](std::shared_ptr<kit::Sound> s, const std::string&) {
                       if (s) s->play({0.0, 0.0});
                     });
  }
  kit::closeAudioDevice();
  EXPECT_FALSE(kit::audioDeviceOpen());
  kit::MainThread::drain();  // a completion that arrives after the close is harmless
  kit::Audio::install(nullptr);
  kit::MainThread::reset();
}

}  // namespace
