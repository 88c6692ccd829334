// Stage data can come from outside (the stage-data editor reads it from disk): every bad record
// is reported and dropped, and nothing hangs, crashes or reads out of range.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "StageFakes.h"
#include "engine/OakLog.h"
#include "stage/SequenceItem.h"
#include "stage/SequenceItem_AddBoss.h"

namespace {

// Feeds malformed stage JSON to the loaders and checks that the problem appears in
// GameDataMeister::reports, that the record is missing from the static maps and that the level
// built around it still runs to its end. The fixture first loads one good bullet, enemy, attack
// and pattern, so a case can replace exactly one of them. Small string helpers splice a fragment
// into an otherwise valid script, and a table of such scripts drives the parameterized test. The
// plain tests on the same fixture probe the edges: largest allowed repeats, step budgets, clamped
// counters, nameless entries and scripts without steps.
const char* kBullets = R"({"bulletTypes":[{"name":"shot_circle","radius":7}]})";
const char* kEnemies =
    R"({"enemyTypes":[{"name":"scout","type":"enemy_one","health":5,"dropScore":2}]})";
// Names shot_circle from kBullets, so it loads only after the bullets; an attack with an unknown
// bullet kind is dropped.
const char* kAttacks =
    R"({"attackTypes":[{"name":"a","bullet":"shot_circle","nodes":[{"delayTicks":600,"vel":3}]}]})";
const char* kPatterns =
    R"({"patternTypes":[{"name":"p","nodes":[{"attack":"a","delayTicks":30,"repeat":1}]}]})";

// The leading 5-tick delay is a good step in front of the node under test. If that node is
// dropped, exactly one step is left, which is what the parameterized test counts.
std::string sequenceWith(const std::string& node) {
  return R"({"title":"T","nodes":[{"type":"delay","delayTicks":5},)" + node + "]}";
}

// The given fields come last in the object, and the parser keeps the last value of a repeated key.
// A case can therefore override a default: "repeatSpawn":1001 replaces the 2 written before it.
// Left alone, the wave spawns two scouts ten ticks apart.
std::string waveWith(const std::string& fields) {
  return sequenceWith(R"({"type":"enemy_spawn","enemy":"scout","pattern":"p","repeatSpawn":2,)"
                      R"("delayTicks":10,)" +
                      fields + "}");
}

// The argument is the raw JSON array, brackets included, so a case can also pass an empty one.
std::string bossWith(const std::string& stages) {
  return sequenceWith(R"({"type":"boss_spawn","name":"B","stages":)" + stages + "}");
}

// A list (or object) nested deeper than anything can print without running out of stack.
std::string deeplyNested(bool object) {
  // Deep enough that a recursive printer would exhaust the stack. The reports are expected to show
  // only "[...]" or "{...}" for such a value.
  const int depth = 100000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += object ? "{\"a\":" : "[";
  text += "1";
  // As many closers as openers keep the text valid JSON. Unbalanced text would stop at the syntax
  // check and never reach the name lookup that the case is about.
  text.append(depth, object ? '}' : ']');
  return text;
}

// n copies of an entry, comma-separated, for scripts whose repeats multiply into many records.
std::string times(int n, const std::string& entry) {
  // Starts from one copy so that no comma leads or trails; n has to be at least 1. times(3, "x")
  // gives "x,x,x".
  std::string out = entry;
  for (int i = 1; i < n; ++i) out += "," + entry;
  return out;
}

// A valid phase to put in front of a broken one, which shows that the reports number phases from
// 1: the second entry is "phase 2".
const char* kGoodPhase =
    R"({"hp":10,"type":"boss_one","movementNodes":[{"type":"stop"}],)"
    R"("emitters":[{"pattern":"p","movementNodes":[{"type":"stop"}]}]})";

// One row of the table. The words in what become the test's name, so two rows must still differ
// once spaces and punctuation are gone; the test framework refuses duplicate names.
struct BadScript {
  const char* what;
  // Picks the loader that receives the text and the checks that follow it.
  char file;  // p(atterns), a(ttacks), e(nemies), s(equence)
  std::string text;
  const char* reported;  // a piece of the report line
};

// Found by the test framework through argument-dependent lookup, so it has to stay in the
// namespace of BadScript. Without it a failure would show the struct as raw bytes.
void PrintTo(const BadScript& bad, std::ostream* out) { *out << bad.what; }

// The case's words run together: "pattern with an empty node list" -> PatternWithAnEmptyNodeList.
std::string caseName(const ::testing::TestParamInfo<BadScript>& info) {
  std::string name;
  bool wordStart = true;
  for (const char* c = info.param.what; *c; ++c) {
    // Test names may hold only letters, digits and underscores, so other characters are skipped.
    // The casts matter because the character functions are undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(*c)))
      name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    // Set after the letter is written, so the flag describes the character before the next one:
    // "hp below 1" becomes HpBelow1.
    wordStart = !std::isalnum(static_cast<unsigned char>(*c));
  }
  return name;
}

// Also used by the TEST_F tests below, which have no parameter and so must not call GetParam().
struct BadScriptFixture : ::testing::TestWithParam<BadScript> {
  void SetUp() override {
    // The loaders keep their maps and reports in static state, so without this reset one test's
    // records would be visible in the next.
    GameDataMeister::resetDefaults();
    TilesheetMeister::particleAtlas = registryAtlas();
    // The order follows the references: attacks look up bullets by name, and patterns look up
    // attacks.
    GameDataMeister::loadBullets(kBullets);
    GameDataMeister::loadEnemies(kEnemies);
    GameDataMeister::loadAttacks(kAttacks);
    GameDataMeister::loadPatterns(kPatterns);
    // A fatal failure here skips the test body. It also ensures that the reports found later come
    // from the script under test.
    ASSERT_TRUE(GameDataMeister::reports.empty());
  }
  void TearDown() override {
    GameDataMeister::resetDefaults();
    TilesheetMeister::reset();
  }
};

std::vector<BadScript> badScripts() {
  // Each 'p', 'a' or 'e' row reuses the name of a good record from SetUp, so a drop must also
  // remove that one. In the budget rows no single count breaks the limit of 1000; only the product
  // does: 1001 nodes of 1000 repeats make 1,001,000 pattern steps, and 1000 waits plus a kill for
  // 1000 enemies make 1,001,000 movement steps.
  return {
      {"pattern that never waits a tick", 'p',
       R"({"patternTypes":[{"name":"p","nodes":[{"attack":"a","delayTicks":0,"repeat":3},)"
       R"({"attack":"wait","delayTicks":-4,"repeat":1}]}]})",
       "no node that waits at least one tick"},
      {"pattern with an empty node list", 'p', R"({"patternTypes":[{"name":"p","nodes":[]}]})",
       "has no nodes"},
      {"pattern whose nodes all repeat 0 times", 'p',
       R"({"patternTypes":[{"name":"p","nodes":[{"attack":"a","delayTicks":5,"repeat":0}]}]})",
       "has no nodes"},
      {"pattern naming an undefined attack", 'p',
       R"({"patternTypes":[{"name":"p","nodes":[{"attack":"ghost","delayTicks":5,"repeat":1}]}]})",
       "undefined attack \"ghost\""},
      {"pattern repeating a node more than 1000 times", 'p',
       R"({"patternTypes":[{"name":"p","nodes":[{"attack":"a","delayTicks":1,"repeat":1001}]}]})",
       "1001 times"},
      {"attack without nodes", 'a', R"({"attackTypes":[{"name":"a","bullet":"shot_circle"}]})",
       "has no nodes"},
      {"attack naming an undefined bullet kind", 'a',
       R"({"attackTypes":[{"name":"a","bullet":"nothing","nodes":[{"delayTicks":9}]}]})",
       "undefined bullet kind"},
      {"enemy kind dropping more than 1000 crystals", 'e',
       R"({"enemyTypes":[{"name":"scout","dropScore":5000}]})", "5000 crystals"},
      {"wave of an undefined enemy kind", 's',
       sequenceWith(R"({"type":"enemy_spawn","enemy":"ghost","repeatSpawn":1,)"
                    R"("nodes":[{"type":"kill"}]})"),
       "undefined enemy kind \"ghost\""},
      {"wave with an undefined pattern", 's',
       waveWith(R"("pattern":"nope","nodes":[{"type":"kill"}])"),
       "undefined pattern"},
      {"wave of more than 1000 enemies", 's',
       waveWith(R"("repeatSpawn":1001,"nodes":[{"type":"kill"}])"), "1001 enemies"},
      {"wave with an empty movement list", 's', waveWith(R"("nodes":[])"),
       "an empty movement list"},
      {"wave without a movement list", 's', waveWith(R"("spawnX":3)"), "an empty movement list"},
      {"movement index out of range", 's',
       waveWith(R"("nodes":[{"type":"wait","ticks":5},{"type":"goto","gotoIndex":2}])"),
       "movement index 2 out of range"},
      {"negative movement index", 's',
       waveWith(R"("nodes":[{"type":"goto","gotoIndex":-1}])"), "movement index -1 out of range"},
      {"pattern naming its attack by a deeply nested list", 'p',
       R"({"patternTypes":[{"name":"p","nodes":[{"attack":)" + deeplyNested(false) +
           R"(,"delayTicks":5,"repeat":1}]}]})",
       "undefined attack \"[...]\""},
      {"wave naming its enemy kind by a deeply nested object", 's',
       sequenceWith(R"({"type":"enemy_spawn","enemy":)" + deeplyNested(true) +
                    R"(,"repeatSpawn":1,"nodes":[{"type":"kill"}]})"),
       "undefined enemy kind \"{...}\""},
      {"patterns whose repeats build more than a million steps", 'p',
       R"({"patternTypes":[{"name":"p","nodes":[)" +
           times(1001, R"({"attack":"a","delayTicks":1,"repeat":1000})") + "]}]}",
       "past 1000000 pattern steps"},
      {"wave whose copies build more than a million movement steps", 's',
       waveWith(R"("repeatSpawn":1000,"nodes":[)" + times(1000, R"({"type":"wait","ticks":2})") +
                R"(,{"type":"kill"}])"),
       "past 1000000 movement steps"},
      {"boss without phases", 's', bossWith("[]"), "without phases"},
      {"boss whose phases are missing", 's',
       sequenceWith(R"({"type":"boss_spawn","name":"B"})"), "without phases"},
      {"boss phase with hp below 1", 's', bossWith(std::string("[") + kGoodPhase + R"(,{"hp":0}])"),
       "phase 2 has hp 0"},
      {"boss emitter firing an undefined pattern", 's',
       bossWith(R"([{"hp":10,"movementNodes":[{"type":"stop"}],"emitters":[{"pattern":"zz",)"
                R"("movementNodes":[{"type":"stop"}]}]}])"),
       "undefined pattern \"zz\""},
      {"boss body without movement", 's', bossWith(R"([{"hp":10}])"), "an empty movement list"},
      {"boss body that its own movement removes", 's',
       bossWith(R"([{"hp":10,"movementNodes":[{"type":"wait","ticks":9},{"type":"kill"}]}])"),
       "can remove it"},
      {"boss emitter with a movement index out of range", 's',
       bossWith(R"([{"hp":10,"movementNodes":[{"type":"stop"}],"emitters":[{"pattern":"p",)"
                R"("movementNodes":[{"type":"goto","gotoIndex":7}]}]}])"),
       "out of range"},
  };
}

}  // namespace

