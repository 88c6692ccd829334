// The play field: stage start, the frame step, hits, pick-ups, the magnet, bullet clearing, the
// end of a stage, fireworks and the state hash.
#include <cmath>
#include <map>
#include <string>

#include "FieldFixture.h"
#include "sim/Backgrounder.h"
#include "sim/Emitter.h"
#include "sim/Renderer.h"
#include "sim/ScriptedRandom.h"
#include "sim/TileGraphic.h"
#include "stage/Level.h"
#include "stage/Replay.h"

using field_test::CountingSound;
using field_test::FieldFixture;

namespace {

// The tests call the play field's methods directly or run whole steps, then read its effect,
// bullet, enemy and crystal lists, the run state and the counted sounds. A hit changes several of
// these at once, so one test often checks the score, the effects and the sounds together. Where
// chance matters, a test installs fixedSource or a scripted list of draws. This value is shared by
// the tests here, so a test that installs fixedSource sets it before drawing.
double fixedRandom = 0.5;
// Reads the variable at each draw, so a test can change the value between cases without installing
// the source again.
double fixedSource() { return fixedRandom; }

// A level whose script is one delay: it ends on update `ticks`.
std::shared_ptr<Level> shortLevel(int ticks) {
  auto level = std::make_shared<Level>();
  level->name = "Test";
  level->addDelay(ticks);
  return level;
}

// How many effects of each look a list holds, by name, so that a failure says which is missing.
std::map<std::string, int> looksIn(const EffectList& list) {
  const std::pair<int, const char*> names[] = {
      {TileIndices::EFFECT_HIT_BULLET, "hit spark"},
      {TileIndices::EFFECT_HIT_BULLET_2, "second pilot's hit spark"},
      {TileIndices::BLOOD_TRAIL, "hit spurt"},
      {TileIndices::EFFECT_SHOCKWAVE, "shockwave"},
      {TileIndices::EFFECT_GOLD_CLOUD, "gold cloud"},
      {TileIndices::EFFECT_BLUE_CLOUD, "blue cloud"},
      {TileIndices::PINK_SPARK, "pink debris"},
      {TileIndices::BLUE_SPARK, "blue debris"},
      {TileIndices::GIB_1, "small gib"},
      {TileIndices::GIB_2, "large gib"},
  };
  std::map<std::string, int> looks;
  for (const auto& p : list.items) {
    // A removed effect stays in the list until the list is compacted, so it must not be counted.
    if (p.removed) continue;
    // A tile without a name is still counted under its number, so an unexpected effect makes a
    // comparison fail instead of passing unnoticed.
    std::string name = "tile " + std::to_string(p.type);
    for (auto [tile, n] : names)
      if (tile == p.type) name = n;
    ++looks[name];
  }
  return looks;
}

}  // namespace

TEST_F(FieldFixture, StartPlacesThePlayerAndKnowsTheCelebrationTiles) {
  EXPECT_EQ(field->player->x, 280);
  EXPECT_EQ(field->player->y, 600);
  EXPECT_EQ(field->player->char_, Player::CHAR_ONE);
  EXPECT_EQ(field->fireworkParticles,
            (std::vector<int>{TileIndices::TRAIL_PINK, TileIndices::TRAIL_PURPLE,
                              TileIndices::YELLOW_TRAIL, TileIndices::PINK_TRAIL,
                              TileIndices::TEAL_TRAIL, TileIndices::BLUE_TRAIL}));
  EXPECT_EQ(field->confettiParticles.size(), 5u);
  EXPECT_NE(field->confettiParticles[0], 0) << "ids are taken after the sheet is registered";
}

TEST_F(FieldFixture, FieldWithoutRunStateKeepsItsOwn) {
  // With no run state passed in, the field has to supply one, or the hit below would have nowhere
  // to score. Damage of 2 against health of 5 gives 2 points.
  PlayField alone(nullptr);
  ASSERT_NE(alone.hud, nullptr);
  auto e = std::make_shared<Enemy>();
  e->health = 5;
  alone.enemies.push_back(e);
  Particle b;
  b.damage = 2;
  alone.enemyHit(*e, b);
  EXPECT_EQ(alone.hud->score, 2);
}

TEST_F(FieldFixture, InitLevelEmptiesTheFieldRearmsThePlayerAndWritesTheReplayHeader) {
  // A field that ran a stage before: lists full, player hit, a special running, flags up.
  addEnemy(100, 100, 5);
  addBullet(10, 10, true);
  addCrystal(20, 20);
  field->effects_foreground.push(EffectParticle());
  field->effects_background.push(EffectParticle());
  field->fireworksActivated = true;
  field->paused = true;
  field->levelEnded = true;
  // Playback is the one flag here that has to survive the new stage; the others are set so that a
  // missed reset shows.
  field->playingReplay = true;
  Player& p = *field->player;
  p.visible = false;
  p.isVulnerable = false;
  p.death_tick = 100;
  p.x = 10;
  p.y = 20;
  p.specialCooldown = 200;
  p.shieldOn = true;
  p.aura_tick = 77;
  run.lives = 5;
  run.power = 4;
  run.scoreUntilLife = 1234;
  run.scoreUntilPower = 99;
  // The fraction tells the two scores apart: the replay header takes the whole number 4321, while
  // the run state keeps 4321.9.
  run.score = 4321.9;

  auto level = shortLevel(10);
  field->initLevel(level, Player::CHAR_TWO);

  EXPECT_TRUE(field->enemies.empty());
  EXPECT_TRUE(field->particles.empty());
  EXPECT_TRUE(field->collectibles.empty());
  EXPECT_TRUE(field->effects_foreground.empty());
  EXPECT_TRUE(field->effects_background.empty());
  EXPECT_FALSE(field->background_tiles.empty()) << "the city is prerendered";
  EXPECT_FALSE(field->fireworksActivated);
  EXPECT_FALSE(field->paused);
  EXPECT_FALSE(field->levelEnded);
  EXPECT_TRUE(field->playingReplay) << "playback stays as it was";

  EXPECT_EQ(field->currentLevel, level);
  // The level gets pointers to the field's own lists, so what its script adds lands directly in
  // what the field steps and draws.
  EXPECT_EQ(level->particles, &field->particles);
  EXPECT_EQ(level->enemies, &field->enemies);
  EXPECT_EQ(level->hud, &run);
  EXPECT_EQ(level->scene, field.get());

  EXPECT_TRUE(p.visible);
  EXPECT_TRUE(p.isVulnerable);
  EXPECT_EQ(p.death_tick, 0);
  EXPECT_EQ(p.x, 280);
  EXPECT_EQ(p.y, 600);
  EXPECT_EQ(p.char_, Player::CHAR_TWO);
  EXPECT_EQ(field->playerCharacter(), Player::CHAR_TWO);
  // Nothing of the last stage's special carries over.
  EXPECT_EQ(p.specialCooldown, 0);
  EXPECT_FALSE(p.shieldOn);
  EXPECT_EQ(p.aura_tick, 0);

  // The header records the lives, power and scores that the stage starts with.
  const Replay& r = *level->replay;
  EXPECT_EQ(r.lives, 5);
  EXPECT_EQ(r.power, 4);
  EXPECT_EQ(r.livesScore, 1234);
  EXPECT_EQ(r.powerScore, 99);
  EXPECT_EQ(r.score, 4321);
  EXPECT_EQ(run.score, 4321.9) << "the run state carries over";
}

