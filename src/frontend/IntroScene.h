#pragma once
// The loading scene (a stand-in until the real front end lands): shows a mark and a progress
// bar, counts the loads, and after its wait goes through a transition to the menu.
#include <memory>

#include "engine/Scene.h"

class IntroScene : public Scene {
 public:
  int started = 0, completed = 0;
  void added() override;
  void removed() override;
  void update() override;
  void resized() override;
  void incrementAssetsCount() override;
  void incrementProgress() override;
  void initProgress(int done, int total);

 private:
  void drawBar();
  std::shared_ptr<kit::Sprite> view_, bar_;
  double progress_ = 0;
};
