#pragma once
// Running a real stage headless, for tests and benchmarks: load it by difficulty and number, fly
// it with a scripted player ("autopilot") whose keys go through Keyz exactly as a player's would
// (so the level records them), jump the script to its boss, and put a played-back run on the
// replay's starting run state. Works on a bare PlayField or on a GameScene; needs no gtest.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Main.h"
#include "engine/TilesheetMeister.h"
#include "game/GameScene.h"
#include "settings/GameDifficulty.h"
#include "sim/PlayField.h"
#include "sim/Player.h"
#include "sim/RunState.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"
#include "stage/SequenceItem_AddBoss.h"
#include "stage/Tick.h"
#include "support/SimKit.h"

namespace stage_run {

// The real sprite ids (the passes look tiles up by them); call once per fresh process state.
inline void initSheets() { TilesheetMeister::initParticles(); }

using testing_support::holdKeys;
using testing_support::loadStage;
using testing_support::restoreRun;

// The level a replay names, chosen as the menu's replay start chooses it.
inline std::shared_ptr<Level> loadReplayStage(const Replay& replay) {
  GameDataMeister::difficulty = replay.playDifficulty();
  GameDataMeister::currentLevelIndex = replay.stageNumber();
  return GameDataMeister::getLevelByPrefix(replay.stage.value_or(""));
}

// Index of the script's first boss step, or -1.
inline int bossStep(const Level& level) {
  for (size_t i = 0; i < level.sequence.size(); ++i)
    if (dynamic_cast<const SequenceItem_AddBoss*>(level.sequence[i].get()))
      return static_cast<int>(i);
  return -1;
}

// True while the script's boss has come on and is not beaten yet.
inline bool bossFight(const Level& level) {
  const int i = bossStep(level);
  if (i < 0 || level.currentIndex != i) return false;
  const auto& boss = static_cast<const SequenceItem_AddBoss&>(*level.sequence[static_cast<size_t>(i)]);
  return !boss.firstRun && !boss.bossKilled;
}

// Moves the script on to its boss step, skipping the waves (and any music or district change
// among them) that lie before it. Call it between two ticks (before the first one, or later with
// the waves' enemies still about) at the same tick in the recorded and in the played-back run.
// False when the stage has no boss.
inline bool skipToBoss(Level& level) {
  const int i = bossStep(level);
  if (i < 0) return false;
  level.currentIndex = i;
  level.ticks = 0;
  return true;
}

// A game scene with the plain HUD and overlays, made the current scene (the application must be
// started: Main::main).
inline std::shared_ptr<GameScene> makeScene() {
  auto scene = std::make_shared<GameScene>();
  Main::i->setScene(scene);
  return scene;
}

// Starts playing `replay` back as the menu does: its stage and difficulty, its run state, no
// recording. The level, or nothing when the replay's stage cannot be loaded.
inline std::shared_ptr<Level> startPlayback(PlayField& field, const std::shared_ptr<Replay>& replay) {
  auto level = loadReplayStage(*replay);
  if (!level) return nullptr;
  restoreRun(*field.hud, *replay);
  field.initLevel(level, replay->character);
  field.playReplay(replay);
  return level;
}
inline std::shared_ptr<Level> startPlayback(GameScene& scene, const std::shared_ptr<Replay>& replay) {
  auto level = loadReplayStage(*replay);
  if (!level) return nullptr;
  scene.initLevel(level, replay->character);
  restoreRun(*scene.ui.hud, *replay);
  scene.ui.hud->refresh();
  scene.playReplay(replay);
  return level;
}

// A scripted player: a pure function of the tick and the field. It always fires and lines up
// under the nearest enemy while that keeps it clear of the enemy bullets over the next ticks (each
// bullet carried on at its speed); otherwise it takes the move that keeps it clearest. It keeps to
// the lower part of the field, focuses in stretches, holds the magnet now and then while crystals
// are out and nothing is close, and presses each special on the ticks listed.
struct Autopilot {
  std::vector<int> attackAt;
  std::vector<int> defenseAt;
  int specialHold = 3;                    // ticks each special key is held
  int focusEvery = 500, focusFor = 120;   // focus on ticks t % focusEvery >= focusEvery - focusFor
  int magnetEvery = 240, magnetFor = 60;  // magnet on ticks t % magnetEvery < magnetFor
  double lookRadius = 220;                // bullets farther than this are not looked at
  int lookAhead = 12;                     // ticks ahead the bullets are followed
  double margin = 10;                     // clearance the ship wants around each bullet
  double topY = 420, bottomY = 650;       // the band the ship keeps to
  // Reckless stretches (ticks t % recklessEvery < recklessFor): the ship flies into the nearest
  // enemy bullet instead of away from it; that is where lives are lost.
  int recklessEvery = 0, recklessFor = 0;

