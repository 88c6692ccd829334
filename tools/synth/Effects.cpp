// The game's sound effects. Each is short, mono and built so that it reads at once for what it
// does: shots are bright chirps, hits are clicks, pick-ups chime upwards, hurt and death fall.
#include "Effects.h"

#include "Dsp.h"
#include "Mastering.h"

namespace synth {
namespace {

using Buf = std::vector<float>;

Buf make(double seconds) { return Buf(static_cast<size_t>(seconds * kRate), 0.0f); }

// A pitch glide from f0 to f1 (exponential), shaped by an amplitude envelope.
void chirp(Buf& b, double start, double len, Wave w, double f0, double f1, double gain,
           double decay, double cutoff = 20000, double q = 0.7) {
  Osc o;
  Svf f;
  f.set(cutoff, q);
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>(len * kRate);
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = f0 * std::pow(f1 / f0, t / len);
    const double env = std::exp(-t / decay) * std::min(1.0, t / 0.002);
    f.process(o.next(w, hz));
    b[s0 + i] += static_cast<float>(f.low * env * gain);
  }
}

// Filtered noise with a cutoff glide and an envelope.
void noiseBurst(Buf& b, double start, double len, double c0, double c1, double q, double gain,
                double decay, uint64_t seed, bool band = false, double attack = 0.001) {
  Rng r(seed);
  Svf f;
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>(len * kRate);
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (i % 8 == 0) f.set(c0 * std::pow(c1 / c0, t / len), q);
    const double env = std::exp(-t / decay) * std::min(1.0, t / attack);
    f.process(r.noise());
    b[s0 + i] += static_cast<float>((band ? f.band : f.low) * env * gain);
  }
}

// Two-operator FM tone: metallic and bell-like sounds.
void fm(Buf& b, double start, double len, double hz, double ratio, double index, double indexDecay,
        double gain, double decay) {
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>(len * kRate);
  double pc = 0, pm = 0;
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double mod = std::sin(kTwoPi * pm) * index * std::exp(-t / indexDecay);
    const double v = std::sin(kTwoPi * pc + mod);
    pc += hz / kRate;
    pm += hz * ratio / kRate;
    pc -= std::floor(pc);
    pm -= std::floor(pm);
    b[s0 + i] += static_cast<float>(v * gain * std::exp(-t / decay) * std::min(1.0, t / 0.001));
  }
}

// Every effect's peak is this much under the level it is designed for (about -10.5 dB): many of
// them sound at once in play (shots, hits, splats and explosions on the same frames), and their
// sum with the music has to stay under full scale. The music is levelled to sit 3-4 dB under the
// effects in play (main.cpp).
constexpr double kEffectsLevel = 0.3;

Buf finish(Buf b, double peak = 0.9) {
  for (auto& s : b) s = static_cast<float>(softClip(s));
  // Narrow pulses and lopsided clipping leave a sound off centre: take the offset out.
  blockDc(b, 1, kRate, 20.0, false);
  fadeEdges(b, 1, 0.0005, 0.01);
  removeMean(b, 1);
  normalize(b, peak * kEffectsLevel);
  return b;
}

Buf shoot() {  // the player's shot: a quick bright "pew"
  Buf b = make(0.11);
  chirp(b, 0, 0.11, Wave::Square, 1900, 650, 0.5, 0.035, 5000);
  chirp(b, 0, 0.06, Wave::Sine, 3800, 1200, 0.2, 0.015);
  return finish(b, 0.7);
}

Buf enemyShoot() {  // enemy fire: lower, buzzier, falling
  Buf b = make(0.16);
  chirp(b, 0, 0.16, Wave::Saw, 900, 260, 0.6, 0.05, 2600, 2.0);
  noiseBurst(b, 0, 0.04, 3000, 1500, 0.8, 0.3, 0.01, 11);
  return finish(b, 0.65);
}

Buf explosionBass() {  // a deep boom: thump plus rumbling noise
  Buf b = make(1.1);
  chirp(b, 0, 0.5, Wave::Sine, 120, 35, 1.0, 0.22);
  noiseBurst(b, 0, 1.1, 900, 90, 0.9, 1.2, 0.28, 21);
  noiseBurst(b, 0, 0.08, 5000, 2000, 0.7, 0.5, 0.02, 22);
  return finish(b, 0.95);
}

Buf hit() {  // a bullet striking an enemy: short crisp click
  Buf b = make(0.09);
  noiseBurst(b, 0, 0.09, 6000, 2500, 1.2, 0.9, 0.015, 31, true);
  chirp(b, 0, 0.05, Wave::Triangle, 1400, 900, 0.5, 0.012);
  return finish(b, 0.6);
}