TEST_P(BadScriptFixture, IsReportedDroppedAndHarmless) {
  const BadScript& bad = GetParam();
  switch (bad.file) {
    case 'p': GameDataMeister::loadPatterns(bad.text); break;
    case 'a':
      GameDataMeister::loadAttacks(bad.text);
      // The pattern from SetUp was resolved against the old attack. Loading it again makes the
      // loader look the attack up anew, fail and drop the pattern, so the check on "p" below
      // covers both kinds of file.
      GameDataMeister::loadPatterns(kPatterns);  // now names a dropped attack
      break;
    case 'e': GameDataMeister::loadEnemies(bad.text); break;
    default: break;
  }
  // The wave names scout and p. Whichever of them the script has just removed, the wave cannot be
  // resolved and is dropped too.
  if (bad.file != 's') {
    // The kinds the file names but got dropped resolve to nothing, not to an older record.
    GameDataMeister::loadSequence(waveWith(R"("nodes":[{"type":"kill"}])"));
  } else {
    GameDataMeister::loadSequence(bad.text);
  }
  // Fatal, because the failure message below reads reports.front().
  ASSERT_FALSE(GameDataMeister::reports.empty());
  // Searches all reports, since one script can cause several: a dropped enemy kind is reported,
  // and then the wave that names it.
  bool found = false;
  for (const auto& r : GameDataMeister::reports)
    found = found || r.find(bad.reported) != std::string::npos;
  EXPECT_TRUE(found) << bad.what << ": " << GameDataMeister::reports.front();
  // SetUp had stored a good "p", so a count of zero shows that the old record was removed rather
  // than kept in place of the dropped one.
  if (bad.file == 'a' || bad.file == 'p') { EXPECT_EQ(GameDataMeister::patternMap.count("p"), 0u); }
  if (bad.file == 'e') { EXPECT_EQ(GameDataMeister::enemyMap.count("scout"), 0u); }

  // The level keeps its good steps (the leading delay) and nothing of the bad record.
  auto level = GameDataMeister::level;
  ASSERT_TRUE(level);
  // Just the 5-tick delay from sequenceWith.
  ASSERT_EQ(level->sequence.size(), 1u) << bad.what;
  FakeScene scene;
  FakeHud hud;
  attach(*level, scene, hud);
  // Ten updates are more than the delay needs. The surplus ones show that a finished level does
  // not call for its end a second time.
  for (int i = 0; i < 10; ++i) level->update();
  EXPECT_TRUE(level->finished);
  EXPECT_EQ(scene.endLevelCalls, 1);
  EXPECT_TRUE(scene.enemies.empty());
}

