// Stage 1 on Normal, run headless with scripted keys: enemies arrive, die and drop crystals, the
// score grows, and the recorded input plays the same run back tick for tick.
#include <set>

#include "FieldFixture.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"

using field_test::FieldFixture;
using field_test::holdKeys;

namespace {

constexpr int TICKS = 4000;

// Shoots all the time, lines up under the lowest enemy, pulls crystals in with the magnet when
// there are any, focuses now and then and launches each special once. The keys depend on the
// field, as a player's would; the replay records what was held.
int scriptedInput(int t, const PlayField& field) {
  int bits = Tick::SHOOT;
  const Enemy* target = nullptr;
  for (const auto& e : field.enemies)
    if (!e->isEmitter && e->y > 0 && (!target || e->y > target->y)) target = e.get();
  const double px = field.player->x;
  if (target && target->x < px - 6) bits |= Tick::MOVE_LEFT;
  if (target && target->x > px + 6) bits |= Tick::MOVE_RIGHT;
  if (!field.collectibles.empty() && t % 200 < 100) bits |= Tick::MAGNET;
  if (t % 500 >= 400) bits |= Tick::FOCUS;
  if (t % 300 < 20) bits |= Tick::MOVE_UP;
  if (t % 300 >= 150 && t % 300 < 170) bits |= Tick::MOVE_DOWN;
  if (t == 1500) bits |= Tick::SPECIAL_ATTACK;
  if (t == 2600) bits |= Tick::SPECIAL_DEFENSE;
  return bits;
}

class StageRun : public FieldFixture {};

}  // namespace

TEST_F(StageRun, StageOnePlaysAndPlaysBackExactly) {
  auto level = testing_support::loadStage(GameDifficulty::Normal, 1);
  ASSERT_TRUE(level);
  field->initLevel(level, Player::CHAR_ONE);

  std::set<const Enemy*> seen;
  std::vector<std::shared_ptr<Enemy>> keep;  // so addresses stay unique
  size_t mostCrystals = 0;
  int specials = 0;  // presses that spent power (crystals may buy it back before the end)
  std::vector<uint64_t> hashes;
  hashes.reserve(TICKS);
  for (int t = 0; t < TICKS && !field->levelEnded; ++t) {
    holdKeys(scriptedInput(t, *field));
    const int powerBefore = run.power;
    field->runFrame();
    if ((t == 1500 || t == 2600) && run.power < powerBefore) ++specials;
    for (const auto& e : field->enemies)
      if (seen.insert(e.get()).second) keep.push_back(e);
    mostCrystals = std::max(mostCrystals, field->collectibles.size());
    hashes.push_back(field->stateHash());
  }
  int killed = 0;
  for (const auto& e : keep) killed += !e->isEmitter && e->health <= 0;

  EXPECT_GT(seen.size(), 10u) << "waves spawned";
  EXPECT_GT(killed, 30) << "enemies shot down";
  EXPECT_GT(mostCrystals, 0u) << "kills drop crystals";
  EXPECT_GT(collect->plays.size(), 50u) << "crystals picked up";
  EXPECT_GT(run.score, 3000);
  EXPECT_EQ(specials, 2) << "both specials were launched";
  EXPECT_GT(field->lastPassCount, 0);
  EXPECT_EQ(level->replay->data.size(), 3 * hashes.size());
  // For comparing builds: every compiler and optimisation level must end on the same state.
  RecordProperty("finalHash", std::to_string(hashes.back()));

  // Playback: a fresh field and run state from the replay header, the same stage anew.
  const std::shared_ptr<Replay> recorded = level->replay;
  field_test::RecordingRun run2;
  testing_support::restoreRun(run2, *recorded);
  PlayField replayField(&run2);
  auto again = GameDataMeister::getCurrentLevel();
  ASSERT_TRUE(again);
  replayField.initLevel(again, recorded->character);
  replayField.playReplay(recorded);
  Keyz::reset();
  for (size_t t = 0; t < hashes.size(); ++t) {
    replayField.runFrame();
    ASSERT_EQ(replayField.stateHash(), hashes[t]) << "playback parts at tick " << t;
  }
  EXPECT_EQ(run2.score, run.score);
}