Buf bossHit() {  // striking armour: a metallic clank
  Buf b = make(0.22);
  fm(b, 0, 0.22, 520, 1.41, 6.0, 0.05, 0.7, 0.06);
  fm(b, 0, 0.22, 1230, 2.76, 3.0, 0.03, 0.3, 0.04);
  noiseBurst(b, 0, 0.04, 7000, 4000, 1.0, 0.4, 0.008, 41, true);
  return finish(b, 0.7);
}

Buf collect() {  // a pick-up: two bright rising chime notes
  Buf b = make(0.22);
  fm(b, 0, 0.12, midiToHz(88), 2.0, 1.2, 0.05, 0.5, 0.06);
  fm(b, 0.06, 0.16, midiToHz(95), 2.0, 1.2, 0.05, 0.55, 0.07);
  return finish(b, 0.6);
}

Buf menuOver() {  // focus moving between buttons: a soft tick
  Buf b = make(0.05);
  chirp(b, 0, 0.05, Wave::Sine, 2200, 1800, 0.8, 0.012);
  return finish(b, 0.45);
}

Buf menuClick() {  // a confirm: two-tone blip upwards
  Buf b = make(0.13);
  chirp(b, 0, 0.05, Wave::Square, 880, 880, 0.4, 0.03, 4000);
  chirp(b, 0.045, 0.08, Wave::Square, 1320, 1320, 0.4, 0.035, 4000);
  noiseBurst(b, 0, 0.01, 8000, 6000, 0.7, 0.3, 0.003, 51);
  return finish(b, 0.55);
}

// A rising arpeggio of midi notes, each a short square blip.
Buf arpeggio(const std::vector<int>& notes, double step, double noteLen, Wave w, double tail,
             double cutoff) {
  Buf b = make(step * (notes.size() - 1) + noteLen + tail);
  for (size_t i = 0; i < notes.size(); ++i) {
    const double hz = midiToHz(notes[i]);
    chirp(b, step * i, noteLen + tail, w, hz, hz * 1.003, 0.4, noteLen * 0.7, cutoff);
  }
  return b;
}

Buf powerUp() {  // power rising: quick major arpeggio climbing
  Buf b = arpeggio({72, 76, 79, 84, 88}, 0.055, 0.09, Wave::Pulse25, 0.12, 6000);
  chirp(b, 0, 0.35, Wave::Sine, 400, 1600, 0.2, 0.2);
  return finish(b, 0.6);
}

Buf lifeUp() {  // an extra life: a little fanfare with sparkle on top
  Buf b = arpeggio({67, 72, 76, 79, 84, 88, 91}, 0.06, 0.12, Wave::Square, 0.25, 5000);
  fm(b, 0.36, 0.5, midiToHz(96), 3.0, 2.0, 0.1, 0.35, 0.15);
  fm(b, 0.42, 0.5, midiToHz(100), 3.0, 2.0, 0.1, 0.3, 0.15);
  return finish(b, 0.65);
}

Buf hurt() {  // taking a hit: falling buzzy square and a crunch
  Buf b = make(0.4);
  chirp(b, 0, 0.4, Wave::Square, 520, 110, 0.6, 0.14, 2200, 1.5);
  chirp(b, 0, 0.4, Wave::Square, 535, 113, 0.4, 0.14, 2200, 1.5);
  noiseBurst(b, 0, 0.12, 4000, 800, 1.0, 0.6, 0.04, 61);
  return finish(b, 0.8);
}

Buf dead() {  // the last life lost: a long fall into an explosion
  Buf b = make(1.6);
  chirp(b, 0, 0.9, Wave::Saw, 880, 55, 0.6, 0.5, 3000, 1.2);
  chirp(b, 0, 0.9, Wave::Saw, 890, 56, 0.4, 0.5, 3000, 1.2);
  noiseBurst(b, 0.25, 1.35, 2500, 120, 0.8, 1.1, 0.35, 71);
  chirp(b, 0.25, 0.6, Wave::Sine, 110, 30, 0.9, 0.25);
  return finish(b, 0.9);
}

