// lumavex_soundrec [--fps N] [--stage N] [--difficulty easy|normal|hard] [--pilot 1|2]
//                  [--seed N] [--sound-volume P] [--music-volume P] [--wav FILE] [--dir DIR]
//                  [--one-start-per-frame]
//
// Plays a stage headless, flown by the playtest's human bot, as if the game ran at a steady
// `fps` frames a second: each frame runs one logic step and then renders 1/fps s of the real
// sound output (effects and music, OpenAL loopback device, 44.1 kHz float stereo). Sounds and
// music are read from DIR/sounds and DIR/music (the repository by default). Prints when each
// track starts, when a track's stream runs out, the longest stretch without music before the
// boss music, how many samples reach full scale over the whole stage, how often its 10 ms blocks
// come near it, and the recording's integrated loudness. --wav writes the
// recording as a 32-bit float WAV file. --one-start-per-frame plays each effect at most once a
// frame (its first start), as a sound layer that merges same-frame starts would.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Analysis.h"
#include "Bots.h"
#include "CountingRun.h"
#include "engine/HelperElf.h"
#include "engine/Keyz.h"
#include "engine/Main.h"
#include "engine/SoundMeister.h"
#include "engine/TilesheetMeister.h"
#include "frontend/IntroScene.h"
#include "kit/Clock.h"
#include "kit/MainThread.h"
#include "kit/Stage.h"
#include "kit/platform/audio/OpenALAudio.h"
#include "settings/Settings.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "support/StageRun.h"

namespace {

constexpr int kRate = 44100;
constexpr int kMaxTicks = 40000;

// The run state with the HUD's sounds: what the real HUD plays on these events.
class SoundingRun : public playtest::CountingRun {
 public:
  PlayField* field = nullptr;

 protected:
  double pan() const {
    return field && field->player ? HelperElf::getPanFromPosition(field->player->x) : 0.0;
  }
  void onLifeUp() override { SoundMeister::playSound(SoundMeister::LIFE_UP, 0); }
  void onPowerUp() override { SoundMeister::playSound(SoundMeister::POWER_UP, 0); }
  void onHurt() override { SoundMeister::playSound(SoundMeister::HURT, pan()); }
  void onDeath() override {
    SoundMeister::playSound(SoundMeister::DEAD, pan());
    CountingRun::onDeath();
  }
};

// Stands in for an effect and passes every play on, counting the plays of each frame: many
// starts of one sound on the same frame add up in phase.
class CountedSound : public kit::Sound {
 public:
  CountedSound(std::string name, SoundMeister::SoundPtr real)
      : name(std::move(name)), real_(std::move(real)) {}
  kit::SoundKind kind() const override { return real_->kind(); }
  double length() const override { return real_->length(); }
  void play(const kit::SoundTransform& t) override {
    ++total;
    if (thisFrame++ > 0 && onePerFrame) return;
    real_->play(t);
  }
  std::shared_ptr<kit::SoundChannel> playChannel(double start,
                                                 const kit::SoundTransform& t) override {
    return real_->playChannel(start, t);
  }
  void endFrame() {
    most = std::max(most, thisFrame);
    if (thisFrame > 1) ++framesWithMore;
    thisFrame = 0;
  }
  std::string name;
  bool onePerFrame = false;  // later starts of the sound in the same frame are not played
  int thisFrame = 0, most = 0;
  long total = 0, framesWithMore = 0;

