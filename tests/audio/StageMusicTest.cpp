// Every stage is scored to its boss: its track starts with the stage's first update and ends its
// phrase where the boss music starts at 60 updates a second; then it holds on a loop from its
// LOOPSTART frame, so a game running slower still has music until its boss. Checked on the
// committed files: the scripts the game embeds, run by the real level runner, against the Ogg
// files beside the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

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
  int64_t frames = 0;
  int64_t loopStart = -1;  // from the LOOPSTART comment
  int rate = 0;
};

bool decode(const std::string& path, Track& t) {
  std::string error;
  auto bytes = kit::audio::readFileBytes(path, error);
  kit::audio::OggReader reader;
  if (!bytes || !reader.open(bytes, error)) {
    ADD_FAILURE() << path << ": " << error;
    return false;
  }
  t.rate = reader.rate();
  t.frames = reader.totalFrames();
  t.seconds = static_cast<double>(t.frames) / reader.rate();
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  if (const vorbis_comment* vc = ov_comment(&vf, -1))
    for (int i = 0; i < vc->comments; ++i) {
      const std::string c(vc->user_comments[i], static_cast<size_t>(vc->comment_lengths[i]));
      if (c.rfind("LOOPSTART=", 0) == 0) t.loopStart = std::atoll(c.c_str() + 10);
    }
  ov_clear(&vf);
  return true;
}

}  // namespace

TEST_F(StageDataFixture, EachStageTrackEndsItsPhraseAtItsBossMusicAndThenHoldsOnALoop) {
  for (int s = 1; s <= 5; ++s) {
    SCOPED_TRACE("stage " + std::to_string(s));
    Track track;
    ASSERT_TRUE(decode(std::string(LUMAVEX_SOURCE_DIR) + "/music/stage" + std::to_string(s) +
                           ".ogg",
                       track));
    // The loop: inside the file, 20 to 45 seconds of the district's music.
    ASSERT_GT(track.loopStart, 0) << "no LOOPSTART";
    ASSERT_LT(track.loopStart, track.frames);
    const double loopFrom = static_cast<double>(track.loopStart) / track.rate;
    EXPECT_GE(track.seconds - loopFrom, 20.0);
    EXPECT_LE(track.seconds - loopFrom, 45.0);
    // The difficulties share the waves, so the stage's timing is the same in all three.
    for (const char* difficulty : {"easy", "normal", "hard"}) {
      SCOPED_TRACE(difficulty);
      const auto music = runToBossMusic(std::string(difficulty) + "/stage" + std::to_string(s), s);
      EXPECT_EQ(music.stageStart, 1);
      EXPECT_EQ(music.stageCall, "music stage" + std::to_string(s) + " loop");
      EXPECT_EQ(music.bossCall, "music boss" + std::to_string(s) + " loop");
      ASSERT_GT(music.bossStart, music.stageStart);
      const double scripted =
          static_cast<double>(music.bossStart - music.stageStart) / kUpdatesPerSecond;
      // At 60 updates a second the boss music comes within the two bars between the phrase end
      // and the loop start (at most 5.2 s at the slowest district's tempo): the loop has not
      // started yet, and the track has not run out.
      EXPECT_LE(scripted, loopFrom);
      EXPECT_GE(scripted, loopFrom - 5.2);
    }
  }
}