TEST_F(FieldFixture, PlayReplaySwapsInTheRecordingAndStopsRecording) {
  auto level = shortLevel(100);
  field->initLevel(level, 1);
  auto played = std::make_shared<Replay>();
  played->data = " 64 64";
  // This has to follow initLevel, because the recording replaces the replay of the current level.
  field->playReplay(played);
  EXPECT_TRUE(field->playingReplay);
  EXPECT_EQ(level->replay, played);
  field->runFrame();
  // A recorded frame would have lengthened this text. The tick count below shows that the stage
  // itself still ran.
  EXPECT_EQ(played->data, " 64 64") << "nothing is appended during playback";
  EXPECT_EQ(level->totalTicks, 1);
}

TEST_F(FieldFixture, StepRunsTheScriptFirstAndDrawsTheDimmerAfterTheScenery) {
  auto level = shortLevel(1000);
  field->initLevel(level, 1);
  // The new stage has just filled the scenery, so it is emptied and the ship hidden to leave the
  // dimmer as the only sprite.
  field->background_tiles.clear();
  field->background_objects.clear();
  field->background_effects.clear();
  field->player->visible = false;

  struct Case {
    // The dimmer's alpha is 1 - brightness / 100, held within 0 and 1: 40 gives 0.6, 150 would
    // give -0.5 and becomes 0, and -20 would give 1.2 and becomes 1.
    int brightness;
    double alpha;
  } cases[] = {{100, 0.0}, {40, 0.6}, {0, 1.0}, {150, 0.0}, {-20, 1.0}};
  for (const auto& c : cases) {
    Settings::bgBrightness = c.brightness;
    field->step();
    ASSERT_EQ(field->tileData.size(), 6u) << "only the dimmer on an empty field";
    EXPECT_EQ(field->tileData[2], static_cast<float>(TileIndices::BLACK_UNDERLAY));
    EXPECT_EQ(field->tileData[3], 10.0f);
    EXPECT_NEAR(field->tileData[5], c.alpha, 1e-6) << c.brightness;
  }
  // Five cases, five steps, and one script tick for each.
  EXPECT_EQ(level->totalTicks, 5);
}

TEST_F(FieldFixture, FieldIsDrawnBackToFrontInItsFixedOrder) {
  field->initLevel(shortLevel(1000), 1);
  // One sprite in every layer, each with a tile of its own.
  struct Layer {
    int tile;
    const char* name;
  };
  // The table is in drawing order and doubles as the expected result, so a new layer has to be
  // entered at its place.
  const Layer layers[] = {
      {9001, "scenery tile"},    {9002, "scenery object"}, {9003, "scenery effect"},
      {TileIndices::BLACK_UNDERLAY, "dimmer"},
      {9004, "effect behind"},   {9005, "enemy"},          {9006, "ship"},
      {9007, "effect in front"}, {9008, "crystal"},        {9009, "bullet"},
  };
  auto effect = [](int tile) {
    EffectParticle e;
    e.x = 100;
    e.y = 100;
    // The length has to be at least 2, or the effect would be gone before its first drawing.
    e.tickLength = 10;
    e.type = tile;
    return e;
  };
  // Only the scenery needs emptying: the stage start has filled it and left the other lists empty.
  for (EffectList* list : {&field->background_tiles, &field->background_objects,
                           &field->background_effects})
    list->clear();
  field->background_tiles.push(effect(9001));
  field->background_objects.push(effect(9002));
  field->background_effects.push(effect(9003));
  field->effects_background.push(effect(9004));
  addEnemy(100, 100, 5)->currentType = 9005;
  TileGraphic ship(0, 0, 9006);
  field->player->graphics = {&ship};
  field->effects_foreground.push(effect(9007));
  // The crystal is placed well away from the ship, so it is drawn and not picked up.
  field->collectibles.push(Collectible(
      400, 300, 400, 300, std::make_shared<const std::vector<int>>(std::vector<int>{9008}),
      Collectible::SCORE));
  // The player's shot is kept far from the enemy at x 100, so that no hit adds sparks to the
  // drawing.
  addBullet(500, 100, false).type = 9009;

  field->step();
  // The ship's part is a local, so the player has to drop its pointer before the test ends.
  field->player->graphics.clear();

  std::vector<std::string> drawn, wanted;
  // A sprite takes six numbers and its tile is the third, so the walk starts at 2 and goes on in
  // sixes.
  for (size_t k = 2; k < field->tileData.size(); k += 6) {
    const int tile = static_cast<int>(field->tileData[k]);
    std::string name = "tile " + std::to_string(tile);
    for (const Layer& l : layers)
      if (l.tile == tile) name = l.name;
    drawn.push_back(name);
  }
  for (const Layer& l : layers) wanted.push_back(l.name);
  EXPECT_EQ(drawn, wanted) << "each sprite is drawn over the ones before it";
}

