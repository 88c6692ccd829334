#include "engine/SettingsHooks.h"

#include <string>

#include "engine/Dorodiruv.h"
#include "engine/FPS_Mem.h"
#include "engine/Main.h"
#include "engine/OakLog.h"
#include "engine/ScreenMeister.h"
#include "settings/SaveFile.h"
#include "settings/ScreenRes.h"
#include "settings/Settings.h"

namespace {
// Errors are red lines and news white ones; notices go without the show flag, so they leave no
// line on screen.
void logFileLine(const std::string& text, int frames, SaveFile::Line kind) {
  if (kind == SaveFile::Line::Error) OakLog::error(text, frames);
  else OakLog::log(text, frames, "", nullptr, kind == SaveFile::Line::News);
}

std::string automaticCaption() { return Dorodiruv::AUTOMATIC; }
}  // namespace

void SettingsHooks::install() {
  Settings::applyLoaded = applyScreenSettings;
  SaveFile::setLogSink(logFileLine);
  ScreenRes::automaticCaption = automaticCaption;
}

void SettingsHooks::applyScreenSettings() {
  // At start-up the window is not yet in full screen, so the toggle switches it there.
  if (Settings::fullscreen) ScreenMeister::toggleFullscreen();
  if (Main::i && Main::i->fps) Main::i->fps->visible = Settings::fpsDisplay;
  ScreenMeister::setResolution(Settings::resolution);
}