 private:
  SoundMeister::SoundPtr real_;
};

std::vector<std::shared_ptr<CountedSound>> countEffects() {
  std::vector<std::shared_ptr<CountedSound>> out;
  auto wrap = [&](SoundMeister::SoundPtr& slot, const std::string& name) {
    if (!slot) return;
    auto c = std::make_shared<CountedSound>(name, slot);
    out.push_back(c);
    slot = c;
  };
  wrap(SoundMeister::SHOOT, "shoot");
  wrap(SoundMeister::EXPLOSION_BASS, "explosion_bass");
  wrap(SoundMeister::HIT, "hit");
  wrap(SoundMeister::COLLECT, "collect");
  wrap(SoundMeister::ENEMY_SHOOT, "enemy_shoot");
  wrap(SoundMeister::POWER_UP, "powerup");
  wrap(SoundMeister::LIFE_UP, "lifeup");
  wrap(SoundMeister::HURT, "hurt");
  wrap(SoundMeister::DEAD, "dead");
  wrap(SoundMeister::BOSS_HIT, "bosshit");
  wrap(SoundMeister::SHIELD_ON, "shield_on");
  wrap(SoundMeister::SHIELD_OFF, "shield_off");
  wrap(SoundMeister::SHIELD_BULLET, "shield_bullet");
  wrap(SoundMeister::NO_SPECIAL, "no_special");
  wrap(SoundMeister::MISSILE_LAUNCH, "missile_launch");
  for (auto& s : SoundMeister::SPLAT_SOUNDS) wrap(s, "splat");
  for (auto& s : SoundMeister::SPLAT_SOUNDS_LOW) wrap(s, "splat_low");
  return out;
}

class WavFile {
 public:
  bool open(const std::string& path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    header(0);
    return true;
  }
  void write(const float* v, size_t samples) {
    if (!out_) return;
    out_.write(reinterpret_cast<const char*>(v), static_cast<std::streamsize>(samples * 4));
    bytes_ += samples * 4;
  }
  bool close() {
    if (!out_.is_open()) return true;
    out_.seekp(0);
    header(bytes_);
    out_.close();
    return !out_.fail();
  }

