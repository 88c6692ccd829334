#pragma once
// Small stand-ins for the game scene and HUD that a level runs against, and the shared sprite
// sheet's name registry without its image.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Atlas.h"
#include "engine/TileIndices.h"
#include "engine/TilesheetMeister.h"
#include "stage/Boss.h"
#include "stage/GameDataMeister.h"
#include "stage/LevelHost.h"
#include "stage/Level.h"

struct FakeScene : LevelScene {
  bool playingReplay = false;
  int input = 0;
  EnemyList enemies;
  std::vector<std::string> calls;  // what the steps asked for, in order
  int endLevelCalls = 0;
  int removeBossBulletsCalls = 0;

  bool isPlayingReplay() const override { return playingReplay; }
  int currentInput() const override { return input; }
  int playerCharacter() const override { return 1; }
  void changeMusic(const std::string& name, bool loop) override {
    calls.push_back("music " + name + (loop ? " loop" : " once"));
  }
  void activateFireworks() override { calls.push_back("fireworks"); }
  void setBackground(int d) override { calls.push_back("bg " + std::to_string(d)); }
  void removeBossBullets() override { ++removeBossBulletsCalls; }
  void endLevel() override {
    ++endLevelCalls;
    calls.push_back("end");
  }
  void addBossEmitter(Enemy& body, int tile) override {
    calls.push_back("aura " + std::to_string(tile));
    (void)body;
  }
  // What the scene does to an enemy whose health ran out on a hit.
  void kill(const std::shared_ptr<Enemy>& e) {
    e->health = 0;
    enemies.erase(std::remove(enemies.begin(), enemies.end(), e), enemies.end());
  }
};

struct FakeHud : LevelHud {
  std::vector<std::string> messages;
  int penalty = 0;
  int bossUpdates = 0;
  int bossPictures = 0;
  void setTutorialMessage(const std::optional<std::string>& msg) override {
    messages.push_back(msg.value_or("(none)"));
  }
  void setBossPicture(Boss&) override { ++bossPictures; }
  void updateBoss(Boss&) override { ++bossUpdates; }
  void penaltyScore(int n) override { penalty += n; }
};

// Hands a level the fake scene, HUD and enemy list, as the game scene does when a level starts.
inline void attach(Level& level, FakeScene& scene, FakeHud& hud) {
  level.scene = &scene;
  level.hud = &hud;
  level.enemies = &scene.enemies;
}

// The shared sheet's frame registry with its real names and ids, without loading the image.
inline std::shared_ptr<Atlas> registryAtlas() {
  auto atlas = std::make_shared<Atlas>("particles");
  atlas->tiles.clear();
  int id = 0;
  for (const auto& r : TileIndices::registrations()) {
    *r.id = id;
    atlas->tiles[r.frame] = id++;
  }
  return atlas;
}

// Fresh stage records over the real frame registry, cleared again afterwards.
struct StageDataFixture : ::testing::Test {
  void SetUp() override {
    GameDataMeister::resetDefaults();
    TilesheetMeister::particleAtlas = registryAtlas();
  }
  void TearDown() override {
    GameDataMeister::resetDefaults();
    TilesheetMeister::reset();
  }
};
