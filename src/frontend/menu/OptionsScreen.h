#pragma once
// The options menu: six pages of rows in one entity (main, graphics, audio, keyboard, gamepad,
// resolution), one shown at a time. Toggles, a resolution choice and a key or button assignment
// are saved at once; a slider's value when its change ends (key let go, drag or click over), so
// closing the window keeps it, and again when its page is left by Back.
// The main menu and the pause overlay each own one and add it whenever the options open.
#include <memory>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "frontend/menu/BindingRows.h"
#include "kit/Display.h"
#include "ui/menu/MenuButton.h"
#include "ui/menu/MenuItem.h"
#include "ui/menu/TinyButton.h"

class ScreenRes;

class OptionsScreen : public Entity {
 public:
  static constexpr int OPT_MAIN = 0, OPT_GRAPHICS = 1, OPT_AUDIO = 2, OPT_KEYBOARD = 3,
                       OPT_GAMEPAD = 4, OPT_RESOLUTION = 5;
  static constexpr int PAGE_COUNT = 6;
  // Resolution buttons per row of the grid, and the x of each column.
  static constexpr int RES_COLUMNS = 3;
  static constexpr int RES_COLUMN_X0 = -55, RES_COLUMN_STEP = 175;

  OptionsScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback);
  ~OptionsScreen() override;

  MenuButton::Callback backCallback;
  std::shared_ptr<kit::Sprite> container;
  // The page under construction.
  MenuGridPtr buttons = std::make_shared<MenuGrid>();
  // Every row item of every page, one to a row, so a page switch can hide them all.
  MenuGrid allButtons;
  SpawnList spawnables;
  std::vector<std::shared_ptr<TinyButton>> resButtons;
  std::vector<JoyButtonOption> joyButtons;
  int buttonIndex = 0;
  int offsetY = 0;
  int interval = 65;
  int currentOpt = OPT_MAIN;
  // Each page's items and grid, by page number.
  std::vector<SpawnList> spawnables_options;
  std::vector<MenuGridPtr> buttons_options;
  // The key or button assignment in progress, if any.
  BindingWait bindingWait;

  void update() override;
  void added() override;
  void removed() override;
  void resized() override {}

  virtual void setResolution(const ScreenRes& res, TinyButton& button);
  virtual void switchOptions(int page);
  virtual std::shared_ptr<MenuButton> addKeyBinder(const std::string& label, const std::string& field);
  virtual std::shared_ptr<MenuButton> addJoyBinder(const std::string& label, const std::string& field);
  virtual void updateAllJoyLabels();
  virtual std::string getJoyLabel(const std::string& field) const;
  virtual void toggleTexture(MenuButton& button);
  virtual void toggleFps(MenuButton& button);
  virtual void toggleHitDisplay(MenuButton& button);
  virtual void toggleScreen(MenuButton& button);
  static std::string switchValue(bool b, const std::string& yes, const std::string& no);
  // The text at index, "" outside the list.
  static std::string switchValueMulti(int index, const std::vector<std::string>& texts);
  // The caption text of a hit display mode; a mode outside 0-2 shows the dot never, and says so.
  static std::string hitDisplayText(int mode);

  virtual void increaseSound(MenuButton& button);
  virtual void decreaseSound(MenuButton& button);
  virtual void increaseMusic(MenuButton& button);
  virtual void decreaseMusic(MenuButton& button);
  virtual void setMusic(MenuButton& button, int value);
  virtual void increaseBgBrightness(MenuButton& button);
  virtual void decreaseBgBrightness(MenuButton& button);
  virtual void setBgBrightness(MenuButton& button, int value);
  virtual void setSound(MenuButton& button, int value);

  virtual std::shared_ptr<MenuButton> addButton(const std::string& text, MenuButton::Callback callback);
  virtual std::shared_ptr<MenuButton> addSlider(const std::string& text, MenuButton::Callback increase,
                                                MenuButton::Callback decrease,
                                                MenuButton::SetCallback set, int value);

 private:
  // Closes the page under construction: its items and grid are kept under the next page number.
  void endPage();
  // Puts a row made with the next tab index at offsetY of the page under construction.
  void placeRow(const std::shared_ptr<MenuButton>& b);
  void buildMain();
  void buildGraphics();
  void buildAudio();
  void buildKeyboard();
  void buildGamepad();
  void buildResolution();
  // One step of a slider setting, kept to 0-100; the row shows the new value.
  static void stepSetting(MenuButton& button, const std::string& caption, int& setting, int delta);
  static void putSetting(MenuButton& button, const std::string& caption, int& setting, int value);
};
