// The content check: every shipped stage script, in every difficulty, plus the tutorial and the
// victory sequence, read both as raw files and through the loaders.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "StageFakes.h"
#include "kit/Assets.h"
#include "sim/Renderer.h"
#include "stage/SequenceItem.h"
#include "stage/SequenceItem_AddBoss.h"
#include "stage/StagePrefixes.h"

using nlohmann::json;

namespace {

// Checks the shipped stage data twice over: as raw JSON, for names, titles, lengths and
// difficulty, and as loaded levels, for clean reports, movement and repeatable loading. StageFiles
// gathers the documents of one stage and difficulty. Walker runs an enemy through the game's own
// movement step, measure turns attack and pattern files into comparable figures, and describe
// writes a loaded level out as text. Loaders share static maps, so tests that need a clean start
// reset them and set the atlas again. The difficulties stand in rising order, which the density
// test relies on.
const char* kDifficulties[] = {"easy", "normal", "hard"};
// Indexed by stage number minus one.
const char* kTitles[] = {"Neon District", "Industrial Complex", "Roof Gardens",
                         "Residential District", "Downtown"};
// The track names a script may use. A new track has to be added here before a stage can name it.
const std::set<std::string> kMusic = {"stage1", "boss1", "loss",  "pause", "stats",
                                      "stage2", "stage3", "stage4", "stage5", "boss2",
                                      "boss3",  "boss4",  "boss5",  "victory"};

json asset(const std::string& path) {
  auto bytes = kit::Assets::getBytes(path);
  // Records a failure and carries on with an empty object; a later at() on it throws, which also
  // fails the test. Malformed JSON throws in parse.
  if (!bytes) ADD_FAILURE() << "missing " << path;
  return bytes ? json::parse(*bytes) : json::object();
}

std::set<std::string> frameNames() {
  std::set<std::string> out;
  for (const auto& r : TileIndices::registrations()) out.insert(r.frame);
  return out;
}

// A set, so a name listed twice counts once, just as it takes one slot in the loader's map.
std::set<std::string> namesIn(const json& file, const char* list) {
  std::set<std::string> out;
  for (const auto& e : file.at(list)) out.insert(e.at("name").get<std::string>());
  return out;
}

// The raw files of one stage in one difficulty (or the tutorial, whose files share a folder).
struct StageFiles {
  // The folder of the stage's own files, which is also the prefix that getLevelByPrefix expects.
  std::string label;
  json bullets, enemies, attacks, patterns, sequence;
  static StageFiles load(const std::string& common, const std::string& own) {
    // The values follow the member order. Bullets, enemies and the sequence are shared by the
    // three difficulties; attacks and patterns belong to one.
    return {own,
            asset(common + "/bullets.json"),
            asset(common + "/enemies.json"),
            asset(own + "/attacks.json"),
            asset(own + "/patterns.json"),
            asset(common + "/sequence.json")};
  }
};

// Five stages in three difficulties plus the tutorial, 16 entries.
std::vector<StageFiles> everyStage() {
  std::vector<StageFiles> out;
  for (int s = 1; s <= 5; ++s)
    for (const char* d : kDifficulties)
      out.push_back(StageFiles::load("common/stage" + std::to_string(s),
                                     std::string(d) + "/stage" + std::to_string(s)));
  out.push_back(StageFiles::load("tutorial", "tutorial"));
  return out;
}

// ---- the enemy pass's own movement step, to follow where an enemy goes ----
struct Walker {
  // Declared before list, which is initialized from it. Copies of a Walker share this one enemy,
  // so a copy continues the same walk.
  std::shared_ptr<Enemy> enemy = std::make_shared<Enemy>();
  EnemyList list{enemy};  // the field's list, which a kill step takes the enemy off
  bool alive = true;
  Walker(const std::vector<MoveNode>& moves, double x, double y) {
    // A copy: the step writes each node's start and end into the list it runs.
    enemy->movement = std::make_shared<std::vector<MoveNode>>(moves);
    enemy->x = x;
    enemy->y = y;
  }
  // Still readable after a kill step, because the Walker keeps the enemy alive once the list has
  // let it go. The caller can thus see where it was removed.
  double x() const { return enemy->x; }
  double y() const { return enemy->y; }
  void step() {
    Renderer::moveEnemy(*enemy, list);
    // A kill step shows itself only by emptying the list.
    alive = !list.empty();
  }
};

// This area and the one below leave a band of 20 between them: x = -10 is neither on the field nor
// well off it.
bool onField(double x, double y) { return x >= 0 && x <= 560 && y >= 0 && y <= 700; }
bool wellOff(double x, double y) { return x < -20 || x > 580 || y < -20 || y > 720; }

// ---- difficulty measures of a patterns file against its attacks file ----
struct Measures {
  // Pattern rates are simply added, as if each pattern ran once at the same time. It serves to
  // compare files, not to predict what a player meets.
  double bulletsPerSecond = 0;  // all patterns of the file together
  double aimedShare = 0;        // of the bullets fired, those aimed at the player
  // Each attack weighs the same, however often patterns fire it.
  double meanTopSpeed = 0;      // of the attacks
  std::map<std::string, double> perPattern;
};

// Needs at least one attack and patterns whose cycle takes some time, or the divisions below have
// a zero under them. Attack names are taken to be unique.
Measures measure(const json& attacks, const json& patterns) {
  std::map<std::string, std::pair<bool, double>> attack;  // aimed, top speed
  double speedSum = 0;
  for (const auto& a : attacks.at("attackTypes")) {
    bool aimed = false;
    double top = 0;
    for (const auto& n : a.at("nodes")) {
      // One aimed node is enough to make the whole attack count as aimed.
      aimed = aimed || n.value("aimed", false);
      top = std::max(top, std::fabs(n.value("vel", 0.0)));
      // Speeds count by size, whatever their sign. With vel 3 and limits up to -5, the top speed
      // is 5.
      if (n.value("hasLimits", false)) top = std::max(top, std::fabs(n.value("calcMaxVel", 0.0)));
    }
    attack[a.at("name").get<std::string>()] = {aimed, top};
    speedSum += top;
  }
  Measures m;
  m.meanTopSpeed = speedSum / static_cast<double>(attack.size());
  double bullets = 0, aimed = 0;
  for (const auto& p : patterns.at("patternTypes")) {
    double cycle = 0, shots = 0, aimedShots = 0;
    for (const auto& n : p.at("nodes")) {
      const int repeat = n.value("repeat", 0);
      // Added before the check for "wait", because a pause fires nothing but still lengthens the
      // cycle. A negative delay counts as 0.
      cycle += std::max(0, n.value("delayTicks", 0)) * repeat;
      const std::string name = n.at("attack").get<std::string>();
      if (name == "wait") continue;
      // Symmetry adds a mirrored shot to each repeat.
      const double fired = repeat * (n.value("symmetry", false) ? 2 : 1);
      shots += fired;
      if (attack.at(name).first) aimedShots += fired;
    }
    // At 60 ticks a second: a symmetric attack repeated 3 times with delay 10, then a wait of 30,
    // gives 6 shots in a cycle of 60 ticks, so 6 a second.
    const double perSecond = shots * 60.0 / cycle;
    m.perPattern[p.at("name").get<std::string>()] = perSecond;
    bullets += perSecond;
    aimed += aimedShots * 60.0 / cycle;
  }
  m.bulletsPerSecond = bullets;
  // A share of the rates, so a pattern that fires quickly weighs more than a slow one.
  m.aimedShare = aimed / bullets;
  return m;
}

// ---- everything a loaded level holds, as text, to compare loads ----
void describeMoves(std::ostringstream& o, const std::vector<MoveNode>& m) {
  // These describe functions must print each field that matters: a difference in a field left out
  // here would go unnoticed when loads are compared.
  for (const auto& n : m)
    o << " mv(" << n.type << ',' << n.ticksDelay << ',' << n.vectorX << ',' << n.vectorY << ','
      << n.gotoIndex << ')';
}

// Takes a null pointer too, since a wave may come without a pattern; the marker keeps that apart
// from an empty one.
void describePattern(std::ostringstream& o, const PatternType* p) {
  if (!p) {
    o << " nopattern";
    return;
  }
  o << " pattern(" << p->repeat << ',' << p->offsetX << ',' << p->offsetY;
  for (const auto& n : p->nodes) {
    o << " [" << n.delayTicks << ',' << n.repeat << ',' << n.repeatAngleOffset << ',' << n.wait
      << ',' << n.symmetry << ',' << n.symmetryRepeatAngle << ',' << n.symmetryAngle;
    // A node without an attack prints just its timing and angles.
    if (n.attack) {
      const AttackType& a = *n.attack;
      // The bullet is read without a null check. That holds because the loader drops an attack
      // whose bullet kind is undefined.
      o << " attack(" << a.repeat << " bullet " << a.bullet->type << ',' << a.bullet->radius
        << ',' << a.bullet->emitterType;
      for (const auto& an : a.nodes)
        o << " {" << an.ticksDelay << ',' << an.calcVel << ',' << an.calcAcc << ','
          << an.aimAtPlayer << ',' << an.calcAngle << ',' << an.rotate << ',' << an.hasLimits
          << ',' << an.calcMinVel << ',' << an.calcMaxVel << ',' << an.resetAngle << '}';
      o << ')';
    }
    o << ']';
  }
  o << ')';
}

void describeKind(std::ostringstream& o, const EnemyType& k) {
  o << " kind(" << k.type << ',' << k.typeAttack << ',' << k.boxWidth << ',' << k.boxHeight
    << ',' << k.health << ',' << k.effectType << ',' << k.deathType << ',' << k.hitType;
  // Of the tiles only their number is compared.
  for (const auto& d : *k.drops) o << " drop " << d.type << ',' << d.count << ',' << d.tiles.size();
  o << ')';
}

std::string describe(const Level& level) {
  std::ostringstream o;
  // 17 significant digits tell any two different doubles apart, so equal texts mean equal values.
  o << std::setprecision(17) << level.name << '|' << level.subname << '\n';
  for (const auto& step : level.sequence) {
    const SequenceItem* s = step.get();
    if (auto* e = dynamic_cast<const SequenceItem_AddEnemy*>(s)) {
      o << "enemy " << e->enX << ',' << e->enY;
      describeKind(o, *e->enemyType);
      describePattern(o, e->attackPattern.get());
      describeMoves(o, *e->movement);
    } else if (auto* b = dynamic_cast<const SequenceItem_AddBoss*>(s)) {
      o << "boss " << b->boss->name;
      for (const auto& ph : b->boss->stages) {
        // Phase health is printed from the enemy, and the kind's own health follows in
        // describeKind.
        o << "\n phase " << ph->enemy->x << ',' << ph->enemy->y << ',' << ph->enemy->health;
        describeKind(o, *ph->enemy->type);
        describeMoves(o, *ph->enemy->movement);
        for (const auto& em : ph->emitters) {
          o << "\n  emitter " << em->x << ',' << em->y;
          describePattern(o, em->attackPattern.get());
          describeMoves(o, *em->movement);
        }
      }
    } else if (auto* m = dynamic_cast<const SequenceItem_MusicChange*>(s)) {
      o << "music " << m->musicName << m->loop;
    } else if (auto* t = dynamic_cast<const SequenceItem_Message*>(s)) {
      // A step without a message and one with an empty message print the same.
      o << "message " << t->message.value_or("");
    } else if (auto* bg = dynamic_cast<const SequenceItem_BgChange*>(s)) {
      o << "bg " << bg->bg;
    } else if (dynamic_cast<const SequenceItem_Fireworks*>(s)) {
      o << "fireworks";
    } else {
      // Whatever matched no cast above lands here. A new step class needs its own branch, or only
      // its delay would be compared.
      o << "delay " << s->ticksDelay;
    }
    o << '\n';
  }
  return o.str();
}

struct ContentFixture : StageDataFixture {
  static std::string load(const std::string& prefix) {
    // The victory sequence is not a known prefix, so it needs its own call.
    auto level = prefix == "victory" ? GameDataMeister::getCongratsLevel()
                                     : GameDataMeister::getLevelByPrefix(prefix);
    // A text instead of an exception; callers have to rule it out, as two failed loads would look
    // equal.
    return level ? describe(*level) : std::string("no level");
  }
};

// Ticks of script before the boss arrives.
int ticksBeforeBoss(const json& sequence) {
  int t = 0;
  for (const auto& n : sequence.at("nodes")) {
    const std::string type = n.at("type");
    if (type == "delay") t += n.at("delayTicks").get<int>();
    // A spawn delay follows each enemy of the wave: 5 enemies with delay 40 take 200 ticks. Waves
    // without a delay take no script time.
    if (type == "enemy_spawn" && n.at("delayTicks").get<double>() > 0)
      t += n.at("delayTicks").get<int>() * n.at("repeatSpawn").get<int>();
    // Steps after the boss do not count.
    if (type == "boss_spawn") break;
  }
  return t;
}

// Points into the document passed in, so the caller has to keep that alive. Null when the script
// has no boss.
const json* bossOf(const json& sequence) {
  for (const auto& n : sequence.at("nodes"))
    if (n.at("type") == "boss_spawn") return &n;
  return nullptr;
}

}  // namespace

