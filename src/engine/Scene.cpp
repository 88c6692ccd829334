#include "engine/Scene.h"

#include <algorithm>

void Scene::add(const std::shared_ptr<Entity>& entity) {
  entity->scene = this;
  _entities.push_back(entity);
  entity->added();
}

void Scene::remove(const std::shared_ptr<Entity>& entity) {
  // Keep it alive through its removed hook even when the list held the last reference.
  std::shared_ptr<Entity> keep = entity;
  auto it = std::find(_entities.begin(), _entities.end(), entity);
  if (it != _entities.end()) _entities.erase(it);
  keep->removed();
  keep->scene = nullptr;
}

void Scene::update() {
  // Positional walk over the live list: entities added during the walk are updated in the same
  // pass; removing one shifts the rest down, so the one after it is skipped this frame.
  for (size_t i = 0; i < _entities.size(); ++i) {
    std::shared_ptr<Entity> e = _entities[i];
    e->update();
  }
}

void Scene::resized() {
  for (size_t i = 0; i < _entities.size(); ++i) {
    std::shared_ptr<Entity> e = _entities[i];
    e->resized();
  }
}

void Scene::removed() {
  while (!_entities.empty()) remove(_entities.front());
}
