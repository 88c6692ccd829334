#pragma once
// A part of a scene that takes part in its frame and resize notifications (pages, HUD, overlays,
// the player, backgrounds). Not a display object: it draws into its scene's layer.

class Scene;

class Entity {
 public:
  virtual ~Entity() = default;
  Scene* scene = nullptr;
  virtual void update() {}
  virtual void added() {}
  virtual void removed() {}
  virtual void resized() {}
};
