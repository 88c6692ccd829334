#pragma once
// The main menu's replays page: the saved replays, newest first, ten to a screen with Previous
// and Next, and Back. The list shows each file's header; choosing a replay reads its recording
// and, when it is playable, starts it through a fade to black.
#include <memory>
#include <string>
#include <vector>

#include "frontend/menu/MenuPage.h"
#include "ui/menu/ListButton.h"
#include "ui/menu/TinyButton.h"

class Replay;

class ReplaysScreen : public MenuPage {
 public:
  // Replays on one screen; Previous and Next move by this many.
  static constexpr int PAGE_SIZE = 10;

  ReplaysScreen(std::shared_ptr<kit::Sprite> container, MenuButton::Callback backCallback);

  // Index in replays of the first listed replay: a multiple of PAGE_SIZE, 0 on every visit.
  int currentOffset = 0;
  std::vector<std::shared_ptr<Replay>> replays;

  // Shows the first screen.
  void added() override;

  // Re-reads the replay folder, headers only.
  virtual void loadReplays();
  // Builds the screen that starts at currentOffset.
  virtual void createListAtOffset();
  virtual void goPrevious(TinyButton& button);
  virtual void goNext(TinyButton& button);
  // One list row for the replay, at y when y > 0, else on the next row.
  virtual std::shared_ptr<ListButton> addListButton(const std::shared_ptr<Replay>& replay,
                                                    int y = 0);
  // Reads the replay's recording and starts it. An empty row does nothing; a replay that cannot
  // be read or played puts a line on the log that says why.
  virtual void playReplay(const std::shared_ptr<Replay>& replay);
  // A small button at (x, y); the caller puts it in a grid row.
  virtual std::shared_ptr<TinyButton> addButtonSmall(int ind, int hind, const std::string& text,
                                                     TinyButton::Callback callback, int y, int x);
};
