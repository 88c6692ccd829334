#pragma once
// Small shared helpers: degree factor, cosmetic random numbers, shuffling, an integer average and
// the stereo pan of a play-field x. Nothing that decides a run's outcome may draw from here.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HelperElf {
 public:
  // Exactly 0.017453, not pi / 180: every angle of the game is converted with this factor.
  static constexpr double DEG_TO_RAD = 0.017453;

  static double getPanFromPosition(double x);
  // One uniform draw in [0, 1) from the process-wide source.
  static double random();
  static int randomInt(int min, int max);
  static double randomFloat(double min, double max);
  template <class T>
  static const T* randomFromArray(const std::vector<T>* arr) {
    if (!arr || arr->empty()) return nullptr;
    return &(*arr)[static_cast<size_t>(randomInt(0, static_cast<int>(arr->size()) - 1))];
  }
  template <class T>
  static std::vector<T>* shuffle(std::vector<T>* arr) {
    if (!arr) return nullptr;
    const int n = static_cast<int>(arr->size());
    for (int i = 0; i < n; ++i) std::swap((*arr)[i], (*arr)[randomInt(0, n - 1)]);
    return arr;
  }
  static double arithmeticAverage(const std::vector<int>& ints);

  // Tests may replace the random source (it must return values in [0, 1)); nullptr restores it.
  static void setRandomSource(double (*source)());
};

// The six trail-emitter kinds of enemy bullets and the words the stage data names them by.
class EmitterHelper {
 public:
  static constexpr int blood = 1, pink = 2, teal = 3, yellow = 4, purple = 5, blue = 6;
  static int stringToIndex(const std::string& name);
};
