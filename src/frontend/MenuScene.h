#pragma once
// The main menu scene: the menu music, the animated background, the logo and the six main
// buttons, and the pages behind them (the way into play through pilot, difficulty and stage;
// statistics, replays and options). Switching pages adds and removes page entities and swaps
// their containers on the game layer, without a fade; only a game start and Quit fade.
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "kit/Display.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuItem.h"

class MenuBg;
class OptionsScreen;
class ReplaysScreen;
class StatScreen;
class CharacterScreen;
class DifficultyScreen;
class StageScreen;

// The page on show.
enum class MainMenuScreen { Menu = 0, Options = 1, Replays = 2, Stats = 3, Characters = 4,
                            Difficulty = 5, Stages = 6 };

class MenuScene : public Scene {
 public:
  static constexpr int INTERVAL = 65;
  // Container heights: the main page, the pilot page and every other page.
  static constexpr int MENU_Y = 150, CHARS_Y = 45, PAGE_Y = 85;

  MenuScene();
  ~MenuScene() override;

  std::shared_ptr<MenuBg> bg;
  std::shared_ptr<kit::Sprite> menu, options, replays, stats, chars, difficulty, stages;
  MenuGridPtr buttons = std::make_shared<MenuGrid>();
  SpawnList spawnables;
  std::shared_ptr<OptionsScreen> optionsScreen;
  std::shared_ptr<ReplaysScreen> replaysScreen;
  std::shared_ptr<StatScreen> statScreen;
  MainMenuScreen visibleScreen = MainMenuScreen::Menu;
  std::shared_ptr<CharacterScreen> charScreen;
  std::shared_ptr<DifficultyScreen> difficultyScreen;
  std::shared_ptr<StageScreen> stageScreen;
  int offsetY = 0;
  int interval = INTERVAL;
  int tabIndex = 0;
  std::shared_ptr<kit::Bitmap> logo;

  void added() override;
  void removed() override;
  void update() override;
  void resized() override;
  virtual std::shared_ptr<MenuButton> addButton(const std::string& text,
                                                MenuButton::Callback callback);
  virtual void positionMenu();

  // Page switches (each button callback ignores the button it gets).
  void openCharacters();
  void openStats();
  void openReplays();
  void openOptions();
  void openDifficulty();
  void openStages();
  void backToCharacters();
  void backToDifficulty();
  // Back of the pilot, statistics, replays and options pages: the main page again.
  void closePage(const std::shared_ptr<kit::Sprite>& container, const std::shared_ptr<Entity>& page);
  // Main page buttons.
  void startTutorial();
  void quit();

 private:
  // A container put on goes on top of the game layer; one taken off leaves it.
  void putOn(const std::shared_ptr<kit::Sprite>& container);
  void takeOff(const std::shared_ptr<kit::Sprite>& container);
  // Shows page in its container, on top of the game layer, in place of from (and of fromPage,
  // which leaves the scene, when given).
  void showPage(const std::shared_ptr<Entity>& page, const std::shared_ptr<kit::Sprite>& container,
                MainMenuScreen screen, const std::shared_ptr<kit::Sprite>& from,
                const std::shared_ptr<Entity>& fromPage = nullptr);
};
