// The tween kit: easing, delay, overwrite, reflect, stop, timers, and safety in callbacks.
#include "kit/Tween.h"

#include <cmath>

#include "kit/Display.h"
#include "support/Headless.h"

namespace {
// Drives the kit's static tween state from a hand-set clock, so that each expected value can be
// worked out exactly. The state is reset before and after each test because it is shared, and some
// tests end with tweens still active. A test starts tweens on the sprite, moves time with at(),
// then checks properties, callbacks and the active count.
class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Tweens::reset();
    clock.install();
    obj = std::make_shared<kit::Sprite>();
  }
  void TearDown() override {
    kit::Tweens::reset();
    testing_support::ManualClock::uninstall();
  }
  // Time is counted from the start of the test, not from the last call, and one update runs
  // however far it jumps.
  void at(double t) {
    clock.now = 100 + t;
    kit::Tweens::update();
  }
  testing_support::ManualClock clock;
  std::shared_ptr<kit::Sprite> obj;
};
}  // namespace

TEST(Ease, CurvesAndExactEnds) {
  EXPECT_DOUBLE_EQ(kit::applyEase(kit::Ease::Linear, 0.3), 0.3);
  EXPECT_DOUBLE_EQ(kit::applyEase(kit::Ease::CubicOut, 0.5), 0.875);
  EXPECT_DOUBLE_EQ(kit::applyEase(kit::Ease::ExpoOut, 0.5), 1 - std::pow(2.0, -5));
  for (auto e : {kit::Ease::Linear, kit::Ease::CubicOut, kit::Ease::ExpoOut}) {
    EXPECT_EQ(kit::applyEase(e, 0), 0);
    EXPECT_EQ(kit::applyEase(e, 1), 1);  // exact, though 1 - 2^-10 is not
  }
}

TEST_F(Tweens, DefaultEaseDelayAndCompletion) {
  obj->x = 10;
  int done = 0;
  kit::Tweens::tween(obj, 1.0, {{"x", 20}}).delay(0.5).onComplete([&] { ++done; });
  at(0.25);
  EXPECT_DOUBLE_EQ(obj->x, 10);  // still waiting
  at(1.0);
  // No ease was named, so ExpoOut is expected: half of the second has run since the delay, giving
  // 10 + 10 * 0.96875 = 19.6875.
  EXPECT_NEAR(obj->x, 10 + 10 * (1 - std::pow(2.0, -5)), 1e-9);
  at(1.5);
  EXPECT_DOUBLE_EQ(obj->x, 20);
  EXPECT_EQ(done, 1);
  at(3);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, OverwriteReplacesSamePropertyWithoutCompleting) {
  int first = 0;
  kit::Tweens::tween(obj, 1.0, {{"alpha", 0}, {"x", 100}}).ease(kit::Ease::Linear).onComplete([&] {
    ++first;
  });
  at(0.5);
  // Alpha has fallen to 0.5 here, so the new tween climbs from 0.5 to 1 and is half way, at 0.75,
  // by 1.0.
  kit::Tweens::tween(obj, 1.0, {{"alpha", 1}}).ease(kit::Ease::Linear);
  at(1.0);
  // alpha now belongs to the new tween; x goes on with the old one.
  EXPECT_NEAR(obj->alpha, 0.75, 1e-9);
  EXPECT_NEAR(obj->x, 100, 1e-9);
  EXPECT_EQ(first, 1);  // the old tween still had x, so it completes
  // Adding 10 tells this callback from the first: a wrong completion would give 11.
  kit::Tweens::tween(obj, 1.0, {{"x", 0}}).onComplete([&] { first += 10; });
  kit::Tweens::tween(obj, 1.0, {{"x", 5}});  // replaces it wholly: never completes
  at(5);
  EXPECT_EQ(first, 1);
  EXPECT_DOUBLE_EQ(obj->x, 5);
}

TEST_F(Tweens, OverwriteOffLetsBothRun) {
  auto a = kit::Tweens::tween(obj, 1.0, {{"x", 100}}, false);
  auto b = kit::Tweens::tween(obj, 2.0, {{"y", 50}}, false);
  // With overwriting on, this would take the only property of a and end it.
  kit::Tweens::tween(obj, 1.0, {{"x", 100}}, false);
  at(0.1);
  EXPECT_TRUE(a.active());
  EXPECT_TRUE(b.active());
}

TEST_F(Tweens, OverwriteAlsoCancelsDelayedTweens) {
  int done = 0;
  kit::Tweens::tween(obj, 1.0, {{"x", 100}}).delay(2).onComplete([&] { ++done; });
  kit::Tweens::tween(obj, 0.5, {{"x", 7}});
  // One jump past both end times: had the delayed tween survived, x would be 100 and done 1.
  at(10);
  EXPECT_EQ(done, 0);
  EXPECT_DOUBLE_EQ(obj->x, 7);
}

TEST_F(Tweens, RepeatWithReflectGoesBackAndForth) {
  kit::Tweens::tween(obj, 1.0, {{"x", 10}}).ease(kit::Ease::Linear).repeat().reflect();
  at(0.5);
  EXPECT_NEAR(obj->x, 5, 1e-9);
  at(1.0);
  EXPECT_NEAR(obj->x, 10, 1e-9);
  // A quarter into the way back: 10 - 2.5 = 7.5.
  at(1.25);
  EXPECT_NEAR(obj->x, 7.5, 1e-9);
  at(2.0);
  EXPECT_NEAR(obj->x, 0, 1e-9);
  at(2.5);
  EXPECT_NEAR(obj->x, 5, 1e-9);
  EXPECT_EQ(kit::Tweens::activeCount(), 1u);
}

TEST_F(Tweens, StopOnePropertyOrAllWithoutCompleting) {
  int done = 0;
  kit::Tweens::tween(obj, 1.0, {{"x", 10}, {"y", 10}}).ease(kit::Ease::Linear).onComplete([&] {
    ++done;
  });
  at(0.5);
  kit::Tweens::stop(obj.get(), "x");
  at(0.75);
  EXPECT_NEAR(obj->x, 5, 1e-9);
  EXPECT_NEAR(obj->y, 7.5, 1e-9);
  kit::Tweens::stop(obj.get());
  at(2);
  EXPECT_NEAR(obj->y, 7.5, 1e-9);
  EXPECT_EQ(done, 0);
}

TEST_F(Tweens, GoneTargetIsNeverTouched) {
  int done = 0;
  kit::Tweens::tween(obj, 1.0, {{"x", 10}}).onComplete([&] { ++done; });
  // This drops the test's only reference; a tween that kept the sprite alive would still complete.
  obj.reset();
  at(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(kit::Tweens::activeCount(), 0u);
}

TEST_F(Tweens, CallbacksMayStartAndStopTweens) {
  auto other = std::make_shared<kit::Sprite>();
  int chained = 0;
  kit::Tweens::timer(0.5).onComplete([&] {
    kit::Tweens::stop(other.get());
    kit::Tweens::timer(0.5).onComplete([&] { ++chained; });
  });
  kit::Tweens::tween(other, 5, {{"x", 1}});
  at(0.5);
  // The one left is the inner timer, started during the update; it counts from 0.5 and so ends at
  // 1.0.
  EXPECT_EQ(kit::Tweens::activeCount(), 1u);
  at(1.0);
  EXPECT_EQ(chained, 1);
}
