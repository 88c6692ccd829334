/*
 * Builds all six option pages into one container on every visit and shows one by hiding every item
 * and showing that page's own. Rows pass through addButton() or addSlider() to placeRow(),
 * resolution buttons are placed by hand, and endPage() files the finished grid and spawn list
 * under the next page number. switchOptions() picks a page by that number, and update() navigates
 * the same one. Row callbacks write straight into Settings and refresh their own caption.
 */
#include "frontend/menu/OptionsScreen.h"

#include <algorithm>
#include <utility>

#include "engine/Dorodiruv.h"
#include "engine/FPS_Mem.h"
#include "engine/Main.h"
#include "engine/ScreenMeister.h"
#include "engine/SoundMeister.h"
#include "settings/Settings.h"
#include "ui/menu/MenuNavigator.h"

OptionsScreen::OptionsScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback)
    : backCallback(std::move(backCallback)), container(std::move(container)) {}

OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::update() {
  // Before the first added() there are no grids, so the range check leaves nothing to navigate.
  if (currentOpt >= 0 && currentOpt < static_cast<int>(buttons_options.size()))
    MenuNavigator::work(buttons_options[static_cast<size_t>(currentOpt)]);
  bindingWait.update();
}

void OptionsScreen::added() {
  // A wait left from an earlier visit would point at rows about to be thrown away.
  bindingWait.cancel();
  interval = 65;
  offsetY = 0;
  buttonIndex = 0;
  buttons = std::make_shared<MenuGrid>();
  // Pages are appended, never replaced, so every list must start empty; otherwise page 0 would
  // still be the main page of the earlier visit and its old items would be shown.
  allButtons.clear();
  spawnables.clear();
  resButtons.clear();
  joyButtons.clear();
  spawnables_options.clear();
  buttons_options.clear();
  container->removeChildren();

  // The order of these calls sets the page numbers, since endPage() only appends: buildMain()
  // becomes 0 (OPT_MAIN) and buildResolution() 5 (OPT_RESOLUTION). Swapping two calls would make
  // switchOptions() open the wrong page.
  buildMain();
  buildGraphics();
  buildAudio();
  buildKeyboard();
  buildGamepad();
  buildResolution();
  // All six pages now lie over each other in the container; this hides all but the main one.
  switchOptions(OPT_MAIN);
}

void OptionsScreen::removed() {
  // Leaving while a row waits must not leave the whole menu switched off.
  bindingWait.cancel();
  // A slider still held as the options close keeps its value.
  for (auto& row : allButtons)
    for (auto& item : row) item->onAdjustEnd();
  container->removeChildren();
}

// The stored copies share the row items with the container and allButtons. Tab index and offsetY
// start again at 0 because each page is navigated and placed on its own; allButtons is left alone,
// as it spans all pages.
void OptionsScreen::endPage() {
  spawnables_options.push_back(spawnables);
  buttons_options.push_back(std::make_shared<MenuGrid>(*buttons));
  offsetY = 0;
  buttonIndex = 0;
  buttons = std::make_shared<MenuGrid>();
  spawnables.clear();
}

void OptionsScreen::buildMain() {
  // The member is looked up when the row is pressed, so a callback assigned after the build still
  // counts, and an empty one does nothing.
  addButton(Dorodiruv::BACK, [this](MenuButton& b) {
    if (backCallback) backCallback(b);
  });
  addButton(Dorodiruv::GRAPHICS, [this](MenuButton&) { switchOptions(OPT_GRAPHICS); });
  addButton(Dorodiruv::AUDIO, [this](MenuButton&) { switchOptions(OPT_AUDIO); });
  addButton(Dorodiruv::KEYBOARD_CONTROLS, [this](MenuButton&) { switchOptions(OPT_KEYBOARD); });
  addButton(Dorodiruv::GAMEPAD_CONTROLS, [this](MenuButton&) { switchOptions(OPT_GAMEPAD); });
  endPage();
}

