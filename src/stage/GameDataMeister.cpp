/*
 * Turns a stage's JSON files into a playable Level and keeps the career's place among the stages.
 * The kind loaders fill static maps keyed by name, and later files look up those names: attacks
 * need bullets, patterns need attacks, and the sequence needs enemies and patterns. loadSequence
 * keeps the parsed script in `sequence`, and buildLevel walks it to add the steps to `level`. A
 * bad record is reported and dropped while the rest of its file goes on loading; a syntax error or
 * a missing top list ends that file only. The maps outlive a stage and are emptied by
 * resetDefaults.
 */
#include "stage/GameDataMeister.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/Atlas.h"
#include "engine/HelperElf.h"
#include "engine/OakLog.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "stage/Boss.h"
#include "kit/Assets.h"
#include "stage/StagePrefixes.h"
#include "stage/StageReading.h"
#include "engine/Dorodiruv.h"

using namespace stageread;

namespace {

// The collectible kind of score crystals (the only kind there is).
constexpr int SCORE_COLLECTIBLE = 1;
// Caps the stored list only: a line past the cap still reaches OakLog when it is meant to be
// shown.
constexpr size_t MAX_REPORTS = 500;

// A file that lacks what the loader walks: handled like a syntax error.
struct StageDataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void report(const std::string& line, bool show) {
  if (GameDataMeister::reports.size() < MAX_REPORTS) GameDataMeister::reports.push_back(line);
  if (show) OakLog::error(line, 600);
}

// A text error that stopped a whole file. Not shown on screen, like every loader line of the game.
void reportError(const std::string& what, const std::string& error) {
  report("Error loading " + what + ": " + error, false);
}

// A single bad record, dropped so that nothing can hang or read out of range on it later.
void reject(const std::string& file, const std::string& why) {
  report("Bad " + file + " data, dropped: " + why, true);
}

// Makes a name from a file fit for a report: longer than 40 bytes, it is cut there and gets three
// dots. A missing name shows as a pair of quotes with nothing between.
std::string inQuotes(const std::optional<std::string>& s) {
  std::string t = s.value_or("");
  if (t.size() > 40) t = t.substr(0, 40) + "...";
  return "\"" + t + "\"";
}

// Throws when the list is missing, which the loaders catch as an error of the whole file. The
// result refers into `doc`, so `doc` must outlive the loop over it.
const Json& topList(const Json& doc, const char* key) {
  const Json* list = field(doc, key);
  if (!list || !list->is_array())
    throw StageDataError(std::string("no \"") + key + "\" list");
  return *list;
}

// The list under key, or an empty one when it is missing or no list.
const Json& listOf(const Json& obj, const char* key) {
  // Static because the function returns a reference, which has to stay valid after the call.
  static const Json empty = Json::array();
  const Json* list = field(obj, key);
  return list && list->is_array() ? *list : empty;
}

// Gives 0 for a missing name, an unknown name and an atlas that is not loaded yet. The particle
// atlas therefore has to be there before the stage files are read, or the kinds built from them
// get tile 0.
int tileId(const std::optional<std::string>& name) {
  const auto& atlas = TilesheetMeister::particleAtlas;
  if (!name || !atlas) return 0;
  const auto& tiles = atlas->tiles;
  auto it = tiles.find(*name);
  return it == tiles.end() ? 0 : it->second;
}

// Gives 0 for a missing or unknown word. The key does not restrict the word: any entry of
// `effectMap` is accepted under any of the three effect keys.
int effectCode(const Json& obj, const char* key) {
  auto word = readText(obj, key);
  if (!word) return 0;
  auto it = GameDataMeister::effectMap.find(*word);
  return it == GameDataMeister::effectMap.end() ? 0 : it->second;
}

// Null means either no name or an unknown one. Callers that allow a missing name, as waves and
// emitters do for their pattern, test the name separately to tell the two apart.
template <class T>
std::shared_ptr<const T> lookup(const std::map<std::string, std::shared_ptr<const T>>& map,
                                const std::optional<std::string>& name) {
  if (!name) return nullptr;
  auto it = map.find(*name);
  return it == map.end() ? nullptr : it->second;
}

// A record the file names but that was dropped must not resolve to an older stage's record.
template <class T>
void forget(std::map<std::string, std::shared_ptr<const T>>& map,
            const std::optional<std::string>& name) {
  if (name) map.erase(*name);
}

// A file that can't be read comes back as empty text, so it ends in the loaders' parse error
// handling and needs no check of its own.
std::string readAsset(const std::string& path) {
  auto bytes = kit::Assets::getBytes(path);
  return bytes ? std::string(*bytes) : std::string();
}

// ---- movement lists ----

std::vector<MoveNode> readMovement(const Json& nodes) {
  // Each record gives exactly one node, even one with an unknown type, which becomes a wait.
  // Skipping a record would shift the nodes behind it and make every `gotoIndex` past that point
  // land on the wrong step.
  std::vector<MoveNode> list;
  list.reserve(nodes.size());
  for (const Json& n : nodes) {
    int kind = MoveNode::WAIT;
    if (auto word = readText(n, "type")) {
      auto it = GameDataMeister::moveMap.find(*word);
      if (it != GameDataMeister::moveMap.end()) kind = it->second;
    }
    list.emplace_back(readInt(n, "ticks"), readInt(n, "vectorX"), readInt(n, "vectorY"), kind,
                      readInt(n, "gotoIndex"));
  }
  return list;
}

// When `error` is set the check stopped early, and the two flags say nothing.
struct MovementCheck {
  std::optional<std::string> error;  // the list cannot be used at all
  bool runsPastEnd = false;          // fixed by ending the list with a stop
  bool canKill = false;              // some path ends in a kill step
};

// Follows the movement step's index rules from the head of the list: the node after one that
// ends, the no-shoot / shoot / goto / kill checks on it, and what a goto lands on.
MovementCheck checkMovement(const std::vector<MoveNode>& list) {
  MovementCheck out;
  const int n = static_cast<int>(list.size());
  if (n == 0) {
    out.error = "an empty movement list";
    return out;
  }
  // Every goto is checked first, reachable or not, so that resolve can use `gotoIndex` as an index
  // without testing it again.
  for (int i = 0; i < n; ++i) {
    const MoveNode& m = list[static_cast<size_t>(i)];
    if (m.type == MoveNode::GOTO && (m.gotoIndex < 0 || m.gotoIndex >= n)) {
      out.error = "movement index " + std::to_string(m.gotoIndex) + " out of range";
      return out;
    }
  }
  auto kind = [&](int i) { return list[static_cast<size_t>(i)].type; };
  // Index after node `from` ends; -1 for removed by a kill, n for past the end.
  auto resolve = [&](int k) {
    // Each check runs once and in this order, and a goto's target is tested only for a kill. In
    // the list wait, shoot, goto 0, the wait at 0 ends and resolve(1) passes the shoot at 1, takes
    // the goto at 2 and returns 0.
    if (k < n && kind(k) == MoveNode::NO_SHOOT) ++k;
    if (k < n && kind(k) == MoveNode::SHOOT) ++k;
    if (k < n && kind(k) == MoveNode::GOTO) k = list[static_cast<size_t>(k)].gotoIndex;
    if (k < n && kind(k) == MoveNode::KILL) return -1;
    return k;
  };
  std::vector<bool> seen(static_cast<size_t>(n), false);
  std::vector<int> todo{0};
  seen[0] = true;
  while (!todo.empty()) {
    const int c = todo.back();
    todo.pop_back();
    // A stop has no successor, so nodes behind it count only if a goto leads to them.
    if (kind(c) == MoveNode::STOP) continue;
    const int next = resolve(c + 1);
    if (next < 0) {
      out.canKill = true;
    } else if (next >= n) {
      out.runsPastEnd = true;
    } else if (!seen[static_cast<size_t>(next)]) {
      seen[static_cast<size_t>(next)] = true;
      todo.push_back(next);
    }
  }
  return out;
}

// Reads and checks one movement list; on a fixable fault reports it and appends the stop.
std::optional<std::string> movementFor(const Json& nodes, const std::string& file,
                                       const std::string& owner, std::vector<MoveNode>& out,
                                       bool isBody) {
  // `out` is filled even when an error is returned; callers must test the result before they use
  // the list. An empty result means the list can be used, with the stop already added where it was
  // needed.
  out = readMovement(nodes);
  MovementCheck check = checkMovement(out);
  if (check.error) return check.error;
  if (isBody && check.canKill)
    return std::optional<std::string>("a boss body whose movement can remove it");
  if (check.runsPastEnd) {
    // Appending leaves all existing goto indices valid. The new stop sits at the old size, exactly
    // the index at which the walk ran off the list.
    out.emplace_back(0, 0, 0, MoveNode::STOP, 0);
    report("Bad " + file + " data: the movement of " + owner +
               " runs past its end; it now ends with a stop",
           true);
  }
  return std::nullopt;
}

// Gives each enemy a movement list of its own, since Enemy::movement must not be shared between
// enemies.
std::shared_ptr<std::vector<MoveNode>> copyOf(const std::vector<MoveNode>& proto) {
  return std::make_shared<std::vector<MoveNode>>(proto);
}

// ---- sequence nodes ----

// Movement steps built for the waves of the sequence being loaded.
size_t waveStepsBuilt = 0;

// Expands one wave record into `count` enemies. All checks come before the first addEnemy, so a
// rejected wave leaves no partial group in the level.
void loadWave(Level& level, const Json& node) {
  const auto enemyName = readText(node, "enemy");
  auto kind = lookup(GameDataMeister::enemyMap, enemyName);
  if (!kind) {
    reject("sequence", "a wave of the undefined enemy kind " + inQuotes(enemyName));
    return;
  }
  const auto patternName = readText(node, "pattern");
  auto pattern = lookup(GameDataMeister::patternMap, patternName);
  // A wave without a pattern name is valid and its enemies never fire; only a name that can't be
  // found drops the wave.
  if (patternName && !pattern) {
    reject("sequence", "a wave with the undefined pattern " + inQuotes(patternName));
    return;
  }
  // A count of 0 or less passes the checks and adds nothing, as the spawn loop does not run.
  const int count = readInt(node, "repeatSpawn");
  if (count > GameDataMeister::MAX_REPEAT) {
    reject("sequence", "a wave of " + std::to_string(count) + " enemies (at most " +
                           std::to_string(GameDataMeister::MAX_REPEAT) + ")");
    return;
  }
  std::vector<MoveNode> proto;
  if (auto err = movementFor(listOf(node, "nodes"), "sequence",
                             "a wave of " + inQuotes(enemyName), proto, false)) {
    reject("sequence", "a wave of " + inQuotes(enemyName) + " with " + *err);
    return;
  }
  // The cost is the copies made below: 20 enemies with 5 movement steps each take 100. The count
  // is limited before this product is formed.
  const size_t steps = count > 0 ? static_cast<size_t>(count) * proto.size() : 0;
  // The budget is compared by subtraction, which can't wrap: `waveStepsBuilt` grows only after
  // this test has passed and so stays within the maximum.
  if (steps > GameDataMeister::MAX_BUILT_STEPS - waveStepsBuilt) {
    reject("sequence", "a wave of " + inQuotes(enemyName) + " that would take the stage past " +
                           std::to_string(GameDataMeister::MAX_BUILT_STEPS) + " movement steps");
    return;
  }
  waveStepsBuilt += steps;
  const int spawnX = readInt(node, "spawnX"), spawnY = readInt(node, "spawnY");
  const Json* offX = field(node, "repeatOffsetX");
  const Json* offY = field(node, "repeatOffsetY");
  const Json* delay = field(node, "delayTicks");
  const bool hasDelay = delay && delay->is_number() && toFloat(delay) > 0;
  // Offsets that are not whole numbers move each enemy by the product cut toward zero.
  auto step = [](const Json* offset, int i) -> long long {
    // The product is cut, not the offset: 2.5 gives 0, 2, 5 and 7 for the first four enemies, and
    // -2.5 gives the same distances the other way.
    const double d = std::trunc(toFloat(offset) * i);
    // The clamp keeps the value in the range of long long before the cast, and leaves room to add
    // the spawn position. clampInt then brings the sum into the range of int.
    return std::isfinite(d) ? static_cast<long long>(std::clamp(d, -1e12, 1e12)) : 0;
  };
  auto clampInt = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  };
  for (int i = 0; i < count; ++i) {
    const int x = clampInt(spawnX + step(offX, i));
    const int y = clampInt(spawnY + step(offY, i));
    level.addEnemy(x, y, kind, pattern, copyOf(proto));
    // The delay follows every enemy, the last one too, so it also holds back whatever step comes
    // after the wave.
    if (hasDelay) level.addDelay(toInt(delay));
  }
}

