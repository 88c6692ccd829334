// Reading the stage script files: value rules, the four kind files and the sequence file.
#include <climits>

#include <gtest/gtest.h>

#include "StageFakes.h"
#include "stage/SequenceItem.h"
#include "stage/SequenceItem_AddBoss.h"
#include "stage/StageReading.h"

using nlohmann::json;

namespace {

// The loaders are static and leave their results in GameDataMeister, so tests load a text and then
// look in its maps, its level or its reports.
struct LoaderFixture : StageDataFixture {
  // Standard kinds for sequence tests: bullet, attack, enemy kind and pattern "p".
  void loadBasics() {
    // Order matters in this helper: the bullet is loaded before the attack that names it, and the
    // attack before the pattern that names it. The enemy's "attack" word is different, since it
    // names a tile and not an entry of the attack map.
    GameDataMeister::loadBullets(R"({"bulletTypes":[{"name":"shot_circle","radius":7}]})");
    GameDataMeister::loadEnemies(
        R"({"enemyTypes":[{"name":"scout","type":"enemy_one","attack":"enemy_one_attack",)"
        R"("boxWidth":36,"boxHeight":30,"health":12,"dropScore":2}]})");
    GameDataMeister::loadAttacks(
        R"({"attackTypes":[{"name":"a","bullet":"shot_circle",)"
        R"("nodes":[{"delayTicks":600,"vel":3}]}]})");
    GameDataMeister::loadPatterns(
        R"({"patternTypes":[{"name":"p","nodes":[{"attack":"a","delayTicks":30,"repeat":1}]}]})");
  }
  // Gives null when the step is of another class and throws when the index is out of range. The
  // pointer belongs to the level's sequence, so it must not be used after that level is gone.
  template <class T>
  static T* stepAt(Level& level, size_t i) {
    return dynamic_cast<T*>(level.sequence.at(i).get());
  }
};

// The extra text lands right after a comma inside the spawn node, so it must start with a key,
// must not be empty and must not end with a comma. The helper closes the node, the list and the
// root object.
std::string wave(const std::string& extra) {
  return R"({"title":"T","nodes":[{"type":"enemy_spawn","enemy":"scout","pattern":"p",)" + extra +
         "}]}";
}

}  // namespace

TEST(StageReading, ValuesReadLeniently) {
  const json o = json::parse(R"({"i":12,"f":-2.7,"t":true,"no":false,"s":"-1","s2":"12abc",
    "s3":"abc","s4":" 2.5e1x","s5":".5","big":1e300,"nul":null,"arr":[1],"u":4000000000})");
  using namespace stageread;
  EXPECT_EQ(readInt(o, "i"), 12);
  // Fractions are cut toward zero, so -2.7 gives -2 and not -3.
  EXPECT_EQ(readInt(o, "f"), -2);
  EXPECT_EQ(readInt(o, "t"), 1);
  EXPECT_EQ(readInt(o, "no"), 0);
  EXPECT_EQ(readInt(o, "s"), -1);
  // Text is read up to the first character that cannot belong to a number: "12abc" gives 12, and
  // "abc", with no leading number, gives 0.
  EXPECT_EQ(readInt(o, "s2"), 12);
  EXPECT_EQ(readInt(o, "s3"), 0);
  // Numbers beyond the int range are clamped to its end, both for a huge float and for the whole
  // number 4000000000.
  EXPECT_EQ(readInt(o, "big"), INT_MAX);
  EXPECT_EQ(readInt(o, "u"), INT_MAX);
  EXPECT_EQ(readInt(o, "nul"), 0);
  EXPECT_EQ(readInt(o, "arr"), 0);
  EXPECT_EQ(readInt(o, "missing"), 0);
  EXPECT_DOUBLE_EQ(readFloat(o, "f"), -2.7);
  // The leading space is skipped, the exponent counts and the trailing x ends the number: 2.5
  // times 10 is 25.
  EXPECT_DOUBLE_EQ(readFloat(o, "s4"), 25);
  EXPECT_DOUBLE_EQ(readFloat(o, "s5"), 0.5);
  EXPECT_DOUBLE_EQ(readFloat(o, "t"), 1);
  EXPECT_DOUBLE_EQ(readFloat(o, "s3"), 0);
  // Truth follows the whole part: -2.7 becomes -2, which is not zero.
  EXPECT_TRUE(readBool(o, "f"));
  EXPECT_FALSE(readBool(o, "missing"));
  EXPECT_FALSE(readBool(json::parse(R"({"x":0.5})"), "x")) << "a fraction's whole part is 0";
  EXPECT_EQ(readText(o, "i"), "12");
  EXPECT_EQ(readText(o, "t"), "true");
  EXPECT_EQ(readText(o, "s"), "-1");
  // Null and missing keys give no value at all, which callers can tell apart from an empty text.
  EXPECT_FALSE(readText(o, "nul").has_value());
  EXPECT_FALSE(readText(o, "missing").has_value());
  EXPECT_FALSE(readText(json::array(), "x").has_value()) << "no object, no values";
}

