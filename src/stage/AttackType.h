#pragma once
// A bullet's flight script: its bullet kind and the steps it flies through.
#include <memory>
#include <utility>
#include <vector>

#include "stage/AttackNode.h"
#include "stage/BulletType.h"

class AttackType {
 public:
  AttackType(std::shared_ptr<const BulletType> bullet_, bool repeat_,
             std::vector<AttackNode> nodes_)
      : bullet(std::move(bullet_)), repeat(repeat_), nodes(std::move(nodes_)) {}
  std::shared_ptr<const BulletType> bullet;
  // After the last step the script starts again; otherwise the bullet keeps its last motion.
  bool repeat;
  std::vector<AttackNode> nodes;
};
