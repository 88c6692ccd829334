#pragma once
// The main menu (a stand-in until the real front end lands): Start (stage 1 on Normal; left and
// right choose the pilot), Tutorial and Quit.
#include <memory>

#include "engine/Scene.h"

class TextMenu;

class MenuScene : public Scene {
 public:
  void added() override;
  void removed() override;
  void update() override;
  void resized() override;

  std::shared_ptr<TextMenu> menu;
  // The pilot Start flies: 1 or 2.
  int character = 1;

 private:
  void relabel();
  std::shared_ptr<kit::Sprite> view_;
  bool leftHeld_ = false, rightHeld_ = false;
};
