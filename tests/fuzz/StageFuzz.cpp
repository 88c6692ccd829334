// The five stage loaders on arbitrary scripts, then the level runner on whatever they built. The
// input holds the bullets, enemies, attacks, patterns and sequence texts in that order, split by
// form feeds (never valid between JSON tokens); missing texts are empty. Bad scripts must end in
// a report line and a playable (possibly empty) level, never a crash or a runaway.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Atlas.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "stage/Boss.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/LevelHost.h"

namespace {

struct FuzzScene : LevelScene {
  EnemyList enemies;
  int endLevelCalls = 0;
  bool isPlayingReplay() const override { return false; }
  int currentInput() const override { return 0; }
  int playerCharacter() const override { return 1; }
  void changeMusic(const std::string&, bool) override {}
  void activateFireworks() override {}
  void setBackground(int) override {}
  void removeBossBullets() override {}
  void endLevel() override { ++endLevelCalls; }
  void addBossEmitter(Enemy&, int) override {}
};

struct FuzzHud : LevelHud {
  void setTutorialMessage(const std::optional<std::string>&) override {}
  void setBossPicture(Boss&) override {}
  void updateBoss(Boss& boss) override {
    // The boss bar reads the running phase's body.
    if (boss.currentStage < 0 || boss.currentStage >= static_cast<int>(boss.stages.size()))
      __builtin_trap();
  }
  void penaltyScore(int) override {}
};

// The shared sheet's frame names with their registry ids, without its image.
std::shared_ptr<Atlas> registryAtlas() {
  static std::shared_ptr<Atlas> atlas = [] {
    auto a = std::make_shared<Atlas>("particles", "{}");
    int id = 0;
    for (const auto& r : TileIndices::registrations()) {
      *r.id = id;
      a->tiles[r.frame] = id++;
    }
    return a;
  }();
  return atlas;
}

constexpr int TICKS = 600;
// The stand-in for the player: every so often the oldest enemy on the field is shot down, so
// boss phases move on.
constexpr int KILL_EVERY = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> texts;
  size_t from = 0;
  while (texts.size() < 4) {
    const size_t at = input.find('\f', from);
    if (at == std::string::npos) break;
    texts.push_back(input.substr(from, at - from));
    from = at + 1;
  }
  texts.push_back(input.substr(from));
  texts.resize(5);

  GameDataMeister::resetDefaults();
  TilesheetMeister::particleAtlas = registryAtlas();
  GameDataMeister::loadBullets(texts[0]);
  GameDataMeister::loadEnemies(texts[1]);
  GameDataMeister::loadAttacks(texts[2]);
  GameDataMeister::loadPatterns(texts[3]);
  GameDataMeister::loadSequence(texts[4]);

  if (auto level = GameDataMeister::level) {
    FuzzScene scene;
    FuzzHud hud;
    level->scene = &scene;
    level->hud = &hud;
    level->enemies = &scene.enemies;
    for (int t = 1; t <= TICKS && !level->finished; ++t) {
      level->update();
      if (t % KILL_EVERY == 0 && !scene.enemies.empty()) {
        scene.enemies.front()->health = 0;
        scene.enemies.erase(scene.enemies.begin());
      }
    }
    if (level->finished && scene.endLevelCalls != 1) __builtin_trap();
    level->scene = nullptr;
    level->hud = nullptr;
    level->enemies = nullptr;
  }
  GameDataMeister::resetDefaults();
  return 0;
}