INSTANTIATE_TEST_SUITE_P(EachBadScript, BadScriptFixture, ::testing::ValuesIn(badScripts()),
                         caseName);

TEST_F(BadScriptFixture, MovementRunningPastItsEndEndsAsStop) {
  struct Case {
    const char* nodes;
    // In each row this is one more than the nodes written, for the STOP that the loader appends.
    size_t expectedSize;  // after the loader's fix
  } cases[] = {
      {R"([{"type":"linear","ticks":30,"vectorY":100}])", 2},
      {R"([{"type":"wait","ticks":3},{"type":"no_shoot"},{"type":"shoot"}])", 4},
      {R"([{"type":"kill"}])", 2},  // a kill at the head is stepped over
      {R"([{"type":"wait","ticks":3},{"type":"goto","gotoIndex":1}])", 3},  // onto itself
  };
  for (const auto& c : cases) {
    GameDataMeister::reports.clear();
    GameDataMeister::loadSequence(waveWith(std::string("\"nodes\":") + c.nodes));
    auto& seq = GameDataMeister::level->sequence;
    // The leading delay, then an enemy and a delay for each of the two spawns: 1 + 2 * 2 = 5. The
    // first enemy is therefore step 1.
    ASSERT_EQ(seq.size(), 5u) << c.nodes;
    auto* spawn = dynamic_cast<SequenceItem_AddEnemy*>(seq[1].get());
    ASSERT_NE(spawn, nullptr);
    ASSERT_EQ(spawn->movement->size(), c.expectedSize) << c.nodes;
    EXPECT_EQ(spawn->movement->back().type, MoveNode::STOP) << c.nodes;
    // One report for the wave, although two enemies are spawned from it.
    ASSERT_EQ(GameDataMeister::reports.size(), 1u) << c.nodes;
    EXPECT_NE(GameDataMeister::reports[0].find("runs past its end"), std::string::npos);
  }
  // Lists that end properly are left alone.
  for (const char* nodes : {R"([{"type":"linear","ticks":3},{"type":"kill"}])",
                            R"([{"type":"wait","ticks":3},{"type":"goto","gotoIndex":0}])",
                            R"([{"type":"shoot"},{"type":"stop"}])"}) {
    // Cleared for each list, since reports pile up across loads. A goto back to a timed step is a
    // proper ending, as it loops for good without running off the list.
    GameDataMeister::reports.clear();
    GameDataMeister::loadSequence(waveWith(std::string("\"nodes\":") + nodes));
    EXPECT_TRUE(GameDataMeister::reports.empty()) << nodes;
  }
}

