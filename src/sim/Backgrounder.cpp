#include "sim/Backgrounder.h"

#include <cmath>

#include "engine/HelperElf.h"
#include "engine/TileIndices.h"
#include "sim/Particle.h"
#include "sim/PlayField.h"

namespace {
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A spacing in pixels as the number of scroll steps that covers it.
int stepsFor(double distance) { return roundHalfUp(distance / Backgrounder::BG_SPEED); }
}  // namespace

Backgrounder::Backgrounder(EffectList& tiles, EffectList& objects, EffectList& effects,
                           PlayField& field)
    : background_tiles(tiles),
      background_objects(objects),
      background_effects(effects),
      gameScene(field),
      commonTickLength(roundHalfUp((SPAWN_DISTANCE + PlayField::original_height) / BG_SPEED)) {}

void Backgrounder::update() {
  if (gameScene.paused) return;
  tick();
}

void Backgrounder::setLevel(int level) {
  switch (level) {
    case 2: initIndustrial(); break;
    case 3: initGardens(); break;
    case 4: initResident(); break;
    case 5: initDowntown(); break;
    default: initBuildings(); break;
  }
}

void Backgrounder::initBuildings() {
  foregroundObjects = {TileIndices::BUILDING_1, TileIndices::BUILDING_2, TileIndices::BUILDING_3,
                       TileIndices::BUILDING_4};
  foregroundEffects = {TileIndices::BUILDING_EFFECT_1, TileIndices::BUILDING_EFFECT_2,
                       TileIndices::BUILDING_EFFECT_3, TileIndices::BUILDING_EFFECT_4,
                       TileIndices::BUILDING_EFFECT_5, TileIndices::BUILDING_EFFECT_6,
                       TileIndices::BUILDING_EFFECT_7, TileIndices::BUILDING_EFFECT_8};
  objectInterval = stepsFor(125);
  groundInterval = stepsFor(140);
  effectInterval = stepsFor(15);
  inRowCount = 5;
  interval = 200;
  verticalInterval = 75;
  ground = TileIndices::GRASS;
}

void Backgrounder::initIndustrial() {
  foregroundObjects = {TileIndices::INDUSTRY_1, TileIndices::INDUSTRY_2, TileIndices::INDUSTRY_3,
                       TileIndices::INDUSTRY_4, TileIndices::INDUSTRY_5, TileIndices::INDUSTRY_6,
                       TileIndices::INDUSTRY_7};
  foregroundEffects = {};
  objectInterval = stepsFor(100);
  groundInterval = stepsFor(140);
  effectInterval = stepsFor(15);
  inRowCount = 4;
  interval = 210;
  verticalInterval = 60;
  ground = TileIndices::BROWNISH_ASPHALT;
}

void Backgrounder::initGardens() {
  foregroundObjects = {TileIndices::GARDENS_1, TileIndices::GARDENS_2, TileIndices::GARDENS_3,
                       TileIndices::GARDENS_4, TileIndices::GARDENS_5, TileIndices::GARDENS_6};
  foregroundEffects = {};
  objectInterval = stepsFor(100);
  groundInterval = stepsFor(140);
  effectInterval = stepsFor(15);
  inRowCount = 7;
  interval = 150;
  verticalInterval = 50;
  ground = TileIndices::GRASS;
}

void Backgrounder::initResident() {
  foregroundObjects = {TileIndices::RESIDENT_1, TileIndices::RESIDENT_2, TileIndices::RESIDENT_3,
                       TileIndices::RESIDENT_4, TileIndices::RESIDENT_5};
  foregroundEffects = {};
  objectInterval = stepsFor(150);
  groundInterval = stepsFor(140);
  effectInterval = stepsFor(15);
  inRowCount = 4;
  interval = 200;
  verticalInterval = 100;
  ground = TileIndices::GRASS;
}

void Backgrounder::initDowntown() {
  foregroundObjects = {TileIndices::DOWNTOWN_1, TileIndices::DOWNTOWN_2, TileIndices::DOWNTOWN_3,
                       TileIndices::DOWNTOWN_4, TileIndices::DOWNTOWN_5};
  foregroundEffects = {};
  objectInterval = stepsFor(150);
  groundInterval = stepsFor(140);
  effectInterval = stepsFor(15);
  inRowCount = 4;
  interval = 200;
  verticalInterval = 100;
  ground = TileIndices::GRASS;
}

void Backgrounder::tick() {
  if (objectTick != 0) {
    --objectTick;
  } else {
    // Every second row is shifted left, so the blocks of neighbouring rows interlock.
    foregroundAlternate = !foregroundAlternate;
    for (int i = 0; i < inRowCount; ++i) {
      const double x = foregroundAlternate ? i * interval : i * interval - verticalInterval;
      // The overlay goes in first, so it is drawn over its piece.
      if (!foregroundEffects.empty() && HelperElf::random() < 0.3) {
        addObjectEntity(x, *HelperElf::randomFromArray(&foregroundEffects), -380);
      }
      // Nothing to place before a district is set.
      if (const int* piece = HelperElf::randomFromArray(&foregroundObjects)) {
        addObjectEntity(x, *piece, -380);
      }
    }
    objectTick = objectInterval;
  }

  if (effectTick != 0) {
    --effectTick;
  } else {
    addEffectEntity(TileIndices::DUST_CLOUD);
    effectTick = effectInterval;
  }

  if (groundTick != 0) {
    --groundTick;
  } else {
    addTileEntity(0, ground);
    addTileEntity(275, ground);
    addTileEntity(550, ground);
    groundTick = groundInterval;
  }
}

void Backgrounder::addObjectEffect(double x, int tile, double speedY, double speedX, double y) {
  addEntity(x, tile, background_objects, speedY, speedX, y);
}

void Backgrounder::addObjectEntity(double x, int tile, double y) {
  addEntity(x, tile, background_objects, 0, 0, y);
}

void Backgrounder::addTileEntity(double x, int tile) {
  addEntity(x, tile, background_tiles, 0, 0);
}

void Backgrounder::addEntity(double x, int tile, EffectList& list, double speedY, double speedX,
                             double y) {
  EffectParticle p;
  p.x = x;
  p.y = y;
  p.type = tile;
  p.vel_x = speedX;
  p.vel_y = BG_SPEED + speedY;
  p.tickLength = commonTickLength;
  // Wide margins so the pieces live out their whole scroll, not hit boxes.
  p.boxWidth = BUILDING_WIDTH;
  p.boxHeight = SPAWN_DISTANCE;
  p.scale = 4.0;
  list.push(p);
}

void Backgrounder::addEffectEntity(int tile) {
  // Large translucent clouds that fall faster than the ground, drawn in the order x, speed,
  // size, alpha.
  EffectParticle p;
  p.type = tile;
  p.x = HelperElf::random() * (PlayField::original_width + 300) - 300;
  p.y = -400;
  p.vel_y = 16.2 + HelperElf::random() * 20;
  p.scale = (1 + HelperElf::random() * 4) * 4;
  p.alpha = 0.5 + HelperElf::random() * 0.5;
  p.tickLength = commonTickLength;
  p.boxWidth = BUILDING_WIDTH;
  p.boxHeight = SPAWN_DISTANCE;
  background_effects.push(p);
}
