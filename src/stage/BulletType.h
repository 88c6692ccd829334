#pragma once
// A kind of enemy bullet: its sprite, collision radius and trail.

class BulletType {
 public:
  BulletType(int type_, int radius_, int emitterType_)
      : type(type_), radius(radius_), emitterType(emitterType_) {}
  int type;         // tile id of the sprite
  int radius;       // collision radius in pixels
  int emitterType;  // trail kind, EmitterHelper ids 1 to 6
};