Buf shieldOn() {  // a shield rising: a sweeping hum with shimmer
  Buf b = make(0.6);
  Osc o1, o2;
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 220 * std::pow(2.0, t / 0.35);
    if (i % 8 == 0) f.set(400 + 5000 * t / 0.6, 3.0);
    f.process(o1.next(Wave::Saw, hz) + o2.next(Wave::Saw, hz * 1.5 * 1.004));
    const double env = std::min(1.0, t / 0.05) * std::exp(-std::max(0.0, t - 0.3) / 0.12);
    b[i] = static_cast<float>(f.band * env * 0.6 * (1.0 + 0.3 * std::sin(kTwoPi * 18 * t)));
  }
  fm(b, 0.25, 0.35, 1760, 3.01, 1.5, 0.1, 0.2, 0.1);
  return finish(b, 0.6);
}

Buf shieldOff() {  // the shield collapsing: the same hum sweeping down
  Buf b = make(0.5);
  Osc o1, o2;
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 880 * std::pow(0.5, t / 0.2);
    if (i % 8 == 0) f.set(5000 - 4500 * t / 0.5, 3.0);
    f.process(o1.next(Wave::Saw, hz) + o2.next(Wave::Saw, hz * 1.5 * 1.004));
    const double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.15);
    b[i] = static_cast<float>(f.band * env * 0.7);
  }
  return finish(b, 0.55);
}

Buf shieldBullet() {  // a bullet bouncing off the shield: a high glassy ping
  Buf b = make(0.2);
  fm(b, 0, 0.2, 2350, 1.5, 2.5, 0.02, 0.6, 0.05);
  chirp(b, 0, 0.05, Wave::Triangle, 4000, 2500, 0.3, 0.01);
  return finish(b, 0.55);
}

Buf noSpecial() {  // not enough power: a low "nuh-uh" buzz
  Buf b = make(0.3);
  chirp(b, 0, 0.12, Wave::Square, 196, 196, 0.5, 0.2, 1200);
  chirp(b, 0.14, 0.16, Wave::Square, 147, 147, 0.5, 0.2, 1200);
  return finish(b, 0.6);
}

Buf missileLaunch() {  // a missile: ignition thump and a rising whoosh
  Buf b = make(0.8);
  chirp(b, 0, 0.25, Wave::Sine, 160, 60, 0.8, 0.08);
  noiseBurst(b, 0, 0.8, 400, 4500, 2.0, 1.0, 0.35, 81, true, 0.08);
  noiseBurst(b, 0, 0.06, 6000, 3000, 0.7, 0.4, 0.015, 82);
  return finish(b, 0.75);
}

// Splats: an enemy bursting. Wet squelches with their own pitch and colour; the low ones add
// weight underneath.
Buf splat(uint64_t seed, bool low) {
  Rng r(seed);
  const double len = low ? r.range(0.3, 0.42) : r.range(0.2, 0.32);
  Buf b = make(len);
  const double c0 = low ? r.range(700, 1100) : r.range(1600, 2800);
  const double c1 = low ? r.range(90, 160) : r.range(250, 500);
  noiseBurst(b, 0, len, c0, c1, r.range(3.0, 6.0), 1.2, len * 0.35, seed * 7 + 1, true);
  // A few small droplets after the burst.
  for (int k = 0; k < 3; ++k) {
    const double at = r.range(0.03, len * 0.6);
    const double f0 = low ? r.range(250, 450) : r.range(600, 1200);
    chirp(b, at, 0.06, Wave::Sine, f0, f0 * 0.5, 0.35, 0.02);
  }
  if (low) chirp(b, 0, 0.2, Wave::Sine, r.range(90, 120), 40, 0.9, 0.08);
  return finish(b, low ? 0.85 : 0.7);
}

}  // namespace

std::vector<std::pair<std::string, std::vector<float>>> makeEffects() {
  std::vector<std::pair<std::string, std::vector<float>>> v;
  v.emplace_back("shoot", shoot());
  v.emplace_back("explosion_bass", explosionBass());
  v.emplace_back("hit", hit());
  v.emplace_back("collect", collect());
  v.emplace_back("enemy_shoot", enemyShoot());
  v.emplace_back("menu_over", menuOver());
  v.emplace_back("menu_click", menuClick());
  v.emplace_back("powerup", powerUp());
  v.emplace_back("lifeup", lifeUp());
  v.emplace_back("hurt", hurt());
  v.emplace_back("dead", dead());
  v.emplace_back("bosshit", bossHit());
  v.emplace_back("shield_on", shieldOn());
  v.emplace_back("shield_off", shieldOff());
  v.emplace_back("shield_bullet", shieldBullet());
  v.emplace_back("no_special", noSpecial());
  v.emplace_back("missile_launch", missileLaunch());
  for (int i = 1; i <= 9; ++i) v.emplace_back("splat" + std::to_string(i), splat(900 + i, i > 5));
  return v;
}

}  // namespace synth
