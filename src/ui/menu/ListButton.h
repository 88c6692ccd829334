#pragma once
// A long, low, left-aligned list row in the small label font: one per saved replay.
#include <functional>
#include <string>

#include "ui/menu/PictureButton.h"

class ListButton : public PictureButton {
 public:
  using Callback = std::function<void(ListButton&)>;

  ListButton(int ind, const std::string& text, Callback callback);
  ~ListButton() override;

  Callback callback;

  // A caption wider than the row (a replay's date, stage, pilot and difficulty) is drawn smaller
  // to fit, down to MIN_FIT of the font's size, rather than cut off in the middle of a word.
  void setText(const std::string& text) override;
  static constexpr double MIN_FIT = 0.7;

  void onPress() override;
  void setBackgroundInactive() override;
  void setBackgroundActive() override;
};
