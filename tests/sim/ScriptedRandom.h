#pragma once
// A random source that plays back a script of draws (then a fixed value) and counts them, and
// distinct tile ids for every frame of the sheet, so tests can tell pieces apart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/HelperElf.h"
#include "engine/TileIndices.h"

namespace scripted_random {

inline std::vector<double> script;
inline size_t next = 0;
inline double fallback = 0.5;
inline int draws = 0;

inline double source() {
  ++draws;
  return next < script.size() ? script[next++] : fallback;
}

inline void play(std::vector<double> s, double after = 0.5) {
  script = std::move(s);
  next = 0;
  fallback = after;
  draws = 0;
}

// Installs the scripted source and numbers every tile 1, 2, 3, ...; undone at the end.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    play({});
    HelperElf::setRandomSource(source);
    int id = 0;
    for (const auto& r : TileIndices::registrations()) *r.id = ++id;
  }
  void TearDown() override {
    HelperElf::setRandomSource(nullptr);
    TileIndices::reset();
  }
};

}  // namespace scripted_random
