#pragma once
// The on-screen log: a stack of text lines rising from the bottom left of the debug layer, one
// line every 25 px, each living a number of frames. It is the game's only channel for notices;
// a call without the show flag leaves no trace.
#include <memory>
#include <string>
#include <vector>

#include "engine/LogMessage.h"
#include "kit/Display.h"

class ZovadaFont;

class OakLog : public kit::Sprite {
 public:
  // Becomes the instance; ages its lines at the start of each frame, before the game's update
  // (made before the application root listens for frames, so its listener runs first).
  OakLog();
  ~OakLog() override;

  // The overlay made last.
  static OakLog* instance;
  // Live lines, oldest first.
  std::vector<LogMessage> logs;

  // Unless show is set, returns at once. Otherwise adds a line living delay frames (-1 or 0:
  // for good) in font (null: the white debug font); a non-empty id rewrites the live line with
  // that id in place. With no overlay yet the line is dropped.
  static void log(const std::string& text, int delay = 300, const std::string& id = "",
                  ZovadaFont* font = nullptr, bool show = false);
  // A shown line in the red debug font, for errors. Lower layers report through it without
  // reaching up to the fonts themselves.
  static void error(const std::string& text, int delay = 300, const std::string& id = "");
  // One line that reports many at once: head, then as many of the names as the line holds at the
  // designed width ("head a, b, c, ..."). A screenful of lines, one a name, would hide what is
  // under them.
  static std::string namesLine(const std::string& head, const std::vector<std::string>& names);
  // One frame: counts the lines down, drops the expired ones and restacks the rest.
  void onEnter();
  // Texts of the live lines, oldest first.
  std::vector<std::string> texts() const;

 private:
  void place();
  std::weak_ptr<kit::Tweenable> stage_;
  int frameListener_ = 0;
};
