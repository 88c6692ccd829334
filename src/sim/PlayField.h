#pragma once
// The play field of one game scene, and the whole simulation of a stage: the eight object lists,
// the player, the scrolling background, the run state it scores into, the running level, and the
// events that the passes call back (hits, pick-ups, the magnet, bullet clearing, fireworks).
// It runs headless: the game scene wraps it with display layers, overlays and the pause; tests and
// benchmarks drive it alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/Collectible.h"
#include "sim/Particle.h"
#include "stage/Enemy.h"
#include "stage/LevelHost.h"

class Backgrounder;
class Level;
class Player;
class Replay;
class RunState;

class PlayField : public LevelScene {
 public:
  static constexpr int original_width = 560;
  static constexpr int original_height = 700;
  // Victory fireworks and confetti.
  static constexpr int minFireworksTick = 5, maxFireworksTick = 40;
  static constexpr int CONFETTI_COUNT = 20;
  static constexpr int CONFETTI_INTERVAL = 28;
  static constexpr int CONFETTI_DELAY = 3;
  static constexpr int CONFETTI_MIN_SPEED = 5, CONFETTI_MAX_SPEED = 6;
  static constexpr int CONFETTI_LENGTH = 145;

  // `run` is the run state that hits and pick-ups score into; the field does not own it. Given
  // none (tests, benchmarks), the field keeps a plain run state of its own.
  explicit PlayField(RunState* run);
  ~PlayField() override;
  PlayField(const PlayField&) = delete;
  PlayField& operator=(const PlayField&) = delete;

  // The eight lists: bullets of both sides, two effect layers, three scenery layers, crystals and
  // enemies.
  ParticleList particles;
  EffectList effects_foreground;
  EffectList effects_background;
  EffectList background_tiles;
  EffectList background_objects;
  EffectList background_effects;
  CollectibleList collectibles;
  EnemyList enemies;

  std::shared_ptr<Player> player;
  std::shared_ptr<Backgrounder> backgrounder;
  RunState* hud;
  std::shared_ptr<Level> currentLevel;
  // The frame's tile data, six numbers per sprite; emptied and refilled every logic tick.
  std::vector<float> tileData;

  bool paused = false;         // no logic tick runs; the player and background stand
  bool isDead = false;         // the last health point is gone: the player is neither moved nor drawn
  bool playingReplay = false;  // the player's input comes from the level's replay
  bool fireworksActivated = false;
  // The script ran out this stage: from then until the next initLevel nothing changes the run
  // state (the tally has been taken).
  bool levelEnded = false;
  int fireworksTick = 0;
  int confettiTick = 0;
  std::vector<int> fireworkParticles;
  std::vector<int> confettiParticles;

  // Called once when the level's script has run out (the game scene shows the tally or leaves).
  std::function<void()> onEndLevel;
  // Counts of the last logic tick's passes (the debug line).
  int lastPassCount = 0;

  // Starts a stage: empties the lists, takes the level, prerenders the city, re-arms the player
  // for `character` at (280, 600) and writes the run state into the level's replay header.
  void initLevel(const std::shared_ptr<Level>& level, int character);
  // From now on the player follows `replay` and nothing is recorded.
  void playReplay(const std::shared_ptr<Replay>& replay);
  void clearLevel();
  void prerenderBackground();

  // The logic tick after the pause test: fireworks, the script step, then every pass into
  // tileData in drawing order. Returns the passes' counts.
  int step();
  // Headless frame: the player's and the background's updates, then step(), as the game scene's
  // entity update and logic tick would run them.
  void runFrame();
  void drawBgBlacker();

  // Events called back by the passes, the player and the specials.
  void playerHit();
  void enemyHit(Enemy& enemy, Particle& bullet);
  void collectibleHit(size_t index);
  void magnetOne();
  void magnetMode();
  void focusMode();
  void magnetAll();
  // Marks the enemy bullets touching the circle and drops them at the end; not for use inside a
  // bullet walk.
  void removeBulletsInCircle(double x, double y, double radius);
  void addParticle();

  // The boss-hit sound's volume for a body at `health` of a kind with `kindHealth`: silent at
  // half health, full at none, always within 0..1.
  static double bossHitVolume(int health, int kindHealth);

  void doFireworks();
  void spawnFireworks();
  void spawnConfetti();

  // LevelScene.
  bool isPlayingReplay() const override { return playingReplay; }
  int currentInput() const override;
  int playerCharacter() const override;
  void changeMusic(const std::string& musicName, bool loop) override;
  void activateFireworks() override { fireworksActivated = true; }
  void setBackground(int district) override;
  void removeBossBullets() override;
  void endLevel() override;
  void addBossEmitter(Enemy& body, int tile) override;

  // A hash of everything that decides the run (player, run state, every enemy, bullet and
  // crystal); two runs part at the first tick whose hashes differ.
  uint64_t stateHash() const;

 private:
  std::unique_ptr<RunState> ownRun_;
  // Enemies killed during this tick's passes: out of the list at once (the boss step counts on
  // it), but kept alive until the passes are over, as a pass may still hold one.
  std::vector<std::shared_ptr<Enemy>> killed_;
};
