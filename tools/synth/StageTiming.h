#pragma once
// How long a stage's waves run before its boss music starts, read from the stage script the
// game loads, so that the stage tracks follow the stage data when it is retuned.
#include <string>

namespace synth {

constexpr int kTicksPerSecond = 60;

struct StageTiming {
  int ticks = 0;         // from the step that starts the stage track to the boss music step
  std::string warning;   // steps that wait on play rather than on time (counted as no wait)
  std::string error;     // the script could not be read or has no such music steps
};

// Counts the ticks the level runner spends between the music step naming stageTrack and the
// music step naming bossTrack in the sequence file at path.
StageTiming stageTiming(const std::string& path, const std::string& stageTrack,
                        const std::string& bossTrack);

}  // namespace synth
