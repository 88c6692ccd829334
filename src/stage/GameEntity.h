#pragma once
// Marker for anything an effect emitter can follow: enemies and moving sprites.

class GameEntity {
 public:
  virtual ~GameEntity() = default;
};
