#pragma once
// The main menu (a stand-in until the real front end lands).
#include <memory>

#include "engine/Scene.h"

class MenuScene : public Scene {
 public:
  void added() override;
  void removed() override;
  void update() override;
  void resized() override;

 private:
  std::shared_ptr<kit::Sprite> view_;
};