TEST_F(LoaderFixture, BulletsNameTheirFrameAndTrail) {
  GameDataMeister::loadBullets(R"({"bulletTypes":[
    {"name":"big_circle","radius":12,"emitter":"teal"},
    {"name":"shot_circle","radius":6},
    {"name":"no_such_frame","radius":"5"},
    {"name":"shot_circle","radius":7,"emitter":"pink"}]})");
  auto& m = GameDataMeister::bulletMap;
  // Four entries carry three different names. The count is asserted before the lookups below
  // because indexing a map with an absent name would insert a null entry and then dereference it.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m["big_circle"]->type, TileIndices::BIG_CIRCLE);
  // The emitter words map to numbers: teal is 3, pink is 2, and an entry without the word gets 1.
  EXPECT_EQ(m["big_circle"]->emitterType, 3);
  // An unknown frame name still yields a bullet, with type 0, and its radius given as text is read
  // as a number.
  EXPECT_EQ(m["no_such_frame"]->type, 0);
  EXPECT_EQ(m["no_such_frame"]->emitterType, 1) << "blood without an emitter word";
  EXPECT_EQ(m["no_such_frame"]->radius, 5);
  EXPECT_EQ(m["shot_circle"]->radius, 7) << "a later entry of the same name replaces";
  EXPECT_EQ(m["shot_circle"]->emitterType, 2);
  GameDataMeister::loadBullets(R"({"bulletTypes" : []})");
  // Loading adds to the map without clearing it first, so an empty list leaves the three earlier
  // bullets in place.
  EXPECT_EQ(m.size(), 3u);
}

TEST_F(LoaderFixture, EnemiesGetTilesBoxesDropsAndEffects) {
  GameDataMeister::loadEnemies(R"({"enemyTypes":[
    {"name":"a","type":"enemy_two","attack":"enemy_two_attack","boxWidth":40,"boxHeight":30.9,
     "health":45,"dropScore":3,"effectType":"death_boss","deathType":"death_basic",
     "hitType":"hit_basic","dropLife":1},
    {"name":"b","type":"nothing","dropScore":0,"effectType":"sparkles"}]})");
  auto a = GameDataMeister::enemyMap.at("a");
  EXPECT_EQ(a->type, TileIndices::ENEMY_TWO);
  EXPECT_EQ(a->typeAttack, TileIndices::ENEMY_TWO_ATTACK);
  EXPECT_EQ(a->boxWidth, 40);
  EXPECT_EQ(a->boxHeight, 30) << "box sizes are read as Int";
  // The half is taken after the cut to a whole number: 30.9 becomes 30 and then 15, where the raw
  // value would give 15.45.
  EXPECT_EQ(a->boxHeightHalf, 15);
  EXPECT_EQ(a->health, 45);
  // Effect words map to numbers, the same way for all three fields: "death_boss" is 11, while
  // "death_basic" and "hit_basic" are 1. The unknown "sparkles" of kind b ends up as 0.
  EXPECT_EQ(a->effectType, 11);
  EXPECT_EQ(a->deathType, 1);
  EXPECT_EQ(a->hitType, 1);
  ASSERT_EQ(a->drops->size(), 1u) << "one drop entry of count 3, not three";
  // The entry comes from dropScore, whose value becomes the count. The dropLife key adds no second
  // entry.
  EXPECT_EQ(a->drops->at(0).type, 1);
  EXPECT_EQ(a->drops->at(0).count, 3);
  EXPECT_EQ(a->drops->at(0).tiles,
            (std::vector<int>{TileIndices::COLLECTIBLE, TileIndices::COLLECTIBLE_2}));
  auto b = GameDataMeister::enemyMap.at("b");
  EXPECT_EQ(b->type, 0);
  // A dropScore of 0 gives an empty list rather than a null one, so the list can be read without a
  // check.
  EXPECT_TRUE(b->drops->empty());
  EXPECT_EQ(b->effectType, 0);
  EXPECT_NE(a->drops, b->drops) << "each kind its own list";
}

