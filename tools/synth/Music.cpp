/*
 * Turns a song description into interleaved stereo samples. renderSong calls mixNotes, which walks
 * the sections bar by bar and adds pads, bass, arpeggio, drums and a composed theme to a shared
 * Bus. Echo and reverb run over the bus's send buffers only once the notes are in, and are summed
 * with the dry signal. Clipping, tone filters, levelling and edge fades follow in that order.
 * Tones in one mix draw from one random generator, so adding or reordering them changes the sound
 * of later ones. Looping music is treated as a circle: tails wrap to the start and the effects run
 * in beforehand.
 */
#include "Music.h"

#include <array>
#include <map>

namespace synth {
namespace {

// Semitone offsets from the tonic. Each scale has exactly seven entries because degreeToMidi
// indexes them with mod7; a mode absent from the table makes at() throw.
const std::vector<int>& scaleOf(Mode m) {
  static const std::map<Mode, std::vector<int>> scales{
      {Mode::Major, {0, 2, 4, 5, 7, 9, 11}},         {Mode::Minor, {0, 2, 3, 5, 7, 8, 10}},
      {Mode::Dorian, {0, 2, 3, 5, 7, 9, 10}},        {Mode::Phrygian, {0, 1, 3, 5, 7, 8, 10}},
      {Mode::HarmonicMinor, {0, 2, 3, 5, 7, 8, 11}}, {Mode::Lydian, {0, 2, 4, 6, 7, 9, 11}},
      {Mode::Mixolydian, {0, 2, 4, 5, 7, 9, 10}},
  };
  return scales.at(m);
}

// Rounds towards minus infinity for positive b, where plain division would round towards zero:
// floorDiv(-1, 7) is -((1 + 6) / 7) = -1, and floorDiv(-8, 7) is -2.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Gives 0 to 6 for negative input too, matching floorDiv so that 7 * floorDiv(d, 7) + mod7(d) is d
// again.
int mod7(int d) { return ((d % 7) + 7) % 7; }

// Midi note of scale degree deg (any integer; 7 is the octave) above tonic.
int degreeToMidi(int tonic, Mode m, int deg) {
  // With tonic 60 in Major, degree 9 is 60 + 12 + 4 = 76, and degree -1 is 60 - 12 + 11 = 59.
  return tonic + 12 * floorDiv(deg, 7) + scaleOf(m)[static_cast<size_t>(mod7(deg))];
}

// Both arguments are scale degrees. Root, third and fifth count in any octave: degree 8 over chord
// 4 leaves 4, its fifth.
bool isChordTone(int deg, int chord) {
  const int r = mod7(deg - chord);
  return r == 0 || r == 2 || r == 4;
}

// ---------------------------------------------------------------- mix bus

struct Bus {
  // Frames per channel, and the length of each of the six buffers below.
  size_t n = 0;
  bool wrap = false;
  // The dry mix, then what is sent to the echo and to the reverb. Everything is accumulated, so
  // notes may overlap freely.
  std::vector<float> dryL, dryR, delL, delR, revL, revR;
  explicit Bus(size_t frames, bool w) : n(frames), wrap(w) {
    for (auto* v : {&dryL, &dryR, &delL, &delR, &revL, &revR}) v->assign(frames, 0.0f);
  }
  // Writes one frame; on a looping song a tail past the end continues at the start.
  void add(size_t idx, double l, double r, double dsend, double rsend) {
    // Callers don't trim their notes to the song. Without wrap, frames past the end are dropped
    // here; with it, the modulo also copes with a tail longer than the whole song.
    if (idx >= n) {
      if (!wrap) return;
      idx %= n;
    }
    dryL[idx] += static_cast<float>(l);
    dryR[idx] += static_cast<float>(r);
    if (dsend > 0) {
      delL[idx] += static_cast<float>(l * dsend);
      delR[idx] += static_cast<float>(r * dsend);
    }
    if (rsend > 0) {
      revL[idx] += static_cast<float>(l * rsend);
      revR[idx] += static_cast<float>(r * rsend);
    }
  }
};

// Equal-power panning: the squares of the two gains add up to 1. Pan -1 gives 1 and 0, pan 0 gives
// about 0.707 on both sides. The clamp lets callers add a spread to a pan without checking the
// sum.
void panGains(double pan, double& l, double& r) {
  const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  l = std::cos(a);
  r = std::sin(a);
}

// ---------------------------------------------------------------- instruments

void renderTone(const Instrument& ins, double midi, double start, double dur, double vel, Bus& bus,
                Rng& rng) {
  // Synthesizes one note straight into the bus: oscillators or FM, then filter, drive and
  // envelope. The times start and dur are in seconds, vel scales the level.
  const double hz = midiToHz(midi);
  // The release comes on top of the note's length, so a note sounds on after dur and can overlap
  // the next.
  const double total = dur + ins.amp.r;
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t len = static_cast<size_t>(total * kRate);
  const int voices = std::max(1, ins.unison);
  std::vector<Osc> osc(static_cast<size_t>(voices));
  std::vector<double> detune(static_cast<size_t>(voices)), vl(osc.size()), vr(osc.size());
  for (int v = 0; v < voices; ++v) {
    // Random phases keep the unison voices from starting in step. Each voice takes one draw from
    // the shared generator, so changing the voice count alters later notes as well.
    osc[static_cast<size_t>(v)].phase = rng.uniform();
    // Places the voices evenly over -1 to 1, used for both detune and pan: three voices get -1, 0
    // and 1. A single voice takes 0, which also avoids dividing by zero.
    const double x = voices == 1 ? 0.0 : 2.0 * v / (voices - 1) - 1.0;
    detune[static_cast<size_t>(v)] = std::pow(2.0, x * ins.detuneCents / 1200.0);
    panGains(ins.pan + x * ins.spread, vl[static_cast<size_t>(v)], vr[static_cast<size_t>(v)]);
  }
  Osc subOsc;
  Svf filter;
  // Detuned voices add up in power rather than amplitude, so dividing by the square root of their
  // number keeps the loudness about even.
  const double norm = 1.0 / std::sqrt(static_cast<double>(voices));
  // Moves the cutoff with the pitch relative to middle C. With keyTrack 0 it stays put, with 1 it
  // follows fully, and with 0.5 an octave up raises it by about 1.41.
  const double track = std::pow(hz / 261.63, ins.keyTrack);
  double pc = rng.uniform(), pm = 0;
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = ins.amp.at(t, dur);
    // Ends the work early once the release has died away. The test on t keeps a zero envelope
    // within the note itself from cutting it off.
    if (env <= 0 && t > dur) break;
    double f = hz;
    // Vibrato waits 0.18 s, then deepens over 0.3 s, so short notes stay straight. Its depth is in
    // semitones, hence the division by 12 in the exponent.
    if (ins.vibrato > 0 && t > 0.18)
      f *= std::pow(2.0, ins.vibrato / 12.0 * std::sin(kTwoPi * ins.vibratoRate * (t - 0.18)) *
                             std::min(1.0, (t - 0.18) / 0.3));
    // Recomputing the filter every eighth sample saves time. Frame 0 is included, so the filter is
    // set before its first use.
    if (i % 8 == 0) {
      const double cut =
          (ins.cutoff + ins.cutoffEnv * vel * std::exp(-t / ins.filterDecay)) * track;
      filter.set(cut, ins.q);
    }
    double l = 0, r = 0;
    // FM takes the place of the unison oscillators: detune, spread and sub have no effect in this
    // branch, only the plain pan.
    if (ins.fmRatio > 0) {
      // The modulation falls from its full depth to 15 percent of it, so a note starts bright and
      // mellows.
      const double index = ins.fmIndex * (0.15 + 0.85 * std::exp(-t / ins.fmDecay));
      const double s = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm));
      pc += f / kRate;
      pm += f * ins.fmRatio / kRate;
      // Dropping whole turns leaves the sines unchanged and keeps the phase small, so long notes
      // lose no precision.
      pc -= std::floor(pc);
      pm -= std::floor(pm);
      filter.process(s);
      double gl, gr;
      panGains(ins.pan, gl, gr);
      l = filter.low * gl;
      r = filter.low * gr;
    } else {
      // One filter for the sum keeps the cost down; the unison voices keep their own places in
      // the stereo field by being filtered as a mid signal and spread afterwards.
      double mid = 0, side = 0;
      for (int v = 0; v < voices; ++v) {
        const auto k = static_cast<size_t>(v);
        const double s = osc[k].next(ins.wave, f * detune[k], &rng) * norm;
        // A voice panned hard left gives half its level to mid and half to side; mid + side then
        // restores it on the left and mid - side cancels it on the right.
        mid += s * (vl[k] + vr[k]) * 0.5;
        side += s * (vl[k] - vr[k]) * 0.5;
      }
      // A sine an octave below, added to mid only, so it stays centred and passes through the
      // filter.
      if (ins.sub) mid += 0.5 * subOsc.next(Wave::Sine, f * 0.5);
      filter.process(mid);
      const double m = filter.low;
      // The side signal is not filtered; scale it with the filter's opening to keep it tame.
      const double sd = side * std::min(1.0, (ins.cutoff / 4000.0));
      // With ins.cutoff at 2000 the side signal is halved; from 4000 up it keeps its full width.
      l = m + sd;
      r = m - sd;
    }
    if (ins.drive > 0) {
      // Dividing by tanh(d) makes an input of 1 come out at 0.8 whatever the drive, so drive
      // changes the colour more than the peak. It runs before the envelope, so the distortion does
      // not thin out as the note fades.
      const double d = 1.0 + ins.drive * 4.0;
      l = std::tanh(l * d) / std::tanh(d) * 0.8;
      r = std::tanh(r * d) / std::tanh(d) * 0.8;
    }
    const double a = env * vel * ins.gain;
    bus.add(s0 + i, l * a, r * a, ins.delaySend, ins.reverbSend);
  }
}