// Builds all phases of a boss before adding it to the level. A fault in any phase or emitter
// returns early and so drops the whole boss, since a fight with a phase left out would not match
// the script.
void loadBoss(Level& level, const Json& node) {
  const auto name = readText(node, "name");
  const std::string who = "the boss " + inQuotes(name);
  const Json& stages = listOf(node, "stages");
  if (stages.empty()) {
    reject("sequence", who + " without phases");
    return;
  }
  const int effectType = effectCode(node, "effectType");
  const int deathType = effectCode(node, "deathType");
  const int hitType = effectCode(node, "hitType");

  auto boss = std::make_shared<Boss>();
  boss->name = name.value_or("");
  boss->picture = readText(node, "picture").value_or("");
  boss->currentStage = 0;
  // A plain pointer, because the level owns the boss through its step; a shared pointer back would
  // keep both alive forever.
  boss->level = &level;
  int index = 0;
  for (const Json& entry : stages) {
    const std::string phaseName = who + ", phase " + std::to_string(++index);
    const int hp = readInt(entry, "hp");
    // Checked here because a phase with no health would start already beaten. Ordinary enemy kinds
    // are treated differently: their negative health is raised to 0.
    if (hp < 1) {
      reject("sequence", phaseName + " has hp " + std::to_string(hp) + " (at least 1)");
      return;
    }
    auto phase = std::make_shared<BossStage>();
    auto body = std::make_shared<Enemy>();
    body->x = readFloat(entry, "spawnX");
    body->y = readFloat(entry, "spawnY");
    body->health = hp;
    body->boxWidth = readFloat(entry, "boxWidth");
    body->boxHeight = readFloat(entry, "boxHeight");
    body->boxWidthHalf = body->boxWidth * 0.5;
    body->boxHeightHalf = body->boxHeight * 0.5;
    const int tile = tileId(readText(entry, "type"));
    body->currentType = tile;
    // Each phase gets a kind of its own, outside `enemyMap`, with an empty drop list and no firing
    // tile. The body has no attack pattern either; the shots come from the phase's emitters.
    body->type = std::make_shared<EnemyType>(
        tile, 0, readInt(entry, "boxWidth"), readInt(entry, "boxHeight"), hp, effectType,
        deathType, hitType, std::make_shared<const std::vector<CollectibleDrop>>());
    phase->enemy = body;
    int emitterIndex = 0;
    for (const Json& e : listOf(entry, "emitters")) {
      const std::string emitterName = phaseName + ", emitter " + std::to_string(++emitterIndex);
      auto emitter = std::make_shared<Enemy>();
      emitter->x = readFloat(e, "spawnX");
      emitter->y = readFloat(e, "spawnY");
      const auto patternName = readText(e, "pattern");
      emitter->attackPattern = lookup(GameDataMeister::patternMap, patternName);
      if (patternName && !emitter->attackPattern) {
        reject("sequence", emitterName + " fires the undefined pattern " + inQuotes(patternName));
        return;
      }
      emitter->isEmitter = true;
      std::vector<MoveNode> moves;
      // Emitters may have a kill step in their movement, hence the false; the body's list below is
      // checked with true and is refused if a kill can be reached.
      if (auto err = movementFor(listOf(e, "movementNodes"), "sequence", emitterName, moves,
                                 false)) {
        reject("sequence", emitterName + " has " + *err);
        return;
      }
      emitter->movement = copyOf(moves);
      phase->emitters.push_back(std::move(emitter));
    }
    std::vector<MoveNode> moves;
    if (auto err = movementFor(listOf(entry, "movementNodes"), "sequence", phaseName, moves,
                               true)) {
      reject("sequence", phaseName + " has " + *err);
      return;
    }
    body->movement = copyOf(moves);
    boss->stages.push_back(std::move(phase));
  }
  level.addBoss(std::move(boss));
}

}  // namespace

