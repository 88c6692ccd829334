#pragma once
// The music engine: a song is a key, a mode, a tempo, chord progressions and a list of sections;
// melodies are composed from seeded motifs (question and answer phrases over the chords), and
// bass, pads, arpeggios, a harmony voice and drums follow the section's energy. Looping songs are
// rendered on a circle, so every tail and echo at the end runs on into the start.
#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"

namespace synth {

enum class Mode { Major, Minor, Dorian, Phrygian, HarmonicMinor, Lydian, Mixolydian };

struct Instrument {
  Wave wave = Wave::Saw;
  int unison = 1;
  double detuneCents = 0;
  double spread = 0.5;       // stereo width of the unison voices
  bool sub = false;          // a sine an octave below
  Adsr amp;
  double cutoff = 2000, cutoffEnv = 0, filterDecay = 0.2, q = 0.7;
  double keyTrack = 0.5;     // cutoff follows pitch by this power
  double vibrato = 0, vibratoRate = 5.5;  // semitones
  double gain = 0.3, pan = 0, drive = 0;
  double fmRatio = 0, fmIndex = 0, fmDecay = 0.3;  // fmRatio > 0: two-operator FM instead
  double delaySend = 0, reverbSend = 0.1;
};

// The drum sounds of a district: each place has its own kit.
struct DrumKit {
  double kickHz = 48, kickSweep = 110, kickDecay = 0.22, kickClick = 0.35, kickDrive = 1.6;
  double snareHz = 190, snareNoiseHz = 1800, snareDecay = 0.07, snareBody = 0.7;
  double hatHz = 8000, hatDecay = 0.025, hatGain = 0.45;
  double clapHz = 1800;
  double metalHz = 410, metalRatio = 1.414;
  double tomHz = 95;
  double spread = 0.25;  // how far the hats and percussion sit from the centre
  double room = 0.0;     // extra reverb send on the kit
};

// The tone and stereo image of the whole mix: shelves and a bell, then mid/side width.
struct MasterTone {
  double lowHz = 120, lowDb = 0;
  double midHz = 1000, midDb = 0, midQ = 0.8;
  double highHz = 6000, highDb = 0;
  double width = 1.0;  // side signal gain
};

enum class BassStyle { Pulse8, Octave8, Drive16, Syncop, Whole, Walk, Gallop };
enum class DrumStyle { Four, Break, Shuffle, Halftime, Industrial, Blast, Light };
enum class ArpStyle { None, Up16, UpDown8, Broken16 };

struct Section {
  int bars = 8;
  int prog = 0;        // which progression
  int energy = 2;      // 0 calm .. 3 peak: drums, bass and melody density follow it
  int theme = -1;      // melody theme (-1: no melody)
  bool harmony = false;  // a second voice a third under the melody
  ArpStyle arp = ArpStyle::None;
  bool pad = true;
  bool fill = true;    // a drum fill in the last bar
  int leadOctave = 0;  // melody an octave up (1) or down (-1)
};

struct Song {
  std::string name;
  int root = 52;  // tonic in the bass octave (midi)
  Mode mode = Mode::Minor;
  double bpm = 120;
  uint64_t seed = 1;
  bool loop = true;
  double swing = 0;  // 0..0.5 of a sixteenth on the off-beat eighths
  std::vector<std::vector<int>> progs;  // chord roots as scale degrees, one per bar
  std::vector<Section> sections;
  Instrument lead, harm, pad, bass, arp;
  BassStyle bassStyle = BassStyle::Pulse8;
  DrumStyle drumStyle = DrumStyle::Four;
  double drumGain = 1.0;
  bool metal = false;       // clanking percussion on the off-beats
  double reverb = 0.5, delayFeedback = 0.35;
  double tail = 3.0;        // seconds of ring-out after the last bar (songs that end)
  DrumKit kit;
  MasterTone tone;
  // Stage tracks: the stage's music lasts this long, whole bars ending on a cadence, and then
  // `holding` goes on in the same style, looping, until the boss music comes. 0 for the others.
  double lengthSeconds = 0;
  std::vector<Section> holding;
};

// Bars of the holding section that play once between the stage's phrase end and the loop start,
// while the stage music's tails ring out.
constexpr int kHoldLeadBars = 2;

// Where a stage track's parts lie, in frames.
struct StageLayout {
  size_t phraseEnd = 0;  // the stage's music ends its phrase here; the holding section starts
  size_t loopStart = 0;  // the loop runs from here to the end of the file
  size_t frames = 0;     // the file's length: one whole holding section after loopStart
  size_t rendered = 0;   // renderSong gives a little more, so the mastering sees the loop go on
};
StageLayout stageLayout(const Song& s);

// Stereo interleaved at kRate. A looping song is exactly its bars long. A stage track comes back
// as stageLayout's `rendered` frames; its file is the first `frames` of them after mastering,
// and from loopStart on the music is one turn of a circle: its end flows into loopStart.
std::vector<float> renderSong(const Song& s);
double songSeconds(const Song& s);

// The 14 tracks of the game, by file name. stageSeconds[i] is how long stage i + 1 runs before
// its boss music (read from its script).
std::vector<Song> allSongs(const std::vector<double>& stageSeconds);

// Sections filling exactly `bars` bars for a stage track: intro, themes with variations and
// breakdowns; the last two bars are the cadence (progression `cadenceProg`) into the holding
// section's tonic.
std::vector<Section> longStageForm(int bars, int cadenceProg, ArpStyle introArp, ArpStyle arp);

}  // namespace synth