TEST_F(FieldFixture, PlayerIsNotDrawnOnceDead) {
  field->initLevel(shortLevel(1000), 1);
  field->step();
  const size_t alive = field->tileData.size();
  field->isDead = true;
  field->step();
  // How many sprites the scenery has is not fixed here, so the test asks only for fewer than in
  // the step before.
  EXPECT_LT(field->tileData.size(), alive);
}

TEST_F(FieldFixture, RunFrameStandsStillWhilePaused) {
  auto level = shortLevel(1000);
  field->initLevel(level, 1);
  field->runFrame();
  field->paused = true;
  field->runFrame();
  EXPECT_EQ(level->totalTicks, 1) << "a paused frame runs no logic tick and records nothing";
  // Three characters are the entry of the one frame that ran; the paused frame added nothing.
  EXPECT_EQ(level->replay->data.size(), 3u);
}

// The score rises by the smaller of the damage and the health that was left, while health itself
// may go below zero: 1 hit by 3 gives 1 point and leaves -2. Zero health is already a kill.
TEST_F(FieldFixture, EnemyHitScoresTheHealthItTook) {
  struct Case {
    int health, damage;
    int healthAfter;
    double score;
    bool killed;
  } cases[] = {
      {10, 3, 7, 3, false},
      {1, 3, -2, 1, true},   // damage beyond the last point scores nothing
      {3, 3, 0, 3, true},
      {4, 3, 1, 3, false},
  };
  for (const auto& c : cases) {
    field->enemies.clear();
    run.score = 0;
    auto e = addEnemy(100, 100, c.health);
    Particle& b = addBullet(100, 100, false, 5, c.damage);
    field->enemyHit(*e, b);
    EXPECT_EQ(e->health, c.healthAfter);
    EXPECT_EQ(run.score, c.score) << c.health << " hit by " << c.damage;
    EXPECT_EQ(field->enemies.empty(), c.killed);
    EXPECT_FALSE(b.removed) << "the bullet is the pass's to remove";
  }
  // A shot still flying after the ship is lost scores nothing, so it buys no health back.
  field->enemies.clear();
  run.score = 0;
  field->isDead = true;
  auto e = addEnemy(100, 100, 10);
  field->enemyHit(*e, addBullet(100, 100, false, 5, 3));
  EXPECT_EQ(e->health, 7);
  EXPECT_EQ(run.score, 0);
}

TEST_F(FieldFixture, KillDropsCrystalsTowardsTheFlyOutDirections) {
  // The first entry has more crystals than there are directions, and the second shows where the
  // count restarts: 10 + 2 gives the 12 below.
  auto drops = std::make_shared<const std::vector<CollectibleDrop>>(std::vector<CollectibleDrop>{
      CollectibleDrop(Collectible::SCORE, 10, {5, 6}), CollectibleDrop(7, 2, {8})});
  auto e = addEnemy(200, 300, 1, 10, drops);
  Particle& b = addBullet(200, 300, false);
  field->enemyHit(*e, b);
  ASSERT_EQ(field->collectibles.size(), 12u);
  // A flat list of x and y pairs: crystal k reads entries 2k and 2k + 1, so crystal 3 flies
  // towards entries 6 and 7.
  const auto& dirs = CollectibleDrop::DROP_DIRECTIONS;
  for (size_t k = 0; k < 10; ++k) {
    const Collectible& c = field->collectibles[k];
    EXPECT_EQ(c.x, 200);
    EXPECT_EQ(c.y, 300);
    // Past the eighth direction the crystals aim at the enemy itself.
    EXPECT_EQ(c.goX, 200 + (k < 8 ? dirs[2 * k] : 0)) << k;
    EXPECT_EQ(c.goY, 300 + (k < 8 ? dirs[2 * k + 1] : 0)) << k;
    EXPECT_EQ(*c.tiles, (std::vector<int>{5, 6}));
  }
  // Every drop entry starts again at the first direction.
  EXPECT_EQ(field->collectibles[10].goX, 200 + dirs[0]);
  EXPECT_EQ(field->collectibles[10].type, 7);
  EXPECT_EQ(field->collectibles[11].goX, 200 + dirs[2]);
}

