// The focus navigator: arming of moves and presses, wrap-around, held adjustment, hover rules.
#include "ui/menu/MenuNavigator.h"

#include <utility>
#include <vector>

#include "engine/Joyz.h"
#include "engine/Keyz.h"
#include "engine/TransitionMeister.h"
#include "settings/KeyConfig.h"
#include "support/Headless.h"

namespace {

// Runs the static MenuNavigator against grids of fake items that record the calls they get, so
// each rule shows up as counts and a final focus, with no real buttons needed. The table test
// builds a grid for each case, plays its frames through the key and pad state, then scans the
// whole grid for focus, presses and steps. The other tests hold named items, to follow the end of
// a held side and the grid that the navigator keeps between calls. Navigator and input state is
// static, so inputs must be written before each work call, and the table clears both before every
// case.
class FakeItem : public FocusableMenuItem {
 public:
  int focusOns = 0, presses = 0, increases = 0, decreases = 0, adjustEnds = 0;
  // Stays -1 until spawnAnim runs, since 0 is a real delay, the one the first item of a list gets.
  double spawnDelay = -1;
  void spawnAnim(double delay) override { spawnDelay = delay; }
  void hide() override {}
  void show() override {}
  // Takes the focus without looking at the enabled or transition flags, so the cases where
  // hovering is refused show the navigator refusing it, not the item.
  void focusOn() override {
    ++focusOns;
    focused = true;
  }
  void focusOut() override { focused = false; }
  void onPress() override { ++presses; }
  void onIncrease() override { ++increases; }
  void onDecrease() override { ++decreases; }
  void onAdjustEnd() override { ++adjustEnds; }
  int getTabIndex() const override { return 0; }
  void setTabIndex(int) override {}
};

// Keys are the bound codes of KeyConfig, looked up when the frame runs.
enum Input { DOWN = 1, UP = 2, RIGHT = 4, LEFT = 8, ACCEPT = 16, PAD_DOWN = 32, PAD_ACCEPT = 64 };

struct Frame {
  // The full set of Input bits held in this frame, not a change from the last one: DOWN | RIGHT is
  // 1 + 4 = 5, and 0 lets everything go.
  int inputs = 0;
  // >= 0: instead of a work call, the pointer enters the item at (hoverRow, hoverCol).
  int hoverRow = -1, hoverCol = -1;
};

struct Case {
  const char* name;
  // One entry per row: {3, 1} builds a row of three items above a row of one.
  std::vector<int> rowLengths;
  std::pair<int, int> focusedAtStart;  // {-1, -1}: nothing focused
  std::vector<Frame> frames;
  std::pair<int, int> focusedAtEnd;
  // Presses and increases are totals over the whole grid, so a step on an item that then loses the
  // focus still counts.
  int presses = 0;
  int increases = 0;
  bool enabled = true, allowInteraction = true;
  bool confirmArmed = true, moveArmed = true;  // false: a press or move still held from before
};

Frame f(int inputs) { return Frame{inputs}; }
Frame hover(int row, int col) { return Frame{0, row, col}; }

// Writes every input on each call, so a bit left out of the mask releases its key or pad button.
void apply(int in) {
  Keyz::set(KeyConfig::moveBackward, in & DOWN);
  Keyz::set(KeyConfig::moveForward, in & UP);
  Keyz::set(KeyConfig::moveRight, in & RIGHT);
  Keyz::set(KeyConfig::moveLeft, in & LEFT);
  Keyz::set(KeyConfig::accept, in & ACCEPT);
  Joyz::movingDown = in & PAD_DOWN;
  Joyz::isMoving = in & PAD_DOWN;
  // The list may still be too short for the accept button, and writing past its end would be
  // undefined, so it grows first: index 3 needs a size of 4.
  if (Joyz::held.size() <= size_t(KeyConfig::joyAccept)) Joyz::held.resize(KeyConfig::joyAccept + 1);
  Joyz::held[KeyConfig::joyAccept] = in & PAD_ACCEPT;
}

class MenuNavigatorTest : public testing_support::HeadlessTest {};

}  // namespace

