#include "sim/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/HelperElf.h"
#include "engine/SoundMeister.h"
#include "engine/TileIndices.h"
#include "sim/EnemyEffects.h"
#include "sim/Player.h"
#include "sim/PlayField.h"
#include "sim/TileGraphic.h"
#include "stage/AttackType.h"
#include "stage/BulletType.h"
#include "stage/CollectibleDrop.h"
#include "stage/EnemyType.h"
#include "stage/PatternType.h"

namespace {

constexpr double FIELD_W = PlayField::original_width;
constexpr double FIELD_H = PlayField::original_height;
// How far outside the field a sprite may stray before it is dropped.
constexpr double MARGIN = 20;

// Position by velocity, then velocity by acceleration.
inline void moveSprite(Particle& p) {
  p.x += p.vel_x;
  p.y += p.vel_y;
  p.vel_x += p.acc_x;
  p.vel_y += p.acc_y;
}

inline void clampVelocity(Particle& p) {
  if (!p.hasLimits) return;
  if (p.vel_x > p.maxVelX) {
    p.vel_x = p.maxVelX;
  } else if (p.vel_x < p.minVelX) {
    p.vel_x = p.minVelX;
  }
  if (p.vel_y > p.maxVelY) {
    p.vel_y = p.maxVelY;
  } else if (p.vel_y < p.minVelY) {
    p.vel_y = p.minVelY;
  }
}

// Gathers a pass's sprites on the stack and hands them to the tile data in blocks: the long
// passes spare a capacity test per number. Only the pass itself may add tiles while it is alive.
class TileWriter {
 public:
  explicit TileWriter(std::vector<float>& tileData) : tileData_(tileData) {}
  ~TileWriter() { flush(); }
  TileWriter(const TileWriter&) = delete;
  TileWriter& operator=(const TileWriter&) = delete;

  void add(float x, float y, int tile, float scale, float rotation, float alpha) {
    if (end_ == block_ + 6 * BLOCK) flush();
    end_[0] = x;
    end_[1] = y;
    end_[2] = static_cast<float>(tile);
    end_[3] = scale;
    end_[4] = rotation;
    end_[5] = alpha;
    end_ += 6;
  }
  void add(const Particle& p) {
    add(static_cast<float>(p.x), static_cast<float>(p.y), p.type,
        static_cast<float>(p.scale * Renderer::TEXTURE_SCALE), static_cast<float>(p.rotation),
        static_cast<float>(p.alpha));
  }
  void flush() {
    tileData_.insert(tileData_.end(), block_, end_);
    end_ = block_;
  }

 private:
  static constexpr size_t BLOCK = 256;
  std::vector<float>& tileData_;
  float block_[6 * BLOCK];
  float* end_ = block_;
};

// Out of the effect walk's way: few effects carry an emitter.
[[gnu::noinline]] void tickEmitter(EffectParticle& e) {
  e.emitter.tick(EmitterParent{e.x, e.y, e.scale, e.alpha});
}

bool isMovingKind(int type) {
  switch (type) {
    case MoveNode::LINEAR:
    case MoveNode::EASE_OUT:
    case MoveNode::EASE_IN:
    case MoveNode::ARC_POS:
    case MoveNode::ARC_NEG:
    case MoveNode::ARC_POS_REVERSE:
    case MoveNode::ARC_NEG_REVERSE:
    case MoveNode::DEST_EASE_OUT:
      return true;
    default:
      return false;
  }
}

// The node in force; an index past either end starts the list over.
MoveNode& nodeInForce(Enemy& enemy, std::vector<MoveNode>& nodes) {
  if (enemy.currentMoveNode < 0 || enemy.currentMoveNode >= static_cast<int>(nodes.size()))
    enemy.currentMoveNode = 0;
  return nodes[static_cast<size_t>(enemy.currentMoveNode)];
}

void fireBullet(const Enemy& enemy, const PatternType& pattern, const PatternNode& node,
                bool mirrored, ParticleList& bullets, const Player& player, EffectList& effects) {
  Particle& b = bullets.items.emplace_back();
  b.x = enemy.x + pattern.offsetX;
  b.y = enemy.y + pattern.offsetY;
  b.antiPlayer = true;
  b.attackType = node.attack;
  b.repeatAngleOffset = node.repeatAngleOffset;
  const BulletType* bullet = node.attack->bullet.get();
  if (bullet) {
    b.type = bullet->type;
    b.radius = bullet->radius;
  }
  if (mirrored) {
    b.symmetryRepeatAngle = node.symmetryRepeatAngle;
    b.symmetryAngle = node.symmetryAngle;
  }
  b.nextAttackNode(player);
  if (bullet) b.emitter = Emitter::newEmitter(*bullet, &effects);
}

}  // namespace