// What a player sees and hears of a hit: a spark at the shot and the hit sound; of a kill, besides,
// the explosion: shockwave, clouds, debris and gibs behind the enemies, the bass and two splats.
TEST_F(FieldFixture, HitsSparkAndKillsExplode) {
  HelperElf::setRandomSource(fixedSource);
  // With each draw the same, the number of pieces in an explosion is fixed and can be compared
  // exactly.
  fixedRandom = 0.5;
  using Looks = std::map<std::string, int>;
  // The part that both kinds of death share; each kill below adds its own number of gibs.
  const Looks explosion = {{"shockwave", 1},   {"gold cloud", 3},  {"blue cloud", 2},
                           {"pink debris", 3}, {"blue debris", 3}};
  // Takes the first map by value, so the shared explosion is not changed by adding to it.
  auto plus = [](Looks a, const Looks& b) {
    for (const auto& [name, n] : b) a[name] += n;
    return a;
  };
  struct Case {
    const char* what;
    int character, health, deathType;
    bool bossFight;
    Looks front, behind, sounds;
  } cases[] = {
      {"a hit that leaves health", Player::CHAR_ONE, 10, EnemyType::DEATH_BASIC, false,
       {{"hit spark", 1}, {"hit spurt", 1}}, {}, {{"hit", 1}}},
      {"the second pilot's hit", Player::CHAR_TWO, 10, EnemyType::DEATH_BASIC, false,
       {{"second pilot's hit spark", 1}, {"hit spurt", 1}}, {}, {{"hit", 1}}},
      {"a kill", Player::CHAR_ONE, 3, EnemyType::DEATH_BASIC, false,
       {{"hit spark", 1}, {"hit spurt", 1}}, plus(explosion, {{"small gib", 3}, {"large gib", 8}}),
       {{"hit", 1}, {"explosion", 1}, {"splat", 1}, {"low splat", 1}}},
      {"a boss body's kill", Player::CHAR_ONE, 3, EnemyType::DEATH_BOSS, true,
       {{"hit spark", 1}, {"hit spurt", 1}},
       plus(explosion, {{"small gib", 10}, {"large gib", 30}}),
       {{"hit", 1}, {"boss hit", 1}, {"explosion", 1}, {"splat", 1}, {"low splat", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->enemies.clear();
    field->effects_foreground.clear();
    field->effects_background.clear();
    field->player->setChar(c.character);
    run.boss = c.bossFight;
    // New counters for each case, because the sound slots are static and would carry plays over
    // from the case before.
    const std::pair<const char*, std::shared_ptr<CountingSound>> sounds[] = {
        {"hit", std::make_shared<CountingSound>()},
        {"boss hit", std::make_shared<CountingSound>()},
        {"explosion", std::make_shared<CountingSound>()},
        {"splat", std::make_shared<CountingSound>()},
        {"low splat", std::make_shared<CountingSound>()},
    };
    SoundMeister::HIT = sounds[0].second;
    SoundMeister::BOSS_HIT = sounds[1].second;
    SoundMeister::EXPLOSION_BASS = sounds[2].second;
    // Both slots hold the same counter, so the count is right whichever splat is played.
    SoundMeister::SPLAT_SOUNDS = {sounds[3].second, sounds[3].second};
    SoundMeister::SPLAT_SOUNDS_LOW = {sounds[4].second, sounds[4].second};

    auto e = addEnemy(200, 300, c.health, 100);
    // Replaces the kind that addEnemy gave, to choose the way of dying. With 100 health in the
    // kind, a body brought from 3 to 0 is below half, so the boss sound is due in the fight.
    e->type = std::make_shared<EnemyType>(TileIndices::ENEMY_ONE, TileIndices::ENEMY_ONE, 40, 40,
                                          100, 0, c.deathType, EnemyType::HIT_BASIC, nullptr);
    // The shot is 10 off the enemy on both axes, so a spark placed at the enemy would be told from
    // one at the shot.
    field->enemyHit(*e, addBullet(210, 290, false, 5, 3));

    EXPECT_EQ(looksIn(field->effects_foreground), c.front) << "effects over the ship";
    EXPECT_EQ(looksIn(field->effects_background), c.behind) << "effects behind the enemies";
    Looks heard;
    // Silent sounds are left out, since the table lists only those that must be heard.
    for (const auto& [name, sound] : sounds)
      if (sound->count()) heard[name] = static_cast<int>(sound->count());
    EXPECT_EQ(heard, c.sounds) << "sounds";

    // The spark flashes at the shot; everything is heard where the enemy is, the explosion and
    // the splats quieter than the hit.
    for (const auto& p : field->effects_foreground.items) {
      if (p.type != TileIndices::EFFECT_HIT_BULLET && p.type != TileIndices::EFFECT_HIT_BULLET_2)
        continue;
      EXPECT_EQ(p.x, 210);
      EXPECT_EQ(p.y, 290);
      EXPECT_EQ(p.tickLength, 3);
    }
    // In the order of the sounds above. The entry for the boss sound is a filler that the loop
    // skips.
    const double volumes[] = {1, 1, 0.6, SoundMeister::SPLAT_VOLUME, SoundMeister::SPLAT_VOLUME};
    for (size_t k = 0; k < 5; ++k) {
      if (k == 1) continue;  // the boss sound's volume follows the body's health
      for (const auto& play : sounds[k].second->plays) {
        // The pan follows the enemy's 200, not the shot's 210.
        EXPECT_DOUBLE_EQ(play.pan, HelperElf::getPanFromPosition(200)) << sounds[k].first;
        EXPECT_DOUBLE_EQ(play.volume, volumes[k]) << sounds[k].first;
      }
    }

    // The shockwave rings out from the enemy; the debris flies from inside its box.
    for (const auto& p : field->effects_background.items) {
      if (p.type == TileIndices::EFFECT_SHOCKWAVE) {
        EXPECT_EQ(p.x, 200);
        EXPECT_EQ(p.y, 300);
        EXPECT_EQ(p.tickLength, 25);
        EXPECT_FLOAT_EQ(p.scale, 0.3);
        EXPECT_GT(p.scaleVel, 0) << "the shockwave grows";
        EXPECT_LT(p.alphaVel, 0) << "and fades";
      }
      if (p.type == TileIndices::PINK_SPARK || p.type == TileIndices::BLUE_SPARK) {
        // Half of the 40-unit box, measured from its centre.
        EXPECT_LE(std::abs(p.x - 200), 20);
        EXPECT_LE(std::abs(p.y - 300), 20);
        EXPECT_EQ(p.tickLength, 100);
      }
    }
  }
}

TEST_F(FieldFixture, BossHitVolumeStaysWithinZeroAndOne) {
  // The volume is 1 - health / (half the kind's health), held within 0 and 1. 25 of 100 gives 1 -
  // 25 / 50 = 0.5; 80 would give -0.6 and becomes 0; -30 would give 1.6 and becomes 1.
  struct Case {
    int health, kindHealth;
    double volume;
  } cases[] = {
      {50, 100, 0.0}, {25, 100, 0.5}, {0, 100, 1.0},
      {-30, 100, 1.0},  // the killing hit overshoots
      {80, 100, 0.0},   // above half (never played, but never negative)
      {-5, 0, 1.0},     // a kind without health divides by nothing
      {0, 1, 1.0},
  };
  for (const auto& c : cases) {
    const double v = PlayField::bossHitVolume(c.health, c.kindHealth);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_DOUBLE_EQ(v, c.volume) << c.health << "/" << c.kindHealth;
  }
}

TEST_F(FieldFixture, BossHitSoundOnlyBelowHalfHealthDuringAFight) {
  // The boss sound depends on this flag of the run, not on the enemy that was hit.
  run.boss = true;
  auto body = addEnemy(100, 100, 80, 100);
  Particle& b = addBullet(100, 100, false, 5, 20);
  field->enemyHit(*body, b);  // 60: above half
  EXPECT_TRUE(bossHit->plays.empty());
  field->enemyHit(*body, b);  // 40
  field->enemyHit(*body, b);  // 20
  // Health of 40 gives 1 - 40 / 50 = 0.2, and 20 gives 1 - 20 / 50 = 0.6.
  ASSERT_EQ(bossHit->plays.size(), 2u);
  EXPECT_NEAR(bossHit->plays[0].volume, 0.2, 1e-9);
  EXPECT_NEAR(bossHit->plays[1].volume, 0.6, 1e-9);
  // This hit takes the body out of the list; the test's own pointer keeps it alive for the next
  // one.
  field->enemyHit(*body, b);  // 0
  field->enemyHit(*body, b);  // a hit on what is left goes no louder than full
  for (const auto& p : bossHit->plays) EXPECT_LE(p.volume, 1.0);

  // A hand-made body whose kind has no health.
  auto odd = addEnemy(100, 100, 5, 0);
  field->enemyHit(*odd, b);
  EXPECT_DOUBLE_EQ(bossHit->plays.back().volume, 1.0);

  run.boss = false;
  const size_t before = bossHit->plays.size();
  auto plain = addEnemy(100, 100, 10, 100);
  // This leaves the health at 10 - 20 = -10, far below half, so only the missing fight can account
  // for the silence.
  field->enemyHit(*plain, b);
  EXPECT_EQ(bossHit->plays.size(), before) << "no boss sound outside a fight";
}

TEST_F(FieldFixture, KilledEnemyOutlivesThePassThatHoldsIt) {
  auto e = addEnemy(100, 100, 1);
  // Watches the enemy without keeping it alive.
  std::weak_ptr<Enemy> watch = e;
  Enemy& ref = *e;
  // Gives up the test's own share, so that what keeps the enemy alive after the kill is the field.
  e.reset();
  Particle& b = addBullet(100, 100, false);
  // The caller still holds a reference into the enemy while the kill takes it off the list.
  // Freeing it at once would leave that reference dangling.
  field->enemyHit(ref, b);
  EXPECT_TRUE(field->enemies.empty());
  EXPECT_FALSE(watch.expired()) << "kept until the passes are over";
  field->step();
  EXPECT_TRUE(watch.expired());
}

TEST_F(FieldFixture, CrystalIsCollectedOnce) {
  addCrystal(10, 10);
  addCrystal(20, 20);
  field->collectibleHit(1);
  // The crystal is already taken, so a second pick-up in the same walk must neither score nor
  // sound again.
  field->collectibleHit(1);
  field->collectibleHit(7);  // no such item
  EXPECT_EQ(run.score, Consts::SCORE_PER_CRYSTAL);
  EXPECT_EQ(collect->plays.size(), 1u);
  // A pick-up only marks the crystal. Its entry stays in place, so the indices that a running walk
  // uses remain right.
  EXPECT_TRUE(field->collectibles[1].removed);
  EXPECT_FALSE(field->collectibles[0].removed);
  EXPECT_EQ(field->collectibles.liveCount(), 1u);
}

// Through a whole step the picked crystal also leaves the list, where a direct collectibleHit only
// marks it.
TEST_F(FieldFixture, CollectiblePassPicksUpAndScores) {
  field->initLevel(shortLevel(1000), 1);
  Collectible& c = addCrystal(field->player->x, field->player->y);
  c.magneted = true;
  field->step();
  EXPECT_EQ(run.score, Consts::SCORE_PER_CRYSTAL);
  EXPECT_TRUE(field->collectibles.empty()) << "the pass drops what was picked";
}

TEST_F(FieldFixture, MagnetPullsOneCrystalAtATimeFromTheFirst) {
  // Already on its way to the player, so the first call has to pass over it.
  addCrystal(10, 10).magnetToPlayer = true;
  addCrystal(20, 20);
  addCrystal(30, 30);
  // Counts are compared with this start, so sparks already in the list do not matter.
  const size_t sparks0 = countTile(field->effects_background, TileIndices::BLUE_SPARK);
  field->magnetOne();
  EXPECT_TRUE(field->collectibles[1].magnetToPlayer);
  EXPECT_FALSE(field->collectibles[2].magnetToPlayer);
  field->magnetOne();
  EXPECT_TRUE(field->collectibles[2].magnetToPlayer);
  // No crystal is left to pull, so this call adds no spark: three calls, two sparks.
  field->magnetOne();
  EXPECT_EQ(countTile(field->effects_background, TileIndices::BLUE_SPARK), sparks0 + 2);
  // Each spark appears at the crystal it belongs to; the last one pulled was at 30.
  const auto& spark = field->effects_background.items.back();
  EXPECT_EQ(spark.x, 30);
  EXPECT_EQ(spark.tickLength, 50);

  PlayField empty(&run);
  // With no crystals at all the call does nothing.
  empty.magnetOne();
  EXPECT_TRUE(empty.effects_background.empty());
}

TEST_F(FieldFixture, MagnetAndFocusAurasOrbitThePlayer) {
  field->player->aura_tick = 30;
  // One aura tick is one degree of turn.
  const double a = 30 * HelperElf::DEG_TO_RAD;
  struct Case {
    void (PlayField::*mode)();
    int aura, spark;
    // The sparks turn three times as fast as the aura, and focus turns them the other way. At 30
    // degrees the magnet's sparks are at 90, so one is at (280, 650) and the other opposite at
    // (280, 550).
    double turn;
  } cases[] = {{&PlayField::magnetMode, TileIndices::EFFECT_MAGNET_AURA, TileIndices::TRAIL_2, 3},
               {&PlayField::focusMode, TileIndices::EFFECT_FOCUS_AURA, TileIndices::TRAIL_1, -3}};
  for (const auto& c : cases) {
    field->effects_background.clear();
    (field.get()->*c.mode)();
    ASSERT_EQ(field->effects_background.size(), 3u);
    const auto& aura = field->effects_background[0];
    EXPECT_EQ(aura.type, c.aura);
    // An effect of length 2 is drawn once, so the aura stays visible only while the mode is called
    // in each tick.
    EXPECT_EQ(aura.tickLength, 2);
    EXPECT_FLOAT_EQ(aura.rotation, a);
    const double b = c.turn * a;
    const auto& s1 = field->effects_background[1];
    const auto& s2 = field->effects_background[2];
    EXPECT_EQ(s1.type, c.spark);
    EXPECT_FLOAT_EQ(s1.x, 280 + std::cos(b) * 50);
    EXPECT_FLOAT_EQ(s1.y, 600 + std::sin(b) * 50);
    EXPECT_FLOAT_EQ(s2.x, 280 - std::cos(b) * 50);
    EXPECT_FLOAT_EQ(s2.y, 600 - std::sin(b) * 50);
    EXPECT_EQ(s2.tickLength, 20);
    EXPECT_FLOAT_EQ(s2.scaleVel, -0.05);
  }
}

TEST_F(FieldFixture, ShieldClearsEnemyBulletsTouchingTheCircle) {
  // Circle radius 10 at (100, 100); bullets of radius 5 reach it up to 15 away.
  addBullet(115, 100, true);   // exactly touching
  addBullet(116, 100, true);   // one unit out
  addBullet(109, 112, true);   // 9-12-15: exactly touching on a diagonal
  addBullet(111, 111, true);   // inside both intervals, outside the circle
  addBullet(100, 100, false);  // the player's own shot
  addBullet(85, 100, true);
  // Three bullets go: those at 115 and 85, and the one on the 9-12-15 diagonal. (111, 111) is
  // about 15.6 away and stays.
  field->removeBulletsInCircle(100, 100, 10);
  ASSERT_EQ(field->particles.size(), 3u) << "compacted at the end";
  // The bullets that stay keep their order, and the player's own shot is spared although it is at
  // the very centre.
  EXPECT_EQ(field->particles[0].x, 116);
  EXPECT_EQ(field->particles[1].x, 111);
  EXPECT_FALSE(field->particles[2].antiPlayer);
  // Each bullet cleared gives one sound and one blue spark.
  EXPECT_EQ(shieldBullet->plays.size(), 3u);
  EXPECT_EQ(countTile(field->effects_foreground, TileIndices::BLUE_SPARK), 3u);
  EXPECT_EQ(field->effects_foreground[0].scale, 2);
}

// Enemy bullets alternate with the player's own, so the ones kept have to close up over gaps
// without changing places.
TEST_F(FieldFixture, BossPhaseEndClearsOnlyEnemyBullets) {
  addBullet(1, 1, true);
  addBullet(2, 2, false);
  addBullet(3, 3, true);
  addBullet(4, 4, false);
  field->removeBossBullets();
  ASSERT_EQ(field->particles.size(), 2u);
  EXPECT_EQ(field->particles[0].x, 2);
  EXPECT_EQ(field->particles[1].x, 4);
}

TEST_F(FieldFixture, PlayerHitCostsOneLifePerHitWindow) {
  // The first hit ends the player's vulnerability, which is what makes the second call do nothing.
  field->playerHit();
  field->playerHit();  // a second bullet in the same tick
  EXPECT_EQ(run.lives, Consts::SPAWN_LIVES - 1);
  EXPECT_EQ(run.hurts, 1);
  EXPECT_FALSE(field->player->isVulnerable);
  EXPECT_EQ(field->player->death_tick, Consts::DEATH_TICKS);
  // These are the effects of a single hit; a second one getting through would have doubled them.
  EXPECT_EQ(countTile(field->effects_background, TileIndices::EFFECT_SHOCKWAVE), 2u);
  EXPECT_EQ(countTile(field->effects_background, TileIndices::EFFECT_GOLD_CLOUD), 5u);
  EXPECT_EQ(countTile(field->effects_background, TileIndices::EFFECT_BLUE_CLOUD), 2u);
}

TEST_F(FieldFixture, NothingScoresOrHurtsAfterTheStageEnded) {
  int ended = 0;
  field->onEndLevel = [&] { ++ended; };
  auto e = addEnemy(100, 100, 10);
  addCrystal(5, 5);
  field->endLevel();
  field->endLevel();
  EXPECT_EQ(ended, 1) << "a second end does nothing";

  Particle shot = addBullet(100, 100, false, 5, 3);  // a copy: the next stage empties the list
  field->enemyHit(*e, shot);
  field->collectibleHit(0);
  field->playerHit();
  EXPECT_EQ(run.score, 0);
  EXPECT_EQ(run.lives, Consts::SPAWN_LIVES);
  EXPECT_EQ(run.hurts + run.deaths, 0);

  // The next stage scores again.
  field->initLevel(shortLevel(10), 1);
  // The stage start emptied the enemy list, so the stage needs an enemy of its own.
  e = addEnemy(100, 100, 10);
  field->enemyHit(*e, shot);
  EXPECT_EQ(run.score, 3);
  field->endLevel();
  // The guard against a second end is lifted for each stage, so this one reports its end too.
  EXPECT_EQ(ended, 2);
}

TEST_F(FieldFixture, LastLifeLostAsTheStageEndsOpensOnlyTheTally) {
  // The script ends on this tick's level update; an enemy bullet sits on the player, whose last
  // health point it would take in the bullet pass of the same tick.
  int ended = 0;
  field->onEndLevel = [&] {
    ++ended;
    field->paused = true;
  };
  field->initLevel(shortLevel(1), 1);
  // With one life left, the hit would be a death and not just a hurt.
  run.lives = 1;
  addBullet(field->player->x, field->player->y, true);
  // The script runs before the bullet pass, so the stage has already ended when the bullet reaches
  // the player, and the hit no longer counts.
  field->step();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(run.deaths, 0);
  EXPECT_EQ(run.lives, 1);
}

TEST_F(FieldFixture, StageEndIsIgnoredOnceThePlayerIsDead) {
  int ended = 0;
  field->onEndLevel = [&] { ++ended; };
  // Here the death comes first, so it is the end of the stage that is ignored and its callback
  // stays silent.
  field->isDead = true;
  field->endLevel();
  EXPECT_EQ(ended, 0);
}

TEST_F(FieldFixture, FireworksBurstAndConfettiRhythm) {
  HelperElf::setRandomSource(fixedSource);
  // The pause between bursts spans 6 to 41 ticks with the lowest and highest draws.
  struct Case {
    double r;
    int gap;
  } cases[] = {{0.0, 6}, {0.99999, 41}};
  for (const auto& c : cases) {
    fixedRandom = c.r;
    // Both counters go back to zero so that each case starts with a burst and a shower.
    field->fireworksTick = 0;
    field->confettiTick = 0;
    field->effects_background.clear();
    // Confetti comes in several tiles, so the pieces are recognised by their length instead.
    auto confetti = [&] {
      size_t n = 0;
      for (const auto& p : field->effects_background.items)
        n += p.tickLength == PlayField::CONFETTI_LENGTH;
      return n;
    };
    std::vector<int> bursts, showers;
    for (int t = 0; t < 100; ++t) {
      // No drawing pass runs here, so nothing leaves the list, and a higher count after the call
      // means something was launched in this tick.
      const size_t clouds = countTile(field->effects_background, TileIndices::DUST_CLOUD);
      const size_t pieces = confetti();
      field->doFireworks();
      if (countTile(field->effects_background, TileIndices::DUST_CLOUD) > clouds)
        bursts.push_back(t);
      if (confetti() > pieces) showers.push_back(t);
    }
    ASSERT_GE(bursts.size(), 2u);
    EXPECT_EQ(bursts[0], 0) << "the first burst comes at once";
    EXPECT_EQ(bursts[1] - bursts[0], c.gap);
    ASSERT_GE(showers.size(), 2u);
    EXPECT_EQ(showers[0], 0);
    // A shower comes every fourth tick, whatever the draw.
    EXPECT_EQ(showers[1], 4);
  }
}

TEST_F(FieldFixture, ConfettiShowerCoversEveryColumn) {
  HelperElf::setRandomSource(fixedSource);
  // A draw near 1 pushes each piece to the far end of its column, where it could spill into the
  // next one or off the field.
  fixedRandom = 0.999;
  field->spawnConfetti();
  ASSERT_EQ(field->effects_background.size(), 20u);
  // Twenty columns of 28 make up the width of 560; the last runs from 532 to 560.
  for (int i = 0; i < 20; ++i) {
    const auto& p = field->effects_background[static_cast<size_t>(i)];
    EXPECT_GE(p.x, i * 28.0);
    EXPECT_LT(p.x, (i + 1) * 28.0);
    EXPECT_LE(p.x, 560.0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.tickLength, PlayField::CONFETTI_LENGTH);
    EXPECT_EQ(p.type, TileIndices::CONFETTI_YELLOW);
  }
}

TEST_F(FieldFixture, FireworkSparksCarryTheirTrail) {
  HelperElf::setRandomSource(fixedSource);
  fixedRandom = 0.0;
  field->spawnFireworks();
  // Lowest draws: 18 sparks of the first tile, trails of 20, then three clouds.
  ASSERT_EQ(field->effects_background.size(), 21u);
  const auto& spark = field->effects_background[0];
  EXPECT_EQ(spark.type, TileIndices::TRAIL_PINK);
  EXPECT_EQ(spark.emitter.kind, EmitterKind::Fireworks);
  EXPECT_EQ(spark.emitter.emitterLength, 20);
  // A trail drops its pieces into the list that holds the spark itself, so the list grows while it
  // is being walked.
  EXPECT_EQ(spark.emitter.effects, &field->effects_background);
  // The burst's centre is at x 0 with a draw of 0, so the distance of 10 from it is the whole
  // position.
  EXPECT_EQ(spark.x, 10) << "spark 0 flies right from 10 px off the centre";
  EXPECT_EQ(spark.vel_x, 2.5);
  // Sparks fill entries 0 to 17 and the clouds 18 to 20.
  EXPECT_EQ(field->effects_background[20].type, TileIndices::DUST_CLOUD);
}

TEST_F(FieldFixture, FireworkSmokeHangsOverTheBurstAndFades) {
  // A burst at (504, 630) of 18 sparks; the last three draws size the three smoke clouds.
  std::vector<double> draws = {0.9, 0.9, 0.5, 0, 0, 0, 0, 0};
  // Two draws for each of the 18 sparks come before the sizes. If the number or order of draws
  // changes, the sizes below no longer meet the clouds.
  draws.insert(draws.end(), 2 * 18, 0.5);
  const double sizes[] = {0.0, 0.5, 0.25};
  for (double r : sizes) draws.push_back(r);
  scripted_random::play(draws);
  HelperElf::setRandomSource(scripted_random::source);
  field->spawnFireworks();

  std::vector<EffectParticle> smoke;
  for (const auto& p : field->effects_background.items)
    if (p.type == TileIndices::DUST_CLOUD) smoke.push_back(p);
  ASSERT_EQ(smoke.size(), 3u) << "three smoke clouds to a burst";
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const double scale = (1.5 * sizes[k] + 0.5) * 4;  // 2, 5 and 3.5
    EXPECT_FLOAT_EQ(smoke[k].scale, scale);
    // The cloud is shifted up and left by 80 for each unit of scale: at scale 2 it is at 504 - 160
    // = 344 and 630 - 160 = 470.
    EXPECT_FLOAT_EQ(smoke[k].x, 0.9 * 560 - 80 * scale);
    EXPECT_FLOAT_EQ(smoke[k].y, 0.9 * 700 - 80 * scale);
    EXPECT_EQ(smoke[k].tickLength, 100);
    // A loss of 0.01 a tick takes a full alpha to nothing over the length of 100.
    EXPECT_FLOAT_EQ(smoke[k].alphaVel, -0.01);
  }

  // On the field all three are drawn, fading, until their hundredth tick.
  std::vector<float> tiles;
  int drawnTicks = 0;
  // Starts above any alpha, so that the first drawing passes the comparison.
  float lastAlpha = 2;
  for (int t = 0; t < 120; ++t) {
    tiles.clear();
    Renderer::effects(tiles, field->effects_background);
    int clouds = 0;
    for (size_t k = 0; k + 5 < tiles.size(); k += 6) {
      // The sparks and their trails are drawn from the same list and must not be counted as smoke.
      if (static_cast<int>(tiles[k + 2]) != TileIndices::DUST_CLOUD) continue;
      ++clouds;
      EXPECT_LT(tiles[k + 5], lastAlpha) << t;
      // The three clouds fade alike, so the value is taken over only after the third; earlier, the
      // next cloud would be compared with its equal and fail.
      if (clouds == 3) lastAlpha = tiles[k + 5];
    }
    if (clouds == 3) ++drawnTicks;
  }
  // A length of 100 gives 99 drawings, since the effect goes on its last tick without being drawn.
  EXPECT_EQ(drawnTicks, 99) << "the smoke is seen for its whole life";
}

TEST_F(FieldFixture, FireworksRunFromTheStepOnceActivated) {
  field->initLevel(shortLevel(1000), 1);
  HelperElf::setRandomSource(fixedSource);
  fixedRandom = 0.5;
  // This has to come after initLevel, which switches the fireworks off.
  field->activateFireworks();
  field->step();
  size_t sparks = 0;
  for (const auto& p : field->effects_background.items)
    sparks += p.emitter.kind == EmitterKind::Fireworks;
  EXPECT_GT(sparks, 0u);
  field->initLevel(shortLevel(1000), 1);
  EXPECT_FALSE(field->fireworksActivated);
}

TEST_F(FieldFixture, BossBodyGetsItsAura) {
  Enemy body;
  field->addBossEmitter(body, 42);
  ASSERT_TRUE(body.emitter);
  EXPECT_EQ(body.emitter->kind, EmitterKind::Boss);
  EXPECT_EQ(body.emitter->tile, 42);
  // The aura goes to the effects behind the enemies, so it does not cover the body.
  EXPECT_EQ(body.emitter->effects, &field->effects_background);
}

TEST_F(FieldFixture, MusicChangeGoesToTheSoundService) {
  field->changeMusic("boss", true);
  EXPECT_EQ(SoundMeister::lastSong, "boss");
}

TEST_F(FieldFixture, StateHashFollowsWhatDecidesTheRun) {
  PlayField other(&run);
  // Two separate fields in the same state agree, so nothing that belongs to one object alone, such
  // as an address, may enter the hash.
  EXPECT_EQ(field->stateHash(), other.stateHash());

  const uint64_t start = field->stateHash();
  addBullet(10, 20, true);
  const uint64_t withBullet = field->stateHash();
  EXPECT_NE(withBullet, start);
  field->particles[0].x = 11;
  EXPECT_NE(field->stateHash(), withBullet);
  // The bullet is only marked here and not yet compacted away, so the hash has to pass over marked
  // entries.
  field->particles.remove(0);
  EXPECT_EQ(field->stateHash(), start) << "a removed bullet no longer counts";

  // Effects are cosmetic.
  field->effects_background.push(EffectParticle());
  EXPECT_EQ(field->stateHash(), start);

  // Order counts.
  auto a = addEnemy(1, 2, 3);
  auto b = addEnemy(4, 5, 6);
  const uint64_t ab = field->stateHash();
  // The same two enemies in another order are another state, because the passes walk the list in
  // order.
  std::swap(field->enemies[0], field->enemies[1]);
  EXPECT_NE(field->stateHash(), ab);

  const uint64_t before = field->stateHash();
  // The hash covers the run state as well as the field's lists.
  run.penalty += 1;
  EXPECT_NE(field->stateHash(), before);
}

TEST_F(FieldFixture, StageEndMayStartTheNextStageAtOnce) {
  auto next = shortLevel(50);
  // The new stage replaces the current level while that level's own update is still running, so
  // the step has to keep the old level alive until the update returns.
  field->onEndLevel = [&] { field->initLevel(next, 1); };
  std::weak_ptr<Level> first;
  {
    auto level = shortLevel(1);
    // The test keeps only a weak pointer, and the inner scope drops its own share, so whatever
    // keeps the level alive during the step is the field's.
    first = level;
    field->initLevel(level, 1);
  }
  field->step();  // the first stage ends inside its own update
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(field->currentLevel, next);
  // The new stage has cleared this flag during the callback, and the old stage's end must not
  // raise it again afterwards.
  EXPECT_FALSE(field->levelEnded);
  field->step();
  // The count is 1 after two steps, so the new stage was not ticked within the step that started
  // it.
  EXPECT_EQ(next->totalTicks, 1);
}