TEST_F(ContentFixture, EveryScriptLoadsCleanlyAndResolvesWithinItsOwnFiles) {
  for (const auto& f : everyStage()) {
    SCOPED_TRACE(f.label);
    // Names are checked against the stage's own files because the loader's maps keep kinds from
    // earlier stages, and a missing name could be found there by accident.
    const auto bullets = namesIn(f.bullets, "bulletTypes");
    const auto enemies = namesIn(f.enemies, "enemyTypes");
    const auto attacks = namesIn(f.attacks, "attackTypes");
    const auto patterns = namesIn(f.patterns, "patternTypes");
    for (const auto& a : f.attacks.at("attackTypes")) EXPECT_TRUE(bullets.count(a.at("bullet")));
    for (const auto& p : f.patterns.at("patternTypes"))
      for (const auto& n : p.at("nodes"))
        EXPECT_TRUE(n.at("attack") == "wait" || attacks.count(n.at("attack"))) << n.dump();
    for (const auto& n : f.sequence.at("nodes")) {
      if (n.at("type") == "enemy_spawn") {
        EXPECT_TRUE(enemies.count(n.at("enemy"))) << n.at("enemy");
        // A wave may have no pattern; a name that is given has to exist.
        if (n.contains("pattern")) { EXPECT_TRUE(patterns.count(n.at("pattern"))); }
      }
      if (n.at("type") == "boss_spawn") {
        for (const auto& ph : n.at("stages"))
          for (const auto& e : ph.at("emitters")) EXPECT_TRUE(patterns.count(e.at("pattern")));
      }
    }
    // Loaded from nothing, the loaders report nothing at all.
    GameDataMeister::resetDefaults();
    TilesheetMeister::particleAtlas = registryAtlas();
    auto level = GameDataMeister::getLevelByPrefix(f.label);
    ASSERT_TRUE(level);
    // Compared with an empty list rather than tested for emptiness, so a failure prints the
    // reports.
    EXPECT_EQ(GameDataMeister::reports, std::vector<std::string>{});
    EXPECT_GT(level->sequence.size(), 10u);
    // Equal sizes show that no pattern was dropped on the way in.
    EXPECT_EQ(GameDataMeister::patternMap.size(), patterns.size());
  }
  GameDataMeister::resetDefaults();
  TilesheetMeister::particleAtlas = registryAtlas();
  ASSERT_TRUE(GameDataMeister::getCongratsLevel());
  EXPECT_EQ(GameDataMeister::reports, std::vector<std::string>{});
}