void OptionsScreen::buildGraphics() {
  // Back saves too, as it always has; the slider saved its value when it was let go.
  addButton(Dorodiruv::BACK, [this](MenuButton&) {
    Settings::saveSettings();
    switchOptions(OPT_MAIN);
  });
  addButton(Dorodiruv::RESOLUTION, [this](MenuButton&) { switchOptions(OPT_RESOLUTION); });
  // Captions are made from the settings as they stand at build time; later changes reach them only
  // through the row's own toggle.
  addButton(Dorodiruv::TEXTURE_SMOOTHING +
                switchValue(Settings::bitmapSmoothing, Dorodiruv::ON, Dorodiruv::OFF),
            [this](MenuButton& b) { toggleTexture(b); });
  addButton(Dorodiruv::SCREEN_MODE +
                switchValue(Settings::fullscreen, Dorodiruv::FULLSCREEN, Dorodiruv::WINDOWED),
            [this](MenuButton& b) { toggleScreen(b); });
  addButton(Dorodiruv::FPS_DISPLAY + switchValue(Settings::fpsDisplay, Dorodiruv::ON, Dorodiruv::OFF),
            [this](MenuButton& b) { toggleFps(b); });
  addButton(Dorodiruv::HIT_DISPLAY + hitDisplayText(Settings::hitDisplayMode),
            [this](MenuButton& b) { toggleHitDisplay(b); });
  addSlider(
      Dorodiruv::BG_BRIGHTNESS + std::to_string(Settings::bgBrightness),
      [this](MenuButton& b) { increaseBgBrightness(b); },
      [this](MenuButton& b) { decreaseBgBrightness(b); },
      [this](MenuButton& b, int v) { setBgBrightness(b, v); }, Settings::bgBrightness);
  endPage();
}

void OptionsScreen::buildAudio() {
  // Back saves too, and only now does the music already playing take its new volume.
  addButton(Dorodiruv::BACK, [this](MenuButton&) {
    Settings::saveSettings();
    SoundMeister::changeMusicVolume();
    switchOptions(OPT_MAIN);
  });
  addSlider(
      Dorodiruv::MUSIC_VOLUME + std::to_string(Settings::musicVolume),
      [this](MenuButton& b) { increaseMusic(b); }, [this](MenuButton& b) { decreaseMusic(b); },
      [this](MenuButton& b, int v) { setMusic(b, v); }, Settings::musicVolume);
  addSlider(
      Dorodiruv::SOUND_VOLUME + std::to_string(Settings::soundVolume),
      [this](MenuButton& b) { increaseSound(b); }, [this](MenuButton& b) { decreaseSound(b); },
      [this](MenuButton& b, int v) { setSound(b, v); }, Settings::soundVolume);
  endPage();
}

void OptionsScreen::buildKeyboard() {
  addButton(Dorodiruv::BACK, [this](MenuButton&) { switchOptions(OPT_MAIN); });
  // The caption pointer is read now, so a changed UI text shows after the next added().
  for (auto& a : bindingActions()) addKeyBinder(*a.caption, a.key);
  endPage();
}

void OptionsScreen::buildGamepad() {
  addButton(Dorodiruv::BACK, [this](MenuButton&) { switchOptions(OPT_MAIN); });
  for (auto& a : bindingActions()) addJoyBinder(*a.caption, a.joy);
  // Has to follow the loop: the pad rows are made with empty text, and this fills in every row the
  // loop has put in joyButtons.
  updateAllJoyLabels();
  endPage();
}

void OptionsScreen::buildResolution() {
  const auto& all = Settings::allResolutions;
  const size_t count = all.size();
  // Rounds up so a partly filled last row counts: 7 resolutions in 3 columns give (7 + 2) / 3 = 3
  // rows. With none there are 0 rows, and Back stands alone at the top.
  const size_t rows = (count + RES_COLUMNS - 1) / RES_COLUMNS;
  for (size_t r = 0; r < rows; ++r) {
    std::vector<MenuItemPtr> row;
    for (int c = 0; c < RES_COLUMNS; ++c) {
      const size_t i = r * RES_COLUMNS + static_cast<size_t>(c);
      // Ends the last row early: with 7 entries, row 2 holds only index 6 and stops at 7.
      if (i >= count) break;
      // Buttons of one row share the tab index and differ by column, so the index moves on once
      // per row, after the inner loop.
      auto b = std::make_shared<TinyButton>(buttonIndex, c, all[i].getLabel(), [this, i](TinyButton& t) {
        // The list is fixed for the whole run, so the entry is found again by its index.
        if (i < Settings::allResolutions.size()) setResolution(Settings::allResolutions[i], t);
      });
      container->addChild(b);
      // The three columns stand at x -55, 120 and 295.
      b->x = RES_COLUMN_X0 + c * RES_COLUMN_STEP;
      b->y = offsetY;
      row.push_back(b);
      spawnables.push_back(b);
      allButtons.push_back({b});
      resButtons.push_back(b);
      if (all[i].isCurrent()) b->setActive(true);
    }
    ++buttonIndex;
    buttons->push_back(std::move(row));
    offsetY += interval;
  }
  // Back comes last here and lands below the grid: after 3 rows offsetY is 195 and the tab index
  // 3. It leads to the graphics page, where this page is opened from.
  addButton(Dorodiruv::BACK, [this](MenuButton&) { switchOptions(OPT_GRAPHICS); });
  endPage();
}