  int input(int t, const PlayField& field) const {
    int bits = Tick::SHOOT;
    const Player& p = *field.player;
    const double px = p.x, py = p.y;
    const bool reckless = recklessEvery > 0 && t % recklessEvery < recklessFor;
    const bool focus = focusEvery > 0 && t % focusEvery >= focusEvery - focusFor;
    if (focus) bits |= Tick::FOCUS;

    if (reckless) {
      const Particle* nearest = nullptr;
      double best = std::numeric_limits<double>::max();
      for (const auto& b : field.particles.items) {
        if (b.removed || !b.antiPlayer) continue;
        const double dx = b.x - px, dy = b.y - py;
        if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, nearest = &b;
      }
      if (nearest && nearest->x < px - 4) bits |= Tick::MOVE_LEFT;
      if (nearest && nearest->x > px + 4) bits |= Tick::MOVE_RIGHT;
      if (nearest && nearest->y < py - 4) bits |= Tick::MOVE_UP;
      if (nearest && nearest->y > py + 4) bits |= Tick::MOVE_DOWN;
      return withSpecials(t, bits);
    }

    // Where it would like to go: under the enemy nearest in x, inside the band.
    const Enemy* target = nullptr;
    for (const auto& e : field.enemies) {
      if (e->isEmitter || e->y < 0 || e->y > py) continue;
      if (!target || std::abs(e->x - px) < std::abs(target->x - px)) target = e.get();
    }
    int want = 0;
    if (target && target->x < px - 6) want |= Tick::MOVE_LEFT;
    if (target && target->x > px + 6) want |= Tick::MOVE_RIGHT;
    if (py < topY) want |= Tick::MOVE_DOWN;
    if (py > bottomY) want |= Tick::MOVE_UP;

    // The bullets near enough to matter.
    std::vector<const Particle*> near;
    for (const auto& b : field.particles.items) {
      if (b.removed || !b.antiPlayer) continue;
      const double dx = b.x - px, dy = b.y - py;
      if (dx * dx + dy * dy < lookRadius * lookRadius) near.push_back(&b);
    }
    const double speed = focus ? Player::MOVEMENT_FOCUS_NORMAL : Player::MOVEMENT_NORMAL;
    const double diag = focus ? Player::MOVEMENT_FOCUS_DIAG : Player::MOVEMENT_DIAG;
    // The least clearance to any of them over the next ticks when holding `move`.
    auto clearance = [&](int move) {
      double sx = 0, sy = 0;
      const bool u = move & Tick::MOVE_UP, d = move & Tick::MOVE_DOWN;
      const bool l = move & Tick::MOVE_LEFT, r = move & Tick::MOVE_RIGHT;
      const double step = (u || d) && (l || r) ? diag : speed;
      if (u) sy = -step;
      if (d) sy = step;
      if (l) sx = -step;
      if (r) sx = step;
      double least = std::numeric_limits<double>::max();
      for (int k = 1; k <= lookAhead; ++k) {
        const double shipX = std::clamp(px + k * sx, 20.0, PlayField::original_width - 20.0);
        const double shipY = std::clamp(py + k * sy, 20.0, PlayField::original_height - 20.0);
        for (const Particle* b : near) {
          const double dx = b->x + k * b->vel_x - shipX, dy = b->y + k * b->vel_y - shipY;
          least = std::min(least, std::sqrt(dx * dx + dy * dy) - b->radius - p.radius);
        }
      }
      // Leaving the band counts as a little less clear.
      if (py + sy < topY - 40 || py + sy > PlayField::original_height - 25) least -= 20;
      return least;
    };
    // The magnet holds the ship still: only while standing is clear for a good while.
    if (magnetEvery > 0 && t % magnetEvery < magnetFor && !field.collectibles.empty() &&
        clearance(0) >= 3 * margin)
      return withSpecials(t, bits | Tick::MAGNET);
    if (clearance(want) >= margin) return withSpecials(t, bits | want);
    static constexpr int moves[] = {
        0,
        Tick::MOVE_LEFT,
        Tick::MOVE_RIGHT,
        Tick::MOVE_DOWN,
        Tick::MOVE_UP,
        Tick::MOVE_DOWN | Tick::MOVE_LEFT,
        Tick::MOVE_DOWN | Tick::MOVE_RIGHT,
        Tick::MOVE_UP | Tick::MOVE_LEFT,
        Tick::MOVE_UP | Tick::MOVE_RIGHT,
    };
    int best = want;
    double bestClear = clearance(want);
    for (int m : moves) {
      const double c = clearance(m);
      if (c > bestClear) bestClear = c, best = m;
    }
    return withSpecials(t, bits | best);
  }