TEST_F(MenuNavigatorTest, FocusAndArmingRules) {
  const std::pair<int, int> none{-1, -1};
  // In the wrap-down case the rows hold 2 and 3 items and the focus starts at {1, 2}: the row
  // wraps to 0, and column 2 is cut to that row's last, giving {0, 1}.
  const std::vector<Case> cases = {
      {"nothing focused: a move focuses the first item", {2, 2}, none, {f(DOWN)}, {0, 0}},
      {"nothing focused: accept presses nothing", {2, 2}, none, {f(ACCEPT)}, none, 0},
      {"down wraps to the top, column cut to the row", {2, 3}, {1, 2}, {f(DOWN)}, {0, 1}},
      {"up wraps to the bottom, column cut to the row", {3, 1}, {0, 2}, {f(UP)}, {1, 0}},
      {"right wraps to the row's start (and steps the row it left)", {3}, {0, 2}, {f(RIGHT)}, {0, 0}, 0, 1},
      {"left wraps to the row's end", {1, 3}, {1, 0}, {f(LEFT)}, {1, 2}},
      {"a held direction moves once", {1, 1, 1, 1}, {0, 0}, {f(DOWN), f(DOWN), f(DOWN)}, {1, 0}},
      {"a released direction moves again", {1, 1, 1, 1}, {0, 0}, {f(DOWN), f(0), f(DOWN)}, {2, 0}},
      {"a held pad direction moves once", {1, 1, 1}, {0, 0}, {f(PAD_DOWN), f(PAD_DOWN)}, {1, 0}},
      {"down and right together: only down", {2, 2}, {0, 0}, {f(DOWN | RIGHT)}, {1, 0}, 0, 1},
      {"move and accept together press nothing", {1, 1}, {0, 0}, {f(DOWN | ACCEPT)}, {1, 0}, 0},
      {"a sideways move in a one-item row keeps the press",
       {1, 1}, {0, 0}, {f(RIGHT | ACCEPT)}, {0, 0}, 1, 1},
      {"accept presses once while held", {1}, {0, 0}, {f(ACCEPT), f(ACCEPT), f(ACCEPT)}, {0, 0}, 1},
      {"pad accept presses too", {1}, {0, 0}, {f(PAD_ACCEPT)}, {0, 0}, 1},
      {"accept held over from the last page presses nothing",
       {1}, {0, 0}, {f(ACCEPT), f(ACCEPT)}, {0, 0}, 0, 0, true, true, false},
      {"... until both accepts are released and pressed again",
       {1}, {0, 0}, {f(PAD_ACCEPT), f(ACCEPT), f(0), f(ACCEPT)}, {0, 0}, 1, 0, true, true, false},
      {"held right steps the row every frame", {1, 1}, {1, 0}, {f(RIGHT), f(RIGHT), f(RIGHT)},
       {1, 0}, 0, 3},
      {"a held side adjusts the first item though nothing is focused",
       {2}, none, {f(RIGHT)}, none, 0, 1, true, true, true, false},
      {"disabled: no move, press or step", {1, 1}, {0, 0}, {f(DOWN), f(0), f(ACCEPT | RIGHT)},
       {0, 0}, 0, 0, false},
      {"disabled: hover focuses nothing", {1, 1}, {0, 0}, {f(0), hover(1, 0)}, {0, 0}, 0, 0,
       false},
      {"during a transition: no move, press or hover",
       {1, 1}, {0, 0}, {f(DOWN), f(ACCEPT), hover(1, 0)}, {0, 0}, 0, 0, true, false},
      {"hover before any work focuses nothing", {1, 1}, none, {hover(1, 0)}, none},
      {"hover after work focuses that item", {1, 1}, none, {f(0), hover(1, 0)}, {1, 0}},
      {"hover keeps the last column, cut to the row",
       {3, 2}, {0, 2}, {f(0), hover(1, -1)}, {1, 1}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also drops the grid kept from the case before, without which a hover before any work would
    // find old items.
    MenuNavigator::reset();
    Keyz::reset();
    Joyz::reset();
    // Must follow the reset, which arms both flags and would undo a case that starts with a press
    // or move still held.
    MenuNavigator::acceptConfirm = c.confirmArmed;
    MenuNavigator::acceptMove = c.moveArmed;
    auto grid = std::make_shared<MenuGrid>();
    // Holds the same objects as the grid, but by their own type, so that the counters can be read
    // afterwards.
    std::vector<std::vector<std::shared_ptr<FakeItem>>> items;
    for (int len : c.rowLengths) {
      items.emplace_back();
      grid->emplace_back();
      for (int j = 0; j < len; ++j) {
        items.back().push_back(std::make_shared<FakeItem>());
        grid->back().push_back(items.back().back());
      }
    }
    // Sets the flag directly, so the navigator can learn of the starting focus only from the grid.
    if (c.focusedAtStart.first >= 0) items[c.focusedAtStart.first][c.focusedAtStart.second]->focused = true;

    for (const Frame& fr : c.frames) {
      MenuNavigator::enabled = c.enabled;
      TransitionMeister::allowInteraction = c.allowInteraction;
      apply(fr.inputs);
      // Only the row marks a hover frame; column -1 is a valid hover that asks for the last
      // column, so from column 2 a row of two gives {1, 1}.
      if (fr.hoverRow >= 0) MenuNavigator::focusItem(fr.hoverRow, fr.hoverCol);
      else MenuNavigator::work(grid);
    }

    std::pair<int, int> focused = none;
    int count = 0, presses = 0, increases = 0;
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = 0; j < items[i].size(); ++j) {
        // Keeps the last focused item found; the count check below makes that the only one, while
        // still allowing none.
        if (items[i][j]->focused) focused = {int(i), int(j)}, ++count;
        presses += items[i][j]->presses;
        increases += items[i][j]->increases;
      }
    EXPECT_LE(count, 1);
    EXPECT_EQ(focused, c.focusedAtEnd);
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(increases, c.increases);
  }
}

