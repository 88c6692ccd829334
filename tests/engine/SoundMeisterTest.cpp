// The sound service over a fake back end that records every play, start and stop: the loads are
// counted before any completion, failed loads never hold up the loading screen, effects carry the
// settings' volume and the caller's pan, and music loops, pauses, resumes and changes volume; a
// track that had ended or was stopped comes back from its start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/HelperElf.h"
#include "engine/OakLog.h"
#include "engine/SoundMeister.h"
#include "frontend/IntroScene.h"
#include "kit/Audio.h"
#include "kit/MainThread.h"
#include "settings/Settings.h"
#include "support/Headless.h"
#include "text/ZovadaFonts.h"

namespace {

using Events = std::vector<std::string>;

std::string fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

class FakeChannel : public kit::SoundChannel, public std::enable_shared_from_this<FakeChannel> {
 public:
  FakeChannel(std::string name, double start, Events* ev) : name(std::move(name)), pos(start), ev_(ev) {}
  void stop() override {
    if (playing_) ev_->push_back("stop " + name);
    playing_ = false;
    ended_ = false;
    failed_ = false;
  }
  void setVolume(double v) override { ev_->push_back("volume " + name + " " + fmt(v)); }
  double position() const override { return playing_ ? pos : 0.0; }
  bool playing() const override { return playing_; }
  bool ended() const override { return ended_; }
  // Playback reaches the end: "soundComplete" follows between frames, unless stopped first.
  void finish() {
    playing_ = false;
    ended_ = true;
    std::weak_ptr<FakeChannel> self = weak_from_this();
    kit::MainThread::post([self] {
      auto c = self.lock();
      if (c && c->ended_ && c->onSoundComplete) c->onSoundComplete();
    });
  }
  // The file turns out not to play: the reason follows between frames, unless stopped first.
  void fail(const std::string& reason) {
    playing_ = false;
    failed_ = true;
    std::weak_ptr<FakeChannel> self = weak_from_this();
    kit::MainThread::post([self, reason] {
      auto c = self.lock();
      if (c && c->failed_ && c->onPlayError) c->onPlayError(reason);
    });
  }
  std::string name;
  double pos;

 private:
  Events* ev_;
  bool playing_ = true, ended_ = false, failed_ = false;
};

class FakeSound : public kit::Sound {
 public:
  FakeSound(std::string name, kit::SoundKind kind, Events* ev)
      : name(std::move(name)), kind_(kind), ev_(ev) {}
  kit::SoundKind kind() const override { return kind_; }
  double length() const override { return 60.0; }
  void play(const kit::SoundTransform& t) override {
    plays.push_back(t);
    ev_->push_back("play " + name);
  }
  std::shared_ptr<kit::SoundChannel> playChannel(double start,
                                                 const kit::SoundTransform& t) override {
    return start_(start, t, "");
  }
  std::shared_ptr<kit::SoundChannel> playLoop(double start, const kit::SoundTransform& t) override {
    return start_(start, t, " loop");
  }
  std::shared_ptr<kit::SoundChannel> start_(double start, const kit::SoundTransform& t,
                                            const std::string& loop) {
    if (!refusal.empty()) {
      ev_->push_back("refused " + name);
      return nullptr;
    }
    auto c = std::make_shared<FakeChannel>(name, start, ev_);
    channels.push_back(c);
    ev_->push_back("start " + name + "@" + fmt(start) + " vol " + fmt(t.volume) + loop);
    return c;
  }
  std::string playError() const override { return refusal; }
  std::string name;
  std::string refusal;  // when set, the track no longer plays, for this reason
  std::vector<kit::SoundTransform> plays;
  std::vector<std::shared_ptr<FakeChannel>> channels;