// The words a script may use for movement types. One that is missing here is read as a wait,
// without a report.
const std::map<std::string, int> GameDataMeister::moveMap = {
    {"wait", MoveNode::WAIT},
    {"linear", MoveNode::LINEAR},
    {"ease_out", MoveNode::EASE_OUT},
    {"ease_in", MoveNode::EASE_IN},
    {"arc_pos", MoveNode::ARC_POS},
    {"arc_neg", MoveNode::ARC_NEG},
    {"arc_pos_reverse", MoveNode::ARC_POS_REVERSE},
    {"arc_neg_reverse", MoveNode::ARC_NEG_REVERSE},
    {"goto", MoveNode::GOTO},
    {"stop", MoveNode::STOP},
    {"dest_ease_out", MoveNode::DEST_EASE_OUT},
    {"shoot", MoveNode::SHOOT},
    {"no_shoot", MoveNode::NO_SHOOT},
    {"kill", MoveNode::KILL},
};

// The basic effect, death and hit words all stand for 1. They are told apart by the field the
// number is stored in, not by the number.
const std::map<std::string, int> GameDataMeister::effectMap = {
    {"effect_basic", EnemyType::EFFECT_BASIC},
    {"death_basic", EnemyType::DEATH_BASIC},
    {"hit_basic", EnemyType::HIT_BASIC},
    {"death_boss", EnemyType::DEATH_BOSS},
};

