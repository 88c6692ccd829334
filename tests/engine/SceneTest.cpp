// Scene and entity walk rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"

namespace {
// Shared record of hook calls: each Probe hook appends its name and the hook, and tests compare
// the whole vector, so order, repeats and missing calls all show. It outlives a single test, so
// the fixture empties it in SetUp; tests that add probes first clear it again to drop the "added"
// entries.
std::vector<std::string> calls;

struct Probe : Entity {
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  // Optional; runs after the update is logged, so whatever it triggers in the scene is recorded
  // behind that entry.
  std::function<void()> onUpdate;
  void update() override {
    calls.push_back(name + ".update");
    if (onUpdate) onUpdate();
  }
  void added() override { calls.push_back(name + ".added"); }
  void removed() override { calls.push_back(name + ".removed"); }
  void resized() override { calls.push_back(name + ".resized"); }
};

class SceneWalk : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Scene scene;
  std::shared_ptr<Probe> make(const std::string& n) { return std::make_shared<Probe>(n); }
};
}  // namespace

TEST_F(SceneWalk, EmptySceneDoesNothing) {
  scene.update();
  scene.resized();
  scene.removed();
  EXPECT_TRUE(calls.empty());
}

TEST_F(SceneWalk, AddSetsSceneBeforeAddedHook) {
  auto a = make("A");
  Scene* seen = nullptr;
  // Copies the entity's own scene pointer as it stands inside added(); were the pointer set after
  // the hook, seen would stay null.
  struct Check : Entity {
    Scene** out;
    void added() override { *out = scene; }
  };
  auto c = std::make_shared<Check>();
  c->out = &seen;
  scene.add(c);
  scene.add(a);
  EXPECT_EQ(seen, &scene);
  EXPECT_EQ(a->scene, &scene);
}

TEST_F(SceneWalk, RemovedDetachesAllInInsertionOrder) {
  std::vector<std::shared_ptr<Probe>> es{make("A"), make("B"), make("C"), make("D")};
  for (auto& e : es) scene.add(e);
  calls.clear();
  scene.removed();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.removed", "B.removed", "C.removed", "D.removed"}));
  EXPECT_TRUE(scene._entities.empty());
  // es still holds the probes after the scene has let them go, so their pointers can be read here.
  for (auto& e : es) EXPECT_EQ(e->scene, nullptr);
}

TEST_F(SceneWalk, RemovingAStrangerStillRunsItsHook) {
  auto a = make("A"), stranger = make("X");
  scene.add(a);
  // Set by hand, so the null check below proves that remove() cleared it even though the entity
  // was not in the list.
  stranger->scene = &scene;
  calls.clear();
  scene.remove(stranger);
  EXPECT_EQ(calls, std::vector<std::string>{"X.removed"});
  EXPECT_EQ(stranger->scene, nullptr);
  EXPECT_EQ(scene._entities.size(), 1u);
}

TEST_F(SceneWalk, DuplicateEntityUpdatesTwiceAndRemoveTakesFirstOnly) {
  auto a = make("A"), b = make("B");
  scene.add(a);
  scene.add(b);
  scene.add(a);
  calls.clear();
  scene.update();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.update", "B.update", "A.update"}));
  scene.remove(a);
  ASSERT_EQ(scene._entities.size(), 2u);
  // The list was A, B, A; dropping the first match leaves B, A, while dropping the last would
  // leave A, B.
  EXPECT_EQ(scene._entities[0], b);
  EXPECT_EQ(scene._entities[1], a);
}

TEST_F(SceneWalk, EntityAddedDuringUpdateRunsInSamePass) {
  auto a = make("A"), late = make("Late");
  // The new entity lands behind the one being updated, so the walk has to notice the growth to
  // reach it.
  a->onUpdate = [&] { scene.add(late); };
  scene.add(a);
  calls.clear();
  scene.update();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.update", "Late.added", "Late.update"}));
}

TEST_F(SceneWalk, EntityRemovedDuringUpdateSkipsTheOneAfterIt) {
  auto a = make("A"), b = make("B"), c = make("C");
  // Capturing by reference avoids a probe owning itself, and the local a keeps it alive while its
  // own callback removes it.
  a->onUpdate = [&] { scene.remove(a); };
  scene.add(a);
  scene.add(b);
  scene.add(c);
  calls.clear();
  scene.update();
  // A is gone, B moved into A's slot and is skipped this frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.update", "A.removed", "C.update"}));
}

TEST_F(SceneWalk, ResizedForwardsInOrder) {
  scene.add(make("A"));
  scene.add(make("B"));
  calls.clear();
  scene.resized();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.resized", "B.resized"}));
}
