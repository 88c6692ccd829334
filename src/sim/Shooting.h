#pragma once
// The characters' main weapons and specials. The player drives them once per frame; bullets go
// into the field's bullet list, trails into its background effects.
class PlayField;
class Player;

class ShootingMode {
 public:
  ShootingMode(PlayField& scene_, Player& player_) : scene(scene_), player(player_) {}
  virtual ~ShootingMode() = default;
  int ticks = 0;  // frames until the weapon may fire again
  PlayField& scene;
  Player& player;
  virtual void tick() {
    if (ticks > 0) --ticks;
  }
  virtual void shoot() {}
};

// Rosa: a pair of shots every third frame.
class DoubleShooting : public ShootingMode {
 public:
  using ShootingMode::ShootingMode;
  void shoot() override;
  void shootBullet(double x, double y);
};

// Violet: one heavier shot every second frame.
class StrongShooting : public ShootingMode {
 public:
  using ShootingMode::ShootingMode;
  void shoot() override;
  void shootBullet(double x, double y);
};

class SpecialMode {
 public:
  SpecialMode(PlayField& scene_, Player& player_) : scene(scene_), player(player_) {}
  virtual ~SpecialMode() = default;
  PlayField& scene;
  Player& player;
  virtual void launch() {}
  virtual void shoot() {}
};

// A circle around the player that clears enemy bullets for 300 frames.
class ShieldSpecial : public SpecialMode {
 public:
  using SpecialMode::SpecialMode;
  static constexpr int maxCooldown = 300;
  static constexpr double radiusStart = 40, radiusMax = 100;
  double radius = 0;
  void launch() override;
  void shoot() override;
};

// The same circle, left where it was launched, for 420 frames.
class StaticShieldSpecial : public SpecialMode {
 public:
  using SpecialMode::SpecialMode;
  static constexpr int maxCooldown = 420;
  static constexpr double radiusStart = 40, radiusMax = 100;
  double radius = 0;
  double posX = 0, posY = 0;
  void launch() override;
  void shoot() override;
};

// Six-shot fans every fourth frame for 210 frames.
class RainSpecial : public SpecialMode {
 public:
  using SpecialMode::SpecialMode;
  int tick = 0;
  bool alternate = false;
  void launch() override;
  void shoot() override;
  void shootBullet(double x, double y, double v);
};

// Pairs of missiles every sixteenth frame for 90 frames.
class MissileSpecial : public SpecialMode {
 public:
  using SpecialMode::SpecialMode;
  int tick = 0;
  void launch() override;
  void shoot() override;
  void shootBullet(double x, double y);
};

// Both shields share one ring-drawing and clearing step around centre (cx, cy).
void shieldStep(PlayField& scene, const Player& player, double& radius, double radiusMax,
                int maxCooldown, double cx, double cy);