// ---- career ----

void GameDataMeister::startNewCareer(GameDifficulty d, std::optional<int> startStage) {
  // Set one below the wanted stage because getNextLevel raises the index before it loads. A start
  // at stage 3 stores 2, and without a start stage the 0 leads to stage 1.
  currentLevelIndex = startStage ? *startStage - 1 : 0;
  difficulty = d;
}

std::shared_ptr<Level> GameDataMeister::getNextLevel() {
  ++currentLevelIndex;
  return getLevelByPrefix(getCurrentLevelPrefix());
}

std::shared_ptr<Level> GameDataMeister::getCurrentLevel() {
  return getLevelByPrefix(getCurrentLevelPrefix());
}

// Tests the index alone, so it already holds once getNextLevel has moved on to stage 5, whether or
// not that stage has been played.
bool GameDataMeister::isCareerDone() { return currentLevelIndex == 5; }

// Loads the victory script from a fixed path, without touching the career's index or difficulty.
std::shared_ptr<Level> GameDataMeister::getCongratsLevel() {
  loadBullets("{\"bulletTypes\" : []}");
  loadEnemies("{\"enemyTypes\" : []}");
  loadAttacks("{\"attackTypes\" : []}");
  loadPatterns("{\"patternTypes\" : []}");
  loadSequence(readAsset("victory/sequence.json"));
  return level;
}