// ---------------------------------------------------------------- drums

enum class Drum { Kick, Snare, Clap, HatClosed, HatOpen, Crash, Tom, Metal, Rim, Shaker };

// Each hit makes its own generator from seed, so the same seed gives the same noise and drums do
// not disturb the random draws of the tones. pitch affects the kick, the snare's body, the tom and
// the metal hit.
void renderDrum(const DrumKit& kit, Drum d, double start, double vel, double gain, double pitch,
                Bus& bus, uint64_t seed) {
  Rng rng(seed);
  const size_t s0 = static_cast<size_t>(start * kRate);
  // Common output of the drums: applies pan, velocity and gain, and adds the kit's room to the
  // hit's own reverb amount. Drums send nothing to the echo.
  auto out = [&](size_t i, double v, double pan, double rev) {
    double l, r;
    panGains(pan, l, r);
    bus.add(s0 + i, v * l * vel * gain, v * r * vel * gain, 0.0, rev + kit.room);
  };
  Svf f, f2;
  switch (d) {
    case Drum::Kick: {
      double ph = 0;
      const size_t n = static_cast<size_t>(0.45 * kRate);
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from kickHz + kickSweep towards kickHz with a time constant of 30 ms.
        // The phase is summed step by step, so the falling frequency causes no jumps in the wave.
        const double hz = kit.kickHz * pitch + kit.kickSweep * std::exp(-t / 0.03);
        ph += hz / kRate;
        double v = std::sin(kTwoPi * ph) * std::exp(-t / kit.kickDecay);
        // Noise over the first 60 samples, faded linearly to nothing, gives the beater's attack.
        if (i < 60) v += rng.noise() * kit.kickClick * (1.0 - i / 60.0);
        out(i, std::tanh(v * kit.kickDrive) * 0.95, 0.0, 0.02);
      }
      break;
    }
    case Drum::Snare:
    case Drum::Clap:
    case Drum::Rim: {
      // Snare, clap and rim share one noise path: the clap reads the filter's band output, the
      // other two its high output.
      f.set(d == Drum::Rim ? 3000 : d == Drum::Clap ? kit.clapHz : kit.snareNoiseHz,
            d == Drum::Clap ? 1.2 : 0.8);
      double ph = 0;
      const double len = d == Drum::Rim ? 0.06 : 0.25;
      const size_t n = static_cast<size_t>(len * kRate);
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        f.process(rng.noise());
        double env = std::exp(-t / (d == Drum::Rim ? 0.012 : kit.snareDecay));
        if (d == Drum::Clap) {
          // three quick claps then the tail
          const double c = std::fmod(t, 0.011);
          // The remainder c restarts the decay every 11 ms, giving bursts at 0, 11 and 22 ms: at t
          // = 0.025 c is 0.003. From 33 ms the longer tail starts again at full level.
          env = t < 0.033 ? std::exp(-c / 0.004) : std::exp(-(t - 0.033) / 0.06);
        }
        double v = (d == Drum::Clap ? f.band * 1.8 : f.high * 0.9) * env;
        if (d != Drum::Clap) {
          ph += (d == Drum::Rim ? 820 : kit.snareHz * pitch) / kRate;
          // The tonal body has its own 40 ms decay, so snareDecay changes only the length of the
          // noise.
          v += std::sin(kTwoPi * ph) * std::exp(-t / 0.04) * (d == Drum::Rim ? 0.4 : kit.snareBody);
        }
        out(i, v * 0.8, d == Drum::Rim ? -kit.spread * 0.5 : 0.05, 0.18);
      }
      break;
    }
    case Drum::HatClosed:
    case Drum::HatOpen:
    case Drum::Shaker: {
      f.set(d == Drum::Shaker ? kit.hatHz * 0.75 : kit.hatHz, 0.7);
      const double decay =
          d == Drum::HatOpen ? kit.hatDecay * 4.8 : d == Drum::Shaker ? 0.03 : kit.hatDecay;
      // Five time constants bring the level down to about 0.7 percent, so stopping there makes no
      // audible click.
      const size_t n = static_cast<size_t>((decay * 5) * kRate);
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        f.process(rng.noise());
        // The shaker swells over 10 ms; the hats start at once.
        const double att = d == Drum::Shaker ? std::min(1.0, t / 0.01) : 1.0;
        out(i, f.high * std::exp(-t / decay) * att * kit.hatGain,
            d == Drum::Shaker ? -kit.spread : kit.spread, 0.08);
      }
      break;
    }
    case Drum::Crash: {
      f.set(5000, 0.6);
      const size_t n = static_cast<size_t>(1.8 * kRate);
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        f.process(rng.noise());
        out(i, f.high * std::exp(-t / 0.5) * 0.4, -kit.spread, 0.3);
      }
      break;
    }
    case Drum::Tom: {
      double ph = 0;
      const size_t n = static_cast<size_t>(0.3 * kRate);
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        ph += (kit.tomHz * pitch + 80.0 * std::exp(-t / 0.05)) / kRate;
        // The position follows the pitch, so a fill travels across the stereo field: pitch 1.6
        // sits at 0.16 of the spread, pitch 1.0 at -0.8 of it.
        out(i, std::sin(kTwoPi * ph) * std::exp(-t / 0.12) * 0.8,
            (-0.8 + 1.6 * (pitch - 1.0)) * kit.spread, 0.15);
      }
      break;
    }
    case Drum::Metal: {
      double pc = 0, pm = 0;
      const size_t n = static_cast<size_t>(0.25 * kRate);
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = kit.metalHz * pitch;
        // The modulation depth decays from 4 faster than the level does, so a clangorous strike
        // turns into a nearly pure tone.
        const double v = std::sin(kTwoPi * pc + 4.0 * std::exp(-t / 0.05) * std::sin(kTwoPi * pm));
        pc += hz / kRate;
        pm += hz * kit.metalRatio / kRate;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
        out(i, v * std::exp(-t / 0.06) * 0.35, kit.spread * 1.4, 0.2);
      }
      break;
    }
  }
}

