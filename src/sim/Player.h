#pragma once
// The ship the user flies. Each frame it turns the held keys and buttons (or, in playback, the
// replay's entry for this tick) into a Tick of the input that took effect, then moves, shoots and
// runs the specials. Nothing here draws random numbers.
#include <memory>
#include <vector>

#include "engine/Entity.h"
#include "sim/Shooting.h"
#include "sim/TileGraphic.h"
#include "stage/Tick.h"

class PlayField;

class Player : public Entity {
 public:
  static constexpr int width = 40, height = 40;
  static constexpr int CHAR_ONE = 1, CHAR_TWO = 2;
  static constexpr double MOVEMENT_NORMAL = 8.0;
  static constexpr double MOVEMENT_DIAG = 5.656;
  static constexpr double MOVEMENT_FOCUS_NORMAL = 3.0;
  static constexpr double MOVEMENT_FOCUS_DIAG = 2.121;
  static constexpr int MAGNET_DELAY = 3;
  static constexpr int CHAR_ANIM_DELAY = 7;
  static constexpr int CHAR_TRAIL_DELAY = 20;
  static constexpr double CHAR_TRAIL_ALPHA_VEL = -0.05;
  static constexpr double AURA_DISTANCE = 50.0;

  Player(int char_, PlayField& field_);

  int char_;  // CHAR_ONE or CHAR_TWO (`char` is a keyword)
  double x = 0, y = 0;
  double lastMoveX = 0, lastMoveY = 0;
  bool visible = true;
  bool moveable = true;
  bool canShoot = true;
  bool isVulnerable = true;
  double radius = 5.0;
  double alpha = 1.0;
  double scale = 1.0;
  bool isUp = false, isDown = false, isRight = false, isLeft = false;
  bool isMagnet = false;
  double mNormal = 0, mDiag = 0;
  bool isShooting = false;
  bool isFocus = false;
  bool isSpecialAttack = false, isSpecialDefense = false;
  std::unique_ptr<ShootingMode> shootingMode;
  std::unique_ptr<SpecialMode> specialAttack, specialDefense;
  PlayField& field;
  std::vector<TileGraphic*> graphics;  // drawing order; the parts below own them
  std::unique_ptr<AnimatedTileGraphic> spriteGraphic;
  std::unique_ptr<TileGraphic> dotGraphic;
  std::unique_ptr<TileGraphic> legsGraphic;
  int magnet_tick = 0;
  int aura_tick = 0;
  int death_tick = 0;
  int specialCooldown = 0;
  Tick currentTick;
  SpecialMode* currentSpecial = nullptr;
  bool specialAttempt = false;
  bool shieldOn = false;

  void update() override;
  // Builds the sprite parts, the weapon and the two specials of character c (1 or 2; any other
  // value builds nothing). A running special follows its role to the new object.
  void setChar(int c);
  void addTrail();
  void spawnParticlesCircle(int tile);
  // What a fresh player holds of the specials, the magnet and the aura: a stage starts with no
  // special running, so live play and its replay start alike.
  void resetSpecials();
  // The shot, magnet and specials whose key or button is down as a stage starts (the press that
  // chose Continue, a key held through the fade) wait for their release: a menu press never
  // becomes a shot or spends power. Movement and focus are taken as held.
  void holdBackActionsHeldNow();

 private:
  void readInput();
  // Clears `input` while `bit` is held back, and lets `bit` go once the input is released.
  void heldBack(bool& input, int bit);
  void move();
  void runSpecials();
  void launch(SpecialMode& special, int bit);

  int heldBack_ = 0;  // Tick bits of the actions waiting for their release
};
