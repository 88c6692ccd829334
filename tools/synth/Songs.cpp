// The game's music. Each of the five districts sounds like its own place: its own lead, drum
// kit, tempo, tone and stereo image, shared by its stage track and its boss track. The boss
// tracks run faster, in darker modes, with heavier drums and a doubled melody.
#include "Music.h"

#include <cmath>

namespace synth {
namespace {

// ---- instruments

Instrument superSawLead() {
  Instrument i;
  i.wave = Wave::Saw;
  i.unison = 3;
  i.detuneCents = 14;
  i.spread = 0.3;
  i.amp = {0.01, 0.25, 0.75, 0.18};
  i.cutoff = 1800;
  i.cutoffEnv = 3500;
  i.filterDecay = 0.25;
  i.q = 1.0;
  i.vibrato = 0.15;
  i.gain = 0.2;
  i.delaySend = 0.35;
  i.reverbSend = 0.25;
  return i;
}

Instrument squareLead(Wave w = Wave::Square) {
  Instrument i;
  i.wave = w;
  i.amp = {0.005, 0.2, 0.7, 0.12};
  i.cutoff = 2500;
  i.cutoffEnv = 2000;
  i.q = 0.8;
  i.vibrato = 0.12;
  i.gain = 0.17;
  i.delaySend = 0.3;
  i.reverbSend = 0.2;
  return i;
}

Instrument fluteLead() {
  Instrument i;
  i.wave = Wave::Triangle;
  i.amp = {0.03, 0.3, 0.85, 0.25};
  i.cutoff = 6000;
  i.vibrato = 0.2;
  i.vibratoRate = 5.0;
  i.gain = 0.34;
  i.delaySend = 0.25;
  i.reverbSend = 0.4;
  return i;
}

Instrument brassLead() {
  Instrument i;
  i.fmRatio = 1.0;
  i.fmIndex = 2.6;
  i.fmDecay = 0.25;
  i.amp = {0.02, 0.3, 0.75, 0.18};
  i.cutoff = 5000;
  i.vibrato = 0.12;
  i.gain = 0.26;
  i.delaySend = 0.2;
  i.reverbSend = 0.3;
  return i;
}

Instrument bell(double pan = 0.25) {
  Instrument i;
  i.fmRatio = 3.5;
  i.fmIndex = 2.5;
  i.fmDecay = 0.2;
  i.amp = {0.002, 0.5, 0.0, 0.4};
  i.cutoff = 9000;
  i.keyTrack = 0;
  i.gain = 0.13;
  i.pan = pan;
  i.delaySend = 0.3;
  i.reverbSend = 0.3;
  return i;
}

Instrument pluck(double pan = 0.3) {
  Instrument i;
  i.wave = Wave::Saw;
  i.amp = {0.002, 0.18, 0.0, 0.1};
  i.cutoff = 500;
  i.cutoffEnv = 3500;
  i.filterDecay = 0.09;
  i.q = 1.5;
  i.gain = 0.15;
  i.pan = pan;
  i.delaySend = 0.3;
  i.reverbSend = 0.2;
  return i;
}

Instrument sawPad() {
  Instrument i;
  i.wave = Wave::Saw;
  i.unison = 5;
  i.detuneCents = 18;
  i.spread = 0.8;
  i.amp = {0.35, 0.5, 0.8, 0.6};
  i.cutoff = 1100;
  i.keyTrack = 0.2;
  i.gain = 0.065;
  i.reverbSend = 0.5;
  return i;
}

Instrument softPad() {
  Instrument i;
  i.wave = Wave::Triangle;
  i.unison = 3;
  i.detuneCents = 10;
  i.spread = 0.7;
  i.amp = {0.5, 0.5, 0.9, 0.9};
  i.cutoff = 2500;
  i.gain = 0.085;
  i.reverbSend = 0.6;
  return i;
}

Instrument ePiano() {
  Instrument i;
  i.fmRatio = 1.0;
  i.fmIndex = 1.8;
  i.fmDecay = 0.5;
  i.amp = {0.003, 1.2, 0.3, 0.35};
  i.cutoff = 5000;
  i.keyTrack = 0;
  i.gain = 0.09;
  i.reverbSend = 0.3;
  return i;
}

Instrument sawBass(double drive = 0.3) {
  Instrument i;
  i.wave = Wave::Saw;
  i.sub = true;
  i.amp = {0.003, 0.2, 0.6, 0.06};
  i.cutoff = 250;
  i.cutoffEnv = 1500;
  i.filterDecay = 0.12;
  i.q = 1.4;
  i.keyTrack = 0.3;
  i.gain = 0.34;
  i.drive = drive;
  i.reverbSend = 0.0;
  return i;
}

Instrument squareBass(double drive = 0.2) {
  Instrument i = sawBass(drive);
  i.wave = Wave::Square;
  i.cutoff = 400;
  i.cutoffEnv = 1200;
  i.gain = 0.28;
  return i;
}

Instrument slapBass() {
  Instrument i;
  i.fmRatio = 1.0;
  i.fmIndex = 3.0;
  i.fmDecay = 0.07;
  i.amp = {0.002, 0.3, 0.5, 0.05};
  i.cutoff = 1500;
  i.keyTrack = 0;
  i.gain = 0.42;
  return i;
}

Instrument softBass() {
  Instrument i;
  i.wave = Wave::Triangle;
  i.sub = true;
  i.amp = {0.01, 0.3, 0.8, 0.15};
  i.cutoff = 900;
  i.keyTrack = 0;
  i.gain = 0.42;
  return i;
}

Instrument harmonyOf(Instrument lead) {
  lead.gain *= 0.6;
  lead.pan = -0.35;
  lead.vibrato *= 0.5;
  return lead;
}

// ---- the districts

// What a district's stage and boss tracks share: the instruments, the drum kit, the tone and the
// stereo image.
struct District {
  Instrument lead, harm, pad, bass, arp;
  DrumKit kit;
  MasterTone tone;
  double reverb = 0.5;
};

// Neon District: synthwave under neon signs. Wide detuned saws, a booming kick with claps and
// crisp hats, ping-pong echoes; scooped mids, deep lows and sparkle.
District neon() {
  District d;
  d.lead = superSawLead();
  d.lead.unison = 5;
  d.lead.detuneCents = 18;
  d.lead.spread = 0.8;
  d.harm = harmonyOf(squareLead());
  d.harm.pan = -0.6;
  d.pad = sawPad();
  d.pad.spread = 1.0;
  d.bass = sawBass();
  d.arp = pluck(0.6);
  d.kit.kickHz = 44;
  d.kit.kickSweep = 90;
  d.kit.kickDecay = 0.34;
  d.kit.kickClick = 0.2;
  d.kit.clapHz = 1500;
  d.kit.hatHz = 9500;
  d.kit.hatDecay = 0.02;
  d.kit.hatGain = 0.55;
  d.kit.spread = 0.6;
  d.kit.room = 0.08;
  d.tone = {90, 3, 900, -5, 0.6, 8000, 4, 1.5};
  return d;
}

// Industrial Complex: a factory floor. A driven narrow pulse lead, grinding square bass, hard
// short kicks, clanking metal; dark, heavy in the low mids and nearly mono.
District industrial() {
  District d;
  d.lead = squareLead(Wave::Pulse25);
  d.lead.drive = 0.5;
  d.lead.cutoff = 1400;
  d.lead.cutoffEnv = 1200;
  d.harm = harmonyOf(squareLead());
  d.harm.pan = 0.1;
  d.pad = sawPad();
  d.pad.cutoff = 600;
  d.pad.spread = 0.2;
  d.bass = squareBass(0.8);
  d.arp = bell(0.1);
  d.arp.fmRatio = 2.76;
  d.arp.fmIndex = 4.0;
  d.kit.kickHz = 56;
  d.kit.kickSweep = 170;
  d.kit.kickDecay = 0.13;
  d.kit.kickClick = 0.8;
  d.kit.kickDrive = 3.0;
  d.kit.snareHz = 240;
  d.kit.snareNoiseHz = 1100;
  d.kit.snareDecay = 0.12;
  d.kit.hatHz = 4500;
  d.kit.hatDecay = 0.03;
  d.kit.metalHz = 320;
  d.kit.metalRatio = 2.76;
  d.kit.spread = 0.12;
  d.tone = {160, 3, 380, 5, 0.9, 3500, -8, 0.5};
  d.reverb = 0.35;
  return d;
}

// Roof Gardens: open sky over the city. A breathy flute and bells over soft pads, a light bass,
// brushed drums and shakers; little low end, an airy top, as wide as it gets.
District gardens() {
  District d;
  d.lead = fluteLead();
  d.lead.pan = -0.15;
  d.harm = bell(0.5);
  d.pad = softPad();
  d.pad.spread = 1.0;
  d.bass = softBass();
  d.bass.cutoff = 600;
  d.bass.gain = 0.34;
  d.arp = bell(0.6);
  d.kit.kickHz = 64;
  d.kit.kickSweep = 60;
  d.kit.kickDecay = 0.1;
  d.kit.kickClick = 0.05;
  d.kit.kickDrive = 1.0;
  d.kit.snareHz = 260;
  d.kit.snareNoiseHz = 4200;
  d.kit.snareDecay = 0.05;
  d.kit.snareBody = 0.25;
  d.kit.hatHz = 11000;
  d.kit.hatDecay = 0.02;
  d.kit.hatGain = 0.42;
  d.kit.spread = 0.7;
  d.kit.room = 0.25;
  d.tone = {180, -5, 600, -1, 0.7, 6500, 3, 1.4};
  d.reverb = 0.75;
  return d;
}

// Residential District: a band on a street corner. Brass and electric piano panned apart, slap
// bass, a tight dry kit; forward mids, a soft top, a natural stereo stage.
District residential() {
  District d;
  d.lead = brassLead();
  d.lead.pan = 0.35;
  d.harm = harmonyOf(brassLead());
  d.harm.pan = -0.55;
  d.pad = ePiano();
  d.pad.pan = -0.45;
  d.bass = slapBass();
  d.arp = pluck(0.65);
  d.kit.kickHz = 60;
  d.kit.kickSweep = 120;
  d.kit.kickDecay = 0.1;
  d.kit.kickClick = 0.4;
  d.kit.snareHz = 210;
  d.kit.snareNoiseHz = 2500;
  d.kit.snareDecay = 0.09;
  d.kit.snareBody = 0.8;
  d.kit.hatHz = 7000;
  d.kit.hatDecay = 0.03;
  d.kit.spread = 0.45;
  d.tone = {100, -3, 1400, 6, 0.6, 7000, -6, 1.0};
  d.reverb = 0.3;
  return d;
}

// Downtown: the towers at the heart of it all. A huge detuned square lead, brass answers, a
// booming kick and a big roomy snare; deep sub, bright presence, wide.
District downtown() {
  District d;
  d.lead.wave = Wave::Square;
  d.lead.unison = 5;
  d.lead.detuneCents = 26;
  d.lead.spread = 0.6;
  d.lead.amp = {0.01, 0.3, 0.8, 0.2};
  d.lead.cutoff = 2600;
  d.lead.cutoffEnv = 2500;
  d.lead.q = 1.1;
  d.lead.vibrato = 0.1;
  d.lead.gain = 0.2;
  d.lead.drive = 0.3;
  d.lead.delaySend = 0.3;
  d.lead.reverbSend = 0.3;
  d.harm = harmonyOf(brassLead());
  d.pad = sawPad();
  d.pad.spread = 0.7;
  d.bass = sawBass(0.5);
  d.arp = pluck(-0.4);
  d.kit.kickHz = 40;
  d.kit.kickSweep = 140;
  d.kit.kickDecay = 0.3;
  d.kit.kickClick = 0.5;
  d.kit.kickDrive = 2.2;
  d.kit.snareHz = 170;
  d.kit.snareNoiseHz = 1600;
  d.kit.snareDecay = 0.16;
  d.kit.snareBody = 0.9;
  d.kit.hatHz = 8500;
  d.kit.tomHz = 80;
  d.kit.spread = 0.35;
  d.kit.room = 0.3;
  d.tone = {70, 6, 3000, 4, 1.0, 10000, -2, 1.3};
  d.reverb = 0.6;
  return d;
}

Song withDistrict(Song s, const District& d) {
  s.lead = d.lead;
  s.harm = d.harm;
  s.pad = d.pad;
  s.bass = d.bass;
  s.arp = d.arp;
  s.kit = d.kit;
  s.tone = d.tone;
  s.reverb = d.reverb;
  return s;
}

// ---- forms

// A stage track whose music ends its phrase `seconds` in, where the boss music comes at 60 frames
// a second: whole bars (the tempo eased to fit them exactly), the last two the cadence (the
// progression added last) into the tonic. Then a holding section in the same style loops until
// the boss music comes, however late: a groove, then the first theme over it.
void fitStage(Song& s, double seconds, std::vector<int> cadence, ArpStyle introArp,
              ArpStyle arp) {
  s.loop = false;
  s.lengthSeconds = seconds;
  s.progs.push_back(std::move(cadence));
  const int bars = std::max(8, static_cast<int>(std::lround(seconds * s.bpm / 240.0)));
  s.bpm = bars * 240.0 / seconds;
  s.sections = longStageForm(bars, static_cast<int>(s.progs.size()) - 1, introArp, arp);
  s.holding = {
      {8, 0, 2, -1, false, arp, true, true, 0},
      {8, 0, 3, 0, true, arp, true, true, 0},
  };
}

// Boss form: no quiet intro; two themes trading places at full tilt, the second time an octave up.
std::vector<Section> bossForm(double bpm, ArpStyle arp) {
  std::vector<Section> v{
      {4, 0, 2, -1, false, arp, true, true, 0},
      {8, 0, 3, 0, true, ArpStyle::None, true, true, 0},
      {8, 1, 2, 1, false, arp, true, true, 0},
      {8, 0, 3, 0, true, arp, true, true, 1},
      {4, 1, 1, -1, false, arp, true, false, 0},
      {8, 1, 3, 1, true, arp, true, true, 1},
  };
  const double bar = 240.0 / bpm;
  int bars = 40;
  while (bars * bar < 61.0) {
    v.push_back(Section{8, 0, 3, 0, true, arp, true, true, 0});
    bars += 8;
  }
  v.push_back(Section{4, 1, 3, -1, false, arp, true, true, 0});
  return v;
}

Song base(const std::string& name, int root, Mode mode, double bpm, uint64_t seed) {
  Song s;
  s.name = name;
  s.root = root;
  s.mode = mode;
  s.bpm = bpm;
  s.seed = seed;
  return s;
}

}  // namespace

std::vector<Song> allSongs(const std::vector<double>& stageSeconds) {
  std::vector<Song> v;
  auto secondsOf = [&](int stage) {
    return static_cast<size_t>(stage) <= stageSeconds.size()
               ? stageSeconds[static_cast<size_t>(stage - 1)]
               : 120.0;
  };

  {  // Neon District: driving synthwave in E minor
    Song s = withDistrict(base("stage1", 40, Mode::Minor, 124, 101), neon());
    s.progs = {{0, 5, 2, 6, 0, 5, 2, 6}, {3, 0, 5, 6, 3, 0, 4, 4}};
    s.bassStyle = BassStyle::Octave8;
    s.drumStyle = DrumStyle::Four;
    fitStage(s, secondsOf(1), {5, 6}, ArpStyle::Up16, ArpStyle::Up16);
    v.push_back(s);
  }
  {  // Industrial Complex: mechanical, D phrygian, clanking metal
    Song s = withDistrict(base("stage2", 38, Mode::Phrygian, 106, 202), industrial());
    s.progs = {{0, 0, 1, 0, 0, 0, 6, 1}, {0, 6, 5, 1, 3, 6, 1, 1}};
    s.bassStyle = BassStyle::Drive16;
    s.drumStyle = DrumStyle::Industrial;
    s.metal = true;
    fitStage(s, secondsOf(2), {6, 1}, ArpStyle::Broken16, ArpStyle::Broken16);
    v.push_back(s);
  }
  {  // Roof Gardens: airy F lydian with a swung shuffle
    Song s = withDistrict(base("stage3", 41, Mode::Lydian, 94, 303), gardens());
    s.progs = {{0, 1, 0, 4, 0, 1, 3, 4}, {5, 3, 0, 4, 5, 3, 1, 4}};
    s.bassStyle = BassStyle::Walk;
    s.drumStyle = DrumStyle::Shuffle;
    s.swing = 0.3;
    s.drumGain = 0.8;
    fitStage(s, secondsOf(3), {3, 4}, ArpStyle::UpDown8, ArpStyle::UpDown8);
    v.push_back(s);
  }
  {  // Residential District: funky G dorian, slap bass and electric piano
    Song s = withDistrict(base("stage4", 43, Mode::Dorian, 114, 404), residential());
    s.progs = {{0, 3, 0, 3, 0, 3, 6, 4}, {6, 3, 0, 0, 6, 3, 4, 4}};
    s.bassStyle = BassStyle::Syncop;
    s.drumStyle = DrumStyle::Break;
    s.swing = 0.12;
    fitStage(s, secondsOf(4), {3, 4}, ArpStyle::None, ArpStyle::Broken16);
    v.push_back(s);
  }
  {  // Downtown: urgent and epic, C# harmonic minor
    Song s = withDistrict(base("stage5", 37, Mode::HarmonicMinor, 136, 505), downtown());
    s.progs = {{0, 5, 3, 4, 0, 5, 3, 4}, {5, 2, 3, 4, 5, 2, 1, 4}};
    s.bassStyle = BassStyle::Drive16;
    s.drumStyle = DrumStyle::Four;
    fitStage(s, secondsOf(5), {3, 4}, ArpStyle::Up16, ArpStyle::Up16);
    v.push_back(s);
  }

  // ---- bosses: each in its district's sound, tempos far apart
  {  // B harmonic minor, galloping
    Song s = withDistrict(base("boss1", 47, Mode::HarmonicMinor, 156, 1101), neon());
    s.progs = {{0, 0, 5, 4, 0, 0, 5, 4}, {3, 4, 0, 5, 3, 4, 4, 4}};
    s.sections = bossForm(s.bpm, ArpStyle::Up16);
    s.bass.drive = 0.6;
    s.bassStyle = BassStyle::Gallop;
    s.drumStyle = DrumStyle::Four;
    v.push_back(s);
  }
  {  // F phrygian, the factory's machine at full speed
    Song s = withDistrict(base("boss2", 41, Mode::Phrygian, 136, 2202), industrial());
    s.progs = {{0, 1, 0, 6, 0, 1, 0, 1}, {0, 1, 3, 1, 5, 6, 1, 1}};
    s.sections = bossForm(s.bpm, ArpStyle::Broken16);
    s.bassStyle = BassStyle::Drive16;
    s.drumStyle = DrumStyle::Industrial;
    s.metal = true;
    v.push_back(s);
  }
  {  // G# minor, a storm over the gardens: halftime drums, bells and flute
    Song s = withDistrict(base("boss3", 44, Mode::Minor, 122, 3303), gardens());
    s.progs = {{0, 6, 5, 6, 0, 6, 5, 4}, {3, 4, 5, 4, 3, 4, 6, 6}};
    s.sections = bossForm(s.bpm, ArpStyle::UpDown8);
    s.bassStyle = BassStyle::Octave8;
    s.drumStyle = DrumStyle::Halftime;
    s.drumGain = 0.9;
    v.push_back(s);
  }
  {  // D harmonic minor, the band at full tilt over broken beats
    Song s = withDistrict(base("boss4", 38, Mode::HarmonicMinor, 146, 4404), residential());
    s.progs = {{0, 4, 5, 4, 0, 4, 5, 4}, {3, 1, 4, 4, 5, 3, 1, 4}};
    s.sections = bossForm(s.bpm, ArpStyle::Broken16);
    s.bassStyle = BassStyle::Syncop;
    s.drumStyle = DrumStyle::Break;
    v.push_back(s);
  }
  {  // C harmonic minor, the last fight: fastest, loudest, everything at once
    Song s = withDistrict(base("boss5", 36, Mode::HarmonicMinor, 176, 5505), downtown());
    s.progs = {{0, 5, 1, 4, 0, 5, 1, 4}, {0, 3, 5, 4, 3, 1, 4, 4}};
    s.sections = bossForm(s.bpm, ArpStyle::Up16);
    s.bass.drive = 0.8;
    s.bassStyle = BassStyle::Drive16;
    s.drumStyle = DrumStyle::Blast;
    s.metal = true;
    v.push_back(s);
  }

  // ---- menus and jingles
  {  // pause and main menu: calm Db major, lazy swing, loops
    Song s = base("pause", 37, Mode::Major, 84, 6606);
    s.progs = {{0, 5, 3, 4, 0, 5, 1, 4}, {3, 4, 2, 5, 3, 4, 0, 0}};
    s.sections = {
        {4, 0, 1, -1, false, ArpStyle::UpDown8, true, false, 0},
        {8, 0, 2, 0, false, ArpStyle::None, true, false, 0},
        {8, 1, 2, 1, false, ArpStyle::UpDown8, true, false, 0},
        {8, 0, 2, 0, true, ArpStyle::None, true, true, 0},
    };
    s.lead = fluteLead();
    s.harm = harmonyOf(ePiano());
    s.pad = ePiano();
    s.bass = softBass();
    s.arp = bell();
    s.bassStyle = BassStyle::Walk;
    s.drumStyle = DrumStyle::Light;
    s.swing = 0.3;
    s.drumGain = 0.7;
    s.reverb = 0.7;
    v.push_back(s);
  }
  {  // game over: slow A minor, falling, ends on the tonic
    Song s = base("loss", 45, Mode::Minor, 72, 7707);
    s.loop = false;
    s.progs = {{0, 5, 3, 4, 0, 5, 3, 4}};
    s.sections = {{4, 0, 0, 0, false, ArpStyle::None, true, false, 0}};
    s.lead = fluteLead();
    s.harm = harmonyOf(fluteLead());
    s.pad = softPad();
    s.bass = softBass();
    s.arp = bell();
    s.bassStyle = BassStyle::Whole;
    s.drumStyle = DrumStyle::Light;
    s.tail = 3.5;
    s.reverb = 0.8;
    v.push_back(s);
  }
  {  // stage complete: a bright Bb major tally jingle
    Song s = base("stats", 46, Mode::Major, 124, 8808);
    s.loop = false;
    s.progs = {{0, 3, 4, 0, 0, 3, 4, 4}};
    s.sections = {{4, 0, 2, 0, true, ArpStyle::Up16, true, true, 0}};
    s.lead = squareLead();
    s.harm = harmonyOf(squareLead());
    s.pad = sawPad();
    s.bass = sawBass(0.2);
    s.arp = pluck();
    s.bassStyle = BassStyle::Octave8;
    s.drumStyle = DrumStyle::Four;
    s.tail = 2.5;
    v.push_back(s);
  }
  {  // victory: triumphant C major with brass, ends in a held chord
    Song s = base("victory", 36, Mode::Major, 112, 9909);
    s.loop = false;
    s.progs = {{0, 4, 5, 3, 0, 4, 3, 4}, {5, 3, 0, 4, 5, 3, 4, 4}};
    s.sections = {
        {4, 0, 1, -1, false, ArpStyle::Up16, true, true, 0},
        {8, 0, 2, 0, false, ArpStyle::Up16, true, true, 0},
        {8, 1, 3, 1, true, ArpStyle::Up16, true, true, 0},
        {8, 0, 3, 0, true, ArpStyle::Up16, true, true, 1},
    };
    s.lead = brassLead();
    s.harm = harmonyOf(superSawLead());
    s.pad = sawPad();
    s.bass = sawBass(0.2);
    s.arp = pluck();
    s.bassStyle = BassStyle::Octave8;
    s.drumStyle = DrumStyle::Four;
    s.tail = 3.0;
    v.push_back(s);
  }
  return v;
}

}  // namespace synth