// ---------------------------------------------------------------- composition

struct MelNote {
  // Relative to the theme, not the song; mixNotes adds the section's start and the repeat's
  // offset.
  int step = 0;  // sixteenths from the phrase start
  // Also in sixteenths.
  int len = 4;
  int deg = 0;   // scale degree above the melody tonic
  double vel = 0.9;
};

using Rhythm = std::vector<std::pair<int, int>>;  // (step, length) within a bar

// Bar rhythms for energy below 2. Notes must stay within 16 steps, and a bar must not be empty,
// because composeTheme reads the last note of the bars built from them.
const std::vector<Rhythm>& calmRhythms() {
  static const std::vector<Rhythm> r{
      {{0, 6}, {6, 2}, {8, 8}},         {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
      {{0, 8}, {8, 4}, {12, 4}},        {{0, 3}, {3, 3}, {6, 2}, {8, 8}},
      {{0, 4}, {4, 2}, {6, 2}, {8, 8}}, {{2, 2}, {4, 4}, {8, 6}, {14, 2}},
  };
  return r;
}

// Bar rhythms for energy 2 and up, under the same rules as the calm ones. A gap between one note's
// end and the next start is a rest.
const std::vector<Rhythm>& busyRhythms() {
  static const std::vector<Rhythm> r{
      {{0, 2}, {2, 2}, {4, 3}, {7, 1}, {8, 2}, {10, 2}, {12, 4}},
      {{0, 3}, {3, 3}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}},
      {{0, 4}, {4, 2}, {6, 2}, {8, 3}, {11, 3}, {14, 2}},
      {{0, 2}, {3, 3}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
      {{0, 3}, {3, 3}, {6, 3}, {9, 3}, {12, 4}},
      {{0, 2}, {2, 1}, {3, 3}, {6, 2}, {8, 2}, {10, 1}, {11, 3}, {14, 2}},
  };
  return r;
}

// Phrase endings: each one finishes on a note of at least 8 sixteenths, so the melody comes to
// rest.
const std::vector<Rhythm>& cadenceRhythms() {
  static const std::vector<Rhythm> r{
      {{0, 4}, {4, 4}, {8, 8}}, {{0, 3}, {3, 3}, {6, 10}}, {{0, 2}, {2, 2}, {4, 12}}, {{0, 16}}};
  return r;
}

// Nearest chord tone to deg (the chord's root given as a scale degree).
int nearestChordTone(int deg, int chord, Rng& rng) {
  // Searches outwards, with a random side first to settle ties: degree 1 over chord 0 becomes 0 or
  // 2. Neighbouring chord tones are at most three degrees apart, so a match turns up by distance
  // 1. A random draw is spent even when deg already fits.
  for (int dist = 0; dist <= 3; ++dist) {
    const bool upFirst = rng.chance(0.5);
    for (int s : {upFirst ? dist : -dist, upFirst ? -dist : dist})
      if (isChordTone(deg + s, chord)) return deg + s;
  }
  return deg;
}

// Moves an out-of-range note back by thirds instead of pinning it to the limit: with hi = 10, 11
// becomes 9. hi must be above lo, or the second loop could end below lo.
int clampDeg(int d, int lo, int hi) {
  while (d < lo) d += 2;
  while (d > hi) d -= 2;
  return d;
}

// Pitches for one bar of rhythm, walking from cur over the chord.
std::vector<MelNote> walkBar(const Rhythm& rh, int chord, int& cur, int barStep, Rng& rng,
                             int lo, int hi) {
  // cur goes in as the previous pitch and comes out as the bar's last one, which ties successive
  // bars into one line.
  std::vector<MelNote> out;
  for (auto [step, len] : rh) {
    int d;
    // Notes that start a half bar or last six steps or more must land on the chord; the others may
    // be passing notes.
    const bool strong = step % 8 == 0 || len >= 6;
    if (strong) {
      d = nearestChordTone(cur + (rng.chance(0.5) ? 1 : -1) * rng.below(3), chord, rng);
    } else {
      const double x = rng.uniform();
      // Above the middle of the range the walk leans downwards, otherwise upwards, which draws the
      // melody back to the centre.
      const int dir = rng.chance(cur > (lo + hi) / 2 ? 0.6 : 0.4) ? -1 : 1;
      // 65 percent single steps, 20 percent skips of a third, 8 percent repeated notes and 7
      // percent leaps of four degrees.
      d = cur + (x < 0.65 ? dir : x < 0.85 ? 2 * dir : x < 0.93 ? 0 : 4 * dir);
    }
    d = clampDeg(d, lo, hi);
    cur = d;
    // Accents by position: the bar's first step is loudest, the other beats less so, the steps
    // between them softest.
    out.push_back({barStep + step, len, d, step == 0 ? 1.0 : (step % 4 == 0 ? 0.88 : 0.78)});
  }
  return out;
}

// A theme over a progression: an 8-bar question-and-answer melody (or 4 bars for short songs).
// Bars 1 and 3 share their rhythm and contour (moved to the new chord), bar 4 closes open on the
// fifth; the answer repeats the opening and closes on the tonic.
std::vector<MelNote> composeTheme(const std::vector<int>& chords, int energy, Rng& rng) {
  const auto& pool = energy >= 2 ? busyRhythms() : calmRhythms();
  const Rhythm r1 = pool[static_cast<size_t>(rng.below(static_cast<int>(pool.size())))];
  // Used for bars 2 and 6, so question and answer also share this rhythm; cad does the same for
  // bars 4 and 8.
  Rhythm r2 = pool[static_cast<size_t>(rng.below(static_cast<int>(pool.size())))];
  const Rhythm cad = cadenceRhythms()[static_cast<size_t>(rng.below(3))];
  // The melody's range in scale degrees: three below the tonic to three above its octave.
  const int lo = -3, hi = 10;
  // A shorter progression repeats, so four chords serve the eight bars twice. chords must not be
  // empty, since its size is the divisor.
  auto chordAt = [&](int bar) { return chords[static_cast<size_t>(bar) % chords.size()]; };

  std::vector<MelNote> phrase;
  int cur = nearestChordTone(rng.below(5), chordAt(0), rng);
  auto bar1 = walkBar(r1, chordAt(0), cur, 0, rng, lo, hi);
  auto bar2 = walkBar(r2, chordAt(1), cur, 16, rng, lo, hi);
  // bar 3: bar 1's contour moved by the chord change
  std::vector<MelNote> bar3;
  const int shift = chordAt(2) - chordAt(0);
  for (auto n : bar1) {
    n.step += 32;
    // A shift of more than four degrees goes the short way round the octave instead: 5 becomes -2,
    // and -5 becomes 2.
    n.deg = clampDeg(n.deg + (std::abs(shift) <= 4 ? shift : shift - 7 * (shift > 0 ? 1 : -1)), lo,
                     hi);
    bar3.push_back(n);
  }
  // Bar 4 has to walk on from the moved notes, not from where bar 2 ended.
  if (!bar3.empty()) cur = bar3.back().deg;
  auto bar4 = walkBar(cad, chordAt(3), cur, 48, rng, lo, hi);
  // question ends open: on the fifth of the tonic if it fits the chord, else a chord tone
  bar4.back().deg = nearestChordTone(isChordTone(4, chordAt(3)) ? 4 : cur, chordAt(3), rng);

  for (auto* b : {&bar1, &bar2, &bar3, &bar4}) phrase.insert(phrase.end(), b->begin(), b->end());

  // answer: the same opening, a new third bar, closing home on the tonic
  std::vector<MelNote> theme = phrase;
  // Bar 5 is bar 1 note for note, 64 steps later.
  for (auto n : bar1) {
    n.step += 64;
    theme.push_back(n);
  }
  // Bar 4 has moved cur, so it is set back to the end of the opening that was just repeated.
  cur = bar1.back().deg;
  for (auto n : walkBar(r2, chordAt(5), cur, 80, rng, lo, hi)) theme.push_back(n);
  const Rhythm r3 = pool[static_cast<size_t>(rng.below(static_cast<int>(pool.size())))];
  for (auto n : walkBar(r3, chordAt(6), cur, 96, rng, lo, hi)) theme.push_back(n);
  auto last = walkBar(cad, chordAt(7), cur, 112, rng, lo, hi);
  // Takes the nearer of the tonic and its octave: from degree 4 the octave is three away and the
  // tonic four. If the last chord does not contain the tonic, the closest chord tone stands in.
  last.back().deg = isChordTone(0, chordAt(7)) ? (cur > 3 ? 7 : 0) : nearestChordTone(0, chordAt(7), rng);
  theme.insert(theme.end(), last.begin(), last.end());
  return theme;
}

// Returns 16 characters, one per sixteenth, with x for a hit, or an empty string when the drum
// rests. mixNotes reads 16 steps of a non-empty pattern, so a new one must be exactly that long.
// bar counts from the start of the mix, not of the section.
const char* drumPattern(DrumStyle s, Drum d, int energy, int bar) {
  switch (s) {
    case DrumStyle::Four:
      if (d == Drum::Kick) return "x...x...x...x...";
      if (d == Drum::Clap) return energy >= 2 ? "....x.......x..." : "";
      if (d == Drum::HatOpen) return "..x...x...x...x.";
      if (d == Drum::HatClosed) return energy >= 3 ? "xx.xxx.xxx.xxx.x" : "";
      break;
    case DrumStyle::Break:
      // A two-bar groove: even and odd bars have different kicks.
      if (d == Drum::Kick) return bar % 2 ? "x.....x...x....." : "x.........x..x..";
      if (d == Drum::Snare) return energy >= 2 ? "....x..x.x..x..." : "....x.......x...";
      if (d == Drum::HatClosed) return energy >= 3 ? "xxxxxxxxxxxxxxxx" : "x.x.x.x.x.x.x.x.";
      break;
    case DrumStyle::Shuffle:
      if (d == Drum::Kick) return "x.......x.x.....";
      if (d == Drum::Snare) return energy >= 2 ? "....x.......x..." : "";
      // The rim carries the backbeat at low energy and hands it to the snare from energy 2.
      if (d == Drum::Rim) return energy < 2 ? "....x.......x..." : "";
      if (d == Drum::HatClosed) return "x.x.x.x.x.x.x.x.";
      if (d == Drum::HatOpen) return energy >= 3 ? "..............x." : "";
      break;
    case DrumStyle::Halftime:
      if (d == Drum::Kick) return "x.........x.....";
      if (d == Drum::Snare) return "........x.......";
      if (d == Drum::HatClosed) return "x.x.x.x.x.x.x.x.";
      if (d == Drum::Shaker) return energy >= 2 ? ".x.x.x.x.x.x.x.x" : "";
      break;
    case DrumStyle::Industrial:
      if (d == Drum::Kick) return "x..x..x...x..x..";
      if (d == Drum::Snare) return "....x.......x..x";
      if (d == Drum::HatClosed) return energy >= 2 ? "xxxxxxxxxxxxxxxx" : "x.x.x.x.x.x.x.x.";
      break;
    case DrumStyle::Blast:
      if (d == Drum::Kick) return energy >= 3 ? "x.xxx.xxx.xxx.xx" : "x.x.x.x.x.x.x.x.";
      if (d == Drum::Snare) return "....x.......x...";
      if (d == Drum::HatClosed) return "xxxxxxxxxxxxxxxx";
      // A tom figure closes every fourth bar, only at the highest drum level.
      if (d == Drum::Tom) return energy >= 3 && bar % 4 == 3 ? "..........x.x.x." : "";
      break;
    case DrumStyle::Light:
      if (d == Drum::Kick) return "x.......x.......";
      if (d == Drum::Rim) return "....x.......x...";
      if (d == Drum::Shaker) return "x.x.x.x.x.x.x.x.";
      break;
  }
  return "";
}

// Bass line for one bar: (step, length, semitones above the chord root)
std::vector<std::array<int, 3>> bassBar(BassStyle s, int energy, int bar) {
  // The third number is in semitones, not scale degrees, so it is added to the root's midi note
  // without regard to the mode.
  std::vector<std::array<int, 3>> v;
  switch (s) {
    case BassStyle::Pulse8:
      for (int i = 0; i < 16; i += 2) v.push_back({i, 2, 0});
      break;
    case BassStyle::Octave8:
      for (int i = 0; i < 16; i += 2) v.push_back({i, 2, (i / 2) % 2 ? 12 : 0});
      break;
    case BassStyle::Drive16:
      for (int i = 0; i < 16; ++i) v.push_back({i, 1, (energy >= 3 && i % 4 == 3) ? 12 : 0});
      break;
    case BassStyle::Syncop:
      v = {{0, 3, 0}, {3, 3, 0}, {6, 2, 12}, {8, 2, 0}, {10, 3, 7}, {13, 3, 10}};
      break;
    case BassStyle::Whole:
      v = {{0, 16, 0}};
      break;
    case BassStyle::Walk:
      // Even bars climb 0, 7, 7, 12 and odd bars 0, 3, 7, 10.
      v = {{0, 4, 0}, {4, 4, bar % 2 ? 3 : 7}, {8, 4, 7}, {12, 4, bar % 2 ? 10 : 12}};
      break;
    case BassStyle::Gallop:
      for (int i = 0; i < 16; i += 4) {
        v.push_back({i, 2, 0});
        v.push_back({i + 2, 1, 0});
        v.push_back({i + 3, 1, i == 12 ? 12 : 0});
      }
      break;
  }
  // At zero energy the style is overridden by two plain half-bar notes.
  if (energy <= 0) v = {{0, 8, 0}, {8, 8, 0}};
  return v;
}

// Turns a step counted from the start of the mix into seconds.
struct Timing {
  double step;   // seconds per sixteenth
  double swing;  // fraction of a sixteenth on off-beat eighths
  double at(long stepIndex) const {
    double t = stepIndex * step;
    // Delays only the third sixteenth of each beat. At 120 bpm a step is 0.125 s, so with swing
    // 0.2 step 2 falls at 0.275 s instead of 0.25 s.
    if (stepIndex % 4 == 2) t += swing * step;
    return t;
  }
};

// Writes only the echoes to outL and outR; mixNotes adds them to the dry sound. At 120 bpm the
// line holds 0.375 s.
void applyDelay(const Song& s, Bus& bus, std::vector<float>& outL, std::vector<float>& outR) {
  const size_t d = static_cast<size_t>(60.0 / s.bpm * 0.75 * kRate);  // dotted eighth
  std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
  size_t p = 0;
  double lpL = 0, lpR = 0;
  outL.assign(bus.n, 0.0f);
  outR.assign(bus.n, 0.0f);
  const int passes = bus.wrap ? 2 : 1;  // the second pass starts with the echoes of the end
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < bus.n; ++i) {
      // Reading the slot before overwriting it is what makes the delay exactly d frames.
      const double yl = lineL[p], yr = lineR[p];
      // A one-pole low-pass in the feedback path makes each repeat duller than the one before.
      lpL += 0.35 * (yl - lpL);
      lpR += 0.35 * (yr - lpR);
      // ping-pong: each side feeds the other
      lineL[p] = static_cast<float>(bus.delL[i] + lpR * s.delayFeedback);
      lineR[p] = static_cast<float>(bus.delR[i] * 0.3 + lpL * s.delayFeedback);
      p = (p + 1) % d;
      // Only the last pass is kept. The line, its position and the low-pass states carry over
      // between passes.
      if (pass == passes - 1) {
        outL[i] = static_cast<float>(yl);
        outR[i] = static_cast<float>(yr);
      }
    }
  }
}

