#pragma once
// One selectable screen resolution: a fixed width x height, or the automatic entry.
#include <string>

class ScreenRes {
 public:
  ScreenRes(int width = 0, int height = 0, bool automatic = false)
      : width(width), height(height), automatic(automatic) {}
  virtual ~ScreenRes() = default;
  int width;
  int height;
  bool automatic;
  // "Auto" (the UI text) for the automatic entry, else e.g. "1280x720".
  virtual std::string getLabel() const;
  // The UI text of the automatic entry. The settings hold no texts: the engine points this at its
  // text table when it starts.
  static inline std::string (*automaticCaption)() = nullptr;
  // Whether this entry is the chosen one (both automatic, or same width and height).
  virtual bool isCurrent() const;
};
