// The game's music. Every stage and boss has its own key, tempo and mood; the boss themes run
// faster, in darker modes, with heavier drums and a doubled melody.
#include "Music.h"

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

// ---- forms

// A looping stage form: intro, theme, second theme, breakdown, theme again with harmony, a
// turnaround that leads back to the intro. Extra theme sections are added until it runs a minute.
std::vector<Section> stageForm(double bpm, ArpStyle introArp, ArpStyle bArp) {
  std::vector<Section> v{
      {4, 0, 1, -1, false, introArp, true, true, 0},
      {8, 0, 2, 0, false, ArpStyle::None, true, true, 0},
      {8, 1, 3, 1, true, bArp, true, true, 0},
      {4, 0, 0, -1, false, introArp, true, false, 0},
      {8, 0, 3, 0, true, bArp, true, true, 0},
      {4, 1, 2, -1, false, bArp, true, true, 0},
  };
  const double bar = 240.0 / bpm;
  int bars = 36;
  while (bars * bar < 61.0) {
    v.insert(v.end() - 1, Section{8, 1, 3, 1, true, bArp, true, true, 1});
    bars += 8;
  }
  return v;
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

std::vector<Song> allSongs() {
  std::vector<Song> v;

  {  // Neon District: driving synthwave in E minor
    Song s = base("stage1", 40, Mode::Minor, 128, 101);
    s.progs = {{0, 5, 2, 6, 0, 5, 2, 6}, {3, 0, 5, 6, 3, 0, 4, 4}};
    s.sections = stageForm(s.bpm, ArpStyle::Up16, ArpStyle::Up16);
    s.lead = superSawLead();
    s.harm = harmonyOf(squareLead());
    s.pad = sawPad();
    s.bass = sawBass();
    s.arp = pluck();
    s.bassStyle = BassStyle::Octave8;
    s.drumStyle = DrumStyle::Four;
    v.push_back(s);
  }
  {  // Industrial Complex: mechanical, D phrygian, clanking metal
    Song s = base("stage2", 38, Mode::Phrygian, 112, 202);
    s.progs = {{0, 0, 1, 0, 0, 0, 6, 1}, {0, 6, 5, 1, 3, 6, 1, 1}};
    s.sections = stageForm(s.bpm, ArpStyle::Broken16, ArpStyle::Broken16);
    s.lead = squareLead(Wave::Pulse25);
    s.harm = harmonyOf(squareLead());
    s.pad = sawPad();
    s.pad.cutoff = 700;
    s.bass = squareBass(0.6);
    s.arp = bell(-0.3);
    s.bassStyle = BassStyle::Drive16;
    s.drumStyle = DrumStyle::Industrial;
    s.metal = true;
    s.reverb = 0.6;
    v.push_back(s);
  }
  {  // Roof Gardens: airy F lydian with a swung shuffle
    Song s = base("stage3", 41, Mode::Lydian, 100, 303);
    s.progs = {{0, 1, 0, 4, 0, 1, 3, 4}, {5, 3, 0, 4, 5, 3, 1, 4}};
    s.sections = stageForm(s.bpm, ArpStyle::UpDown8, ArpStyle::UpDown8);
    s.lead = fluteLead();
    s.harm = harmonyOf(fluteLead());
    s.pad = softPad();
    s.bass = softBass();
    s.arp = bell();
    s.bassStyle = BassStyle::Walk;
    s.drumStyle = DrumStyle::Shuffle;
    s.swing = 0.3;
    s.drumGain = 0.8;
    s.reverb = 0.7;
    v.push_back(s);
  }
  {  // Residential District: funky G dorian, slap bass and electric piano
    Song s = base("stage4", 43, Mode::Dorian, 116, 404);
    s.progs = {{0, 3, 0, 3, 0, 3, 6, 4}, {6, 3, 0, 0, 6, 3, 4, 4}};
    s.sections = stageForm(s.bpm, ArpStyle::None, ArpStyle::Broken16);
    s.lead = brassLead();
    s.harm = harmonyOf(brassLead());
    s.pad = ePiano();
    s.bass = slapBass();
    s.arp = pluck(-0.3);
    s.bassStyle = BassStyle::Syncop;
    s.drumStyle = DrumStyle::Break;
    s.swing = 0.12;
    v.push_back(s);
  }
  {  // Downtown: urgent and epic, C# harmonic minor
    Song s = base("stage5", 37, Mode::HarmonicMinor, 138, 505);
    s.progs = {{0, 5, 3, 4, 0, 5, 3, 4}, {5, 2, 3, 4, 5, 2, 1, 4}};
    s.sections = stageForm(s.bpm, ArpStyle::Up16, ArpStyle::Up16);
    s.lead = superSawLead();
    s.harm = harmonyOf(superSawLead());
    s.pad = sawPad();
    s.bass = sawBass(0.4);
    s.arp = pluck();
    s.bassStyle = BassStyle::Drive16;
    s.drumStyle = DrumStyle::Four;
    v.push_back(s);
  }

  // ---- bosses
  {  // B harmonic minor, galloping
    Song s = base("boss1", 47, Mode::HarmonicMinor, 150, 1101);
    s.progs = {{0, 0, 5, 4, 0, 0, 5, 4}, {3, 4, 0, 5, 3, 4, 4, 4}};
    s.sections = bossForm(s.bpm, ArpStyle::Up16);
    s.lead = superSawLead();
    s.harm = harmonyOf(squareLead());
    s.pad = sawPad();
    s.bass = sawBass(0.6);
    s.arp = pluck();
    s.bassStyle = BassStyle::Gallop;
    s.drumStyle = DrumStyle::Blast;
    v.push_back(s);
  }
  {  // F phrygian, the factory's machine at full speed
    Song s = base("boss2", 41, Mode::Phrygian, 158, 2202);
    s.progs = {{0, 1, 0, 6, 0, 1, 0, 1}, {0, 1, 3, 1, 5, 6, 1, 1}};
    s.sections = bossForm(s.bpm, ArpStyle::Broken16);
    s.lead = squareLead(Wave::Pulse25);
    s.harm = harmonyOf(squareLead());
    s.pad = sawPad();
    s.pad.cutoff = 800;
    s.bass = squareBass(0.8);
    s.arp = bell(-0.3);
    s.bassStyle = BassStyle::Drive16;
    s.drumStyle = DrumStyle::Industrial;
    s.metal = true;
    v.push_back(s);
  }
  {  // G# minor, brass over broken beats
    Song s = base("boss3", 44, Mode::Minor, 146, 3303);
    s.progs = {{0, 6, 5, 6, 0, 6, 5, 4}, {3, 4, 5, 4, 3, 4, 6, 6}};
    s.sections = bossForm(s.bpm, ArpStyle::Broken16);
    s.lead = brassLead();
    s.harm = harmonyOf(brassLead());
    s.pad = sawPad();
    s.bass = sawBass(0.5);
    s.arp = pluck();
    s.bassStyle = BassStyle::Octave8;
    s.drumStyle = DrumStyle::Break;
    v.push_back(s);
  }
  {  // D harmonic minor, gallop and double kick
    Song s = base("boss4", 38, Mode::HarmonicMinor, 156, 4404);
    s.progs = {{0, 4, 5, 4, 0, 4, 5, 4}, {3, 1, 4, 4, 5, 3, 1, 4}};
    s.sections = bossForm(s.bpm, ArpStyle::Up16);
    s.lead = superSawLead();
    s.harm = harmonyOf(superSawLead());
    s.pad = sawPad();
    s.bass = sawBass(0.7);
    s.arp = bell();
    s.bassStyle = BassStyle::Gallop;
    s.drumStyle = DrumStyle::Blast;
    v.push_back(s);
  }
  {  // C harmonic minor, the last fight: fastest, loudest, everything at once
    Song s = base("boss5", 36, Mode::HarmonicMinor, 170, 5505);
    s.progs = {{0, 5, 1, 4, 0, 5, 1, 4}, {0, 3, 5, 4, 3, 1, 4, 4}};
    s.sections = bossForm(s.bpm, ArpStyle::Up16);
    s.lead = superSawLead();
    s.lead.unison = 5;
    s.harm = harmonyOf(brassLead());
    s.pad = sawPad();
    s.bass = sawBass(0.8);
    s.arp = pluck();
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