// A delay line that feeds back through a low-pass, giving a decaying train of echoes whose highs
// die first. The length must be at least 1, because it is the divisor for the position.
class Comb {
 public:
  explicit Comb(size_t n) : buf_(n, 0.0f) {}
  // fb must stay below 1 or the echoes never die out. A larger damp keeps more of the previous
  // value and darkens the tail faster.
  double process(double x, double fb, double damp) {
    const double y = buf_[p_];
    lp_ = y * (1 - damp) + lp_ * damp;
    buf_[p_] = static_cast<float>(x + lp_ * fb);
    p_ = (p_ + 1) % buf_.size();
    return y;
  }

 private:
  std::vector<float> buf_;
  size_t p_ = 0;
  double lp_ = 0;
};

// Thickens the comb echoes. A single impulse comes out inverted at once, then after each buffer
// length at 1, 0.5, 0.25 and so on.
class Allpass {
 public:
  explicit Allpass(size_t n) : buf_(n, 0.0f) {}
  double process(double x) {
    const double b = buf_[p_];
    buf_[p_] = static_cast<float>(x + b * 0.5);
    p_ = (p_ + 1) % buf_.size();
    return b - x;
  }

 private:
  std::vector<float> buf_;
  size_t p_ = 0;
};

// Six parallel combs per side, followed by two allpasses in series, fed with the mono sum of the
// reverb send.
void applyReverb(Bus& bus, std::vector<float>& outL, std::vector<float>& outR) {
  // Unequal lengths in frames keep the echoes from falling together into a pitch. The right side's
  // lines, allpasses included, are 23 frames longer; with a mono input, that difference alone
  // gives the reverb its width.
  const size_t combs[] = {1116, 1188, 1277, 1356, 1422, 1491};
  std::vector<Comb> cl, cr;
  for (size_t c : combs) {
    cl.emplace_back(c);
    cr.emplace_back(c + 23);
  }
  Allpass al1(556), al2(441), ar1(579), ar2(464);
  outL.assign(bus.n, 0.0f);
  outR.assign(bus.n, 0.0f);
  // On a circle the first pass only fills the delay lines, so the second begins with the tail of
  // the song's end.
  const int passes = bus.wrap ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < bus.n; ++i) {
      const double in = (bus.revL[i] + bus.revR[i]) * 0.5 * 0.2;
      double l = 0, r = 0;
      for (size_t k = 0; k < cl.size(); ++k) {
        l += cl[k].process(in, 0.84, 0.25);
        r += cr[k].process(in, 0.84, 0.25);
      }
      l = al2.process(al1.process(l));
      r = ar2.process(ar1.process(r));
      if (pass == passes - 1) {
        outL[i] = static_cast<float>(l);
        outR[i] = static_cast<float>(r);
      }
    }
  }
}

