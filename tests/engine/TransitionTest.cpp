// The fade timeline on an injected clock.
#include "engine/TransitionMeister.h"

#include "engine/Main.h"
#include "engine/Scene.h"
#include "support/Headless.h"

using testing_support::HeadlessTest;

namespace {
class Transition : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    startApp();
    // The base SetUp and startApp() come first, since Main::i must exist before a scene can be
    // set.
    Main::i->setScene(std::make_shared<Scene>());  // no loading screen fading on its own
  }
  double alpha() { return Main::i->transitionLayer->alpha; }
};
}  // namespace

TEST_F(Transition, FadesOutRunsCallbackOnceAndFadesBack) {
  int called = 0;
  double alphaAtCall = -1;
  // Interaction is off even before the transition, so the true at the end can only come from the
  // completed fade back.
  EXPECT_FALSE(TransitionMeister::allowInteraction);
  TransitionMeister::startTransition([&] {
    ++called;
    // Recorded inside the callback, because the fade back lowers the alpha again in later frames.
    alphaAtCall = alpha();
  });
  step(0.25);
  EXPECT_NEAR(alpha(), 0.5, 1e-9);  // linear
  EXPECT_EQ(called, 0);
  step(0.25);
  EXPECT_EQ(called, 1);
  EXPECT_DOUBLE_EQ(alphaAtCall, 1.0);
  EXPECT_FALSE(TransitionMeister::allowInteraction);
  step(0.25);
  EXPECT_NEAR(alpha(), 0.5, 1e-9);
  EXPECT_FALSE(TransitionMeister::allowInteraction);
  step(0.25);
  EXPECT_DOUBLE_EQ(alpha(), 0.0);
  EXPECT_TRUE(TransitionMeister::allowInteraction);
  runFor(2);
  EXPECT_EQ(called, 1);
}

TEST_F(Transition, SecondTransitionDuringFadeOutDropsFirstCallback) {
  int first = 0, second = 0;
  TransitionMeister::startTransition([&] { ++first; });
  step(0.25);  // alpha 0.5
  TransitionMeister::startTransition([&] { ++second; });
  // 0.25 s is half of the new fade, which covers half of the remaining 0.5: 0.5 + 0.25 = 0.75. Had
  // the first fade's timing survived, alpha would already be 1 here.
  step(0.25);
  // The new fade starts from 0.5 and takes a full 0.5 s to reach 1.
  EXPECT_NEAR(alpha(), 0.75, 1e-9);
  EXPECT_EQ(second, 0);
  step(0.25);
  EXPECT_EQ(second, 1);
  runFor(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(TransitionMeister::allowInteraction);
}

TEST_F(Transition, SecondTransitionDuringFadeBackKeepsInteractionOff) {
  int first = 0, second = 0;
  TransitionMeister::startTransition([&] { ++first; });
  runFor(0.75);  // callback ran, halfway back
  EXPECT_EQ(first, 1);
  TransitionMeister::startTransition([&] { ++second; });
  runFor(0.5);
  // The second fade starts at 0.75 s and is black at 1.25 s. The first fade back would have ended
  // at 1.0 s, in between, and must not switch interaction on.
  EXPECT_FALSE(TransitionMeister::allowInteraction);
  EXPECT_EQ(second, 1);
  runFor(0.5);
  EXPECT_TRUE(TransitionMeister::allowInteraction);
}

TEST_F(Transition, CallbackSwapsSceneAtFullBlack) {
  struct Marker : Scene {
    // No real alpha is -1, so the last check also fails if added() never runs.
    double alphaAtAdded = -1;
    void added() override { alphaAtAdded = Main::i->transitionLayer->alpha; }
  };
  auto next = std::make_shared<Marker>();
  TransitionMeister::startTransition([&] { Main::i->setScene(next); });
  runFor(0.5);
  EXPECT_EQ(Main::i->currentScene, next);
  EXPECT_DOUBLE_EQ(next->alphaAtAdded, 1.0);
}

TEST_F(Transition, KeepsRunningWithoutGameFrames) {
  // Tweens count wall-clock seconds: one long frame finishes the fade.
  int called = 0;
  TransitionMeister::startTransition([&] { ++called; });
  // 0.6 s passes the 0.5 s fade-out in a single step, and the callback must still run exactly
  // once.
  step(0.6);
  EXPECT_EQ(called, 1);
}
