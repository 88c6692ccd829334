#pragma once
// Measurements of stereo music: loudness after ITU-R BS.1770 (K-weighted, gated), true peak
// (4x oversampled), stereo width and the mean spectrum. The synthesiser levels its tracks with
// them and the music check prints them for the committed files.
#include <string>
#include <vector>

namespace synth {

struct TrackMeasures {
  double seconds = 0;
  double loudness = -70;  // integrated, LUFS
  double truePeak = -90;  // dBTP
  double sideToMid = -90; // side energy over mid energy, dB (-inf for mono)
  double decorrelation = 0;  // 1 - correlation of left and right
  double tailLoudness = -90;  // mean-square level of the last half second, LUFS-like (K-weighted)
  double topKHz = 0;      // highest frequency whose mean level is within 60 dB of the loudest band
  double offset = 0;      // the channel mean farthest from zero (a steady offset), full scale 1
  std::vector<double> spectrum;  // mean power per third-octave band, dB
};

// Integrated loudness of interleaved stereo at rate, LUFS; -70 for silence.
double integratedLoudness(const std::vector<float>& stereo, int rate);
// Largest magnitude of the signal upsampled four times, dBTP.
double truePeak(const std::vector<float>& stereo);
// Per frame, the largest magnitude of either channel from that sample to the next, upsampled
// four times; exact only where it reaches `from` or more (quieter spans give the sample's own).
std::vector<float> framePeaks(const std::vector<float>& stereo, double from);
TrackMeasures measure(const std::vector<float>& stereo, int rate);
// Correlation of two mean spectra (dB per band).
double spectralCorrelation(const std::vector<double>& a, const std::vector<double>& b);
// Centre frequencies of the spectrum's bands.
std::vector<double> spectrumBands();

// Decodes a whole Ogg Vorbis file into interleaved stereo (mono is doubled); false if unreadable.
bool decodeOgg(const std::string& path, std::vector<float>& stereo, int& rate);

// The channel mean of interleaved stereo farthest from zero.
double offsetOf(const std::vector<float>& stereo);

// The frame named by the file's LOOPSTART comment, -1 when it has none (or it is no number).
long long loopStartOf(const std::string& path);

// How a loop joins (each the larger channel's): the sample jump from the file's last frame to its
// loop start frame; the step the music makes into the loop start on its first pass; how far the
// last frame is from the frame before the loop start (zero when the end flows on into the loop
// start exactly as the first pass did); and the root-mean-square step between neighbouring
// samples over the 50 ms before the end and after the loop start, for comparison.
struct Seam {
  double jump = 0;
  double firstPassStep = 0;
  double mismatch = 0;
  double typicalStep = 0;
};
Seam loopSeam(const std::vector<float>& stereo, size_t loopStart, int rate);

}  // namespace synth
