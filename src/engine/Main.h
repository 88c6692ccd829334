#pragma once
// The application root: its three layers, the start-up sequence, the current scene and the
// per-frame update.
#include <functional>
#include <memory>

#include "kit/Display.h"
#include "kit/GameInput.h"

class Scene;
class OakLog;
class FPS_Mem;

class Main : public kit::Sprite {
 public:
  static Main* i;
  // Makes the scene the program opens with. The program's entry point and the tests' start-up
  // set it, so the root needs nothing from the front end above it. Left empty, no scene opens.
  static std::function<std::shared_ptr<Scene>()> firstScene;

  bool inited = false;
  std::shared_ptr<Scene> currentScene;
  std::shared_ptr<kit::Sprite> screen2D;
  std::shared_ptr<kit::Sprite> debugLayer2D;
  std::shared_ptr<FPS_Mem> fps;
  std::shared_ptr<OakLog> oakLog;
  std::shared_ptr<kit::Sprite> transitionLayer;
  std::unique_ptr<kit::GameInput> gameInput;

  Main();
  ~Main() override;

  void resize();
  void init();
  void drawTransitionLayer();
  void deviceAdded(const std::shared_ptr<kit::GameInputDevice>& device);
  void deviceRemoved(const std::shared_ptr<kit::GameInputDevice>& device);
  void kDown(int code);
  void kUp(int code);
  void eFrame();
  void added();
  void begin();
  void update();
  void setScene(const std::shared_ptr<Scene>& scene);
  void positionDebug();
  void quitGame();

  // Puts the one Main on the stage and runs its start-up.
  static void main();
  // Drops the application root and every process-wide state (tests).
  static void resetAll();
  // At exit: a score save still waiting for another copy of the game gets a last few seconds,
  // and one that cannot land is told on stderr (the on-screen log goes with the window).
  static void finishSaves();

 private:
  bool resizePending_ = false;
};