std::shared_ptr<Level> GameDataMeister::getLevelByPrefix(const std::string& prefix) {
  const auto& known = StagePrefixes::known();
  auto it = std::find(known.begin(), known.end(), prefix);
  if (it == known.end()) {
    // A damaged replay names no stage: load nothing rather than play some other stage.
    report("Unknown stage " + inQuotes(prefix), true);
    return nullptr;
  }
  // Paths are built from our own table entry only, never from the caller's text.
  const std::string& own = *it;
  const std::string common = getCurrentCommonPrefix(own);
  // The order follows the name lookups: bullets before attacks, attacks before patterns, enemies
  // and patterns before the sequence. For "hard/stage2", attacks and patterns come from that
  // folder and the other three files from "common/stage2", so difficulty changes how enemies fire
  // but not which ones appear.
  loadBullets(readAsset(common + "/bullets.json"));
  loadEnemies(readAsset(common + "/enemies.json"));
  loadAttacks(readAsset(own + "/attacks.json"));
  loadPatterns(readAsset(own + "/patterns.json"));
  loadSequence(readAsset(common + "/sequence.json"));
  return level;
}

// Replaces every difficulty word in the path with "common", so "easy/stage3" becomes
// "common/stage3". The search goes on behind each match, and the tail after the last match is
// copied as it stands.
std::string GameDataMeister::getCurrentCommonPrefix(const std::string& prefix) {
  std::string out = prefix;
  for (const std::string word : {"easy", "normal", "hard"}) {
    std::string next;
    size_t from = 0;
    for (size_t at = out.find(word); at != std::string::npos; at = out.find(word, from)) {
      next.append(out, from, at - from);
      next += "common";
      from = at + word.size();
    }
    next.append(out, from, std::string::npos);
    out = std::move(next);
  }
  return out;
}

