/*
 * Runs the main menu and the pages opened from it. Each page has a container sprite, made in
 * added, and an entity that is built when the page is first opened. showPage and closePage swap
 * both together and record the result in visibleScreen, which update reads to decide whether the
 * main buttons take input. The path to a stage goes through characters, difficulty and stages, and
 * each step back returns to the page before it.
 */
#include "frontend/MenuScene.h"

#include "engine/Dorodiruv.h"
#include "engine/Main.h"
#include "engine/ScreenMeister.h"
#include "engine/SoundMeister.h"
#include "engine/TransitionMeister.h"
#include "frontend/GameStart.h"
#include "frontend/menu/CharacterScreen.h"
#include "frontend/menu/DifficultyScreen.h"
#include "frontend/menu/OptionsScreen.h"
#include "frontend/menu/ReplaysScreen.h"
#include "frontend/menu/StageScreen.h"
#include "frontend/menu/StatScreen.h"
#include "kit/Stage.h"
#include "kit/Tween.h"
#include "ui/menu/MenuBg.h"
#include "ui/menu/MenuPictures.h"
#include "ui/menu/MenuNavigator.h"

namespace {
constexpr int LOGO_W = 600, LOGO_H = 100;
}

MenuScene::MenuScene() = default;
MenuScene::~MenuScene() = default;

void MenuScene::added() {
  // Either of these songs is left as it is, so coming back to the menu does not start the music
  // over.
  if (SoundMeister::lastSong != "pause" && SoundMeister::lastSong != "victory")
    SoundMeister::playBGM("pause", true);
  // The game hides the cursor while it plays; every way back here (the tutorial's end, the
  // victory script, a quit from a stage) needs it again.
  kit::Stage::get().window().showCursor(true);
  // A new menu means no start is under way.
  GameStart::clearStarting();

  bg = std::make_shared<MenuBg>();
  add(bg);

  // All containers must exist before positionMenu runs, since it tests only menu and then uses
  // every one of them.
  for (auto* c : {&menu, &options, &replays, &stats, &chars, &difficulty, &stages})
    *c = std::make_shared<kit::Sprite>();
  screen2D->addChild(menu);

  // addButton advances these as it goes, so they start afresh before the first button is added.
  offsetY = 0;
  interval = INTERVAL;
  tabIndex = 0;
  buttons = std::make_shared<MenuGrid>();
  spawnables.clear();

  logo = std::make_shared<kit::Bitmap>(MenuPictures::get("img/logo_text.png", LOGO_W, LOGO_H), true);
  logo->mouseEnabled = false;
  // At 600 wide the logo's middle falls at x = 200, the centre line that positionMenu keeps in the
  // middle of the window.
  logo->x = -100;
  logo->y = -125;
  logo->alpha = 0;
  menu->addChild(logo);
  // Starts after 0.6 seconds and lasts one, so the logo is fully visible 1.6 seconds after the
  // menu appears.
  kit::Tweens::tween(logo, 1.0, {{"alpha", 1}}).delay(0.6);

  addButton(Dorodiruv::TUTORIAL, [this](MenuButton&) { startTutorial(); });
  addButton(Dorodiruv::PLAY, [this](MenuButton&) { openCharacters(); });
  addButton(Dorodiruv::STATS, [this](MenuButton&) { openStats(); });
  addButton(Dorodiruv::REPLAYS, [this](MenuButton&) { openReplays(); });
  addButton(Dorodiruv::OPTIONS, [this](MenuButton&) { openOptions(); });
  addButton(Dorodiruv::QUIT, [this](MenuButton&) { quit(); });

  MenuNavigator::spawnGradually(spawnables);
  visibleScreen = MainMenuScreen::Menu;
  positionMenu();
}

void MenuScene::removed() {
  Scene::removed();
  // Every page container leaves the game layer with the scene, not only the main page's.
  for (auto* c : {&menu, &options, &replays, &stats, &chars, &difficulty, &stages})
    if (*c) takeOff(*c);
  // The fade-in may still be running when the scene goes, so it is stopped here.
  if (logo) kit::Tweens::stop(logo.get());
}

void MenuScene::update() {
  Scene::update();
  // Without this test the main page's buttons would still react to input while another page is
  // shown.
  if (visibleScreen == MainMenuScreen::Menu) MenuNavigator::work(buttons);
}

void MenuScene::resized() {
  Scene::resized();
  positionMenu();
}

// Adds each button as a grid row of its own, below the one before: the third gets tab index 2 and
// y = 2 * interval. The order of the calls is therefore the order on screen, in navigation and in
// the spawn animation.
std::shared_ptr<MenuButton> MenuScene::addButton(const std::string& text,
                                                 MenuButton::Callback callback) {
  auto b = std::make_shared<MenuButton>(tabIndex, text, std::move(callback));
  ++tabIndex;
  b->y = offsetY;
  offsetY += interval;
  menu->addChild(b);
  buttons->push_back({b});
  spawnables.push_back(b);
  return b;
}