// The limit is inclusive: 1000 passes here, while the table shows 1001 being dropped.
TEST_F(BadScriptFixture, RepeatCountsUpToAThousandAreFine) {
  GameDataMeister::loadPatterns(
      R"({"patternTypes":[{"name":"q","nodes":[{"attack":"a","delayTicks":1,"repeat":1000}]}]})");
  // Repeats are unrolled at load time, one stored node for each repetition.
  EXPECT_EQ(GameDataMeister::patternMap.at("q")->nodes.size(), 1000u);
  GameDataMeister::loadSequence(
      waveWith(R"("repeatSpawn":1000,"nodes":[{"type":"wait","ticks":1},{"type":"kill"}])"));
  // The leading delay plus an enemy and a delay for each spawn: 1 + 2 * 1000.
  EXPECT_EQ(GameDataMeister::level->sequence.size(), 2001u);
  EXPECT_TRUE(GameDataMeister::reports.empty());
}

TEST_F(BadScriptFixture, MovementStepBudgetCountsWholeSequencesAndStartsAfreshOnEachLoad) {
  // 500 waits and a kill are 501 nodes, times 1000 enemies. The wave has no delayTicks, so it adds
  // 1000 enemy steps and no delays.
  const std::string wave = R"({"type":"enemy_spawn","enemy":"scout","repeatSpawn":1000,"nodes":[)" +
                           times(500, R"({"type":"wait","ticks":2})") + R"(,{"type":"kill"}]})";
  const std::string text = R"({"nodes":[)" + wave + "," + wave + "]}";
  // If the count carried over, the second load would start at 501,000, its first wave would
  // already pass the million and the sequence would be empty.
  for (int load = 0; load < 2; ++load) {
    GameDataMeister::reports.clear();
    GameDataMeister::loadSequence(text);
    // 501,000 steps fit; a second such wave would make 1,002,000.
    EXPECT_EQ(GameDataMeister::level->sequence.size(), 1000u) << load;
    ASSERT_EQ(GameDataMeister::reports.size(), 1u) << load;
    EXPECT_NE(GameDataMeister::reports[0].find("past 1000000 movement steps"), std::string::npos);
  }
}

