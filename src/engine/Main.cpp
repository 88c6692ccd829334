#include "engine/Main.h"

#include <cstdio>

#include "engine/Dorodiruv.h"
#include "engine/FPS_Mem.h"
#include "engine/Joyz.h"
#include "engine/KeyLabels.h"
#include "engine/Keyz.h"
#include "engine/OakLog.h"
#include "engine/Scene.h"
#include "engine/ScreenMeister.h"
#include "engine/SettingsHooks.h"
#include "kit/MainThread.h"
#include "kit/Resets.h"
#include "kit/Stage.h"
#include "kit/Tween.h"
#include "settings/Score.h"
#include "settings/Settings.h"
#include "text/ZovadaFonts.h"

Main* Main::i = nullptr;
std::function<std::shared_ptr<Scene>()> Main::firstScene;

namespace {
std::shared_ptr<Main> g_main;
std::vector<std::pair<std::string, int>> g_stageListeners;

void listen(const std::string& type, kit::Listener fn) {
  g_stageListeners.emplace_back(type, kit::Stage::get().addEventListener(type, std::move(fn)));
}
}  // namespace

Main::Main() = default;
Main::~Main() = default;

void Main::main() {
  g_main = std::make_shared<Main>();
  kit::Stage::get().addChild(g_main);
  g_main->added();
}

void Main::added() {
  listen("resize", [this](kit::Event&) { resize(); });
  init();
}

void Main::init() {
  if (inited) return;
  inited = true;
  screen2D = std::make_shared<kit::Sprite>();
  addChild(screen2D);
  debugLayer2D = std::make_shared<kit::Sprite>();
  addChild(debugLayer2D);
  ZovadaFonts::init();
  Dorodiruv::setLanguage(Settings::language);
  KeyLabels::init();
  Main::i = this;
  fps = std::make_shared<FPS_Mem>();
  debugLayer2D->addChild(fps);
  oakLog = std::make_shared<OakLog>();
  debugLayer2D->addChild(oakLog);
  positionDebug();
  begin();
  SettingsHooks::install();
  Settings::loadSettings();
  Score::loadScore();
  transitionLayer = std::make_shared<kit::Sprite>();
  transitionLayer->alpha = 0;
  transitionLayer->mouseEnabled = false;
  drawTransitionLayer();
  addChild(transitionLayer);

  // Added after the FPS counter and the log made theirs: they age at the frame's start, before
  // the scene update, so a line logged during an update shows for all its frames.
  listen("enterFrame", [this](kit::Event&) { eFrame(); });
  listen("keyDown", [this](kit::Event& e) { kDown(e.keyCode); });
  listen("keyUp", [this](kit::Event& e) { kUp(e.keyCode); });
  listen("mouseWheel", [](kit::Event& e) { Mouze::wheelDelta += e.delta; });
  listen("middleMouseDown", [](kit::Event&) { Mouze::middleDown = true; });
  listen("middleMouseUp", [](kit::Event&) { Mouze::middleDown = false; });
  gameInput = std::make_unique<kit::GameInput>();
  gameInput->onDeviceAdded = [this](const auto& d) { deviceAdded(d); };
  gameInput->onDeviceRemoved = [this](const auto& d) { deviceRemoved(d); };

  // A resize that came in before the transition layer existed is carried out now.
  if (resizePending_) {
    resizePending_ = false;
    resize();
  }
}

void Main::resize() {
  if (!transitionLayer && inited) {
    resizePending_ = true;
    return;
  }
  ScreenMeister::onWindowResize();
  if (!inited) init();
  if (currentScene) currentScene->resized();
  positionDebug();
  drawTransitionLayer();
}

void Main::drawTransitionLayer() {
  if (!transitionLayer) return;
  auto& g = transitionLayer->graphics;
  g.clear();
  g.beginFill(0x000000, 1);
  // The layer is never scaled: it covers the window, which a fixed resolution stretches the
  // game's logical size over.
  const auto& stage = kit::Stage::get();
  g.drawRect(0, 0, stage.stageWidth, stage.stageHeight);
  g.endFill();
}

namespace {
// A pad's name as the debug font can show it: one "?" for each character outside ASCII.
std::string printableName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
    else if (c < 0x80 || c >= 0xc0) out += '?';  // a control byte, or the lead of a sequence
  }
  return out;
}
// Plugging and unplugging rewrite one line: a loose cable must not fill the screen with them.
const char* const PAD_LINE = "gamepad";
}  // namespace

void Main::deviceAdded(const std::shared_ptr<kit::GameInputDevice>& device) {
  device->enabled = true;
  Joyz::connect(device);
  OakLog::log(Dorodiruv::DEVICE_ADDED + " " + printableName(device->name()), 200, PAD_LINE,
              nullptr, true);
}

void Main::deviceRemoved(const std::shared_ptr<kit::GameInputDevice>& device) {
  OakLog::log(Dorodiruv::DEVICE_REMOVED, 200, PAD_LINE, nullptr, true);
  // A pad that is gone reads as released; its handle is never used again.
  Joyz::deviceGone(device.get());
}

void Main::kDown(int code) {
  if (code < 0 || code > Keyz::MAX_CODE) return;
  if (!Keyz::isHeld(code)) KeySelector::handleKeySelect(code);
  Keyz::set(code, true);
}

void Main::kUp(int code) { Keyz::set(code, false); }

void Main::eFrame() {
  Score::saveWaitingScore();
  update();
}

void Main::begin() {
  if (firstScene) setScene(firstScene());
}

void Main::update() {
  Mouze::x = kit::Stage::get().mouseX;
  Mouze::y = kit::Stage::get().mouseY;
  if (currentScene) {
    auto keep = currentScene;  // a scene switch inside update must not destroy the running scene
    keep->update();
  }
  Joyz::listenToMovement();
  Mouze::wheelDelta = 0;
}

void Main::setScene(const std::shared_ptr<Scene>& scene) {
  auto old = currentScene;
  if (old) old->removed();
  scene->screen2D = screen2D;
  scene->main = this;
  scene->added();
  currentScene = scene;
}

void Main::positionDebug() {
  [[maybe_unused]] const int w = ScreenMeister::getWidth();
  const int h = ScreenMeister::getHeight();
  if (fps) {
    fps->x = w - 180;
    fps->y = h - 110;
  }
  if (oakLog) {
    oakLog->x = 0;
    oakLog->y = h;
  }
}

void Main::quitGame() { kit::Stage::get().requestExit(0); }

void Main::finishSaves() {
  if (!Score::finishWaitingScore())
    std::fprintf(stderr,
                 "Lumavex: the scores were not saved: another copy of the game kept %s busy "
                 "for %d s\n",
                 Score::PATH.c_str(), Score::EXIT_WAIT_MILLIS / 1000);
}

void Main::resetAll() {
  for (auto& [type, id] : g_stageListeners) kit::Stage::get().removeEventListener(type, id);
  g_stageListeners.clear();
  if (g_main) g_main->gameInput.reset();
  g_main.reset();
  Main::i = nullptr;
  kit::Tweens::reset();
  kit::MainThread::reset();
  kit::GameInput::reset();
  kit::Stage::reset();
  // Then every store above the kit, each through the reset it registered.
  kit::Resets::runAll();
}
