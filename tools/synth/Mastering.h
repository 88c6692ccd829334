#pragma once
// Brings a finished mix to the music's common loudness and keeps its peaks under a ceiling.
#include <vector>

namespace synth {

// Scales interleaved stereo to targetLufs (BS.1770 integrated loudness) and limits its sample
// peaks to ceilingDb with a look-ahead limiter. A looping track is limited on a circle, so its
// join stays seamless. Returns the loudness reached.
double master(std::vector<float>& stereo, int rate, double targetLufs, double ceilingDb, bool wrap);

}  // namespace synth
