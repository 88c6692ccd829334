#include "sim/Backgrounder.h"

#include <cmath>
#include <vector>

#include "engine/HelperElf.h"
#include "engine/TileIndices.h"
#include "sim/Particle.h"
#include "sim/PlayField.h"

namespace {
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A spacing in pixels as the number of scroll steps that covers it.
int stepsFor(double distance) { return roundHalfUp(distance / Backgrounder::BG_SPEED); }

// The five districts' scenery, district 1 first. The tile ids are read when a district is set
// (the sheets number them at start-up). Row spacing is in pixels; ground strips and dust clouds
// come at the same spacing everywhere.
struct District {
  std::vector<const int*> objects;
  std::vector<const int*> effects;
  double rowSpacing;
  int inRowCount, interval, verticalInterval;
  const int* ground;
};

const District& district(int index) {
  using T = TileIndices;
  static const District districts[] = {
      {{&T::BUILDING_1, &T::BUILDING_2, &T::BUILDING_3, &T::BUILDING_4},
       {&T::BUILDING_EFFECT_1, &T::BUILDING_EFFECT_2, &T::BUILDING_EFFECT_3, &T::BUILDING_EFFECT_4,
        &T::BUILDING_EFFECT_5, &T::BUILDING_EFFECT_6, &T::BUILDING_EFFECT_7, &T::BUILDING_EFFECT_8},
       125, 5, 200, 75, &T::GRASS},
      {{&T::INDUSTRY_1, &T::INDUSTRY_2, &T::INDUSTRY_3, &T::INDUSTRY_4, &T::INDUSTRY_5,
        &T::INDUSTRY_6, &T::INDUSTRY_7},
       {}, 100, 4, 210, 60, &T::BROWNISH_ASPHALT},
      {{&T::GARDENS_1, &T::GARDENS_2, &T::GARDENS_3, &T::GARDENS_4, &T::GARDENS_5, &T::GARDENS_6},
       {}, 100, 7, 150, 50, &T::GRASS},
      {{&T::RESIDENT_1, &T::RESIDENT_2, &T::RESIDENT_3, &T::RESIDENT_4, &T::RESIDENT_5},
       {}, 150, 4, 200, 100, &T::GRASS},
      {{&T::DOWNTOWN_1, &T::DOWNTOWN_2, &T::DOWNTOWN_3, &T::DOWNTOWN_4, &T::DOWNTOWN_5},
       {}, 150, 4, 200, 100, &T::GRASS},
  };
  return districts[index];
}

std::vector<int> tilesOf(const std::vector<const int*>& ids) {
  std::vector<int> tiles;
  tiles.reserve(ids.size());
  for (const int* id : ids) tiles.push_back(*id);
  return tiles;
}

// Sets the district fields only: no counter, list of pieces or row alternation changes.
void setDistrict(Backgrounder& bg, const District& d) {
  bg.foregroundObjects = tilesOf(d.objects);
  bg.foregroundEffects = tilesOf(d.effects);
  bg.objectInterval = stepsFor(d.rowSpacing);
  bg.groundInterval = stepsFor(140);
  bg.effectInterval = stepsFor(15);
  bg.inRowCount = d.inRowCount;
  bg.interval = d.interval;
  bg.verticalInterval = d.verticalInterval;
  bg.ground = *d.ground;
}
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

void Backgrounder::initBuildings() { setDistrict(*this, district(0)); }
void Backgrounder::initIndustrial() { setDistrict(*this, district(1)); }
void Backgrounder::initGardens() { setDistrict(*this, district(2)); }
void Backgrounder::initResident() { setDistrict(*this, district(3)); }
void Backgrounder::initDowntown() { setDistrict(*this, district(4)); }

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
