#pragma once
// A trail emitter: drops short-lived effect sprites at the thing it follows, at a fixed rhythm.
// It is a small value kept inside its parent (a bullet, an effect or a boss body), so it never
// points into a pool; the parent passes its own position in on every tick. The thirteen kinds
// differ only in what one emission looks like.
#include <cstdint>

class EffectList;
class BulletType;

enum class EmitterKind : uint8_t {
  None,
  Blood,
  Pink,
  Teal,
  Yellow,
  Purple,
  Blue,
  SingleShot,
  StrongShot,
  MissileShot,
  Shield,
  ShieldOut,
  Fireworks,
  Boss,
};

// What an emission reads of the parent, taken when the parent is ticked.
struct EmitterParent {
  double x, y, scale, alpha;
};

class Emitter {
 public:
  EmitterKind kind = EmitterKind::None;
  int8_t ticks = 0;     // steps to wait before the next emission; 0 emits on the next tick
  int8_t maxTicks = 1;  // steps to wait after an emission
  int16_t emitterLength = 0;  // Fireworks: the life of each trail piece
  int16_t tile = 0;           // Fireworks: the spark's tile; Boss: the body's tile
  EffectList* effects = nullptr;  // the scene list that receives the pieces (not owned)

  Emitter() = default;
  // maxTicks comes from the kind.
  Emitter(EmitterKind kind, EffectList* effects, int tile = 0, int emitterLength = 0);

  explicit operator bool() const { return kind != EmitterKind::None; }

  // One logic step: emits when due, then waits maxTicks steps. The pieces go to the end of
  // `effects`, which may be the very list that holds the parent: nothing of the parent or of this
  // emitter is touched after the first append.
  void tick(EmitterParent parent) {
    if (ticks != 0) {
      --ticks;
      return;
    }
    ticks = maxTicks;
    emit(parent);
  }

  // The trail of an enemy bullet, by its kind's emitter id (1 blood ... 6 blue; others blood).
  static Emitter newEmitter(const BulletType& bullet, EffectList* effects);

 private:
  // Appends one emission's pieces; works on a copy of this emitter, which may move.
  void emit(EmitterParent parent) const;
};