TEST_F(LoaderFixture, AttackNodesAreCalculatedFromTheScript) {
  GameDataMeister::loadBullets(R"({"bulletTypes":[{"name":"shot_spiral","radius":6}]})");
  GameDataMeister::loadAttacks(R"({"attackTypes":[{"name":"x","bullet":"shot_spiral","repeat":1,
    "nodes":[{"delayTicks":60,"acc":0.05,"aimed":true,"angle":"-30","rotate":1,
              "calcMaxVel":9,"calcMinVel":1},
             {"delayTicks":"40","vel":-4,"hasLimits":true,"calcMaxVel":2,"calcMinVel":-4,
              "resetAngle":true}]}]})");
  auto x = GameDataMeister::attackMap.at("x");
  EXPECT_EQ(x->bullet, GameDataMeister::bulletMap.at("shot_spiral"));
  // The script's number 1 is accepted as true, as it is for rotate below.
  EXPECT_TRUE(x->repeat);
  ASSERT_EQ(x->nodes.size(), 2u);
  const AttackNode& n0 = x->nodes[0];
  EXPECT_TRUE(n0.needsCalculating);
  EXPECT_EQ(n0.ticksDelay, 60);
  EXPECT_EQ(n0.calcVel, 0) << "a missing vel reads 0, not the constructor's 3";
  EXPECT_EQ(n0.calcAcc, 0.05);
  EXPECT_TRUE(n0.aimAtPlayer);
  // The angle was written as the text "-30"; numbers in quotes are accepted here, as with the "40"
  // of the second node's delay.
  EXPECT_EQ(n0.calcAngle, -30);
  EXPECT_TRUE(n0.rotate);
  EXPECT_FALSE(n0.hasLimits) << "limits are read only with hasLimits";
  // The script's 9 and 1 are ignored without hasLimits, so the constructor's 10 and 0.1 remain.
  EXPECT_EQ(n0.calcMaxVel, 10);
  EXPECT_EQ(n0.calcMinVel, 0.1);
  EXPECT_FALSE(n0.resetAngle);
  const AttackNode& n1 = x->nodes[1];
  EXPECT_EQ(n1.ticksDelay, 40);
  EXPECT_TRUE(n1.hasLimits);
  EXPECT_EQ(n1.calcMaxVel, 2);
  EXPECT_EQ(n1.calcMinVel, -4);
  EXPECT_TRUE(n1.resetAngle);
  // Even with hasLimits, the script changes the calc limits alone; the per-axis limits keep the
  // constructor's 100 and -100.
  EXPECT_EQ(n1.maxVelX, 100);
  EXPECT_EQ(n1.minVelY, -100);
}

TEST(AttackNode, ConstructorDefaults) {
  AttackNode n(10, 1, 2, 3, 4, 0, 5);
  EXPECT_EQ(n.maxVelX, 100);
  EXPECT_EQ(n.maxVelY, 100);
  EXPECT_EQ(n.minVelX, -100);
  EXPECT_EQ(n.minVelY, -100);
  EXPECT_EQ(n.calcVel, 3);
  EXPECT_EQ(n.calcAcc, 0.1);
  EXPECT_EQ(n.calcMinVel, 0.1);
  EXPECT_EQ(n.calcMaxVel, 10);
  // Every flag starts off, so a node built directly is not calculated unless someone sets
  // needsCalculating, while the loader sets it on the nodes it reads.
  EXPECT_FALSE(n.hasLimits || n.needsCalculating || n.aimAtPlayer || n.rotate || n.resetAngle);
}

