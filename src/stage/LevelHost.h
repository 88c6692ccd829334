#pragma once
// What a running stage script asks of the game around it. The game scene, its HUD and the replay
// implement these; tests use small fakes.
#include <optional>
#include <string>

class Boss;
class Enemy;

// The scene that runs the level.
class LevelScene {
 public:
  virtual ~LevelScene() = default;
  // True while a replay drives the player: nothing is recorded then.
  virtual bool isPlayingReplay() const = 0;
  // The player's input of this frame, as Tick bits.
  virtual int currentInput() const = 0;
  // The character the player flies (1 or 2), for the replay header.
  virtual int playerCharacter() const = 0;
  // Plays the named music track, looped or once.
  virtual void changeMusic(const std::string& musicName, bool loop) = 0;
  // Starts the fireworks; they run every logic tick from now on.
  virtual void activateFireworks() = 0;
  // Switches the scrolling background to district 1 to 5 (others give 1).
  virtual void setBackground(int district) = 0;
  // Removes every enemy bullet from the field; the player's stay.
  virtual void removeBossBullets() = 0;
  // The script has run out; called once.
  virtual void endLevel() = 0;
  // Gives a boss phase's body its aura: a boss emitter drawing `tile` into the background
  // effects, stored in the body's `emitter`.
  virtual void addBossEmitter(Enemy& body, int tile) = 0;
};

// The HUD beside the play field.
class LevelHud {
 public:
  virtual ~LevelHud() = default;
  // "" hides the tutorial box; any other text shows it, and so does a step with no text at all,
  // with the box empty.
  virtual void setTutorialMessage(const std::optional<std::string>& msg) = 0;
  virtual void setBossPicture(Boss& boss) = 0;
  // Redraws the boss bar from the running phase's body and keeps it shown.
  virtual void updateBoss(Boss& boss) = 0;
  // Adds boss-time penalty points.
  virtual void penaltyScore(int n) = 0;
};

// Where the level records each tick's input (the run's replay).
class LevelReplay {
 public:
  virtual ~LevelReplay() = default;
  virtual void addTick(int tick) = 0;
};