 private:
  kit::SoundKind kind_;
  Events* ev_;
};

// Holds every load until the test completes it; completions go through the main-thread queue as
// a real back end's do. In eager mode each completion is queued at once, inside the load call.
class FakeAudio : public kit::AudioBackend {
 public:
  struct Pending {
    std::string path;
    kit::SoundKind kind;
    kit::SoundLoaded done;
  };
  explicit FakeAudio(Events* ev) : ev_(ev) {}
  void load(const std::string& path, kit::SoundKind kind, kit::SoundLoaded done) override {
    pending.push_back({path, kind, std::move(done)});
    if (eager) complete(pending.size() - 1);
  }
  void complete(size_t i, const std::string& error = "") {
    auto p = pending.at(i);
    std::shared_ptr<FakeSound> s;
    if (error.empty()) {
      const std::string file = p.path.substr(p.path.find('/') + 1);
      s = std::make_shared<FakeSound>(file.substr(0, file.size() - 4), p.kind, ev_);
    }
    auto before = beforeCompletion;
    kit::MainThread::post([p, s, error, before] {
      if (before) before();
      p.done(s, error);
    });
  }
  size_t indexOf(const std::string& path) const {
    for (size_t i = 0; i < pending.size(); ++i)
      if (pending[i].path == path) return i;
    return pending.size();
  }
  std::vector<Pending> pending;
  bool eager = false;
  std::function<void()> beforeCompletion;

 private:
  Events* ev_;
};

class SoundMeisterTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto f = std::make_unique<FakeAudio>(&events);
    fake = f.get();
    kit::Audio::install(std::move(f));
    scene = std::make_shared<IntroScene>();
  }
  void TearDown() override {
    SoundMeister::reset();
    kit::Audio::install(nullptr);
    HelperElf::setRandomSource(nullptr);
    HeadlessTest::TearDown();
  }
  // One frame without moving the clock: queued completions arrive, no timer fires.
  void frame() { kit::Stage::get().frame(); }
  void loadAll() {
    fake->eager = true;
    SoundMeister::init(*scene);
    frame();
    events.clear();
  }
  static FakeSound* fakeOf(const SoundMeister::SoundPtr& s) {
    return static_cast<FakeSound*>(s.get());
  }
  static FakeChannel* channel() {
    return static_cast<FakeChannel*>(SoundMeister::currentMusicChannel.get());
  }

  Events events;
  FakeAudio* fake = nullptr;
  std::shared_ptr<IntroScene> scene;
};

TEST_F(SoundMeisterTest, CountsAllFortyLoadsBeforeTheFirstCompletion) {
  std::vector<int> startedSeen;
  fake->beforeCompletion = [&] { startedSeen.push_back(scene->started); };
  fake->eager = true;  // every completion is already queued while init runs
  SoundMeister::init(*scene);
  EXPECT_EQ(scene->started, 40);
  EXPECT_EQ(scene->completed, 0);
  ASSERT_EQ(fake->pending.size(), 40u);
  EXPECT_EQ(fake->pending[0].path, "sounds/shoot.ogg");
  EXPECT_EQ(fake->pending[7].path, "sounds/powerup.ogg");
  EXPECT_EQ(fake->pending[11].path, "sounds/bosshit.ogg");
  EXPECT_EQ(fake->pending[16].path, "sounds/missile_launch.ogg");
  EXPECT_EQ(fake->pending[17].path, "sounds/splat1.ogg");
  EXPECT_EQ(fake->pending[25].path, "sounds/splat9.ogg");
  EXPECT_EQ(fake->pending[26].path, "music/stage1.ogg");
  EXPECT_EQ(fake->pending[27].path, "music/boss1.ogg");
  EXPECT_EQ(fake->pending[39].path, "music/victory.ogg");
  EXPECT_EQ(fake->pending[39].kind, kit::SoundKind::Music);
  EXPECT_EQ(fake->pending[0].kind, kit::SoundKind::Effect);

  frame();
  EXPECT_EQ(scene->completed, 40);
  EXPECT_EQ(startedSeen, std::vector<int>(40, 40));
  EXPECT_EQ(fakeOf(SoundMeister::SHOOT)->name, "shoot");
  EXPECT_EQ(fakeOf(SoundMeister::POWER_UP)->name, "powerup");
  EXPECT_EQ(fakeOf(SoundMeister::LIFE_UP)->name, "lifeup");
  EXPECT_EQ(fakeOf(SoundMeister::BOSS_HIT)->name, "bosshit");
  EXPECT_EQ(fakeOf(SoundMeister::MISSILE_LAUNCH)->name, "missile_launch");
  EXPECT_EQ(SoundMeister::SPLAT_SOUNDS.size(), 5u);
  EXPECT_EQ(SoundMeister::SPLAT_SOUNDS_LOW.size(), 4u);
  EXPECT_EQ(SoundMeister::BGM.size(), 14u);
  EXPECT_TRUE(SoundMeister::failedFiles.empty());
}