// A hold ends once, when both sides are let go or the steps move to another item, and the end
// reaches the item stepped even after its page's grid was replaced.
TEST_F(MenuNavigatorTest, AHeldSideEndsOnceOnTheItemItStepped) {
  TransitionMeister::allowInteraction = true;
  auto a = std::make_shared<FakeItem>(), b = std::make_shared<FakeItem>();
  auto grid = std::make_shared<MenuGrid>(MenuGrid{{a}, {b}});
  a->focused = true;
  auto frame = [&](int in, const MenuGridPtr& g) {
    apply(in);
    MenuNavigator::work(g);
  };
  // The casts give the list a single type, int, as RIGHT | LEFT already has. Three of the four
  // frames hold RIGHT, hence three increases, and passing from right to left without a gap does
  // not end the hold.
  for (int in : {int(RIGHT), int(RIGHT), int(LEFT), RIGHT | LEFT}) frame(in, grid);
  EXPECT_EQ(a->increases, 3);
  EXPECT_EQ(a->adjustEnds, 0);
  // The first empty frame ends the hold; the second shows that the end is not sent again.
  frame(0, grid);
  frame(0, grid);
  EXPECT_EQ(a->adjustEnds, 1);

  // The pointer takes the focus to the row below while the side is held: the first row's hold
  // is over, the second's begins.
  frame(RIGHT, grid);
  MenuNavigator::focusItem(1);
  frame(RIGHT, grid);
  EXPECT_EQ(a->adjustEnds, 2);
  EXPECT_EQ(b->increases, 1);
  EXPECT_EQ(b->adjustEnds, 0);

  // The side is let go once another page is on: the end still reaches the row it stepped.
  auto other = std::make_shared<FakeItem>();
  // The release and the new grid arrive in the same work call, so the end has to go to the
  // remembered item and not to one looked up in the new grid.
  frame(0, std::make_shared<MenuGrid>(MenuGrid{{other}}));
  EXPECT_EQ(b->adjustEnds, 1);
  EXPECT_EQ(other->adjustEnds, 0);
  EXPECT_EQ(a->adjustEnds, 2);
}

TEST_F(MenuNavigatorTest, KeepsLastGridAndStaggersSpawns) {
  TransitionMeister::allowInteraction = true;
  auto a = std::make_shared<FakeItem>(), b = std::make_shared<FakeItem>();
  {
    auto grid = std::make_shared<MenuGrid>(MenuGrid{{a}, {b}});
    MenuNavigator::work(grid);
  }
  // The page's grid is gone; hovering still reaches the last one run.
  MenuNavigator::focusItem(1);
  EXPECT_TRUE(b->focused);
  EXPECT_EQ(b->focusOns, 1);
  MenuNavigator::focusItem(1);  // focusing again plays the over sound again
  EXPECT_EQ(b->focusOns, 2);
  MenuNavigator::unfocus(MenuNavigator::lastArray);
  EXPECT_FALSE(b->focused);

  SpawnList list;
  std::vector<std::shared_ptr<FakeItem>> ten;
  // emplace_back returns the new element, so both lists share the same ten items.
  for (int k = 0; k < 10; ++k) list.push_back(ten.emplace_back(std::make_shared<FakeItem>()));
  MenuNavigator::spawnGradually(list);
  EXPECT_EQ(ten[0]->spawnDelay, 0);
  // The tenth item comes nine gaps after the first: 9 * 0.03 = 0.27.
  EXPECT_DOUBLE_EQ(ten[9]->spawnDelay, 0.27);

  MenuNavigator::reset();
  EXPECT_FALSE(MenuNavigator::created);
  EXPECT_EQ(MenuNavigator::lastArray, nullptr);
  EXPECT_TRUE(MenuNavigator::acceptMove && MenuNavigator::acceptConfirm && MenuNavigator::enabled);
}