TEST_F(ContentFixture, PatternsAndAttacksAreWellFormed) {
  for (const auto& f : everyStage()) {
    SCOPED_TRACE(f.label);
    for (const auto& a : f.attacks.at("attackTypes")) {
      ASSERT_FALSE(a.at("nodes").empty());
      for (const auto& n : a.at("nodes")) EXPECT_GE(n.at("delayTicks").get<int>(), 1);
    }
    for (const auto& p : f.patterns.at("patternTypes")) {
      int longest = 0, copies = 0;
      for (const auto& n : p.at("nodes")) {
        const int repeat = n.at("repeat").get<int>();
        EXPECT_GE(repeat, 1);
        // Beyond this limit the loader would drop the pattern.
        EXPECT_LE(repeat, GameDataMeister::MAX_REPEAT);
        copies += repeat;
        longest = std::max(longest, n.at("delayTicks").get<int>());
      }
      // Single nodes may have delay 0, to fire together, as long as one node of the pattern waits.
      // A pattern without any wait would be dropped.
      EXPECT_GE(longest, 1) << p.at("name") << " never waits";
      EXPECT_GT(copies, 0);
    }
  }
}

TEST_F(ContentFixture, MovementListsEndRightAndWavesLeaveTheField) {
  for (const auto& f : everyStage()) {
    SCOPED_TRACE(f.label);
    // The three difficulties use the same sequence file, so walking one of them covers the others.
    if (f.label.rfind("normal", 0) != 0 && f.label != "tutorial") continue;  // shared sequence
    GameDataMeister::resetDefaults();
    TilesheetMeister::particleAtlas = registryAtlas();
    auto level = GameDataMeister::getLevelByPrefix(f.label);
    ASSERT_TRUE(level);
    // Raw words: every word is known and control steps take no time.
    auto checkWords = [](const json& nodes) {
      for (const auto& n : nodes) {
        // Fatal only for this lambda: it returns, and the test goes on with the next list.
        ASSERT_TRUE(GameDataMeister::moveMap.count(n.at("type"))) << n.dump();
        const int kind = GameDataMeister::moveMap.at(n.at("type"));
        if (MoveNode::isControl(kind)) {
          // Control steps are the ones that take no time of their own, so a longer ticks value in
          // the data would mislead its reader. Real moves need at least 2; plain waits are exempt.
          EXPECT_LE(n.value("ticks", 0), 1) << n.dump();
        } else if (kind != MoveNode::WAIT) {
          EXPECT_GE(n.value("ticks", 0), 2) << n.dump();
        }
      }
    };
    for (const auto& n : f.sequence.at("nodes")) {
      if (n.at("type") == "enemy_spawn") {
        checkWords(n.at("nodes"));
        // The last node must be a kill, or the enemy would stay in the field's list for good.
        EXPECT_EQ(n.at("nodes").back().at("type"), "kill");
      }
      if (n.at("type") == "boss_spawn") {
        for (const auto& ph : n.at("stages")) {
          checkWords(ph.at("movementNodes"));
          // A boss body leaves only when it is shot, so its movement has to loop or hold still.
          const std::string last = ph.at("movementNodes").back().at("type");
          EXPECT_TRUE(last == "goto" || last == "stop") << last;
          for (const auto& e : ph.at("emitters")) {
            checkWords(e.at("movementNodes"));
            const std::string elast = e.at("movementNodes").back().at("type");
            EXPECT_TRUE(elast == "goto" || elast == "stop") << elast;
          }
        }
      }
    }
    // Followed tick by tick: each enemy comes onto the field and is well off it when removed.
    for (const auto& step : level->sequence) {
      auto* spawn = dynamic_cast<SequenceItem_AddEnemy*>(step.get());
      if (!spawn) continue;
      Walker w{*spawn->movement, double(spawn->enX), double(spawn->enY)};
      bool seen = false;
      // The cap ends the walk of an enemy that loops for ever, which then fails the check below.
      for (int t = 0; t < 5000 && w.alive; ++t) {
        w.step();
        // Latched, as the enemy has left the field again by the time it is removed.
        seen = seen || onField(w.x(), w.y());
      }
      EXPECT_FALSE(w.alive) << "never removed";
      EXPECT_TRUE(seen) << "never on the field: " << spawn->enX << ',' << spawn->enY;
      EXPECT_TRUE(wellOff(w.x(), w.y())) << "removed in sight at " << w.x() << ',' << w.y();
    }
    // Boss bodies and their emitters stay in the upper field once they have arrived.
    for (const auto& step : level->sequence) {
      auto* b = dynamic_cast<SequenceItem_AddBoss*>(step.get());
      if (!b) continue;
      for (const auto& ph : b->boss->stages) {
        // Bodies start at a point on the field instead of their own position, since a later phase
        // takes over the spot where the one before it died. Emitters start at their own.
        std::vector<Walker> all{{*ph->enemy->movement, 280, 300}};
        for (const auto& e : ph->emitters) all.push_back({*e->movement, e->x, e->y});
        for (auto& w : all)
          for (int t = 0; t < 3000; ++t) {
            w.step();
            ASSERT_TRUE(w.alive);
            // The first steps are left out so that body and emitters can arrive. After that each
            // must keep within the upper field for the rest of the 3000 ticks.
            if (t > 130) {
              ASSERT_TRUE(w.x() > 20 && w.x() < 540 && w.y() > 0 && w.y() < 330)
                  << w.x() << ',' << w.y();
            }
          }
      }
    }
  }
}

