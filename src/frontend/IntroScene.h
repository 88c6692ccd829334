#pragma once
// The loading screen: the intro picture, the author and loading lines and a progress bar. A
// second after it shows it registers the sprite sheet and starts every sound load, counts the
// loads and their completions on the bar, and half a second after the last completion fades to
// the main menu.
#include <memory>

#include "engine/Scene.h"

class VevirProgressBar;

class IntroScene : public Scene {
 public:
  static constexpr int bWidth = 960;
  static constexpr int bHeight = 540;
  static constexpr int PROGRESS_BAR_WIDTH = 500;
  // The build line the loading screen leaves on the log for the whole run.
  static constexpr const char* BUILD_LABEL = "Build 3068";
  static constexpr const char* BUILD_DATE = "2016-04-26 21:07:05";

  IntroScene() = default;

  std::shared_ptr<kit::Sprite> logo;
  int assets = 0;
  int assetsDone = 0;
  std::shared_ptr<VevirProgressBar> progressBar;
  double progress = 0;
  std::shared_ptr<kit::Bitmap> bg;
  // The same counts under the names the sound tests read.
  int& started = assets;
  int& completed = assetsDone;

  void added() override;
  void removed() override;
  void update() override;
  void resized() override;
  void incrementAssetsCount() override;
  void incrementProgress() override;
  virtual void initProgress(int done, int total);
  virtual void positionLogo();

 private:
  void loadStep();
  void openMenu();
};