int Renderer::effects(std::vector<float>& tileData, EffectList& list) {
  // The field's middle and half its size with the margin: a sprite is dropped once it is further
  // from the middle than that and its own box.
  constexpr float MID_X = static_cast<float>(FIELD_W / 2), MID_Y = static_cast<float>(FIELD_H / 2);
  constexpr float REACH_X = static_cast<float>(FIELD_W / 2 + MARGIN);
  constexpr float REACH_Y = static_cast<float>(FIELD_H / 2 + MARGIN);
  constexpr float HALF = static_cast<float>(TEXTURE_SCALE);
  const size_t n = list.size();
  if (n == 0) return 0;
  // The sprites gather on the stack, a block of the list at a time: unlike TileWriter, no test
  // per sprite and no call inside the walk but the rare emitter.
  constexpr size_t BLOCK = 512;
  float block[6 * BLOCK];
  // What the walk keeps moves up to fill [kept, n), in its order: the dead drop out of the
  // list as it goes, and the front part left behind is dropped at the end without moving.
  // Only an emitter's append can move the list; the pointers are taken again after one.
  EffectParticle* base = &list[0];
  EffectParticle* kept = base + n;
  for (size_t end = n; end > 0;) {
    const size_t begin = end > BLOCK ? end - BLOCK : 0;
    float* out = block;
    // By index: a pointer stepped below the list's first item would be undefined.
    for (size_t i = end; i-- > begin;) {
      EffectParticle* e = base + i;
      if (e->removed) continue;
      const int tick = e->tick + 1;
      if (tick >= e->tickLength) continue;
      const float x = e->x, y = e->y;
      if (std::abs(x - MID_X) > REACH_X + e->boxWidth || std::abs(y - MID_Y) > REACH_Y + e->boxHeight)
        continue;
      const float alpha = e->alpha, scale = e->scale;
      out[0] = x;
      out[1] = y;
      out[2] = static_cast<float>(e->type);
      out[3] = scale * HALF;
      out[4] = e->rotation;
      out[5] = alpha;
      out += 6;
      float vx = e->vel_x, vy = e->vel_y;
      const float nx = x + vx, ny = y + vy;
      vx += e->acc_x;
      vy += e->acc_y;
      const float na = std::min(std::max(alpha + e->alphaVel, 0.0f), 1.0f);
      const float ns = scale + e->scaleVel * HALF;
      if (e->hasLimits) {
        if (vx > e->maxVelX) {
          vx = e->maxVelX;
        } else if (vx < e->minVelX) {
          vx = e->minVelX;
        }
        if (vy > e->maxVelY) {
          vy = e->maxVelY;
        } else if (vy < e->minVelY) {
          vy = e->minVelY;
        }
      }
      EffectParticle* k = --kept;
      if (k != e) *k = *e;
      k->tick = static_cast<int16_t>(tick);
      k->x = nx;
      k->y = ny;
      k->vel_x = vx;
      k->vel_y = vy;
      k->alpha = na;
      k->scale = ns;
      if (k->emitter) {
        // Last use of the sprite: the emitter may append to this list and move it.
        const ptrdiff_t to = k - base;
        tickEmitter(*k);
        base = &list[0];
        kept = base + to;
      }
    }
    end = begin;
    tileData.insert(tileData.end(), block, out);
  }
  list.dropFront(static_cast<size_t>(kept - base));
  return static_cast<int>(n);
}

int Renderer::enemies(std::vector<float>& tileData, EnemyList& enemies, ParticleList& bullets,
                      const Player& player, EffectList& effects) {
  int count = 0;
  for (size_t i = enemies.size(); i-- > 0;) {
    if (i >= enemies.size()) continue;
    // Held here so that a kill step taking it off the list cannot free it before it fires.
    const std::shared_ptr<Enemy> hold = enemies[i];
    if (!hold) continue;
    Enemy& enemy = *hold;
    ++count;
    if (!enemy.isEmitter) {
      int tile = enemy.currentType;
      if (enemy.attackTick > 0) {
        if (enemy.type) tile = enemy.type->typeAttack;
        --enemy.attackTick;
      }
      EnemyEffects::doEffect(enemy, effects);
      appendTile(tileData, enemy.x, enemy.y, tile, enemy.scale * TEXTURE_SCALE, enemy.rotation,
                 enemy.alpha);
      if (enemy.emitter && *enemy.emitter)
        enemy.emitter->tick(EmitterParent{enemy.x, enemy.y, enemy.scale, enemy.alpha});
    }
    moveEnemy(enemy, enemies);
    count += fireEnemy(enemy, bullets, player, effects);
  }
  return count;
}