// RBJ shelves and bell, for the mix's tone.
struct Eq {
  // The coefficients are already divided by the leading feedback term, which is why there is no
  // a0.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  // Past inputs and outputs per channel, so one Eq can filter interleaved stereo.
  double x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
  enum Kind { LowShelf, Bell, HighShelf };
  Eq(Kind kind, double hz, double db, double q) {
    // a is the square root of the wanted gain: 6 dB gives about 1.41, whose square is about 2. At
    // 0 dB a is 1, numerator and denominator become equal, and the signal passes unchanged.
    const double a = std::pow(10.0, db / 40.0), w = kTwoPi * hz / kRate;
    const double c = std::cos(w), al = std::sin(w) / (2.0 * q), sa = 2.0 * std::sqrt(a) * al;
    double n0, n1, n2, d0, d1, d2;
    if (kind == Bell) {
      n0 = 1 + al * a, n1 = -2 * c, n2 = 1 - al * a;
      d0 = 1 + al / a, d1 = -2 * c, d2 = 1 - al / a;
    } else if (kind == LowShelf) {
      n0 = a * ((a + 1) - (a - 1) * c + sa), n1 = 2 * a * ((a - 1) - (a + 1) * c);
      n2 = a * ((a + 1) - (a - 1) * c - sa);
      d0 = (a + 1) + (a - 1) * c + sa, d1 = -2 * ((a - 1) + (a + 1) * c);
      d2 = (a + 1) + (a - 1) * c - sa;
    } else {
      n0 = a * ((a + 1) + (a - 1) * c + sa), n1 = -2 * a * ((a - 1) + (a + 1) * c);
      n2 = a * ((a + 1) + (a - 1) * c - sa);
      d0 = (a + 1) - (a - 1) * c + sa, d1 = 2 * ((a - 1) - (a + 1) * c);
      d2 = (a + 1) - (a - 1) * c - sa;
    }
    b0 = n0 / d0, b1 = n1 / d0, b2 = n2 / d0, a1 = d1 / d0, a2 = d2 / d0;
  }
  double run(int ch, double x) {
    const double y = b0 * x + b1 * x1[ch] + b2 * x2[ch] - a1 * y1[ch] - a2 * y2[ch];
    // The older value must be shifted before the newer one is overwritten.
    x2[ch] = x1[ch], x1[ch] = x, y2[ch] = y1[ch], y1[ch] = y;
    return y;
  }
};

