#include "engine/HelperElf.h"

#include <random>

namespace {
double (*g_source)() = nullptr;

double defaultRandom() {
  // Seeded once from the system: cosmetic effects differ from run to run. The top 53 bits of one
  // draw make a double in [0, 1); trails draw this tens of thousands of times a frame.
  static std::mt19937_64 gen(std::random_device{}());
  return static_cast<double>(gen() >> 11) * 0x1p-53;
}
}  // namespace

double HelperElf::getPanFromPosition(double x) { return x / 560.0 * 2 - 1; }

double HelperElf::random() { return g_source ? g_source() : defaultRandom(); }

int HelperElf::randomInt(int min, int max) {
  return min + static_cast<int>(std::floor(random() * (static_cast<double>(max) - min + 1)));
}

double HelperElf::randomFloat(double min, double max) { return min + random() * (max - min); }

double HelperElf::arithmeticAverage(const std::vector<int>& ints) {
  if (ints.empty()) return 0;
  uint32_t sum = 0;  // wraps like a 32-bit signed sum
  for (int v : ints) sum += static_cast<uint32_t>(v);
  double q = static_cast<double>(static_cast<int32_t>(sum)) / static_cast<double>(ints.size());
  return static_cast<double>(static_cast<int32_t>(std::floor(q)));
}

void HelperElf::setRandomSource(double (*source)()) { g_source = source; }

int EmitterHelper::stringToIndex(const std::string& name) {
  if (name == "pink") return pink;
  if (name == "teal") return teal;
  if (name == "yellow") return yellow;
  if (name == "purple") return purple;
  if (name == "blue") return blue;
  return blood;
}