TEST_F(SoundMeisterTest, CompletionsWaitForTheMainThreadsNextFrame) {
  SoundMeister::init(*scene);
  fake->complete(0);
  EXPECT_EQ(scene->completed, 0);
  EXPECT_EQ(SoundMeister::SHOOT, nullptr);
  frame();
  EXPECT_EQ(scene->completed, 1);
  EXPECT_NE(SoundMeister::SHOOT, nullptr);
}

TEST_F(SoundMeisterTest, SplatListsHoldTheirSoundsInCompletionOrder) {
  SoundMeister::init(*scene);
  for (const char* f : {"splat4", "splat2", "splat5", "splat1", "splat3", "splat9", "splat6",
                        "splat8", "splat7"})
    fake->complete(fake->indexOf(std::string("sounds/") + f + ".ogg"));
  frame();
  std::vector<std::string> high, low;
  for (auto& s : SoundMeister::SPLAT_SOUNDS) high.push_back(fakeOf(s)->name);
  for (auto& s : SoundMeister::SPLAT_SOUNDS_LOW) low.push_back(fakeOf(s)->name);
  EXPECT_EQ(high, (std::vector<std::string>{"splat4", "splat2", "splat5", "splat1", "splat3"}));
  EXPECT_EQ(low, (std::vector<std::string>{"splat9", "splat6", "splat8", "splat7"}));
}

TEST_F(SoundMeisterTest, AFailedLoadCountsAsDoneWithOneRedLineAndPlaysNothing) {
  ZovadaFonts::init();
  auto log = std::make_shared<OakLog>();
  SoundMeister::init(*scene);
  for (size_t i = 0; i < fake->pending.size(); ++i) {
    const auto& p = fake->pending[i].path;
    if (p == "sounds/hit.ogg") fake->complete(i, "file missing");
    else if (p == "music/boss1.ogg") fake->complete(i, "damaged audio data");
    else fake->complete(i);
  }
  frame();
  EXPECT_EQ(scene->completed, 40);  // the loading screen moves on
  EXPECT_EQ(SoundMeister::failedFiles,
            (std::vector<std::string>{"sounds/hit.ogg", "music/boss1.ogg"}));
  // One red line counts and names them all.
  ASSERT_EQ(log->logs.size(), 1u);
  EXPECT_EQ(log->logs[0].text, "2 sounds not loaded: sounds/hit.ogg, music/boss1.ogg");
  EXPECT_EQ(log->logs[0].font, ZovadaFonts::debug_red);

  events.clear();
  SoundMeister::playSound(SoundMeister::HIT, 0.5);
  SoundMeister::playBGM("stage1", true);
  SoundMeister::playBGM("boss1", true);  // not loaded: the stage music goes on
  EXPECT_EQ(SoundMeister::lastSong, "boss1");
  EXPECT_EQ(events, (Events{"start stage1@0 vol 1 loop"}));
  EXPECT_TRUE(channel()->playing());
}

TEST_F(SoundMeisterTest, EffectVolumeIsTheSettingTimesTheFactorAndThePanIsPassedOn) {
  loadAll();
  struct Case {
    int setting;
    double factor, pan, volume;
  };
  const Case cases[] = {
      {100, 1.0, 0.0, 1.0},  {50, SoundMeister::SPLAT_VOLUME, -1.0, 0.225},
      {0, 1.0, 1.0, 0.0},    {80, 0.5, 0.25, 0.4},
      {150, 1.0, 0.0, 1.0},  {-20, 1.0, 0.0, 0.0},  // out-of-range settings are clamped
  };
  auto* shoot = fakeOf(SoundMeister::SHOOT);
  for (const auto& c : cases) {
    Settings::soundVolume = c.setting;
    SoundMeister::playSound(SoundMeister::SHOOT, c.pan, c.factor);
    ASSERT_FALSE(shoot->plays.empty());
    EXPECT_NEAR(shoot->plays.back().volume, c.volume, 1e-12) << c.setting << " x " << c.factor;
    EXPECT_EQ(shoot->plays.back().pan, c.pan);
  }
  EXPECT_EQ(shoot->plays.size(), std::size(cases));
}