TEST_F(LoaderFixture, PatternNodesExpandByRepeat) {
  loadBasics();
  GameDataMeister::loadPatterns(R"({"patternTypes":[{"name":"fan","repeat":false,"offsetY":12,
    "nodes":[{"attack":"wait","delayTicks":50,"repeat":1},
             {"attack":"a","delayTicks":0,"repeat":5,"repeatAngleOffset":-10,"symmetry":true,
              "symmetryRepeatAngle":"1","symmetryAngle":"-1"},
             {"attack":"a","delayTicks":0,"repeat":3,"repeatAngleOffset":120,
              "symmetryAngle":-1},
             {"attack":"a","delayTicks":9,"repeat":0}]}]})");
  auto fan = GameDataMeister::patternMap.at("fan");
  EXPECT_FALSE(fan->repeat);
  EXPECT_EQ(fan->offsetX, 0);
  EXPECT_EQ(fan->offsetY, 12);
  ASSERT_EQ(fan->nodes.size(), 9u) << "1 + 5 + 3 + nothing for repeat 0";
  EXPECT_TRUE(fan->nodes[0].wait);
  // The word "wait" is not looked up as an attack: the node gets its wait flag and its delay but a
  // null attack, so code that follows the attack pointer must test for this.
  EXPECT_EQ(fan->nodes[0].attack, nullptr);
  EXPECT_EQ(fan->nodes[0].delayTicks, 50);
  for (int i = 0; i < 5; ++i) {
    const PatternNode& n = fan->nodes[static_cast<size_t>(1 + i)];
    // Each copy's offset is its index times the script's value, so the five copies get 0, -10,
    // -20, -30 and -40. The first copy is never turned.
    EXPECT_EQ(n.repeatAngleOffset, -10.0 * i);
    // Every copy keeps the full repeat count from the script, not its own position in the row.
    EXPECT_EQ(n.repeat, 5);
    EXPECT_EQ(n.attack, GameDataMeister::attackMap.at("a")) << "copies share one attack";
    EXPECT_TRUE(n.symmetry);
    EXPECT_EQ(n.symmetryRepeatAngle, 1);
    EXPECT_EQ(n.symmetryAngle, -1);
  }
  // Nodes 6 to 8 are the three copies of the 120 degree entry, with offsets 0, 120 and 240.
  EXPECT_EQ(fan->nodes[8].repeatAngleOffset, 240);
  EXPECT_EQ(fan->nodes[8].symmetryAngle, -1) << "text and number alike";
  EXPECT_EQ(fan->nodes[8].symmetryRepeatAngle, 0) << "a missing key reads 0";
}

TEST_F(LoaderFixture, WavesAddOneEnemyAndDelayPerRepeat) {
  loadBasics();
  GameDataMeister::loadSequence(wave(
      R"("spawnX":100,"spawnY":-40,"repeatOffsetX":170,"repeatOffsetY":-5,"repeatSpawn":3,
      "delayTicks":60,"nodes":[{"type":"linear","ticks":60,"vectorY":300},{"type":"kill"}])"));
  auto level = GameDataMeister::level;
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name, "T");
  // A missing subtitle becomes an empty text.
  EXPECT_EQ(level->subname, "");
  // Three repeats give three pairs, each an enemy step followed by its delay step, so the last
  // enemy is also followed by a delay.
  ASSERT_EQ(level->sequence.size(), 6u);
  const int xs[] = {100, 270, 440};
  for (int i = 0; i < 3; ++i) {
    // Enemies sit at even indexes and their delays at the odd ones after them. Repeat i adds i
    // times the offsets to the spawn point, which gives x 100, 270, 440 and y -40, -45, -50.
    auto* e = stepAt<SequenceItem_AddEnemy>(*level, static_cast<size_t>(2 * i));
    auto* d = level->sequence[static_cast<size_t>(2 * i + 1)].get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->enX, xs[i]);
    EXPECT_EQ(e->enY, -40 - 5 * i);
    EXPECT_EQ(e->enemyType, GameDataMeister::enemyMap.at("scout"));
    EXPECT_EQ(e->attackPattern, GameDataMeister::patternMap.at("p"));
    ASSERT_EQ(e->movement->size(), 2u);
    EXPECT_EQ(e->movement->at(0).type, MoveNode::LINEAR);
    EXPECT_EQ(e->movement->at(0).vectorY, 300);
    // A delay is a plain SequenceItem with no class of its own. The exact type is compared because
    // a cast to the base class would also accept every derived step.
    EXPECT_EQ(typeid(*d), typeid(SequenceItem));
    EXPECT_EQ(d->ticksDelay, 60);
  }
  EXPECT_NE(stepAt<SequenceItem_AddEnemy>(*level, 0)->movement,
            stepAt<SequenceItem_AddEnemy>(*level, 2)->movement)
      << "every enemy its own nodes";
}