// Looks up words that the scripts use against the tables in code, so a misspelt frame, effect or
// track shows here with the stage it belongs to.
TEST_F(ContentFixture, NamesOfFramesAndMusicExist) {
  const auto frames = frameNames();
  for (const auto& f : everyStage()) {
    SCOPED_TRACE(f.label);
    for (const auto& b : f.bullets.at("bulletTypes")) EXPECT_TRUE(frames.count(b.at("name")));
    for (const auto& e : f.enemies.at("enemyTypes")) {
      EXPECT_TRUE(frames.count(e.at("type")));
      EXPECT_TRUE(frames.count(e.at("attack")));
      EXPECT_TRUE(GameDataMeister::effectMap.count(e.at("effectType")));
      EXPECT_TRUE(GameDataMeister::effectMap.count(e.at("deathType")));
      EXPECT_TRUE(GameDataMeister::effectMap.count(e.at("hitType")));
    }
    for (const auto& n : f.sequence.at("nodes")) {
      if (n.at("type") == "music") { EXPECT_TRUE(kMusic.count(n.at("musicName"))); }
      if (n.at("type") == "boss_spawn") {
        // A boss phase names its body's frame directly, without an entry in the enemies file.
        for (const auto& ph : n.at("stages")) EXPECT_TRUE(frames.count(ph.at("type")));
      }
    }
  }
  const auto victory = asset("victory/sequence.json");  // keep the document alive for the loop
  for (const auto& n : victory.at("nodes"))
    if (n.at("type") == "music") { EXPECT_TRUE(kMusic.count(n.at("musicName"))); }
}

