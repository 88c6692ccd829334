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

  void onPress() override;
  void setBackgroundInactive() override;
  void setBackgroundActive() override;
};