TEST_F(LoaderFixture, WaveOffsetsAndDelaysFollowTheNumberRules) {
  loadBasics();
  // The offset is multiplied by the repeat index first and cut toward zero afterwards. With 2.5
  // this gives 0, 2.5, 5 and 7.5, stored as 0, 2, 5 and 7; cutting the offset first would give 0,
  // 2, 4 and 6. With -2.5 the second enemy stands at -2. An offset in quotes works like the
  // number.
  struct Case {
    std::string extra;
    std::vector<int> xs;
    size_t steps;
  } cases[] = {
      {R"("repeatOffsetX":2.5,"repeatSpawn":4,"delayTicks":0)", {0, 2, 5, 7}, 4},
      {R"("repeatOffsetX":-2.5,"repeatSpawn":2)", {0, -2}, 2},
      {R"("repeatOffsetX":"30","repeatSpawn":2,"delayTicks":"60")", {0, 30}, 2},
      {R"("repeatOffsetX":10,"repeatSpawn":2,"delayTicks":0.5)", {0, 10}, 4},
      {R"("repeatSpawn":0)", {}, 0},
      {R"("repeatSpawn":-3)", {}, 0},
  };
  for (const auto& c : cases) {
    GameDataMeister::loadSequence(wave(c.extra + R"(,"nodes":[{"type":"kill"}])"));
    auto& seq = GameDataMeister::level->sequence;
    // The step count shows whether delays were added. A delay of 0, a missing one and the text
    // "60" add none, so two enemies stay two steps, while the number 0.5 adds one per enemy and
    // makes four. Unlike the offset, the delay must therefore be a real number in the script. A
    // repeat of 0 or below adds nothing.
    ASSERT_EQ(seq.size(), c.steps) << c.extra;
    std::vector<int> xs;
    // The cast gives null for delay steps, so they are skipped and the spawn positions stay in
    // order.
    for (auto& s : seq)
      if (auto* e = dynamic_cast<SequenceItem_AddEnemy*>(s.get())) xs.push_back(e->enX);
    EXPECT_EQ(xs, c.xs) << c.extra;
  }
}

TEST_F(LoaderFixture, MovementWordsAndDefaults) {
  loadBasics();
  GameDataMeister::loadSequence(wave(R"("repeatSpawn":1,"nodes":[
    {"type":"no_shoot"},{"type":"arc_neg_reverse","ticks":90,"vectorX":0,"vectorY":"200"},
    {"type":"Linear","ticks":5},{"type":"dest_ease_out","ticks":60,"vectorX":280,"vectorY":150},
    {"type":"goto","gotoIndex":1}])"));
  auto* e = stepAt<SequenceItem_AddEnemy>(*GameDataMeister::level, 0);
  ASSERT_NE(e, nullptr);
  const auto& m = *e->movement;
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].type, MoveNode::NO_SHOOT);
  // A movement node without ticks reads as 0.
  EXPECT_EQ(m[0].ticksDelay, 0);
  EXPECT_EQ(m[1].type, MoveNode::ARC_NEG_REVERSE);
  EXPECT_EQ(m[1].vectorY, 200);
  // Words are matched with their case, so "Linear" with a capital is unknown although "linear" is
  // a valid movement.
  EXPECT_EQ(m[2].type, MoveNode::WAIT) << "an unknown word is a wait";
  EXPECT_EQ(m[3].type, MoveNode::DEST_EASE_OUT);
  EXPECT_EQ(m[4].type, MoveNode::GOTO);
  EXPECT_EQ(m[4].gotoIndex, 1);
  // The unknown word is accepted silently: it becomes a wait and no report is written.
  EXPECT_TRUE(GameDataMeister::reports.empty());
}