// With no difficulty set the folder is "normal", the same choice getCurrentDifficultyString makes
// for its label.
std::string GameDataMeister::folderWord(std::optional<GameDifficulty> d) {
  if (d == GameDifficulty::Easy) return "easy";
  if (d == GameDifficulty::Hard) return "hard";
  return "normal";
}

std::string GameDataMeister::getCurrentLevelPrefix() {
  return folderWord(difficulty) + "/stage" + std::to_string(currentLevelIndex);
}

std::string GameDataMeister::getCurrentDifficultyString() {
  if (difficulty == GameDifficulty::Easy) return Dorodiruv::EASY;
  if (difficulty == GameDifficulty::Hard) return Dorodiruv::HARD;
  return Dorodiruv::NORMAL;
}

// ---- kind files ----

void GameDataMeister::loadBullets(const std::string& text) {
  try {
    const Json doc = Json::parse(text);
    for (const Json& entry : topList(doc, "bulletTypes")) {
      const auto name = readText(entry, "name");
      if (!name) {
        reject("bullets", "a bullet kind without a name");
        continue;
      }
      // The name serves twice, as the map key and as the tile name of the sprite. A repeated name
      // replaces the earlier record, but attacks already built keep the bullet they hold through
      // their shared pointer.
      bulletMap[*name] = std::make_shared<const BulletType>(
          tileId(name), readInt(entry, "radius"),
          EmitterHelper::stringToIndex(readText(entry, "emitter").value_or("")));
    }
  } catch (const Json::exception& e) {
    reportError("bullets", e.what());
  } catch (const StageDataError& e) {
    reportError("bullets", e.what());
  }
}

void GameDataMeister::loadEnemies(const std::string& text) {
  try {
    const Json doc = Json::parse(text);
    for (const Json& entry : topList(doc, "enemyTypes")) {
      const auto name = readText(entry, "name");
      if (!name) {
        reject("enemies", "an enemy kind without a name");
        continue;
      }
      const int dropScore = readInt(entry, "dropScore");
      // Too many drops reject the whole kind, so waves that name it are dropped as well. A score
      // below 1 is accepted and leaves the drop list empty.
      if (dropScore > MAX_REPEAT) {
        reject("enemies", "the enemy kind " + inQuotes(name) + " drops " +
                              std::to_string(dropScore) + " crystals (at most " +
                              std::to_string(MAX_REPEAT) + ")");
        forget(enemyMap, name);
        continue;
      }
      auto drops = std::make_shared<std::vector<CollectibleDrop>>();
      if (dropScore >= 1)
        drops->emplace_back(SCORE_COLLECTIBLE, dropScore,
                            std::vector<int>{TileIndices::COLLECTIBLE, TileIndices::COLLECTIBLE_2});
      enemyMap[*name] = std::make_shared<const EnemyType>(
          tileId(readText(entry, "type")), tileId(readText(entry, "attack")),
          readInt(entry, "boxWidth"), readInt(entry, "boxHeight"),
          // Hits count health down; at or below 0 every value acts alike, and none can underflow.
          std::max(readInt(entry, "health"), 0),
          effectCode(entry, "effectType"), effectCode(entry, "deathType"),
          effectCode(entry, "hitType"), std::move(drops));
    }
  } catch (const Json::exception& e) {
    reportError("enemies", e.what());
  } catch (const StageDataError& e) {
    reportError("enemies", e.what());
  }
}