int Renderer::player(std::vector<float>& tileData, const Player& player) {
  if (!player.visible) return 0;
  const double scale = player.scale * TEXTURE_SCALE;
  for (const TileGraphic* g : player.graphics) {
    if (!g || !g->visible) continue;
    appendTile(tileData, player.x + g->x, player.y + g->y, g->tile, scale, g->rotation,
               player.alpha);
  }
  return static_cast<int>(player.graphics.size());
}

int Renderer::collectibles(std::vector<float>& tileData, CollectibleList& collectibles,
                           EffectList& effects, const Player& player, PlayField& field) {
  const bool dead = field.isDead;
  const size_t n = collectibles.size();
  for (size_t i = n; i-- > 0;) {
    Collectible& c = collectibles[i];
    if (c.removed) continue;
    appendTile(tileData, c.x, c.y, c.getTile(), TEXTURE_SCALE, 0, 1);
    const double dx = player.x - c.x, dy = player.y - c.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!dead && !c.magnetToPlayer && d <= CollectibleDrop::MAGNET_DISTANCE) {
      c.magnetToPlayer = true;
      EffectParticle& spark = effects.items.emplace_back();
      spark.type = TileIndices::BLUE_SPARK;
      spark.x = c.x;
      spark.y = c.y;
      spark.tickLength = 50;
      spark.alpha = 1;
      spark.alphaVel = -0.02;
      spark.vel_y = -0.1;
    }
    if (!dead && c.magnetToPlayer) {
      c.magneted = true;
      c.goX = player.x;
      c.goY = player.y;
    }
    if (!dead && c.magneted) {
      // The player's own step of this tick keeps a pulled item up with a moving ship.
      c.x += (c.goX - c.x) / CollectibleDrop::MAGNET_SMOOTH + player.lastMoveX;
      c.y += (c.goY - c.y) / CollectibleDrop::MAGNET_SMOOTH + player.lastMoveY;
      if (d <= CollectibleDrop::PICK_DISTANCE) field.collectibleHit(i);  // scores and marks it
    } else if (c.falling) {
      c.y += 1;
      if (c.y > FIELD_H + MARGIN) collectibles.remove(i);
    } else {
      c.x += (c.goX - c.x) / CollectibleDrop::SMOOTH;
      c.y += (c.goY - c.y) / CollectibleDrop::SMOOTH;
      if (std::abs(c.goX - c.x) < 1 && std::abs(c.goY - c.y) < 1) c.falling = true;
    }
  }
  collectibles.compact();
  return static_cast<int>(n);
}

int Renderer::bullets(std::vector<float>& tileData, ParticleList& bullets, const Player& player,
                      EnemyList& enemies, PlayField& field) {
  TileWriter out(tileData);
  int count = 0;
  for (size_t i = bullets.size(); i-- > 0;) {
    // Nothing in this pass appends to the bullet list, so `b` stays put.
    Particle& b = bullets[i];
    if (b.removed) continue;
    ++count;
    if (b.x > FIELD_W + MARGIN || b.x < -MARGIN || b.y > FIELD_H + MARGIN || b.y < -MARGIN) {
      bullets.remove(i);
      continue;
    }
    if (b.attackType && --b.attackTicks <= 0) b.nextAttackNode(player);
    out.add(b);
    moveSprite(b);
    if (b.emitter) b.emitter.tick(EmitterParent{b.x, b.y, b.scale, b.alpha});
    clampVelocity(b);
    if (b.antiPlayer) {
      const double r = b.radius + player.radius;
      const double dx = player.x - b.x, dy = player.y - b.y;
      // The two interval tests spare the square root for most bullets.
      if (std::abs(dx) <= r && std::abs(dy) <= r && std::sqrt(dx * dx + dy * dy) <= r)
        field.playerHit();
    }
    if (b.antiEnemy) {
      count += static_cast<int>(enemies.size());
      for (size_t j = enemies.size(); j-- > 0;) {
        // A kill takes the enemy in hand off the list; the walk goes on below it.
        if (j >= enemies.size()) continue;
        const Enemy* e = enemies[j].get();
        if (!e || e->isEmitter) continue;
        if (std::abs(e->x - b.x) <= e->boxWidthHalf + b.boxWidthHalf &&
            std::abs(e->y - b.y) <= e->boxHeightHalf + b.boxHeightHalf) {
          const std::shared_ptr<Enemy> hold = enemies[j];
          field.enemyHit(*hold, b);
          // Marked once however many enemies it touches; it still hits the rest of them.
          bullets.remove(i);
        }
      }
    }
  }
  bullets.compact();
  return count;
}

