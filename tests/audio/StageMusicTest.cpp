// Every stage is scored to its boss: its track plays once from the stage's first update and ends,
// faded out, just before the boss music takes over. Checked on the committed files: the scripts
// the game embeds, run by the real level runner, against the Ogg files beside the program.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/platform/audio/OggReader.h"
#include "stage/StageFakes.h"

namespace {

constexpr int kUpdatesPerSecond = 60;

struct ScriptedMusic {
  int stageStart = -1, bossStart = -1;  // the updates whose music steps start the two tracks
  std::string stageCall, bossCall;
};

// Runs a stage's script with nobody playing until its boss music starts.
ScriptedMusic runToBossMusic(const std::string& prefix, int stage) {
  ScriptedMusic out;
  auto level = GameDataMeister::getLevelByPrefix(prefix);
  if (!level) return out;
  FakeScene scene;
  FakeHud hud;
  attach(*level, scene, hud);
  const std::string stageTrack = "music stage" + std::to_string(stage);
  const std::string bossTrack = "music boss" + std::to_string(stage);
  size_t seen = 0;
  for (int update = 1; update <= 10 * 60 * kUpdatesPerSecond && out.bossStart < 0; ++update) {
    level->update();
    for (; seen < scene.calls.size(); ++seen) {
      const std::string& call = scene.calls[seen];
      if (call.rfind(stageTrack + " ", 0) == 0 && out.stageStart < 0) {
        out.stageStart = update;
        out.stageCall = call;
      } else if (call.rfind(bossTrack + " ", 0) == 0 && out.bossStart < 0) {
        out.bossStart = update;
        out.bossCall = call;
      }
    }
  }
  return out;
}

struct Track {
  double seconds = 0;
  double meanSquare = 0, lastHalfSecondMeanSquare = 0;
};

bool decode(const std::string& path, Track& t) {
  std::string error;
  auto bytes = kit::audio::readFileBytes(path, error);
  kit::audio::OggReader reader;
  if (!bytes || !reader.open(bytes, error)) {
    ADD_FAILURE() << path << ": " << error;
    return false;
  }
  const int ch = reader.channels();
  const int64_t frames = reader.totalFrames();
  const int64_t tailFrom = frames - reader.rate() / 2;
  std::vector<int16_t> chunk(4096 * static_cast<size_t>(ch));
  double all = 0, tail = 0;
  int64_t at = 0;
  for (long n; (n = reader.read(chunk.data(), 4096)) > 0; at += n)
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < ch; ++c) {
        const double s = chunk[static_cast<size_t>(i * ch + c)] / 32768.0;
        all += s * s;
        if (at + i >= tailFrom) tail += s * s;
      }
  t.seconds = static_cast<double>(frames) / reader.rate();
  t.meanSquare = all / static_cast<double>(frames * ch);
  t.lastHalfSecondMeanSquare = tail / static_cast<double>((frames - tailFrom) * ch);
  return at == frames;
}

double db(double meanSquare) { return 10.0 * std::log10(std::max(meanSquare, 1e-30)); }

}  // namespace

TEST_F(StageDataFixture, EachStageTrackLastsUntilItsBossMusicAndEndsFadedOut) {
  for (int s = 1; s <= 5; ++s) {
    SCOPED_TRACE("stage " + std::to_string(s));
    Track track;
    ASSERT_TRUE(decode(std::string(LUMAVEX_SOURCE_DIR) + "/music/stage" + std::to_string(s) +
                           ".ogg",
                       track));
    // The difficulties share the waves, so the stage's timing is the same in all three.
    for (const char* difficulty : {"easy", "normal", "hard"}) {
      SCOPED_TRACE(difficulty);
      const auto music = runToBossMusic(std::string(difficulty) + "/stage" + std::to_string(s), s);
      EXPECT_EQ(music.stageStart, 1);
      EXPECT_EQ(music.stageCall, "music stage" + std::to_string(s) + " once");
      EXPECT_EQ(music.bossCall, "music boss" + std::to_string(s) + " loop");
      ASSERT_GT(music.bossStart, music.stageStart);
      const double scripted =
          static_cast<double>(music.bossStart - music.stageStart) / kUpdatesPerSecond;
      // It ends before the boss music starts, and not long before.
      EXPECT_LE(track.seconds, scripted);
      EXPECT_GE(track.seconds, scripted - 1.0);
    }
    // A composed ending fades out: no cut in the middle of a bar, no click at the end.
    EXPECT_LT(db(track.lastHalfSecondMeanSquare), db(track.meanSquare) - 40.0)
        << "the last half second is not quiet";
  }
}
