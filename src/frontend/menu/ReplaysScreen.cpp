#include "frontend/menu/ReplaysScreen.h"

#include "engine/Dorodiruv.h"
#include "engine/OakLog.h"
#include "frontend/GameStart.h"
#include "stage/Replay.h"
#include "ui/menu/MenuNavigator.h"

namespace {
constexpr int FIRST_ROW_Y = 65;
constexpr int ROW_INTERVAL = 40;
constexpr int BACK_Y = 475;
constexpr int NEXT_X = 240;
}  // namespace

ReplaysScreen::ReplaysScreen(std::shared_ptr<kit::Sprite> container_,
                             MenuButton::Callback backCallback_)
    : MenuPage(std::move(container_), std::move(backCallback_)) {}

void ReplaysScreen::added() {
  currentOffset = 0;
  createListAtOffset();
}

void ReplaysScreen::loadReplays() {
  replays.clear();
  // Newest first, junk left out: what cannot be read is only a line on the log.
  for (auto& r : Replay::readFolderNewestFirst())
    replays.push_back(std::make_shared<Replay>(std::move(r)));
}

void ReplaysScreen::createListAtOffset() {
  restart(FIRST_ROW_Y, ROW_INTERVAL);
  if (!container) return;
  const int count = static_cast<int>(replays.size());

  std::vector<MenuItemPtr> nav;
  if (currentOffset > 0)
    nav.push_back(addButtonSmall(rows.buttonIndex, 0, Dorodiruv::PREVIOUS,
                                 [this](TinyButton& b) { goPrevious(b); }, 0, 0));
  if (currentOffset + PAGE_SIZE < count)
    nav.push_back(addButtonSmall(rows.buttonIndex, nav.empty() ? 0 : 1, Dorodiruv::NEXT,
                                 [this](TinyButton& b) { goNext(b); }, 0, NEXT_X));
  if (!nav.empty()) {
    rows.buttons->push_back(std::move(nav));
    ++rows.buttonIndex;
  }

  // A screen with fewer replays is filled up with empty rows ("No data").
  for (int i = 0; i < PAGE_SIZE; ++i) {
    const int k = currentOffset + i;
    addListButton(k >= 0 && k < count ? replays[static_cast<size_t>(k)]
                                      : std::make_shared<Replay>());
  }
  addButton(Dorodiruv::BACK, backCallback, BACK_Y);
  MenuNavigator::spawnGradually(rows.spawnables);
}

void ReplaysScreen::goPrevious(TinyButton&) {
  currentOffset -= PAGE_SIZE;
  createListAtOffset();
}

void ReplaysScreen::goNext(TinyButton&) {
  currentOffset += PAGE_SIZE;
  createListAtOffset();
}

std::shared_ptr<ListButton> ReplaysScreen::addListButton(const std::shared_ptr<Replay>& replay,
                                                         int y) {
  auto b = std::make_shared<ListButton>(rows.buttonIndex, replay->getLabel(),
                                        [this, replay](ListButton&) { playReplay(replay); });
  ++rows.buttonIndex;
  container->addChild(b);
  if (y > 0) {
    b->y = y;
  } else {
    b->y = rows.offsetY;
    rows.offsetY += rows.interval;
  }
  rows.buttons->push_back({b});
  rows.spawnables.push_back(b);
  return b;
}

void ReplaysScreen::playReplay(const std::shared_ptr<Replay>& replay) {
  // An empty row: the row's own press feedback is all.
  if (!replay || (replay->file.empty() && replay->data.empty())) return;
  // The list holds headers only; the recording is read now. A file that is gone, changed or
  // cannot be read, one with nothing recorded and a damaged header stay in the list and never
  // reach the game scene.
  auto problem = replay->readInput();
  if (!problem) problem = replay->playProblem();
  if (problem) {
    OakLog::error("Replay cannot be played: " + *problem, 300, "replay-play");
    return;
  }
  GameStart::startReplay(replay);
}

std::shared_ptr<TinyButton> ReplaysScreen::addButtonSmall(int ind, int hind,
                                                          const std::string& text,
                                                          TinyButton::Callback callback, int y,
                                                          int x) {
  auto b = std::make_shared<TinyButton>(ind, hind, text, std::move(callback));
  container->addChild(b);
  b->x = x;
  b->y = y;
  rows.spawnables.push_back(b);
  return b;
}