TEST_F(ContentFixture, StagesHaveTitlesMusicWavesAndBosses) {
  int lastHp = 0, lastLength = 0;
  for (int s = 1; s <= 5; ++s) {
    SCOPED_TRACE(s);
    const json seq = asset("common/stage" + std::to_string(s) + "/sequence.json");
    const std::string title = seq.at("title"), subtitle = seq.at("subtitle");
    EXPECT_EQ(title, kTitles[s - 1]);
    EXPECT_FALSE(subtitle.empty());
    EXPECT_EQ(title.find('\n'), std::string::npos);
    EXPECT_EQ(subtitle.find('\n'), std::string::npos);
    const auto& nodes = seq.at("nodes");
    // The stage's own music has to be the very first step.
    EXPECT_EQ(nodes.front().at("musicName"), "stage" + std::to_string(s));
    EXPECT_TRUE(nodes.front().at("musicLoop").get<bool>())
        << "the track holds on its loop until the boss music, however slowly the game runs";
    // Two to four minutes of waves, longer from stage to stage.
    const int length = ticksBeforeBoss(seq);
    // In ticks at 60 a second: 7200 to 14400.
    EXPECT_GE(length, 2 * 60 * 60);
    EXPECT_LE(length, 4 * 60 * 60);
    EXPECT_GT(length, lastLength);
    lastLength = length;
    const json* boss = bossOf(seq);
    ASSERT_NE(boss, nullptr);
    // A JSON array stores its elements side by side, so the pointer difference is the boss's
    // index: a boss at element 40 gives 39. Both pointers lead into seq, and the boss cannot be
    // the first step.
    const json& before = nodes[static_cast<size_t>(&*boss - &nodes[0] - 1)];
    EXPECT_EQ(before.at("musicName"), "boss" + std::to_string(s));
    EXPECT_TRUE(before.at("musicLoop").get<bool>());
    const auto& phases = boss->at("stages");
    EXPECT_GE(phases.size(), 3u);
    EXPECT_LE(phases.size(), 5u);
    int hp = 0;
    // Kept across the phases, so a pattern may be used by one emitter of the whole boss and no
    // other.
    std::set<std::string> usedPatterns;
    for (const auto& ph : phases) {
      hp += ph.at("hp").get<int>();
      EXPECT_FALSE(ph.at("emitters").empty());
      for (const auto& e : ph.at("emitters"))
        EXPECT_TRUE(usedPatterns.insert(e.at("pattern")).second) << "each phase its own patterns";
    }
    // The health of all phases together, against the total of the stage before.
    EXPECT_GT(hp, lastHp) << "bosses grow tougher";
    lastHp = hp;
    EXPECT_EQ(boss->at("deathType"), "death_boss");
  }
}

