#pragma once
// The scene in which one stage is played. The simulation lives in `field` (a PlayField, which
// runs headless); the scene puts it on screen: the play-field layer with the frame's tiles, the
// backdrop and side panel, the HUD and the three overlays, the pause input, the stage-data
// editor's reload key, and the level's start, end and the way back to the menu.
#include <functional>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "game/GameUi.h"
#include "sim/PlayField.h"

class Editor;
class Level;
class Replay;

class GameScene : public Scene {
 public:
  static constexpr int original_width = PlayField::original_width;
  static constexpr int original_height = PlayField::original_height;
  // The side panel's width and the border between the window edge of the layout and the field.
  static constexpr int HUD_WIDTH = 300;
  static constexpr int BG_PADDING = 40;
  // Picture of the backdrop that reaches left of the designed layout.
  static constexpr int BG_MARGIN = 150;
  // The designed layout: field, side panel and two borders (560 + 300 + 2 x 40).
  static constexpr int full_original_width = original_width + HUD_WIDTH + 2 * BG_PADDING;
  static constexpr int full_original_height = 720;
  // The tutorial box sits this high above the field's bottom edge, with this gap under it.
  static constexpr int TUTORIAL_HEIGHT = 135;
  static constexpr int TUTORIAL_BOTTOM = 50;
  // Width of the backdrop picture at zoom 1; the strips of underGameBg cover what lies beyond.
  static constexpr int BG_PICTURE_WIDTH = 1280;
  // Key codes of the debug and editor keys.
  static constexpr int KEY_FAST = 85;      // U
  static constexpr int KEY_FASTER = 73;    // I
  static constexpr int KEY_RELOAD = 89;    // Y

  GameScene();
  ~GameScene() override;

  // The simulation: lists, player, background, level, run flags. Everything the stage does goes
  // through it.
  PlayField field;

  // Display layers, bottom to top on the game layer. Built by added().
  std::shared_ptr<kit::Sprite> gameArea;       // the play field; the frame's tiles go here
  std::shared_ptr<kit::Sprite> underGameBg;    // dark strips outside the backdrop picture
  std::shared_ptr<kit::Sprite> gameBg;         // the backdrop picture (the front end's, or empty)
  std::shared_ptr<kit::Sprite> UI;             // side panel, filled by the HUD
  std::shared_ptr<kit::Sprite> ingameUI;       // over the field at its scale: boss bar and marker
  // Over the field: title, tutorial box; unscaled, but shrunk on a window smaller than the layout.
  std::shared_ptr<kit::Sprite> ingameOverlay;

  // The HUD and the overlays. Plain ones are made in added() unless the front end gave its own.
  GameUi ui;

  double zoom = 1.0;
  bool pausable = true;
  bool pausedPressed = false;
  bool returnToMenuOnFinish = false;
  std::unique_ptr<Editor> editor;
  bool editorHeld = false;
  // Makes the menu scene current; run at full black by backToMenu(). Set by the front end.
  std::function<void()> backToMenuHook;

  // Hands over the HUD and overlays to use; call before the scene is made current. Parts left
  // empty get the plain ones.
  void setUi(GameUi given);

  // Scene.
  void added() override;
  void removed() override;
  void update() override;
  void resized() override;

  void initGameArea();
  void initUI();
  // Starts (or restarts) a stage. A missing level is logged and changes nothing.
  void initLevel(const std::shared_ptr<Level>& level, int character);
  // From now on the player follows `replay` and nothing is recorded.
  void playReplay(const std::shared_ptr<Replay>& replay);
  // Makes the stage-data editor, loads its files and restarts the stage; once per scene.
  void setEditor(bool on);
  // Loads the editor's files and starts the stage again from its beginning.
  void reloadStageData();
  // One logic step: nothing while paused; else the editor key, the field's step and the draw.
  void logicTick();
  // Pause key or pad button, on its rising edge, while pausable.
  void readPauseInput();
  void windowDeactivate();
  void onPause();
  void doPause() { field.paused = true; }
  void doUnpause() { field.paused = false; }
  bool paused() const { return field.paused; }
  bool playingReplay() const { return field.playingReplay; }
  const std::shared_ptr<Level>& currentLevel() const { return field.currentLevel; }
  // The script has run out: back to the menu (tutorial, victory) or the stage-complete overlay.
  void endLevel();
  // The last health point is gone: the game-over overlay.
  void doDeath();
  void backToMenu();

 private:
  int focusListener_ = 0;
  void showCursor(bool visible);
};