void shapeTone(const MasterTone& t, std::vector<float>& out, bool wrap) {
  Eq low(Eq::LowShelf, t.lowHz, t.lowDb, 0.7), mid(Eq::Bell, t.midHz, t.midDb, t.midQ),
      high(Eq::HighShelf, t.highHz, t.highDb, 0.7);
  // A looping track starts with the filters as its end leaves them, so the join stays seamless.
  if (wrap) {
    // Runs the last 2 * kRate samples, one second of stereo, through the filters and discards the
    // result; only their state matters. The minimum covers shorter tracks.
    const size_t from = out.size() - std::min(out.size(), size_t{2} * kRate);
    for (size_t i = from; i + 1 < out.size(); i += 2)
      for (int c = 0; c < 2; ++c)
        high.run(c, mid.run(c, low.run(c, out[i + static_cast<size_t>(c)])));
  }
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    double lr[2];
    for (int c = 0; c < 2; ++c)
      lr[c] = high.run(c, mid.run(c, low.run(c, out[i + static_cast<size_t>(c)])));
    // Width scales only the difference of the channels: 0 gives mono, 1 changes nothing, and the
    // sum of left and right stays the same in either case.
    const double m = 0.5 * (lr[0] + lr[1]), sd = 0.5 * (lr[0] - lr[1]) * t.width;
    out[i] = static_cast<float>(m + sd);
    out[i + 1] = static_cast<float>(m - sd);
  }
}

}  // namespace

std::vector<Section> longStageForm(int bars, int cadenceProg, ArpStyle introArp, ArpStyle arp) {
  // Intro, then the themes come round with a breakdown and a build between them, fuller and
  // higher each time; whatever bars are left before the cadence groove on without a melody.
  const std::vector<Section> cycle{
      {8, 0, 2, 0, false, ArpStyle::None, true, true, 0},
      {8, 1, 3, 1, true, arp, true, true, 0},
      {4, 0, 0, -1, false, introArp, true, false, 0},
      {8, 0, 3, 0, true, arp, true, true, 0},
      {8, 1, 2, 2, false, arp, true, true, 0},
      {4, 1, 1, -1, false, introArp, true, true, 0},
      {8, 1, 3, 1, true, arp, true, true, 1},
      {8, 0, 3, 0, true, arp, true, true, 1},
  };
  std::vector<Section> v{{4, 0, 1, -1, false, introArp, true, true, 0}};
  // Reserves the four-bar intro and the two-bar cadence. For 64 bars, 58 are left: one full cycle
  // takes 56 and a two-bar groove the rest. With six bars or fewer the loop is skipped, and the
  // form is six bars long.
  int left = bars - 2 - 4;
  for (size_t k = 0; left > 0; ++k) {
    Section sec = cycle[k % cycle.size()];
    // A section that no longer fits is replaced by a groove of exactly the remaining length, which
    // brings left to 0 and ends the loop.
    if (sec.bars > left) sec = Section{left, 0, 2, -1, false, arp, true, true, 0};
    left -= sec.bars;
    v.push_back(sec);
  }
  v.push_back(Section{2, cadenceProg, 2, -1, false, arp, true, true, 0});
  return v;
}