  // Holds this tick's keys.
  void hold(int t, const PlayField& field) const { holdKeys(input(t, field)); }

 private:
  int withSpecials(int t, int bits) const {
    for (int s : attackAt)
      if (t >= s && t < s + specialHold) bits |= Tick::SPECIAL_ATTACK;
    for (int s : defenseAt)
      if (t >= s && t < s + specialHold) bits |= Tick::SPECIAL_DEFENSE;
    return bits;
  }
};

// The pieces of PlayField::stateHash by name, to say which one parted when two runs' hashes
// differ: the first name whose value differs between the two lists.
inline std::vector<std::pair<std::string, double>> stateFields(const PlayField& f) {
  std::vector<std::pair<std::string, double>> v;
  const Player& p = *f.player;
  v.push_back({"player.x", p.x});
  v.push_back({"player.y", p.y});
  v.push_back({"player.death_tick", p.death_tick});
  v.push_back({"player.isVulnerable", p.isVulnerable});
  v.push_back({"player.specialCooldown", p.specialCooldown});
  v.push_back({"score", f.hud->score});
  v.push_back({"lives", f.hud->lives});
  v.push_back({"power", f.hud->power});
  v.push_back({"scoreUntilLife", f.hud->scoreUntilLife});
  v.push_back({"scoreUntilPower", f.hud->scoreUntilPower});
  v.push_back({"penalty", f.hud->penalty});
  v.push_back({"enemies", static_cast<double>(f.enemies.size())});
  for (size_t i = 0; i < f.enemies.size(); ++i) {
    const Enemy& e = *f.enemies[i];
    const std::string n = "enemy[" + std::to_string(i) + "].";
    v.push_back({n + "x", e.x});
    v.push_back({n + "y", e.y});
    v.push_back({n + "health", e.health});
  }
  size_t i = 0;
  for (const auto& b : f.particles.items) {
    if (b.removed) continue;
    const std::string n = "bullet[" + std::to_string(i++) + "].";
    v.push_back({n + "x", b.x});
    v.push_back({n + "y", b.y});
  }
  i = 0;
  for (const auto& c : f.collectibles.items) {
    if (c.removed) continue;
    const std::string n = "crystal[" + std::to_string(i++) + "].";
    v.push_back({n + "x", c.x});
    v.push_back({n + "y", c.y});
  }
  return v;
}

// "name: a vs b" for the first piece that differs (bit for bit), or "" when all agree.
inline std::string firstDifference(const std::vector<std::pair<std::string, double>>& a,
                                   const std::vector<std::pair<std::string, double>>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const bool same = a[i].first == b[i].first &&
                      (a[i].second == b[i].second ||
                       (std::isnan(a[i].second) && std::isnan(b[i].second)));
    if (!same) {
      char buf[128];
      std::snprintf(buf, sizeof buf, ": %.17g vs %.17g", a[i].second, b[i].second);
      return a[i].first + (a[i].first == b[i].first ? "" : " / " + b[i].first) + buf;
    }
  }
  if (a.size() != b.size())
    return "field count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
  return "";
}

}  // namespace stage_run