void MenuScene::positionMenu() {
  if (!menu) return;
  // On a window smaller than the designed layout every page shrinks alike, its centre line kept.
  const double z = ScreenMeister::getMenuZoom();
  // The 200 is half the layout's width and shrinks with the zoom. In a window 800 wide at zoom
  // 0.5, x is 300 and the centre line lands at 300 + 100 = 400, the middle of the window.
  const double x = ScreenMeister::getWidth() * 0.5 - 200 * z;
  for (auto* c : {&menu, &options, &replays, &stats, &chars, &difficulty, &stages}) {
    (*c)->x = x;
    (*c)->scaleX = (*c)->scaleY = z;
  }
  menu->y = MENU_Y * z;
  chars->y = CHARS_Y * z;
  for (auto* c : {&options, &replays, &stats, &difficulty, &stages}) (*c)->y = PAGE_Y * z;
}

void MenuScene::putOn(const std::shared_ptr<kit::Sprite>& container) {
  if (screen2D) screen2D->addChild(container);
}

void MenuScene::takeOff(const std::shared_ptr<kit::Sprite>& container) {
  if (screen2D) screen2D->removeChild(container.get());
}

void MenuScene::showPage(const std::shared_ptr<Entity>& page,
                         const std::shared_ptr<kit::Sprite>& container, MainMenuScreen screen,
                         const std::shared_ptr<kit::Sprite>& from,
                         const std::shared_ptr<Entity>& fromPage) {
  // The page leaving goes before the page coming is built, so only one is ever in the scene.
  takeOff(from);
  // The main page has no entity, as its buttons belong to this scene, so a page opened from it
  // passes no fromPage.
  if (fromPage) remove(fromPage);
  // Never twice: a page in the scene twice would run twice a frame and outlive its removal.
  if (page->scene != this) add(page);
  putOn(container);
  visibleScreen = screen;
}

// The screen is built once and kept, so a later visit shows the same object. The back callback
// reads charScreen when pressed, not when created: while make_shared runs, that member is still
// null.
void MenuScene::openCharacters() {
  if (!charScreen)
    charScreen = std::make_shared<CharacterScreen>(
        chars, [this](MenuButton&) { closePage(chars, charScreen); },
        [this](FocusableMenuItem&) { openDifficulty(); });
  showPage(charScreen, chars, MainMenuScreen::Characters, menu);
}

void MenuScene::openStats() {
  if (!statScreen)
    statScreen =
        std::make_shared<StatScreen>(stats, [this](MenuButton&) { closePage(stats, statScreen); });
  // The screen outlives a visit, so its figures are loaded again each time it opens.
  statScreen->loadStats();
  showPage(statScreen, stats, MainMenuScreen::Stats, menu);
}

void MenuScene::openReplays() {
  if (!replaysScreen)
    replaysScreen = std::make_shared<ReplaysScreen>(
        replays, [this](MenuButton&) { closePage(replays, replaysScreen); });
  // Read on every visit for the same reason as the statistics: the kept screen would otherwise
  // show its earlier list.
  replaysScreen->loadReplays();
  showPage(replaysScreen, replays, MainMenuScreen::Replays, menu);
}

void MenuScene::openOptions() {
  if (!optionsScreen)
    optionsScreen = std::make_shared<OptionsScreen>(
        options, [this](MenuButton&) { closePage(options, optionsScreen); });
  showPage(optionsScreen, options, MainMenuScreen::Options, menu);
}

void MenuScene::openDifficulty() {
  if (!difficultyScreen)
    difficultyScreen = std::make_shared<DifficultyScreen>(
        difficulty, [this](MenuButton&) { backToCharacters(); },
        [this](MenuButton&) { openStages(); });
  // Unlike the pages opened from the main menu, this one replaces another page, so the character
  // screen's entity has to be removed along with its container.
  showPage(difficultyScreen, difficulty, MainMenuScreen::Difficulty, chars, charScreen);
}

void MenuScene::openStages() {
  // A new page on every visit: it shows the unlocks and the pilot of the moment.
  stageScreen = std::make_shared<StageScreen>(stages, [this](MenuButton&) { backToDifficulty(); });
  showPage(stageScreen, stages, MainMenuScreen::Stages, difficulty, difficultyScreen);
}

// The way back to the main page. It does not go through showPage, because there is no entity to
// add; instead it replays the buttons' spawn animation and gives input back to them through
// visibleScreen.
void MenuScene::closePage(const std::shared_ptr<kit::Sprite>& container,
                          const std::shared_ptr<Entity>& page) {
  putOn(menu);
  takeOff(container);
  if (page) remove(page);
  MenuNavigator::spawnGradually(spawnables);
  visibleScreen = MainMenuScreen::Menu;
}

void MenuScene::backToCharacters() {
  showPage(charScreen, chars, MainMenuScreen::Characters, difficulty, difficultyScreen);
}

void MenuScene::backToDifficulty() {
  showPage(difficultyScreen, difficulty, MainMenuScreen::Difficulty, stages, stageScreen);
}

void MenuScene::startTutorial() { GameStart::startTutorial(); }

void MenuScene::quit() {
  // Copies the Main pointer instead of capturing this, so the end of the fade does not depend on
  // the scene still existing.
  TransitionMeister::startTransition([m = main] {
    if (m) m->quitGame();
  });
}
