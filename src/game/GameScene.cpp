#include "game/GameScene.h"

#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/OakLog.h"
#include "engine/ScreenMeister.h"
#include "engine/TilesheetMeister.h"
#include "engine/TransitionMeister.h"
#include "game/Editor.h"
#include "game/PlainUi.h"
#include "kit/Stage.h"
#include "settings/Consts.h"
#include "settings/KeyConfig.h"
#include "settings/Score.h"
#include "settings/Settings.h"
#include "sim/Backgrounder.h"
#include "sim/Player.h"
#include "stage/GameDataMeister.h"
#include "stage/Level.h"
#include "stage/Replay.h"

GameScene::GameScene() : field(nullptr) {}

GameScene::~GameScene() = default;

void GameScene::setUi(GameUi given) { ui = std::move(given); }

void GameScene::added() {
  initGameArea();
  initUI();
  gameArea->mouseEnabled = false;
  resized();
  add(field.player);
  add(field.backgrounder);
  field.onEndLevel = [this] { endLevel(); };
  focusListener_ =
      kit::Stage::get().addEventListener("focusOut", [this](kit::Event&) { windowDeactivate(); });
}

void GameScene::removed() {
  if (focusListener_) kit::Stage::get().removeEventListener("focusOut", focusListener_);
  focusListener_ = 0;
  if (screen2D) {
    for (const auto& layer : {gameArea, UI, gameBg, underGameBg, ingameUI, ingameOverlay})
      if (layer) screen2D->removeChild(layer.get());
  }
  Scene::removed();
}

void GameScene::initGameArea() {
  // An empty container: its nominal size does not scale it. Nothing of the field shows beyond
  // its edges (the backdrop covers them), so nothing there is drawn.
  gameArea = std::make_shared<kit::Sprite>();
  gameArea->clipRect = kit::Rect{0, 0, original_width, original_height};
  screen2D->addChild(gameArea);
}

void GameScene::initUI() {
  underGameBg = std::make_shared<kit::Sprite>();
  screen2D->addChild(underGameBg);
  gameBg = ui.gameBg ? ui.gameBg : std::make_shared<kit::Sprite>();
  screen2D->addChild(gameBg);
  UI = std::make_shared<kit::Sprite>();
  screen2D->addChild(UI);
  ingameUI = std::make_shared<kit::Sprite>();
  screen2D->addChild(ingameUI);
  ingameOverlay = std::make_shared<kit::Sprite>();
  screen2D->addChild(ingameOverlay);

  if (!ui.hud) ui.hud = std::make_shared<PlainHud>();
  if (!ui.pauseUI) ui.pauseUI = std::make_shared<PlainPause>();
  if (!ui.completeUI) ui.completeUI = std::make_shared<PlainComplete>();
  if (!ui.deathUI) ui.deathUI = std::make_shared<PlainDeath>();
  ui.hud->game = this;
  ui.pauseUI->game = this;
  ui.completeUI->game = this;
  ui.deathUI->game = this;
  // The field scores into the HUD's run state, which carries over from stage to stage.
  field.hud = ui.hud.get();
  add(ui.hud);
  add(ui.pauseUI);
  add(ui.completeUI);
  add(ui.deathUI);
}

void GameScene::resized() {
  Scene::resized();
  const double z = ScreenMeister::getZoom();
  const double W = ScreenMeister::getWidth();
  const double H = ScreenMeister::getHeight();
  zoom = z;
  if (!gameArea) return;

  gameArea->scaleX = gameArea->scaleY = z;
  gameArea->x = W / 2 - z * full_original_width / 2 + z * BG_PADDING;
  gameArea->y = z * (full_original_height - original_height) / 2;

  // The side panel grows with the backdrop, whose picture holds its frame and divider: left at
  // its own size, its rows would cross the divider and fill only part of the frame.
  UI->x = gameArea->x + z * original_width + 45 * z;
  UI->y = 30 * z;
  UI->scaleX = UI->scaleY = z;

  gameBg->scaleX = gameBg->scaleY = z;
  gameBg->x = W / 2 - z * full_original_width / 2 - z * BG_MARGIN;

  ingameUI->x = gameArea->x;
  ingameUI->y = gameArea->y;
  ingameUI->scaleX = ingameUI->scaleY = z;

  // The stage title and the tutorial box keep their size on larger windows; on a window smaller
  // than the designed layout they shrink with the field, so the box stays over it.
  const double oz = ScreenMeister::getMenuZoom();
  ingameOverlay->scaleX = ingameOverlay->scaleY = oz;
  ingameOverlay->x = gameArea->x + (z * original_width - oz * original_width) / 2;
  ingameOverlay->y = gameArea->y + z * original_height - oz * TUTORIAL_HEIGHT - z * TUTORIAL_BOTTOM;

  // Hide what lies left, right and below the backdrop picture; nothing lies above it.
  auto& g = underGameBg->graphics;
  g.clear();
  g.beginFill(0x070707, 1);
  g.drawRect(0, 0, gameBg->x + 30 * z, H);
  g.drawRect(gameBg->x + BG_PICTURE_WIDTH * z - 30 * z, 0, gameBg->x + 30 * z, H);
  g.drawRect(0, full_original_height * z, W, H - full_original_height * z);
  g.endFill();
}