int Renderer::moveEnemy(Enemy& enemy, EnemyList& list) {
  ++enemy.moveTicks;
  if (!enemy.movement || enemy.movement->empty()) return 0;  // no script: it stands
  std::vector<MoveNode>& nodes = *enemy.movement;
  MoveNode* node = &nodeInForce(enemy, nodes);
  if (enemy.moveTicks < node->ticksDelay) {
    // WAIT and STOP stand; so does a control step given a longer time than one tick.
    if (isMovingKind(node->type)) {
      if (enemy.moveTicks == 1) {
        node->initX = enemy.x;
        node->initY = enemy.y;
        if (node->type == MoveNode::DEST_EASE_OUT) {
          node->destX = node->vectorX;
          node->destY = node->vectorY;
        } else {
          node->destX = enemy.x + node->vectorX;
          node->destY = enemy.y + node->vectorY;
        }
      }
      const kit::Point& p = node->move(enemy.moveTicks);
      enemy.x = p.x;
      enemy.y = p.y;
    }
    return 0;
  }
  if (node->type == MoveNode::NO_SHOOT) {
    enemy.shooting = false;
  } else if (node->type == MoveNode::SHOOT) {
    enemy.shooting = true;
  }
  // A STOP step never ends: it is looked at again every tick.
  if (node->type != MoveNode::STOP) {
    ++enemy.currentMoveNode;
    enemy.moveTicks = 0;
  }
  // Steering steps that follow take effect in this same tick: at most one NO_SHOOT, then one
  // SHOOT, then one GOTO, then a KILL.
  node = &nodeInForce(enemy, nodes);
  if (node->type == MoveNode::NO_SHOOT) {
    enemy.shooting = false;
    ++enemy.currentMoveNode;
  }
  node = &nodeInForce(enemy, nodes);
  if (node->type == MoveNode::SHOOT) {
    enemy.shooting = true;
    ++enemy.currentMoveNode;
  }
  node = &nodeInForce(enemy, nodes);
  if (node->type == MoveNode::GOTO) enemy.currentMoveNode = node->gotoIndex;
  node = &nodeInForce(enemy, nodes);
  if (node->type == MoveNode::KILL) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&enemy](const std::shared_ptr<Enemy>& p) { return p.get() == &enemy; });
    if (it != list.end()) list.erase(it);
    return 1;
  }
  return 0;
}

int Renderer::fireEnemy(Enemy& enemy, ParticleList& bullets, const Player& player,
                        EffectList& effects) {
  ++enemy.ticks;
  if (!enemy.attackPattern || enemy.attackPattern->nodes.empty()) return 0;
  const PatternType& pattern = *enemy.attackPattern;
  const std::vector<PatternNode>& nodes = pattern.nodes;
  const int n = static_cast<int>(nodes.size());
  int steps = 0;
  // A whole round in one tick only happens when no step waits at all; stop there rather than
  // spin for ever on such a pattern.
  while (enemy.shooting && steps < n) {
    if (enemy.currentPatternNode < 0 || enemy.currentPatternNode >= n) enemy.currentPatternNode = 0;
    const PatternNode& node = nodes[static_cast<size_t>(enemy.currentPatternNode)];
    if (enemy.ticks < node.delayTicks) break;
    enemy.ticks = 0;
    if (++enemy.currentPatternNode >= n) enemy.currentPatternNode = 0;
    ++steps;
    if (node.wait || !node.attack) continue;
    enemy.attackTick = Enemy::MAX_ATTACK_TICK;
    fireBullet(enemy, pattern, node, false, bullets, player, effects);
    if (node.symmetry) fireBullet(enemy, pattern, node, true, bullets, player, effects);
    SoundMeister::playSound(SoundMeister::ENEMY_SHOOT, HelperElf::getPanFromPosition(enemy.x));
  }
  return steps;
}