namespace {

int barsOf(const std::vector<Section>& sections) {
  int bars = 0;
  for (auto& sec : sections) bars += sec.bars;
  return bars;
}

// Rounds once for the whole stretch of four-beat bars, so no rounding error builds up from bar to
// bar.
size_t framesOfBars(const Song& s, int bars) {
  return static_cast<size_t>(std::llround(bars * 4 * 60.0 / s.bpm * kRate));
}

// The notes of `sections` played into `frames` frames of stereo (the echo and the reverb mixed
// in; no clipping or tone yet). On a circle (wrap) every tail past the end runs on into the start.
// `closing` adds the final tonic chord of a song that ends.
std::vector<float> mixNotes(const Song& s, const std::vector<Section>& sections, size_t frames,
                            bool wrap, bool closing, uint64_t seed) {
  const Timing tm{60.0 / s.bpm / 4.0, s.swing};
  Bus bus(frames, wrap);
  Rng rng(seed);

  const int leadTonic = s.root + 24;  // melody around the tonic two octaves above the bass
  // Themes are kept by number, so a returning one is the same melody. It is composed over the
  // progression and energy of the first section that uses it.
  std::map<int, std::vector<MelNote>> themes;
  std::map<int, int> themeLength;  // in sixteenths

  long bar = 0;
  for (size_t si = 0; si < sections.size(); ++si) {
    const Section& sec = sections[si];
    const auto& prog = s.progs[static_cast<size_t>(sec.prog)];
    if (sec.theme >= 0 && !themes.count(sec.theme)) {
      // Seeded from the song and the theme's number rather than from seed, so mixes with different
      // seeds can still share a theme.
      Rng trng(s.seed * 131 + static_cast<uint64_t>(sec.theme) * 17 + 5);
      themes[sec.theme] = composeTheme(prog, sec.energy, trng);
      themeLength[sec.theme] = 128;  // themes are eight bars
    }
    // b counts within the section while bar runs on through the whole mix.
    for (int b = 0; b < sec.bars; ++b, ++bar) {
      const int chord = prog[static_cast<size_t>(b) % prog.size()];
      const long barStep = bar * 16;
      const bool lastBar = b == sec.bars - 1;
      const bool fillBar = lastBar && sec.fill && sec.energy >= 1;
      // pad: the chord held for the bar, voiced around the middle of the keyboard
      if (sec.pad) {
        // Stacked thirds: three notes make the triad, and a fourth adds the seventh from energy 2.
        for (int k = 0; k < (sec.energy >= 2 ? 4 : 3); ++k) {
          const int deg = chord + 2 * k;
          int m = degreeToMidi(s.root + 12, s.mode, deg);
          while (m > s.root + 26) m -= 12;
          renderTone(s.pad, m, tm.at(barStep), 16 * tm.step * 0.98, 0.7, bus, rng);
        }
      }
      // bass
      const int bassRoot = degreeToMidi(s.root, s.mode, mod7(chord));
      for (auto [st, len, semi] : bassBar(s.bassStyle, sec.energy, static_cast<int>(bar))) {
        // The bass leaves the last beat of a lively fill bar to the drums.
        if (fillBar && st >= 12 && sec.energy >= 2) continue;
        renderTone(s.bass, bassRoot + semi, tm.at(barStep + st), len * tm.step * 0.9,
                   st % 4 == 0 ? 1.0 : 0.85, bus, rng);
      }
      // arpeggio over the chord tones
      if (sec.arp != ArpStyle::None) {
        // Scale degrees above the chord's root: its triad, continued through two octaves.
        const int tones[] = {0, 2, 4, 7, 9, 11, 14};
        for (int st = 0; st < 16; ++st) {
          int idx = -1;
          switch (sec.arp) {
            case ArpStyle::Up16: idx = st % 4; break;
            case ArpStyle::UpDown8:
              // Eighth notes that rise and fall: the indices run 0 1 2 3 2 1 0 1, with 4 folding
              // back to 2 and 5 to 1, and start afresh each bar.
              if (st % 2 == 0) idx = (st / 2) % 6 < 4 ? (st / 2) % 6 : 6 - (st / 2) % 6;
              break;
            case ArpStyle::Broken16: {
              static const int pat[] = {0, 2, 1, 3, 2, 4, 3, 1};
              idx = pat[st % 8];
              break;
            }
            case ArpStyle::None: break;
          }
          if (idx < 0) continue;
          const int m = degreeToMidi(s.root + 24, s.mode, chord + tones[idx]);
          renderTone(s.arp, m, tm.at(barStep + st), tm.step * 0.9, st % 4 == 0 ? 0.9 : 0.7, bus,
                     rng);
        }
      }
      // drums
      const Drum kinds[] = {Drum::Kick,    Drum::Snare, Drum::Clap, Drum::HatClosed, Drum::HatOpen,
                            Drum::Tom,     Drum::Rim,   Drum::Shaker};
      if (sec.energy >= 1) {
        for (Drum d : kinds) {
          const char* pat = drumPattern(s.drumStyle, d, sec.energy, static_cast<int>(bar));
          // At energy 1 the groove goes without its snare and clap.
          if (sec.energy == 1 && (d == Drum::Snare || d == Drum::Clap)) pat = "";
          // The test of pat[0] is what keeps an empty pattern from being read beyond its end.
          for (int st = 0; pat[0] && st < 16; ++st) {
            if (pat[st] != 'x') continue;
            // Clears room for the fill below, leaving only the kick. The starting step must agree
            // with from there.
            if (fillBar && st >= (sec.energy >= 3 ? 8 : 12) && d != Drum::Kick) continue;
            const double vel = (st % 4 == 0 ? 1.0 : 0.75) * (d == Drum::HatClosed ? 0.8 : 1.0);
            // Song, step and drum all enter the seed, so hits differ from each other while a
            // repeated render sounds the same.
            renderDrum(s.kit, d, tm.at(barStep + st), vel, s.drumGain, 1.0, bus,
                       s.seed * 1000003 + static_cast<uint64_t>(barStep + st) * 13 +
                           static_cast<uint64_t>(d));
          }
        }
        // Metal hits on the off-beat eighths, with the last one in the bar pitched up by half.
        if (s.metal && sec.energy >= 2)
          for (int st = 2; st < 16; st += 4)
            renderDrum(s.kit, Drum::Metal, tm.at(barStep + st), 0.8, s.drumGain,
                       st == 14 ? 1.5 : 1.0, bus, static_cast<uint64_t>(barStep + st));
        if (fillBar) {
          const int from = sec.energy >= 3 ? 8 : 12;
          // Toms on even steps and snares on odd ones grow louder while the pitch falls from 1.6.
          // Starting at step 8, step 15 has velocity 0.9375 and pitch 1.075.
          for (int st = from; st < 16; ++st) {
            const double v = 0.5 + 0.5 * (st - from) / (16.0 - from);
            renderDrum(s.kit, st % 2 ? Drum::Snare : Drum::Tom, tm.at(barStep + st), v, s.drumGain,
                       1.6 - 0.6 * (st - from) / (16.0 - from), bus,
                       static_cast<uint64_t>(barStep + st) * 7 + 3);
          }
        }
        if (b == 0 && sec.energy >= 2)
          renderDrum(s.kit, Drum::Crash, tm.at(barStep), 0.9, s.drumGain, 1.0, bus,
                     static_cast<uint64_t>(barStep) + 99);
      }
    }
    // melody over the section, the theme repeated as often as the section is long
    if (sec.theme >= 0) {
      const auto& th = themes[sec.theme];
      const int tlen = themeLength[sec.theme];
      // bar has already moved past the section, so its start lies sec.bars back.
      const long secStart = (bar - sec.bars) * 16;
      const long secSteps = static_cast<long>(sec.bars) * 16;
      const int lead = leadTonic + 12 * sec.leadOctave;
      for (long rep = 0; rep * tlen < secSteps; ++rep) {
        for (const auto& n : th) {
          const long st = secStart + rep * tlen + n.step;
          // A section shorter than eight bars plays only the beginning of the theme.
          if (st >= secStart + secSteps) continue;
          const double durSec = n.len * tm.step * 0.92;
          renderTone(s.lead, degreeToMidi(lead, s.mode, n.deg), tm.at(st), durSec, n.vel, bus, rng);
          if (sec.harmony) {
            const int chord = prog[static_cast<size_t>((st - secStart) / 16) % prog.size()];
            // The second voice lies a third below. A note of a beat or longer that would miss the
            // chord there drops one degree more; shorter ones may clash in passing.
            int hd = n.deg - 2;
            if (!isChordTone(hd, chord) && n.len >= 4) hd = n.deg - 3;
            renderTone(s.harm, degreeToMidi(lead, s.mode, hd), tm.at(st), durSec, n.vel * 0.8,
                       bus, rng);
          }
        }
      }
    }
  }
  // bar now points just past the last section. songSeconds allows for this extra bar and the tail
  // when the song does not loop.
  if (closing) {
    // Closing: the tonic chord held with a last hit.
    const long barStep = bar * 16;
    for (int k = 0; k < 4; ++k) {
      int m = degreeToMidi(s.root + 12, s.mode, 2 * k);
      while (m > s.root + 26) m -= 12;
      renderTone(s.pad, m, tm.at(barStep), 16 * tm.step + 1.0, 0.8, bus, rng);
    }
    renderTone(s.lead, degreeToMidi(leadTonic, s.mode, 0), tm.at(barStep), 16 * tm.step, 0.9, bus,
               rng);
    renderTone(s.bass, s.root, tm.at(barStep), 12 * tm.step, 1.0, bus, rng);
    renderDrum(s.kit, Drum::Kick, tm.at(barStep), 1.0, s.drumGain, 1.0, bus, 5);
    renderDrum(s.kit, Drum::Crash, tm.at(barStep), 1.0, s.drumGain, 1.0, bus, 6);
  }

  std::vector<float> dl, dr, rl, rr;
  // Both effects read whole send buffers, so the last note must be in the bus before they run.
  applyDelay(s, bus, dl, dr);
  applyReverb(bus, rl, rr);
  std::vector<float> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = static_cast<float>(bus.dryL[i] + 0.5 * dl[i] + s.reverb * rl[i]);
    out[2 * i + 1] = static_cast<float>(bus.dryR[i] + 0.5 * dr[i] + s.reverb * rr[i]);
  }
  return out;
}

}  // namespace

