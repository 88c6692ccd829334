#pragma once
// The loading scene (a stand-in until the real front end lands): shows a title, counts the loads
// and after its wait goes through a transition to the menu.
#include "engine/Scene.h"

class IntroScene : public Scene {
 public:
  int started = 0, completed = 0;
  void added() override;
  void removed() override;
  void update() override;
  void resized() override;
  void incrementAssetsCount();
  void incrementProgress();
  void initProgress(int done, int total);
};
