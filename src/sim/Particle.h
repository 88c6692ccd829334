#pragma once
// Everything on the play field that flies by velocity and acceleration and draws as one tile:
// bullets of both sides (Particle) and every short-lived effect (EffectParticle). Both are plain
// values kept in pools; a trail emitter travels inside the sprite it follows.
#include <cstddef>
#include <cstdint>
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

// A short-lived effect: a purely cosmetic sprite that nothing which moves, fires, collides or
// scores ever reads, so it keeps its numbers in float. A plain, trivially copyable record, so
// the tens of thousands of trail pieces on a crowded field are cheap to walk and to move.
class EffectParticle {
 public:
  float x = 0, y = 0;
  float vel_x = 0, vel_y = 0;
  float acc_x = 0, acc_y = 0;
  float rotation = 0;
  float alpha = 1;
  float scale = 1;
  float alphaVel = 0;
  float scaleVel = 0;
  // How far past the field's margins the sprite may reach before it is dropped.
  float boxWidth = 0, boxHeight = 0;
  float maxVelX = 0, maxVelY = 0;
  float minVelX = 0, minVelY = 0;
  int type = 0;  // tile id
  int16_t tick = 0;
  int16_t tickLength = 0;  // steps it lives, up to 32,767
  bool hasLimits = false;
  bool removed = false;
  Emitter emitter;  // kind None when the sprite has no trail
};

// A list of sprites held by value. Walks go from the last element to the first; a removal during
// a walk only marks the element, and compact() drops the marked ones after the walk, keeping the
// order of the rest. Appends during a walk land past the walk's start and are first visited next
// time.
//
// A long list is not moved for a few removals: compact() waits until a quarter of it is marked,
// and a walk that moves what it keeps towards the back (the effect pass) drops the front part
// without moving anything (dropFront). So `items` may hold marked elements for a while, dropped
// ones included: every reader of `items` skips marked elements. size() and operator[] cover the
// list without its dropped front; size() counts marked elements (it bounds the walks),
// liveCount() and empty() do not.
template <class T>
class Pool {
 public:
  // Up to this length a list is compacted after every walk that marks anything.
  static constexpr size_t SHORT_LIST = 256;

  std::vector<T> items;

  size_t size() const { return items.size() - front_; }
  bool empty() const { return liveCount() == 0; }
  T& operator[](size_t i) { return items[front_ + i]; }
  const T& operator[](size_t i) const { return items[front_ + i]; }
  T& push(const T& v) {
    items.push_back(v);
    return items.back();
  }
  // Marks element i; safe to call twice.
  void remove(size_t i) {
    T& v = items[front_ + i];
    if (!v.removed) {
      v.removed = true;
      ++marked_;
    }
  }
  // Drops the marked elements at once in a short list, and in a long one only once they are a
  // quarter of it: trail pieces die oldest first, near the front, and dropping a few of them
  // would move nearly the whole list.
  void compact() {
    if (marked_ == 0) return;
    if (size() > SHORT_LIST && marked_ * 4 < size()) return;
    compactNow();
  }
  // Drops every marked element now, so that `items` holds exactly the list.
  void compactNow() {
    if (marked_ == 0 && front_ == 0) return;
    std::erase_if(items, [](const T& v) { return v.removed; });
    marked_ = 0;
    front_ = 0;
  }
  // Ends a walk that moved every element it keeps towards the back: the first `count` elements
  // are dropped, marked ones all among them, and nothing moves. The dropped front is given back
  // once it is a quarter of the storage (at once in a short list).
  void dropFront(size_t count) {
    for (size_t i = 0; i < count; ++i) items[front_ + i].removed = true;
    front_ += count;
    marked_ = 0;
    if (front_ > 0 && (items.size() <= SHORT_LIST || front_ * 4 >= items.size())) {
      items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(front_));
      front_ = 0;
    }
  }
  // Empties the list in place, keeping its storage.
  void clear() {
    items.clear();
    marked_ = 0;
    front_ = 0;
  }
  size_t liveCount() const { return size() - marked_; }

 private:
  size_t marked_ = 0;  // marked elements past the dropped front
  size_t front_ = 0;   // elements dropped from the front of `items`, not yet given back
};

class ParticleList : public Pool<Particle> {};
class EffectList : public Pool<EffectParticle> {};