// Frame positions in order: the end of the phrase, the start of the loop, its end, and the end of
// what is rendered. Each is built on the one before, so frames - loopStart is exactly the length
// of the holding section.
StageLayout stageLayout(const Song& s) {
  StageLayout l;
  l.phraseEnd = framesOfBars(s, barsOf(s.sections));
  l.loopStart = l.phraseEnd + framesOfBars(s, kHoldLeadBars);
  l.frames = l.loopStart + framesOfBars(s, barsOf(s.holding));
  // One second beyond the loop's end, which renderSong fills with the continuing loop.
  l.rendered = l.frames + static_cast<size_t>(kRate);
  return l;
}

// With a holding section this is the time to the loop's end, without the extra second. A song that
// ends gains a bar for its closing chord and s.tail seconds for the ringing.
double songSeconds(const Song& s) {
  if (!s.holding.empty()) return static_cast<double>(stageLayout(s).frames) / kRate;
  int bars = barsOf(s.sections);
  if (!s.loop) ++bars;  // the closing chord
  return bars * 4 * 60.0 / s.bpm + (s.loop ? 0.0 : s.tail);
}

std::vector<float> renderSong(const Song& s) {
  std::vector<float> out;
  if (!s.holding.empty()) {
    // The stage's music to its phrase end, its tails ringing on for the lead bars and fading
    // there; under it from the phrase end, the holding section rendered on a circle and repeated,
    // so that from the loop start on the file is one turn of it, and its end meets its start.
    const StageLayout l = stageLayout(s);
    // Rendered without wrap or closing chord; the frames beyond the phrase end only catch its
    // tails.
    out = mixNotes(s, s.sections, l.loopStart, false, false, s.seed);
    const size_t hold = l.frames - l.loopStart;
    // hold is the circle's length, so the tails of its end ring into its own start. It gets its
    // own seed, so its random details differ from the first mix.
    const auto circle = mixNotes(s, s.holding, hold, true, false, s.seed * 7 + 3);
    // Keeps the samples already there and adds silence up to the rendered length.
    out.resize(l.rendered * 2, 0.0f);
    const size_t fadeFrom = (l.phraseEnd + l.loopStart) / 2;
    for (size_t i = fadeFrom; i < l.loopStart; ++i) {
      const double x = static_cast<double>(i - fadeFrom) / static_cast<double>(l.loopStart - fadeFrom);
      // g squared falls from 1 through 0.5 at the midpoint towards 0 at the loop start. Anything
      // of the first mix left beyond that point would sound once and break the repeat.
      const double g = std::cos(x * kPi / 2.0);
      out[2 * i] *= static_cast<float>(g * g);
      out[2 * i + 1] *= static_cast<float>(g * g);
    }
    for (size_t i = l.phraseEnd; i < l.rendered; ++i) {
      // Frames that are hold apart read the same circle frame, so the music at l.frames equals
      // that at l.loopStart.
      const size_t k = (i - l.phraseEnd) % hold;
      out[2 * i] += circle[2 * k];
      out[2 * i + 1] += circle[2 * k + 1];
    }
  } else {
    // A looping song is exactly its bars long (to the frame), so it joins itself without a seam.
    const size_t frames = s.loop ? framesOfBars(s, barsOf(s.sections))
                                 : static_cast<size_t>(std::llround(songSeconds(s) * kRate));
    out = mixNotes(s, s.sections, frames, s.loop, !s.loop, s.seed);
  }
  // Clipping treats each sample on its own, so it leaves a repeating signal repeating.
  for (float& v : out) v = static_cast<float>(softClip(v * 0.9));
  // From the loop start the tone filters run on a repeating signal, so they repeat with it.
  shapeTone(s.tone, out, s.loop);
  normalize(out, 0.8);  // the level is set later, by loudness
  if (!s.holding.empty()) {
    fadeEdges(out, 2, 0.005, 0.0);  // the first kick's click would start the stage with a tick
  } else if (!s.loop) {
    // Only a song that ends is faded here; on a looping one a fade would leave a dip at the join.
    fadeEdges(out, 2, 0.002, 0.5);
  }
  return out;
}

}  // namespace synth
