#pragma once
// The on-screen log: a stack of text lines rising from the bottom left of the debug layer.
// A call without the show flag leaves no trace.
#include <memory>
#include <string>
#include <vector>

#include "kit/Display.h"

class ZovadaFont;

struct LogMessage {
  static constexpr int debugWidth = 1000;
  static constexpr int lineHeight = 25;
  int delay = 300;
  std::string id;
  std::string text;
  ZovadaFont* font = nullptr;
};

class OakLog : public kit::Sprite {
 public:
  OakLog();
  ~OakLog() override;
  static OakLog* instance;
  std::vector<LogMessage> logs;

  static void log(const std::string& text, int delay = 300, const std::string& id = "",
                  ZovadaFont* font = nullptr, bool show = false);
  void onEnter();
  // Texts of the live lines, oldest first (for tests and the harness).
  std::vector<std::string> texts() const;
};