void OptionsScreen::setResolution(const ScreenRes& res, TinyButton& button) {
  ScreenMeister::setResolution(res);
  // All marks are cleared before the pressed button gets its own, as that button is in the list
  // too; the other order would leave none marked.
  for (auto& b : resButtons) b->setActive(false);
  button.setActive(true);
  Settings::saveSettings();
}

void OptionsScreen::switchOptions(int page) {
  // An unknown page, or a call before the pages are built, leaves the current page showing.
  if (page < 0 || page >= static_cast<int>(spawnables_options.size())) return;
  // Hiding everything first means the page being left need not be known, which also serves the
  // first call after a build, when every item is new.
  for (auto& row : allButtons)
    for (auto& item : row) item->hide();
  const auto& items = spawnables_options[static_cast<size_t>(page)];
  for (auto& item : items) item->show();
  // From here on update() navigates the new page's grid.
  currentOpt = page;
  MenuNavigator::spawnGradually(items);
}

std::shared_ptr<MenuButton> OptionsScreen::addKeyBinder(const std::string& label, const std::string& field) {
  // Label and field are captured by value because the row outlives this call's arguments.
  return addButton(label + keyBindingName(field),
                   [this, label, field](MenuButton& b) { bindingWait.waitForKey(b, label, field); });
}

std::shared_ptr<MenuButton> OptionsScreen::addJoyBinder(const std::string& label, const std::string& field) {
  auto b = addButton("", [this, label, field](MenuButton& row) { bindingWait.waitForButton(row, label, field); });
  // The field name is kept as the row's kind, from which updateAllJoyLabels() looks up the button
  // name.
  joyButtons.push_back({b, label, field});
  return b;
}

void OptionsScreen::updateAllJoyLabels() {
  for (auto& o : joyButtons) o.button->setText(o.label + getJoyLabel(o.kind));
}

std::string OptionsScreen::getJoyLabel(const std::string& field) const { return joyBindingName(field); }

void OptionsScreen::toggleTexture(MenuButton& button) {
  Settings::bitmapSmoothing = !Settings::bitmapSmoothing;
  button.setText(Dorodiruv::TEXTURE_SMOOTHING +
                 switchValue(Settings::bitmapSmoothing, Dorodiruv::ON, Dorodiruv::OFF));
  Settings::saveSettings();
}

void OptionsScreen::toggleFps(MenuButton& button) {
  Settings::fpsDisplay = !Settings::fpsDisplay;
  // The counter may not exist yet; the setting is flipped and saved all the same.
  if (Main::i && Main::i->fps) Main::i->fps->visible = Settings::fpsDisplay;
  button.setText(Dorodiruv::FPS_DISPLAY + switchValue(Settings::fpsDisplay, Dorodiruv::ON, Dorodiruv::OFF));
  Settings::saveSettings();
}

void OptionsScreen::toggleHitDisplay(MenuButton& button) {
  // A mode from an edited file outside 0-2 shows the dot never, so it goes on as Never would.
  int mode = Settings::hitDisplayMode;
  if (mode < 0 || mode > 2) mode = 0;
  // Steps 0, 1, 2 and back to 0; a stored 7 is first taken as 0 and so becomes 1.
  mode += 1;
  if (mode > 2) mode = 0;
  Settings::hitDisplayMode = mode;
  button.setText(Dorodiruv::HIT_DISPLAY + hitDisplayText(mode));
  Settings::saveSettings();
}

void OptionsScreen::toggleScreen(MenuButton& button) {
  // Settings::fullscreen is not flipped here; the caption and the save read it after this call, so
  // the call has to come first.
  ScreenMeister::toggleFullscreen();
  button.setText(Dorodiruv::SCREEN_MODE +
                 switchValue(Settings::fullscreen, Dorodiruv::FULLSCREEN, Dorodiruv::WINDOWED));
  Settings::saveSettings();
}

std::string OptionsScreen::switchValue(bool b, const std::string& yes, const std::string& no) {
  return b ? yes : no;
}