 private:
  void u32(uint32_t v) { out_.write(reinterpret_cast<const char*>(&v), 4); }
  void u16(uint16_t v) { out_.write(reinterpret_cast<const char*>(&v), 2); }
  void header(size_t data) {
    out_.write("RIFF", 4);
    u32(static_cast<uint32_t>(36 + data));
    out_.write("WAVEfmt ", 8);
    u32(16);
    u16(3);  // IEEE float
    u16(2);
    u32(kRate);
    u32(kRate * 8);
    u16(8);
    u16(32);
    out_.write("data", 4);
    u32(static_cast<uint32_t>(data));
  }
  std::ofstream out_;
  size_t bytes_ = 0;
};

int usage() {
  std::fprintf(stderr,
               "usage: lumavex_soundrec [--fps N] [--stage N] [--difficulty easy|normal|hard]\n"
               "       [--pilot 1|2] [--seed N] [--sound-volume P] [--music-volume P]\n"
               "       [--wav FILE] [--dir DIR] [--one-start-per-frame]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double fps = 60;
  int stage = 1, pilot = 1, soundVolume = 100, musicVolume = 100;
  uint64_t seed = 1;
  GameDifficulty difficulty = GameDifficulty::Normal;
  std::string wavPath, dir = LUMAVEX_SOURCE_DIR;
  bool onePerFrame = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--one-start-per-frame") {
      onePerFrame = true;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    if (a == "--fps") fps = std::atof(v.c_str());
    else if (a == "--stage") stage = std::atoi(v.c_str());
    else if (a == "--pilot") pilot = std::atoi(v.c_str());
    else if (a == "--seed") seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (a == "--sound-volume") soundVolume = std::atoi(v.c_str());
    else if (a == "--music-volume") musicVolume = std::atoi(v.c_str());
    else if (a == "--wav") wavPath = std::filesystem::absolute(v).string();
    else if (a == "--dir") dir = v;
    else if (a == "--difficulty") {
      if (v == "easy") difficulty = GameDifficulty::Easy;
      else if (v == "normal") difficulty = GameDifficulty::Normal;
      else if (v == "hard") difficulty = GameDifficulty::Hard;
      else return usage();
    } else {
      return usage();
    }
  }
  if (!(fps >= 1 && fps <= 1000) || stage < 1 || stage > 5 || (pilot != 1 && pilot != 2))
    return usage();

  std::error_code ec;
  std::filesystem::current_path(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot enter %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  Main::resetAll();
  TilesheetMeister::initParticles();
  double now = 100.0;  // the tween kit's clock moves with the frames
  kit::Clock::setSecondsSource([&now] { return now; });
  if (!kit::openLoopbackAudio(kRate)) {
    std::fprintf(stderr, "no OpenAL loopback device\n");
    return 1;
  }
  {
    auto intro = std::make_shared<IntroScene>();
    SoundMeister::init(*intro);
    kit::waitForAudioLoads();
    kit::MainThread::drain();
  }
  if (!SoundMeister::failedFiles.empty()) {
    std::fprintf(stderr, "%zu sounds did not load\n", SoundMeister::failedFiles.size());
    return 1;
  }
  const auto counted = countEffects();
  for (auto& c : counted) c->onePerFrame = onePerFrame;
  Settings::soundVolume = soundVolume;
  Settings::musicVolume = musicVolume;

  SoundingRun run;
  PlayField field(&run);
  run.field = &field;
  Keyz::reset();
  auto level = testing_support::loadStage(difficulty, stage);
  if (!level) {
    std::fprintf(stderr, "stage %d did not load\n", stage);
    return 1;
  }
  field.initLevel(level, pilot);
  playtest::HumanBot bot(seed, 12, 10, 0.2);

  WavFile wav;
  if (!wavPath.empty() && !wav.open(wavPath)) {
    std::fprintf(stderr, "cannot write %s\n", wavPath.c_str());
    return 1;
  }

  const std::string bossTrack = "boss" + std::to_string(stage);
  std::vector<float> buf, all;
  long long rendered = 0;  // frames of audio
  long fullScale = 0;
  double loudest = 0;
  // How often the output gets near full scale: the loudest sample of each 10 ms against levels.
  constexpr int kBlock = kRate / 100;
  const std::array<double, 6> kLevels{-6, -3, -1, 0, 3, 6};
  std::array<long, 6> blocksOver{};
  double blockPeak = 0;
  int blockFill = 0;
  std::string song;
  bool streaming = false;
  double silentSince = 0, longestSilence = 0, bossAt = -1, lastPlace = 0;
  int continues = 0, tick = 0, attemptTick = 0;
  auto seconds = [&] { return static_cast<double>(rendered) / kRate; };
  std::printf("stage %d, %s, %g fps (%.2fx the game's speed), sound %d %%, music %d %%\n", stage,
              difficulty == GameDifficulty::Easy     ? "easy"
              : difficulty == GameDifficulty::Normal ? "normal"
                                                     : "hard",
              fps, fps / 60.0, soundVolume, musicVolume);
  for (; tick < kMaxTicks && !level->finished; ++tick, ++attemptTick) {
    testing_support::holdKeys(bot.input(attemptTick, field));
    field.runFrame();
    now += 1.0 / fps;
    kit::Stage::get().frame();  // music completions, timers
    if (run.gameOver) {
      // As the game-over overlay's Continue: the stage again from its start.
      ++continues;
      run.gameOver = false;
      run.resetRun();
      Keyz::reset();
      level = GameDataMeister::getCurrentLevel();
      if (!level) break;
      field.initLevel(level, pilot);
      bot.restart();
      attemptTick = -1;
      std::printf("%8.2f s  game over, continue %d\n", seconds(), continues);
    }
    const std::string last = SoundMeister::lastSong.value_or("");
    if (last != song) {
      song = last;
      lastPlace = 0;
      std::printf("%8.2f s  music %s starts (tick %d)\n", seconds(), song.c_str(), tick);
      if (song == bossTrack && bossAt < 0) {
        bossAt = seconds();
        if (!streaming) longestSilence = std::max(longestSilence, bossAt - silentSince);
      }
    }
    const long long upTo = std::llround(static_cast<double>(tick + 1) * kRate / fps);
    const int frames = static_cast<int>(upTo - rendered);
    if (frames <= 0) continue;
    buf.resize(static_cast<size_t>(frames) * 2);
    kit::renderLoopback(buf.data(), frames);
    for (size_t i = 0; i < buf.size(); ++i) {
      const double a = std::fabs(buf[i]);
      loudest = std::max(loudest, a);
      if (a >= 1.0) ++fullScale;
      blockPeak = std::max(blockPeak, a);
      if (++blockFill == kBlock * 2) {
        for (size_t k = 0; k < kLevels.size(); ++k)
          if (blockPeak >= std::pow(10.0, kLevels[k] / 20.0)) ++blocksOver[k];
        blockFill = 0;
        blockPeak = 0;
      }
    }
    wav.write(buf.data(), buf.size());
    all.insert(all.end(), buf.begin(), buf.end());
    rendered = upTo;
    for (auto& c : counted) c->endFrame();
    // A looping track that went round since the last frame reads an earlier place than before.
    const double place =
        SoundMeister::currentMusicChannel ? SoundMeister::currentMusicChannel->position() : 0.0;
    if (place + 0.5 < lastPlace && place > 0)
      std::printf("%8.2f s  music %s goes round to its loop start, %.2f s into the track\n",
                  seconds(), song.c_str(), place);
    lastPlace = place;
    // Looked at after the frame's audio: a track that ran out is gone from the device until the
    // next frame's completions start it again (a loop going round).
    const bool nowStreaming = kit::audioStats().streams > 0;
    if (nowStreaming != streaming) {
      if (!nowStreaming) {
        silentSince = seconds();
        std::printf("%8.2f s  no music plays (%s ran out)\n", seconds(), song.c_str());
      } else {
        if (bossAt < 0 && silentSince > 0)
          longestSilence = std::max(longestSilence, seconds() - silentSince);
        if (silentSince > 0)
          std::printf("%8.2f s  music plays again (%s)\n", seconds(), song.c_str());
      }
      streaming = nowStreaming;
    }
  }
  std::printf("%8.2f s  the stage %s (%d ticks, %d continues)\n", seconds(),
              level && level->finished ? "ends" : "was cut short", tick, continues);
  if (bossAt >= 0)
    std::printf("longest stretch without music before the boss music: %.2f s\n", longestSilence);
  else
    std::printf("the boss music never started\n");
  std::printf("samples at full scale: %ld of %lld; loudest %.4f (%.2f dBFS)\n", fullScale,
              rendered * 2, loudest, 20.0 * std::log10(std::max(loudest, 1e-9)));
  std::printf("loudness of the whole recording: %.1f LUFS\n", synth::integratedLoudness(all, kRate));
  std::printf("10 ms blocks (of %lld) whose loudest sample reaches", rendered / kBlock);
  for (size_t k = 0; k < kLevels.size(); ++k)
    std::printf("%s %+.0f dBFS: %ld", k ? "," : "", kLevels[k], blocksOver[k]);
  std::printf("\n");
  std::printf("effect plays (most starts of one sound in a frame; frames with more than one):\n");
  std::map<std::string, std::array<long, 3>> byName;
  for (const auto& c : counted) {
    auto& row = byName[c->name];
    row[0] += c->total;
    row[1] = std::max<long>(row[1], c->most);
    row[2] += c->framesWithMore;
  }
  for (const auto& [name, row] : byName)
    if (row[0] > 0) std::printf("  %-15s %6ld  %3ld  %6ld\n", name.c_str(), row[0], row[1], row[2]);
  SoundMeister::reset();
  kit::closeAudioDevice();
  kit::Clock::setSecondsSource(nullptr);
  if (!wav.close()) {
    std::fprintf(stderr, "cannot write %s\n", wavPath.c_str());
    return 1;
  }
  return 0;
}