TEST_F(BadScriptFixture, CountersTheGameCountsDownStartAtZeroOrAbove) {
  // Health and bullet-step ticks are counted down in play: the lowest int would underflow there.
  GameDataMeister::loadEnemies(
      R"({"enemyTypes":[{"name":"low","health":-2147483649},{"name":"neg","health":-5},)"
      R"({"name":"ok","health":"7"}]})");
  EXPECT_EQ(GameDataMeister::enemyMap.at("low")->health, 0);
  EXPECT_EQ(GameDataMeister::enemyMap.at("neg")->health, 0);
  EXPECT_EQ(GameDataMeister::enemyMap.at("ok")->health, 7);
  GameDataMeister::loadAttacks(
      R"({"attackTypes":[{"name":"a","bullet":"shot_circle","nodes":[{"delayTicks":-1e300},)"
      R"({"delayTicks":"-2147483649"},{"delayTicks":12}]}]})");
  const auto& nodes = GameDataMeister::attackMap.at("a")->nodes;
  // Out-of-range delays are raised to 0, but their nodes stay in the list.
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].ticksDelay, 0);
  EXPECT_EQ(nodes[1].ticksDelay, 0);
  EXPECT_EQ(nodes[2].ticksDelay, 12);
  // Clamping is silent, unlike a dropped record.
  EXPECT_TRUE(GameDataMeister::reports.empty());
}

TEST_F(BadScriptFixture, ScriptWithoutStepsFinishesAtOnce) {
  // A node of unknown type adds no step, so both texts give an empty sequence.
  for (const char* text : {R"({"title":"x","nodes":[]})",
                           R"({"title":"x","nodes":[{"type":"unknown"}]})"}) {
    GameDataMeister::reports.clear();
    GameDataMeister::loadSequence(text);
    ASSERT_EQ(GameDataMeister::reports.size(), 1u);
    EXPECT_NE(GameDataMeister::reports[0].find("without steps"), std::string::npos);
    FakeScene scene;
    FakeHud hud;
    attach(*GameDataMeister::level, scene, hud);
    // A single update is enough, as there is no step to wait for.
    GameDataMeister::level->update();
    EXPECT_TRUE(GameDataMeister::level->finished);
    EXPECT_EQ(scene.endLevelCalls, 1);
  }
}

TEST_F(BadScriptFixture, BadRecordsShowALineOnTheLog) {
  OakLog log;
  GameDataMeister::loadPatterns(R"({"patternTypes":[{"name":"p","nodes":[]}]})");
  GameDataMeister::loadPatterns("{broken");
  const auto lines = log.texts();
  ASSERT_EQ(lines.size(), 1u) << "syntax errors stay off screen, like every loader line";
  EXPECT_EQ(lines[0], "Bad patterns data, dropped: the pattern \"p\" has no nodes");
}

TEST_F(BadScriptFixture, EntriesWithoutANameAreDropped) {
  GameDataMeister::loadBullets(R"({"bulletTypes":[{"radius":3}]})");
  // The one left is shot_circle from SetUp: the nameless entry neither joins the map nor clears
  // it.
  EXPECT_EQ(GameDataMeister::bulletMap.size(), 1u);
  ASSERT_EQ(GameDataMeister::reports.size(), 1u);
}