TEST_F(ContentFixture, DifficultiesDifferInDensitySpeedAndAim) {
  double lastStageDensity = 0;
  for (int s = 1; s <= 5; ++s) {
    SCOPED_TRACE(s);
    std::vector<Measures> m;
    for (const char* d : kDifficulties) {
      const std::string own = std::string(d) + "/stage" + std::to_string(s);
      // Follows the order of kDifficulties: m[0] is easy, m[1] normal and m[2] hard.
      m.push_back(measure(asset(own + "/attacks.json"), asset(own + "/patterns.json")));
    }
    EXPECT_LT(m[0].bulletsPerSecond, m[1].bulletsPerSecond);
    EXPECT_LT(m[1].bulletsPerSecond, m[2].bulletsPerSecond);
    EXPECT_LT(m[0].meanTopSpeed, m[1].meanTopSpeed);
    EXPECT_LT(m[1].meanTopSpeed, m[2].meanTopSpeed);
    EXPECT_LT(m[0].aimedShare, m[1].aimedShare);
    // Normal and hard may aim equally often; the other comparisons of whole files are strict.
    EXPECT_LE(m[1].aimedShare, m[2].aimedShare);
    // Equal sizes, together with at(), which throws for a missing name, require the same pattern
    // names in all three difficulties.
    ASSERT_EQ(m[0].perPattern.size(), m[1].perPattern.size());
    ASSERT_EQ(m[1].perPattern.size(), m[2].perPattern.size());
    for (const auto& [name, normal] : m[1].perPattern) {
      // A single pattern may fire as often in two difficulties; only the sum has to rise.
      EXPECT_LE(m[0].perPattern.at(name), normal) << name;
      EXPECT_LE(normal, m[2].perPattern.at(name)) << name;
    }
    // Stages are compared with one another on normal alone.
    EXPECT_GT(m[1].bulletsPerSecond, lastStageDensity) << "stages grow denser";
    lastStageDensity = m[1].bulletsPerSecond;
  }
}

