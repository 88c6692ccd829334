#pragma once
// The settings sit below the engine and know nothing of the window, the on-screen log or the UI
// text table: the engine hands them what they need of these when it starts.

class SettingsHooks {
 public:
  SettingsHooks() = delete;

  // Points the settings' hooks at the engine: a settings load puts the screen settings into
  // effect, the settings and score files report on the on-screen log, and the automatic
  // resolution takes its caption from the text table. Main::init calls it before it loads them.
  static void install();
  // Full screen, the FPS counter's visibility and the resolution, as the settings in memory say.
  static void applyScreenSettings();
};
