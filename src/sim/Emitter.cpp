#include "sim/Emitter.h"

#include "engine/HelperElf.h"
#include "engine/TileIndices.h"
#include "sim/Particle.h"
#include "stage/BulletType.h"

namespace {

int maxTicksOf(EmitterKind kind) {
  switch (kind) {
    case EmitterKind::Yellow: return 2;
    case EmitterKind::Teal: return 5;
    case EmitterKind::StrongShot: return 1;
    case EmitterKind::SingleShot: return 1;
    case EmitterKind::ShieldOut: return 10;
    case EmitterKind::Shield: return 10;
    case EmitterKind::Purple: return 5;
    case EmitterKind::Pink: return 5;
    case EmitterKind::MissileShot: return 1;
    case EmitterKind::Fireworks: return 1;
    case EmitterKind::Boss: return 3;
    case EmitterKind::Blue: return 4;
    case EmitterKind::Blood: return 3;
    case EmitterKind::None: break;
  }
  return 1;
}

// r * 2 - 1: a drift in [-1, 1).
double drift() { return HelperElf::random() * 2 - 1; }

// A fresh piece at the end of `out`, at the parent, drawn from `tile` and living `tickLength`
// steps. Built in place from a blank copy: the trail list is long, a piece is added for most of
// its bullets, and its end is memory not touched for a while, so the next pieces' room is asked
// for ahead.
EffectParticle& pieceAt(EffectList& out, const EmitterParent& parent, int tile, int tickLength) {
  static const EffectParticle blank;
  EffectParticle& p = out.push(blank);
  __builtin_prefetch(&p + 8, 1);
  p.type = tile;
  p.x = static_cast<float>(parent.x);
  p.y = static_cast<float>(parent.y);
  p.tickLength = static_cast<int16_t>(tickLength);
  return p;
}

// Motionless trail: the parent's scale, a random turn, no drift.
void stillTrail(const EmitterParent& parent, EffectList& out, int tile, int tickLength,
                float alpha, float alphaVel, float scaleVel) {
  EffectParticle& p = pieceAt(out, parent, tile, tickLength);
  p.scale = static_cast<float>(parent.scale);
  p.rotation = static_cast<float>(HelperElf::random());
  p.alpha = alpha;
  p.alphaVel = alphaVel;
  p.scaleVel = scaleVel;
}

// Shot sparkle: falls behind the shot over a 60-pixel band, turned and drifting at random.
// The draws come in the order offset, turn, drift x, drift y. It is drawn in the pilot's trail
// frame, two thirds the size of the colour trails, so it grows half as much again to keep its size.
void shotSparkle(const EmitterParent& parent, EffectList& out, int tile, float alphaVel,
                 float scaleVel) {
  constexpr double GROW = 1.5;
  EffectParticle& p = pieceAt(out, parent, tile, 25);
  p.y = static_cast<float>(parent.y + HelperElf::randomInt(0, 60));
  p.scale = static_cast<float>(parent.scale * GROW);
  p.rotation = static_cast<float>(HelperElf::random());
  p.vel_x = static_cast<float>(drift());
  p.vel_y = static_cast<float>(drift());
  p.alpha = 0.5f;
  p.alphaVel = alphaVel;
  p.scaleVel = static_cast<float>(scaleVel * GROW);
}

// Shield ring glitter: small, short-lived and drifting.
void shieldGlitter(const EmitterParent& parent, EffectList& out, int tile) {
  EffectParticle& p = pieceAt(out, parent, tile, 5);
  p.scale = 0.5f;
  p.rotation = static_cast<float>(HelperElf::random());
  p.vel_x = static_cast<float>(drift());
  p.vel_y = static_cast<float>(drift());
  p.alpha = 0.5f;
  p.alphaVel = -0.1f;
  p.scaleVel = 0.2f;
}

void emitFrom(const Emitter& e, const EmitterParent& parent) {
  if (!e.effects) return;
  EffectList& out = *e.effects;
  switch (e.kind) {
    case EmitterKind::None:
      return;
    case EmitterKind::Yellow:
      stillTrail(parent, out, TileIndices::YELLOW_TRAIL, 50, 0.5, -0.01, -0.02);
      return;
    case EmitterKind::Teal:
      stillTrail(parent, out, TileIndices::TEAL_TRAIL, 25, 1, -0.04, 0.02);
      return;
    case EmitterKind::Pink:
      stillTrail(parent, out, TileIndices::PINK_TRAIL, 25, 1, -0.04, 0.04);
      return;
    case EmitterKind::Blue:
      stillTrail(parent, out, TileIndices::BLUE_TRAIL, 25, 1, -0.04, 0.04);
      return;
    case EmitterKind::Blood:
      stillTrail(parent, out, TileIndices::BLOOD_TRAIL, 50, 1, -0.02, 0.02);
      return;
    case EmitterKind::Purple: {
      // The only trail that starts larger than its bullet and shrinks.
      EffectParticle& p = pieceAt(out, parent, TileIndices::PURPLE_TRAIL, 25);
      p.scale = static_cast<float>(parent.scale + 0.5);
      p.rotation = static_cast<float>(HelperElf::random());
      p.alpha = 1;
      p.alphaVel = -0.04f;
      p.scaleVel = -0.04f;
      return;
    }
    // The pilots' shots sparkle in their pilot's own pale colour, never in an enemy trail's.
    case EmitterKind::StrongShot:
      shotSparkle(parent, out, TileIndices::TRAIL_PURPLE, -0.02, 0.04);
      return;
    case EmitterKind::SingleShot:
      shotSparkle(parent, out, TileIndices::TRAIL_PINK, -0.02, 0.04);
      return;
    case EmitterKind::MissileShot:
      // Violet's missiles: a small cloud, every spark draws its own offset, turn and drift.
      for (int i = 0; i < 9; ++i) shotSparkle(parent, out, TileIndices::TRAIL_PURPLE, -0.05, 0.4);
      return;
    case EmitterKind::Shield:
      shieldGlitter(parent, out, TileIndices::YELLOW_TRAIL);
      return;
    case EmitterKind::ShieldOut:
      shieldGlitter(parent, out, TileIndices::PINK_TRAIL);
      return;
    case EmitterKind::Fireworks: {
      // The tail fades and shrinks to nothing over its life, from the spark's current alpha.
      EffectParticle& p = pieceAt(out, parent, e.tile, e.emitterLength);
      p.scale = static_cast<float>(parent.scale * 0.5);
      p.alpha = static_cast<float>(parent.alpha);
      const double fade = e.emitterLength > 0 ? -1.0 / e.emitterLength : -1.0;
      p.alphaVel = static_cast<float>(fade);
      p.scaleVel = static_cast<float>(fade);
      return;
    }
    case EmitterKind::Boss: {
      // Ghosts of the body that drift off and fade; they keep its size and turn.
      EffectParticle& p = pieceAt(out, parent, e.tile, 25);
      p.scale = static_cast<float>(parent.scale);
      p.vel_x = static_cast<float>(drift());
      p.vel_y = static_cast<float>(drift());
      p.alpha = 1;
      p.alphaVel = -0.04f;
      return;
    }
  }
}

}  // namespace

Emitter::Emitter(EmitterKind kind_, EffectList* effects_, int tile_, int emitterLength_)
    : kind(kind_),
      maxTicks(static_cast<int8_t>(maxTicksOf(kind_))),
      emitterLength(static_cast<int16_t>(emitterLength_)),
      tile(static_cast<int16_t>(tile_)),
      effects(effects_) {}

void Emitter::emit(EmitterParent parent) const {
  // The list may hold this emitter's parent and move it on the first append: emit from a copy.
  const Emitter self = *this;
  emitFrom(self, parent);
}

Emitter Emitter::newEmitter(const BulletType& bullet, EffectList* effects) {
  switch (bullet.emitterType) {
    case EmitterHelper::pink: return Emitter(EmitterKind::Pink, effects);
    case EmitterHelper::teal: return Emitter(EmitterKind::Teal, effects);
    case EmitterHelper::yellow: return Emitter(EmitterKind::Yellow, effects);
    case EmitterHelper::purple: return Emitter(EmitterKind::Purple, effects);
    case EmitterHelper::blue: return Emitter(EmitterKind::Blue, effects);
    default: return Emitter(EmitterKind::Blood, effects);
  }
}