void GameDataMeister::loadAttacks(const std::string& text) {
  try {
    const Json doc = Json::parse(text);
    for (const Json& entry : topList(doc, "attackTypes")) {
      const auto name = readText(entry, "name");
      if (!name) {
        reject("attacks", "an attack without a name");
        continue;
      }
      const auto bulletName = readText(entry, "bullet");
      // The attack stores the bullet itself, not its name, so `bulletMap` must be filled before
      // this file is read.
      auto bullet = lookup(bulletMap, bulletName);
      if (!bullet) {
        reject("attacks", "the attack " + inQuotes(name) + " fires the undefined bullet kind " +
                              inQuotes(bulletName));
        forget(attackMap, name);
        continue;
      }
      std::vector<AttackNode> nodes;
      for (const Json& n : listOf(entry, "nodes")) {
        // The bullet counts this down to 0 or less; at or below 0 every value acts alike, and
        // none can underflow.
        AttackNode node(std::max(readInt(n, "delayTicks"), 0), 0, 0, 0, 0, 0, 0);
        // The zeros passed above are placeholders: with this flag the motion is worked out from
        // angle and speed when the step starts.
        node.needsCalculating = true;
        node.calcVel = readFloat(n, "vel");
        node.calcAcc = readFloat(n, "acc");
        node.aimAtPlayer = readBool(n, "aimed");
        node.calcAngle = readFloat(n, "angle");
        node.rotate = readBool(n, "rotate");
        // Without limits the two bounds keep the constructor's defaults, and `hasLimits` stays
        // false.
        if (readBool(n, "hasLimits")) {
          node.hasLimits = true;
          node.calcMaxVel = readFloat(n, "calcMaxVel");
          node.calcMinVel = readFloat(n, "calcMinVel");
        }
        node.resetAngle = readBool(n, "resetAngle");
        nodes.push_back(node);
      }
      if (nodes.empty()) {
        reject("attacks", "the attack " + inQuotes(name) + " has no nodes");
        forget(attackMap, name);
        continue;
      }
      attackMap[*name] =
          std::make_shared<const AttackType>(bullet, readBool(entry, "repeat"), std::move(nodes));
    }
  } catch (const Json::exception& e) {
    reportError("attacks", e.what());
  } catch (const StageDataError& e) {
    reportError("attacks", e.what());
  }
}

void GameDataMeister::loadPatterns(const std::string& text) {
  try {
    const Json doc = Json::parse(text);
    // Counts over the whole file, including steps of patterns that are dropped afterwards.
    size_t built = 0;  // pattern steps built from this file so far
    for (const Json& entry : topList(doc, "patternTypes")) {
      const auto name = readText(entry, "name");
      if (!name) {
        reject("patterns", "a pattern without a name");
        continue;
      }
      std::vector<PatternNode> nodes;
      std::optional<std::string> bad;
      for (const Json& n : listOf(entry, "nodes")) {
        const auto attackName = readText(n, "attack");
        // "wait" is a reserved word here: such a node carries a null attack and only passes time.
        // Any other name, or none at all, must resolve to a loaded attack.
        const bool wait = attackName && *attackName == "wait";
        std::shared_ptr<const AttackType> attack;
        if (!wait) {
          attack = lookup(attackMap, attackName);
          if (!attack) {
            bad = "fires the undefined attack " + inQuotes(attackName);
            break;
          }
        }
        const int repeat = readInt(n, "repeat");
        if (repeat > MAX_REPEAT) {
          bad = "repeats a node " + std::to_string(repeat) + " times (at most " +
                std::to_string(MAX_REPEAT) + ")";
          break;
        }
        // Tested before the nodes are made, so a huge file is stopped before it takes the memory.
        // `built` never exceeds the maximum, which keeps the subtraction from wrapping.
        if (repeat > 0 && static_cast<size_t>(repeat) > MAX_BUILT_STEPS - built) {
          bad = "would take the file past " + std::to_string(MAX_BUILT_STEPS) + " pattern steps";
          break;
        }
        if (repeat > 0) built += static_cast<size_t>(repeat);
        const int delayTicks = readInt(n, "delayTicks");
        const double offset = readFloat(n, "repeatAngleOffset");
        const bool symmetry = readBool(n, "symmetry");
        const int symRepeat = readInt(n, "symmetryRepeatAngle");
        const int symAngle = readInt(n, "symmetryAngle");
        // A repeated node is unrolled into single steps with growing angles: repeat 4 with an
        // offset of 15 gives 0, 15, 30 and 45. A repeat of 0 or less adds no step.
        for (int i = 0; i < repeat; ++i)
          nodes.emplace_back(delayTicks, attack, repeat, i * offset, wait, symmetry, symRepeat,
                             symAngle);
      }
      if (!bad && nodes.empty()) bad = "has no nodes";
      // Firing takes every due node within one tick: without a node that waits at least a tick
      // it would never finish the tick.
      if (!bad && std::none_of(nodes.begin(), nodes.end(),
                               [](const PatternNode& p) { return p.delayTicks >= 1; }))
        bad = "has no node that waits at least one tick";
      if (bad) {
        reject("patterns", "the pattern " + inQuotes(name) + " " + *bad);
        forget(patternMap, name);
        continue;
      }
      const Json* offX = field(entry, "offsetX");
      const Json* offY = field(entry, "offsetY");
      patternMap[*name] = std::make_shared<const PatternType>(
          readBool(entry, "repeat"), std::move(nodes), offX ? toFloat(offX) : 0.0,
          offY ? toFloat(offY) : 0.0);
    }
  } catch (const Json::exception& e) {
    reportError("patterns", e.what());
  } catch (const StageDataError& e) {
    reportError("patterns", e.what());
  }
}