TEST_F(SoundMeisterTest, RandomSoundPicksByTheSharedRandomSource) {
  loadAll();
  static double r = 0;
  HelperElf::setRandomSource([] { return r; });
  r = 0.99;
  SoundMeister::playRandomSound(SoundMeister::SPLAT_SOUNDS, 0, SoundMeister::SPLAT_VOLUME);
  r = 0.0;
  SoundMeister::playRandomSound(SoundMeister::SPLAT_SOUNDS_LOW, 0);
  EXPECT_EQ(events, (Events{"play " + fakeOf(SoundMeister::SPLAT_SOUNDS[4])->name,
                            "play " + fakeOf(SoundMeister::SPLAT_SOUNDS_LOW[0])->name}));
  events.clear();
  SoundMeister::playRandomSound({}, 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(SoundMeisterTest, MultiSoundPlaysItsPicksDelaySecondsApart) {
  loadAll();
  SoundMeister::playMultiSound({SoundMeister::HIT}, 0, 0.1, 0);
  step(0.5);
  EXPECT_TRUE(events.empty());
  SoundMeister::playMultiSound({SoundMeister::HIT}, 0, 0.1, 3);
  step(0.0);
  EXPECT_EQ(events.size(), 1u);
  step(0.1);
  EXPECT_EQ(events.size(), 2u);
  step(0.1);
  EXPECT_EQ(events.size(), 3u);
  step(1.0);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(SoundMeisterTest, BgmRestartsFromTheTopAndLoopsOnlyWhenAsked) {
  loadAll();
  Settings::musicVolume = 60;
  SoundMeister::playBGM("stage1", false);
  channel()->pos = 20;
  SoundMeister::playBGM("stage1", false);  // the same name starts again from the beginning
  EXPECT_EQ(events, (Events{"start stage1@0 vol 0.6", "stop stage1", "start stage1@0 vol 0.6"}));
  events.clear();
  channel()->finish();
  frame();
  EXPECT_TRUE(events.empty());  // played once: silent now
  EXPECT_EQ(SoundMeister::lastSong, "stage1");

  // A looping track loops inside its channel: nothing starts it again.
  SoundMeister::playBGM("boss1", true);
  EXPECT_EQ(events, (Events{"start boss1@0 vol 0.6 loop"}));
  // Should it end all the same (its file failed as it played), it stays silent.
  channel()->finish();
  frame();
  EXPECT_EQ(events, (Events{"start boss1@0 vol 0.6 loop"}));
}

TEST_F(SoundMeisterTest, ZeroMusicVolumeStillLoops) {
  loadAll();
  Settings::musicVolume = 0;
  SoundMeister::playBGM("boss2", true);
  EXPECT_EQ(events, (Events{"start boss2@0 vol 0 loop"}));
  EXPECT_TRUE(channel()->playing());
}

TEST_F(SoundMeisterTest, PauseRemembersThePlaceAndResumeGoesOnWithTheNewVolume) {
  loadAll();
  Settings::musicVolume = 80;
  SoundMeister::playBGM("boss3", true);
  channel()->pos = 12.5;
  // the pause overlay's order
  SoundMeister::pauseCurrent();
  SoundMeister::playBGM("pause", true);
  Settings::musicVolume = 40;
  SoundMeister::changeMusicVolume();
  SoundMeister::stopMusic();
  SoundMeister::resumePaused();
  EXPECT_EQ(events, (Events{"start boss3@0 vol 0.8 loop", "stop boss3",
                            "start pause@0 vol 0.8 loop", "volume pause 0.4", "stop pause",
                            "start boss3@12.5 vol 0.4 loop"}));
  EXPECT_EQ(SoundMeister::lastSong, "pause");
  EXPECT_TRUE(SoundMeister::currentLoop);
}

// The volume goes to the channel that plays, where it is: no new channel, and so no refusal
// when the track's file has gone meanwhile (the open file plays on).
TEST_F(SoundMeisterTest, AVolumeChangeIsAppliedToThePlayingChannel) {
  ZovadaFonts::init();
  auto log = std::make_shared<OakLog>();
  loadAll();
  Settings::musicVolume = 100;
  SoundMeister::playBGM("stage2", true);
  auto first = SoundMeister::currentMusicChannel;
  channel()->pos = 7.25;
  fakeOf(SoundMeister::BGM["stage2"])->refusal = "file missing";
  for (int v : {30, 20, 10}) {
    Settings::musicVolume = v;
    SoundMeister::changeMusicVolume();
  }
  frame();
  EXPECT_EQ(events, (Events{"start stage2@0 vol 1 loop", "volume stage2 0.3",
                            "volume stage2 0.2", "volume stage2 0.1"}));
  EXPECT_EQ(SoundMeister::currentMusicChannel, first);
  EXPECT_EQ(SoundMeister::currentMusicChannel->position(), 7.25);
  EXPECT_TRUE(SoundMeister::currentLoop);
  EXPECT_TRUE(log->texts().empty());
}

TEST_F(SoundMeisterTest, AnEndedOrStoppedTrackPausedAndResumedPlaysAgainFromTheStart) {
  loadAll();
  // a one-shot track that has ended, through the pause overlay's order
  SoundMeister::playBGM("stats", false);
  channel()->pos = 30;
  channel()->finish();
  frame();
  events.clear();
  SoundMeister::pauseCurrent();
  EXPECT_EQ(SoundMeister::pausedPosition, 0.0);
  SoundMeister::playBGM("pause", true);
  SoundMeister::stopMusic();
  SoundMeister::resumePaused();
  EXPECT_EQ(events, (Events{"start pause@0 vol 1 loop", "stop pause", "start stats@0 vol 1"}));
  events.clear();
  channel()->finish();  // still once only
  frame();
  EXPECT_TRUE(events.empty());

  // a looping track that was stopped
  SoundMeister::playBGM("stage3", true);
  channel()->pos = 9;
  SoundMeister::stopMusic();
  events.clear();
  SoundMeister::pauseCurrent();
  SoundMeister::resumePaused();
  EXPECT_EQ(events, (Events{"start stage3@0 vol 1 loop"}));
  EXPECT_TRUE(SoundMeister::currentLoop);
}

TEST_F(SoundMeisterTest, AVolumeChangeAfterAOneShotTrackEndedPlaysItAgainFromTheStart) {
  loadAll();
  SoundMeister::playBGM("victory", false);
  channel()->pos = 45;
  auto ended = SoundMeister::currentMusicChannel;
  channel()->finish();
  frame();
  events.clear();
  Settings::musicVolume = 25;
  SoundMeister::changeMusicVolume();
  EXPECT_EQ(events, (Events{"start victory@0 vol 0.25"}));
  EXPECT_NE(SoundMeister::currentMusicChannel, ended);
  EXPECT_FALSE(SoundMeister::currentLoop);
}

TEST_F(SoundMeisterTest, PausingAfterALoopingChannelEndedResumesFromTheTop) {
  loadAll();
  SoundMeister::playBGM("boss4", true);
  channel()->finish();  // its file failed as it played; its "soundComplete" is on the way
  SoundMeister::pauseCurrent();
  SoundMeister::playBGM("pause", true);
  frame();  // the completion must not start boss4 over the pause music
  SoundMeister::stopMusic();
  SoundMeister::resumePaused();
  EXPECT_EQ(events, (Events{"start boss4@0 vol 1 loop", "start pause@0 vol 1 loop", "stop pause",
                            "start boss4@0 vol 1 loop"}));
}

// Music is read from its file as it plays: a file taken away after loading is found out only when
// its track starts.
TEST_F(SoundMeisterTest, ATrackThatNoLongerPlaysLeavesOneRedLineAndSilence) {
  ZovadaFonts::init();
  auto log = std::make_shared<OakLog>();
  loadAll();
  SoundMeister::playBGM("pause", true);
  fakeOf(SoundMeister::BGM["boss2"])->refusal = "file missing";
  SoundMeister::playBGM("boss2", true);
  EXPECT_EQ(SoundMeister::currentMusicChannel, nullptr);
  ASSERT_EQ(log->texts(),
            (std::vector<std::string>{"Music not played: music/boss2.ogg (file missing)"}));
  EXPECT_EQ(log->logs[0].font, ZovadaFonts::debug_red);

  // The pause overlay's round trip and a volume change meet no channel; every new refusal
  // replaces the line.
  SoundMeister::pauseCurrent();
  SoundMeister::playBGM("pause", true);
  SoundMeister::stopMusic();
  SoundMeister::resumePaused();
  SoundMeister::changeMusicVolume();
  frame();
  EXPECT_EQ(events, (Events{"start pause@0 vol 1 loop", "stop pause", "refused boss2",
                            "start pause@0 vol 1 loop", "stop pause", "refused boss2"}));
  EXPECT_EQ(log->texts().size(), 1u);

  // Once the file is back, the track plays again.
  fakeOf(SoundMeister::BGM["boss2"])->refusal.clear();
  SoundMeister::playBGM("boss2", true);
  ASSERT_NE(SoundMeister::currentMusicChannel, nullptr);
  EXPECT_TRUE(SoundMeister::currentMusicChannel->playing());
}

// The file is opened off the frame, so most refusals come a frame or so after the start: the
// same one line, and the music is left as a refusal at the start leaves it. A channel that was
// replaced before its refusal came says nothing.
TEST_F(SoundMeisterTest, ARefusalThatComesLaterLeavesTheSameLineAndSilence) {
  ZovadaFonts::init();
  auto log = std::make_shared<OakLog>();
  loadAll();
  SoundMeister::playBGM("boss5", true);
  channel()->fail("damaged: no end of its audio found in its last 256 KB");
  frame();
  EXPECT_EQ(SoundMeister::currentMusicChannel, nullptr);
  EXPECT_EQ(log->texts(),
            (std::vector<std::string>{"Music not played: music/boss5.ogg (damaged: no end of its "
                                      "audio found in its last 256 KB)"}));
  SoundMeister::changeMusicVolume();  // meets no channel
  SoundMeister::pauseCurrent();
  EXPECT_EQ(SoundMeister::pausedPosition, 0.0);

  SoundMeister::playBGM("stage4", false);
  auto stale = std::static_pointer_cast<FakeChannel>(SoundMeister::currentMusicChannel);
  SoundMeister::playBGM("stage5", false);
  stale->fail("file missing");
  frame();
  EXPECT_EQ(log->texts().size(), 1u);
  EXPECT_TRUE(channel()->playing());
}

TEST_F(SoundMeisterTest, MusicCallsWithNoMusicDoNothing) {
  loadAll();
  SoundMeister::stopMusic();
  SoundMeister::pauseCurrent();
  SoundMeister::resumePaused();
  SoundMeister::changeMusicVolume();
  SoundMeister::playBGM("no-such-track", true);
  SoundMeister::playMusic(nullptr, true);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(SoundMeister::currentMusicChannel, nullptr);
  EXPECT_EQ(SoundMeister::lastSong, "no-such-track");
}

TEST_F(SoundMeisterTest, WithoutADeviceTheGameRunsSilentWithOneLogLine) {
  ZovadaFonts::init();
  auto log = std::make_shared<OakLog>();
  kit::Audio::install(std::make_unique<kit::NullAudio>("no audio device"));
  SoundMeister::init(*scene);
  frame();
  EXPECT_EQ(scene->completed, 40);
  ASSERT_EQ(log->texts().size(), 1u);
  EXPECT_NE(log->texts()[0].find("no audio device"), std::string::npos);
  // everything plays, silently
  SoundMeister::playSound(SoundMeister::SHOOT, 0);
  SoundMeister::playBGM("stage1", true);
  SoundMeister::pauseCurrent();
  SoundMeister::resumePaused();
  SoundMeister::changeMusicVolume();
  EXPECT_TRUE(SoundMeister::currentMusicChannel->playing());
}

TEST_F(SoundMeisterTest, CompletionsFromBeforeAResetChangeNothing) {
  SoundMeister::init(*scene);
  fake->complete(0);
  SoundMeister::reset();
  frame();
  EXPECT_EQ(SoundMeister::SHOOT, nullptr);
  EXPECT_EQ(scene->completed, 0);
}

}  // namespace
