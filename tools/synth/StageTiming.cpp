#include "StageTiming.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace synth {
namespace {

using Json = nlohmann::json;

// A number as the stage loader reads it: whole numbers as they are, fractions cut toward zero,
// anything else 0.
long long ticksOf(const Json& node, const char* key) {
  const auto it = node.find(key);
  if (it == node.end() || !it->is_number()) return 0;
  const double d = it->get<double>();
  if (!std::isfinite(d)) return 0;
  return static_cast<long long>(std::trunc(std::clamp(d, double{INT_MIN}, double{INT_MAX})));
}

std::string textOf(const Json& node, const char* key) {
  const auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

StageTiming stageTiming(const std::string& path, const std::string& stageTrack,
                        const std::string& bossTrack) {
  StageTiming out;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = path + ": cannot read";
    return out;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json doc = Json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("nodes") ||
      !doc["nodes"].is_array()) {
    out.error = path + ": not a stage script";
    return out;
  }
  bool started = false, reached = false;
  long long ticks = 0;
  for (const Json& node : doc["nodes"]) {
    if (!node.is_object()) continue;
    const std::string type = textOf(node, "type");
    if (type == "music") {
      const std::string name = textOf(node, "musicName");
      if (!started && name == stageTrack) {
        started = true;
        continue;
      }
      if (started && name == bossTrack) {
        reached = true;
        break;
      }
    }
    if (!started) continue;
    // The runner waits a delay step's ticks after the step before it; a wave with a delay adds
    // one delay step after each of its enemies. A negative wait is no wait.
    if (type == "delay") {
      ticks += std::max(0LL, ticksOf(node, "delayTicks"));
    } else if (type == "enemy_spawn") {
      const auto it = node.find("delayTicks");
      const bool hasDelay = it != node.end() && it->is_number() && it->get<double>() > 0;
      if (hasDelay)
        ticks += std::max(0LL, ticksOf(node, "repeatSpawn")) * ticksOf(node, "delayTicks");
    } else if (type == "boss_spawn") {
      out.warning += (out.warning.empty() ? "" : "; ") +
                     std::string("a boss fight before the boss music, counted as no time");
    }
  }
  if (!started || !reached) {
    out.error = path + ": no music step for " + (started ? bossTrack : stageTrack);
    return out;
  }
  out.ticks = static_cast<int>(std::min<long long>(ticks, INT_MAX));
  return out;
}

}  // namespace synth
