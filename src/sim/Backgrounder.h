#pragma once
// The scrolling city behind the play field: rows of scenery, ground strips and dust clouds made
// at fixed intervals as effect sprites in the field's three scenery lists. Purely cosmetic.
#include <vector>

#include "engine/Entity.h"

class EffectList;
class PlayField;

class Backgrounder : public Entity {
 public:
  static constexpr int SPAWN_DISTANCE = 800;
  static constexpr double BG_SPEED = 6.2;
  static constexpr int BUILDING_WIDTH = 300;

  Backgrounder(EffectList& tiles, EffectList& objects, EffectList& effects, PlayField& field);

  EffectList& background_tiles;
  EffectList& background_objects;
  EffectList& background_effects;
  PlayField& gameScene;
  int commonTickLength;
  int objectTick = 0, objectInterval = 0;
  int groundTick = 0, groundInterval = 0;
  int effectTick = 0, effectInterval = 0;
  std::vector<int> foregroundObjects;
  std::vector<int> foregroundEffects;
  bool foregroundAlternate = false;
  int inRowCount = 0;
  int interval = 0;
  int verticalInterval = 0;
  int ground = 0;

  void update() override;
  void setLevel(int level);
  void initBuildings();
  void initIndustrial();
  void initGardens();
  void initResident();
  void initDowntown();
  void tick();
  void addObjectEffect(double x, int tile, double speedY, double speedX, double y = 0);
  void addObjectEntity(double x, int tile, double y = 0);
  void addTileEntity(double x, int tile);
  void addEntity(double x, int tile, EffectList& list, double speedY, double speedX, double y = 0);
  void addEffectEntity(int tile);
};
