#pragma once
// Brings a finished mix to the music's common loudness and keeps its peaks under a ceiling.
#include <vector>

namespace synth {

// Takes a steady offset out of interleaved samples: a first-order high-pass (DC blocker) with its
// corner at cornerHz on each channel. A looping sound is filtered on a circle, so its join stays
// seamless.
void blockDc(std::vector<float>& v, int channels, int rate, double cornerHz, bool wrap);

// Subtracts the mean that is left (per channel), spread under a window that is zero at both ends,
// so the sound neither starts nor ends with a step.
void removeMean(std::vector<float>& v, int channels);

// Scales interleaved stereo to targetLufs (BS.1770 integrated loudness) and limits its sample
// peaks to ceilingDb with a look-ahead limiter, after taking any steady offset out. A looping track is limited on a circle, so its
// join stays seamless. Returns the loudness reached.
double master(std::vector<float>& stereo, int rate, double targetLufs, double ceilingDb, bool wrap);

}  // namespace synth
