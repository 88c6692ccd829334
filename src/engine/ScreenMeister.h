#pragma once
// The logical size every screen lays itself out in, window scaling, full screen and the in-game
// zoom factor.

class ScreenRes;

class ScreenMeister {
 public:
  static int getWidth();
  static int getHeight();
  static void toggleFullscreen();
  static void scaleStage();
  static double getZoom();
  static void setResolution(const ScreenRes& res);
  static void onWindowResize();
};