TEST_F(LoaderFixture, ScriptStepsInOrderAndTypeWordsExact) {
  GameDataMeister::loadSequence(R"({"title":"","subtitle":"","nodes":[
    {"type":"changeBackground","bg":5},{"type":"music","musicName":"victory","musicLoop":false},
    {"type":"delay","delayTicks":480},{"type":"startFireworks"},{"type":"Delay","delayTicks":9},
    {"type":"delay","delayTicks":840},{"type":"changeBackground","bg":4},
    {"type":"tutorial","message":"Hi\nthere"},{"nodes":[]},{"type":"tutorial"}]})");
  auto& seq = GameDataMeister::level->sequence;
  // Ten nodes give eight steps. The "Delay" with a capital and the node without a type are
  // dropped, unlike unknown movement words, which still take a place in their list.
  ASSERT_EQ(seq.size(), 8u);
  EXPECT_EQ(dynamic_cast<SequenceItem_BgChange*>(seq[0].get())->bg, 5);
  auto* music = dynamic_cast<SequenceItem_MusicChange*>(seq[1].get());
  EXPECT_EQ(music->musicName, "victory");
  EXPECT_FALSE(music->loop);
  EXPECT_EQ(seq[2]->ticksDelay, 480);
  EXPECT_NE(dynamic_cast<SequenceItem_Fireworks*>(seq[3].get()), nullptr);
  // Finding 840 at index 4 shows that the dropped "Delay" left no gap and no placeholder.
  EXPECT_EQ(seq[4]->ticksDelay, 840);
  EXPECT_EQ(dynamic_cast<SequenceItem_BgChange*>(seq[5].get())->bg, 4);
  // The backslash and n are two characters in the raw string; the JSON parser turns them into one
  // line break.
  EXPECT_EQ(dynamic_cast<SequenceItem_Message*>(seq[6].get())->message, "Hi\nthere");
  // A message step with no text is not the empty text that hides the box.
  EXPECT_EQ(dynamic_cast<SequenceItem_Message*>(seq[7].get())->message, std::nullopt);
  EXPECT_EQ(GameDataMeister::level->name, "");
  // Every step points back to the level that holds it, so steps must not be moved to another level
  // without updating this pointer.
  for (auto& s : seq) EXPECT_EQ(s->level, GameDataMeister::level.get());
}

TEST_F(LoaderFixture, BossPhasesGetBodiesKindsAndEmitters) {
  loadBasics();
  GameDataMeister::loadSequence(R"({"nodes":[{"type":"boss_spawn","name":"Warden",
    "picture":"img/boss.png","effectType":"effect_basic","deathType":"death_boss",
    "hitType":"hit_basic","stages":[
      {"hp":900,"spawnX":280,"spawnY":-100,"boxWidth":80.6,"boxHeight":70,"type":"boss_one",
       "movementNodes":[{"type":"dest_ease_out","ticks":90,"vectorX":280,"vectorY":150},
                        {"type":"stop"}],
       "emitters":[{"pattern":"p","spawnX":240,"spawnY":-90,
                    "movementNodes":[{"type":"no_shoot"},{"type":"stop"}]},
                   {"pattern":"p","movementNodes":[{"type":"stop"}]}]},
      {"hp":"1200","boxWidth":90,"boxHeight":80,"type":"boss_two",
       "movementNodes":[{"type":"wait","ticks":10},{"type":"goto","gotoIndex":0}]}]}]})");
  auto& seq = GameDataMeister::level->sequence;
  // The whole boss is one step of the sequence, however many phases it has.
  ASSERT_EQ(seq.size(), 1u);
  auto* step = dynamic_cast<SequenceItem_AddBoss*>(seq[0].get());
  ASSERT_NE(step, nullptr);
  const Boss& boss = *step->boss;
  EXPECT_EQ(boss.name, "Warden");
  EXPECT_EQ(boss.picture, "img/boss.png");
  EXPECT_EQ(boss.level, GameDataMeister::level.get());
  EXPECT_EQ(boss.currentStage, 0);
  ASSERT_EQ(boss.stages.size(), 2u);
  const Enemy& b0 = *boss.stages[0]->enemy;
  EXPECT_EQ(b0.x, 280);
  EXPECT_EQ(b0.y, -100);
  EXPECT_EQ(b0.health, 900);
  // The body keeps the fraction of 80.6, and so a half of 40.3, while its kind stores 80. Code
  // that mixes the two boxes will see slightly different sizes.
  EXPECT_DOUBLE_EQ(b0.boxWidth, 80.6);
  EXPECT_DOUBLE_EQ(b0.boxWidthHalf, 40.3);
  EXPECT_EQ(b0.type->boxWidth, 80) << "the kind's box is read as Int";
  EXPECT_EQ(b0.currentType, TileIndices::BOSS_ONE);
  EXPECT_EQ(b0.type->type, TileIndices::BOSS_ONE);
  EXPECT_EQ(b0.type->typeAttack, 0);
  // Each phase has a kind built from its own entry, so the kind's health equals the phase's hp.
  EXPECT_EQ(b0.type->health, 900);
  EXPECT_TRUE(b0.type->drops->empty());
  EXPECT_EQ(b0.attackPattern, nullptr) << "bodies do not fire";
  EXPECT_FALSE(b0.isEmitter);
  ASSERT_EQ(boss.stages[0]->emitters.size(), 2u);
  const Enemy& em = *boss.stages[0]->emitters[0];
  // Emitters are Enemy objects too, told apart by this flag. They carry the pattern that the body
  // lacks, but have no kind, so code that handles both must not read the type of an emitter.
  EXPECT_TRUE(em.isEmitter);
  EXPECT_EQ(em.x, 240);
  EXPECT_EQ(em.y, -90);
  EXPECT_EQ(em.attackPattern, GameDataMeister::patternMap.at("p"));
  EXPECT_EQ(em.type, nullptr) << "an emitter has no kind";
  EXPECT_EQ(em.movement->size(), 2u);
  // An emitter without a spawn point starts at 0 and does not take over its phase's 280.
  EXPECT_EQ(boss.stages[0]->emitters[1]->x, 0);
  const Enemy& b1 = *boss.stages[1]->enemy;
  EXPECT_EQ(b1.x, 0);
  EXPECT_EQ(b1.y, 0) << "a phase without a spawn point starts at (0, 0)";
  // The hp of the second phase is the text "1200" and is read as a number.
  EXPECT_EQ(b1.health, 1200);
  // The effect, death and hit words stand once on the boss node, and each phase's kind receives
  // the same three numbers.
  for (const auto& s : boss.stages) {
    EXPECT_EQ(s->enemy->type->effectType, 1);
    EXPECT_EQ(s->enemy->type->deathType, 11);
    EXPECT_EQ(s->enemy->type->hitType, 1);
  }
  EXPECT_TRUE(GameDataMeister::reports.empty());
}

