#pragma once
// One screen of the application. Holds its entities in insertion order; entities are shared so a
// scene and the code that made them can both hold them.
#include <memory>
#include <vector>

#include "engine/Entity.h"
#include "kit/Display.h"

class Main;

class Scene : public std::enable_shared_from_this<Scene> {
 public:
  virtual ~Scene() = default;
  std::vector<std::shared_ptr<Entity>> _entities;
  std::shared_ptr<kit::Sprite> screen2D;
  Main* main = nullptr;

  virtual void added() {}
  virtual void removed();
  virtual void update();
  virtual void add(const std::shared_ptr<Entity>& entity);
  virtual void remove(const std::shared_ptr<Entity>& entity);
  virtual void resized();
  // Start-up loads report to the scene that started them: one call as each starts, one as it
  // completes or fails. The intro scene counts them for its progress bar.
  virtual void incrementAssetsCount() {}
  virtual void incrementProgress() {}
};