TEST_F(ContentFixture, TutorialTeachesWithShortMessages) {
  const json seq = asset("tutorial/sequence.json");
  std::string all;
  // Not empty to begin with, so a tutorial without any message fails the last check.
  std::string last = "unset";
  for (const auto& n : seq.at("nodes")) {
    EXPECT_NE(n.at("type"), "music") << "the tutorial plays no music of its own";
    if (n.at("type") != "tutorial") continue;
    const std::string msg = n.at("message");
    last = msg;
    // The line break keeps the end of one message from forming a topic word with the start of the
    // next.
    all += msg + "\n";
    std::istringstream lines(msg);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
      ++count;
      // Counts bytes, so a character outside ASCII takes more than one of the 42.
      EXPECT_LE(line.size(), 42u) << line;
    }
    EXPECT_LE(count, 3) << msg;
  }
  EXPECT_EQ(last, "") << "the box is hidden at the end";
  // The search is case-sensitive: "Move" must appear with its capital.
  for (const char* topic : {"Move", "focus", "shoot", "magnet", "special attack",
                            "special defense"})
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
  EXPECT_EQ(std::string(seq.at("title")).find('\n'), std::string::npos);
}

TEST_F(ContentFixture, VictoryEndsInFireworks) {
  const json seq = asset("victory/sequence.json");
  EXPECT_EQ(seq.at("title"), "");
  EXPECT_EQ(seq.at("subtitle"), "");
  const auto& n = seq.at("nodes");
  // Fatal, because steps 0 to 5 are read by index below and a const JSON array does not check its
  // bounds.
  ASSERT_GE(n.size(), 6u);
  // Whole objects are compared, so an extra field fails as well; the order of the keys does not
  // matter.
  EXPECT_EQ(n[0], json::parse(R"({"type":"changeBackground","bg":5})"));
  EXPECT_EQ(n[1], json::parse(R"({"type":"music","musicName":"victory","musicLoop":false})"));
  EXPECT_EQ(n[2], json::parse(R"({"type":"delay","delayTicks":480})"));
  EXPECT_EQ(n[3], json::parse(R"({"type":"startFireworks"})"));
  EXPECT_EQ(n[4], json::parse(R"({"type":"delay","delayTicks":840})"));
  EXPECT_EQ(n[5], json::parse(R"({"type":"changeBackground","bg":4})"));
  for (const auto& node : n) {
    if (node.at("type") != "tutorial") continue;
    const std::string msg = node.at("message");
    // Two line breaks mean three lines, the same limit as in the tutorial.
    EXPECT_LE(std::count(msg.begin(), msg.end(), '\n'), 2);
  }
  // The fireworks run on to the end: the script ends some time after they start.
  int after = 0;
  // Starts behind startFireworks, which is step 3.
  for (size_t i = 4; i < n.size(); ++i)
    if (n[i].at("type") == "delay") after += n[i].at("delayTicks").get<int>();
  EXPECT_GE(after, 600);
}

TEST_F(ContentFixture, EachStageLoadsTheSameFreshOrAfterEveryOther) {
  // A copy, so adding the victory sequence does not touch the list of known prefixes.
  std::vector<std::string> prefixes = StagePrefixes::known();
  prefixes.push_back("victory");
  // The text of each script when loaded into empty maps, which the second loop compares against.
  std::map<std::string, std::string> fresh;
  for (const auto& p : prefixes) {
    GameDataMeister::resetDefaults();
    TilesheetMeister::particleAtlas = registryAtlas();
    fresh[p] = load(p);
    // Two loads that both fail would compare equal.
    ASSERT_NE(fresh[p], "no level") << p;
  }
  for (const auto& p : prefixes) {
    SCOPED_TRACE(p);
    // One reset for each script, before the others load. Their leftover kinds are the point: a
    // script that relied on a name it does not define would come out differently now.
    GameDataMeister::resetDefaults();
    TilesheetMeister::particleAtlas = registryAtlas();
    // Everything else first, in reverse order, so each stage follows a different one.
    for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it)
      if (*it != p) load(*it);
    // Compared inside EXPECT_TRUE, so a failure does not print two complete levels; the trace
    // names the script.
    EXPECT_TRUE(load(p) == fresh[p]);
  }
}
