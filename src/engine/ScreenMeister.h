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
  // The menus' factor: getZoom() on a window smaller than the designed 940 x 720, so every page
  // and overlay menu shrinks with it and stays whole; 1 on larger windows, where they keep their
  // designed size.
  static double getMenuZoom();
  static void setResolution(const ScreenRes& res);
  static void onWindowResize();
};