TEST_F(LoaderFixture, UnparsableTextsChangeNothing) {
  loadBasics();
  GameDataMeister::loadSequence(wave(R"("repeatSpawn":1,"nodes":[{"type":"kill"}])"));
  auto before = GameDataMeister::level;
  // Cleared so that the indexes below count just the four failing loads.
  GameDataMeister::reports.clear();
  // The four bad texts differ: one cut off, one empty, one valid but without the expected list,
  // and one that is not JSON. Each must leave its earlier data in place and add one report, in the
  // order of the calls.
  GameDataMeister::loadPatterns("{\"patternTypes\": [");
  GameDataMeister::loadBullets("");
  GameDataMeister::loadEnemies("{\"enemies\": []}");
  GameDataMeister::loadSequence("not json");
  EXPECT_EQ(GameDataMeister::level, before) << "the previous level stays";
  EXPECT_EQ(GameDataMeister::patternMap.count("p"), 1u);
  ASSERT_EQ(GameDataMeister::reports.size(), 4u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message free to vary.
  EXPECT_EQ(GameDataMeister::reports[0].rfind("Error loading patterns: ", 0), 0u);
  EXPECT_EQ(GameDataMeister::reports[1].rfind("Error loading bullets: ", 0), 0u);
  // The text parses well here, so the message is the loader's own and can be compared in full.
  EXPECT_EQ(GameDataMeister::reports[2], "Error loading enemies: no \"enemyTypes\" list");
  EXPECT_EQ(GameDataMeister::reports[3].rfind("Error loading sequence: ", 0), 0u);
  // A later sequence still resolves against the kinds loaded before.
  GameDataMeister::loadSequence(wave(R"("repeatSpawn":1,"nodes":[{"type":"kill"}])"));
  auto* e = stepAt<SequenceItem_AddEnemy>(*GameDataMeister::level, 0);
  // The failed pattern load kept "p", so the new level's enemy can still point to it.
  EXPECT_EQ(e->attackPattern, GameDataMeister::patternMap.at("p"));
}

TEST_F(LoaderFixture, DeeplyNestedTextIsRejectedWithoutCrashing) {
  // The brackets balance, so the depth of 200000 is the unusual thing about the text. Code that
  // calls itself once per level could run out of stack on it.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  GameDataMeister::loadSequence(deep);
  // Here the deep list sits under the expected key, so the depth is also met inside an otherwise
  // normal root object.
  GameDataMeister::loadPatterns("{\"patternTypes\":" + deep + "}");
  // One report per load; the count relies on the test starting with no reports.
  EXPECT_EQ(GameDataMeister::reports.size(), 2u);
}