// ---- sequence ----

void GameDataMeister::loadSequence(const std::string& text) {
  try {
    // Parsed into a local first, so a syntax error leaves both `sequence` and `level` as they
    // were.
    Json doc = Json::parse(text);
    sequence = std::move(doc);
  } catch (const Json::exception& e) {
    reportError("sequence", e.what());
    return;
  }
  buildLevel();
}

// Builds a fresh Level from the stored `sequence`, so it can run again without reading the file.
// If an error stops the walk, the steps added up to then stay in the returned level.
std::shared_ptr<Level> GameDataMeister::buildLevel() {
  try {
    // The step budget applies to one build; without this reset, earlier stages would use up the
    // room of later ones.
    waveStepsBuilt = 0;
    level = std::make_shared<Level>();
    Level& lv = *level;
    lv.name = readText(sequence, "title").value_or("");
    lv.subname = readText(sequence, "subtitle").value_or("");
    for (const Json& node : topList(sequence, "nodes")) {
      const auto type = readText(node, "type");
      // Nodes without a type are skipped without a report, and so are nodes whose type matches
      // none of the cases below.
      if (!type) continue;
      if (*type == "tutorial") {
        lv.addTutorialMessage(readText(node, "message"));
      } else if (*type == "music") {
        lv.addMusicChange(readText(node, "musicName").value_or(""), readBool(node, "musicLoop"));
      } else if (*type == "startFireworks") {
        lv.addFireworks();
      } else if (*type == "changeBackground") {
        lv.addBgChange(readInt(node, "bg"));
      } else if (*type == DELAY) {
        lv.addDelay(readInt(node, "delayTicks"));
      } else if (*type == ENEMY_SPAWN) {
        loadWave(lv, node);
      } else if (*type == "boss_spawn") {
        loadBoss(lv, node);
      }
    }
    if (lv.sequence.empty()) reject("sequence", "a script without steps; the stage ends at once");
  } catch (const Json::exception& e) {
    reportError("sequence", e.what());
  } catch (const StageDataError& e) {
    reportError("sequence", e.what());
  }
  return level;
}

// Puts all loader state back to its start, reports included. Levels and kinds still held elsewhere
// live on through their shared pointers.
void GameDataMeister::resetDefaults() {
  bulletMap.clear();
  enemyMap.clear();
  attackMap.clear();
  patternMap.clear();
  sequence = nullptr;
  level.reset();
  difficulty.reset();
  character = 0;
  currentLevelIndex = 0;
  reports.clear();
}