void GameScene::update() {
  // The pause is read before anything takes this frame's input: a frame that pauses moves
  // nothing and records nothing, so a replay never holds input that was not played.
  readPauseInput();
  Scene::update();
  logicTick();
  if (Consts::INVULNERABLE) {
    if (Keyz::isHeld(KEY_FAST))
      for (int i = 0; i < 10; ++i) Scene::update(), logicTick();
    if (Keyz::isHeld(KEY_FASTER))
      for (int i = 0; i < 60; ++i) Scene::update(), logicTick();
  }
}

void GameScene::readPauseInput() {
  if (!pausable) return;
  const bool down = Keyz::isHeld(KeyConfig::pause) || Joyz::isHeld(KeyConfig::joyPause);
  if (!down) {
    pausedPressed = false;
  } else if (!pausedPressed) {
    pausedPressed = true;
    onPause();
  }
}

void GameScene::logicTick() {
  if (field.paused) {
    showCursor(true);
    return;
  }
  if (editor) {
    if (Keyz::isHeld(KEY_RELOAD)) {
      if (!editorHeld) {
        reloadStageData();
        editorHeld = true;
      }
    } else {
      editorHeld = false;
    }
  }
  field.step();

  // The city covers the whole field from a stage's first frame: no fill under it.
  auto& g = gameArea->graphics;
  g.clear();
  if (TilesheetMeister::particleSheet)
    g.drawTiles(TilesheetMeister::particleSheet, field.tileData, Settings::bitmapSmoothing,
                kit::Graphics::TILE_SCALE | kit::Graphics::TILE_ROTATION |
                    kit::Graphics::TILE_ALPHA);
  showCursor(false);
}

void GameScene::initLevel(const std::shared_ptr<Level>& level, int character) {
  if (!level) {
    OakLog::log("No stage to start", 300, "", nullptr, true);
    return;
  }
  pausable = true;
  field.paused = false;
  field.initLevel(level, character);
  ui.hud->showTitle(level->name, level->subname);
  ui.hud->setHighScore(Score::getScore(GameDataMeister::getCurrentDifficulty(), character));
}

void GameScene::playReplay(const std::shared_ptr<Replay>& replay) { field.playReplay(replay); }

void GameScene::setEditor(bool on) {
  if (!on || editor) return;
  editor = std::make_unique<Editor>();
  reloadStageData();
}

void GameScene::reloadStageData() {
  editor->loadData();
  // A reload that failed leaves the running level in the store, its script partly run: the
  // stage starts again from a fresh level of the data it had instead.
  if (GameDataMeister::level && GameDataMeister::level == field.currentLevel)
    GameDataMeister::buildLevel();
  initLevel(GameDataMeister::level, field.player->char_);
}

void GameScene::windowDeactivate() {
  // Losing the focus only ever pauses; it never resumes a paused game.
  if (pausable && !field.paused) onPause();
}

void GameScene::onPause() { ui.pauseUI->onPause(field.paused); }

void GameScene::endLevel() {
  if (returnToMenuOnFinish) {
    backToMenu();
    return;
  }
  pausable = false;
  field.paused = true;
  ui.completeUI->complete();
}

void GameScene::doDeath() {
  // Once the stage is over the tally has its overlay: never a second one on top.
  if (field.levelEnded) return;
  ui.deathUI->dead();
}

void GameScene::backToMenu() {
  // The stage is being left: the pause key or a lost focus must not open the pause menu (and
  // swap the music) under the fade, as they could at the end of the tutorial or the victory.
  pausable = false;
  std::weak_ptr<Scene> weak = weak_from_this();
  TransitionMeister::startTransition([weak] {
    auto self = std::static_pointer_cast<GameScene>(weak.lock());
    if (self && self->backToMenuHook) self->backToMenuHook();
  });
}

void GameScene::showCursor(bool visible) { kit::Stage::get().window().showCursor(visible); }
