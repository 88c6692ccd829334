#pragma once
// Everything on the play field that flies by velocity and acceleration and draws as one tile:
// bullets of both sides (Particle) and every short-lived effect (EffectParticle). Both are plain
// values kept in pools; a trail emitter travels inside the sprite it follows.
#include <memory>
#include <vector>

#include "sim/Emitter.h"
#include "stage/GameEntity.h"

class AttackType;
class Player;

class Particle : public GameEntity {
 public:
  double x = 0, y = 0;
  double vel_x = 0, vel_y = 0;
  double acc_x = 0, acc_y = 0;
  int type = 0;  // tile id
  double maxVelX = 0, maxVelY = 0;
  double minVelX = 0, minVelY = 0;
  bool hasLimits = false;
  double rotation = 0;
  double alpha = 1;
  double scale = 1;
  bool antiPlayer = false;
  bool antiEnemy = false;
  double radius = 0;
  double boxWidth = 0, boxHeight = 0;
  double boxWidthHalf = 0, boxHeightHalf = 0;
  int damage = 0;
  int currentAttackNode = -1;
  std::shared_ptr<const AttackType> attackType;
  int attackTicks = 0;
  double repeatAngleOffset = 0;
  int symmetryRepeatAngle = 1;
  int symmetryAngle = 1;
  Emitter emitter;  // kind None when the sprite has no trail
  // Marked by a removal during a walk; the pool drops marked sprites when the walk is over.
  bool removed = false;

  // Takes the next step of the flight script; only while attackType is set.
  void nextAttackNode(const Player& player);
};

class EffectParticle : public Particle {
 public:
  int tick = 0;
  int tickLength = 0;
  double alphaVel = 0;
  double scaleVel = 0;
};

// A list of sprites held by value. Walks go from the last element to the first; a removal during
// a walk only marks the element, and compact() drops the marked ones once, keeping the order of
// the rest. Appends during a walk land past the walk's start and are first visited next time.
template <class T>
class Pool {
 public:
  std::vector<T> items;

  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  T& operator[](size_t i) { return items[i]; }
  const T& operator[](size_t i) const { return items[i]; }
  T& push(const T& v) {
    items.push_back(v);
    return items.back();
  }
  // Marks element i; safe to call twice.
  void remove(size_t i) {
    if (!items[i].removed) {
      items[i].removed = true;
      ++marked_;
    }
  }
  void compact() {
    if (marked_ == 0) return;
    std::erase_if(items, [](const T& v) { return v.removed; });
    marked_ = 0;
  }
  // Empties the list in place, keeping its storage.
  void clear() {
    items.clear();
    marked_ = 0;
  }
  size_t liveCount() const { return items.size() - marked_; }

 private:
  size_t marked_ = 0;
};

class ParticleList : public Pool<Particle> {};
class EffectList : public Pool<EffectParticle> {};