std::string OptionsScreen::switchValueMulti(int index, const std::vector<std::string>& texts) {
  return index >= 0 && index < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(index)] : "";
}

std::string OptionsScreen::hitDisplayText(int mode) {
  if (mode < 0 || mode > 2) mode = 0;
  // The position in this list is the mode number: 0 never, 1 focus, 2 always.
  return switchValueMulti(mode, {Dorodiruv::HIT_DISPLAY_NEVER, Dorodiruv::HIT_DISPLAY_FOCUS,
                                 Dorodiruv::HIT_DISPLAY_ALWAYS});
}

// The sum is clamped, not the old value: 100 plus 1 stays 100, and a 130 from an edited file drops
// to 100 on the first step either way.
void OptionsScreen::stepSetting(MenuButton& button, const std::string& caption, int& setting, int delta) {
  putSetting(button, caption, setting, std::clamp(setting + delta, 0, 100));
}

// Takes the value as given: stepSetting() has clamped its own, while the set callbacks pass on
// what the row reports. Setting, caption and bar change together so they can't disagree.
void OptionsScreen::putSetting(MenuButton& button, const std::string& caption, int& setting, int value) {
  // Not saved on every step: the row saves once its change ends.
  setting = value;
  button.setText(caption + std::to_string(value));
  button.drawSlider(value);
}

// Each of these handlers pairs a caption with its setting. The caption must be the one the row was
// built with, since the whole text is rewritten on every change.
void OptionsScreen::increaseSound(MenuButton& b) { stepSetting(b, Dorodiruv::SOUND_VOLUME, Settings::soundVolume, 1); }
void OptionsScreen::decreaseSound(MenuButton& b) { stepSetting(b, Dorodiruv::SOUND_VOLUME, Settings::soundVolume, -1); }
void OptionsScreen::setSound(MenuButton& b, int v) { putSetting(b, Dorodiruv::SOUND_VOLUME, Settings::soundVolume, v); }
void OptionsScreen::increaseMusic(MenuButton& b) { stepSetting(b, Dorodiruv::MUSIC_VOLUME, Settings::musicVolume, 1); }
void OptionsScreen::decreaseMusic(MenuButton& b) { stepSetting(b, Dorodiruv::MUSIC_VOLUME, Settings::musicVolume, -1); }
void OptionsScreen::setMusic(MenuButton& b, int v) { putSetting(b, Dorodiruv::MUSIC_VOLUME, Settings::musicVolume, v); }
void OptionsScreen::increaseBgBrightness(MenuButton& b) {
  stepSetting(b, Dorodiruv::BG_BRIGHTNESS, Settings::bgBrightness, 1);
}
void OptionsScreen::decreaseBgBrightness(MenuButton& b) {
  stepSetting(b, Dorodiruv::BG_BRIGHTNESS, Settings::bgBrightness, -1);
}
void OptionsScreen::setBgBrightness(MenuButton& b, int v) {
  putSetting(b, Dorodiruv::BG_BRIGHTNESS, Settings::bgBrightness, v);
}

std::shared_ptr<MenuButton> OptionsScreen::addButton(const std::string& text, MenuButton::Callback callback) {
  auto b = std::make_shared<MenuButton>(buttonIndex, text, std::move(callback));
  placeRow(b);
  return b;
}

// The row must have been made with the current buttonIndex, which moves on only here. With the
// interval of 65, a page's second row has index 1 and y 65.
void OptionsScreen::placeRow(const std::shared_ptr<MenuButton>& b) {
  ++buttonIndex;
  container->addChild(b);
  b->y = offsetY;
  offsetY += interval;
  buttons->push_back({b});
  spawnables.push_back(b);
  allButtons.push_back({b});
}

std::shared_ptr<MenuButton> OptionsScreen::addSlider(const std::string& text, MenuButton::Callback increase,
                                                     MenuButton::Callback decrease, MenuButton::SetCallback set,
                                                     int value) {
  // A slider row gets no press callback; it acts only through the increase, decrease and set
  // callbacks.
  auto b = std::make_shared<MenuButton>(buttonIndex, text, nullptr, true, std::move(increase),
                                        std::move(decrease), std::move(set));
  b->changeEndCallback = [](MenuButton&) { Settings::saveSettings(); };
  placeRow(b);
  // An edited file may hold any number; the bar never reaches past its track.
  b->drawSlider(std::clamp(value, 0, 100));
  return b;
}
