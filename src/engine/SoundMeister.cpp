#include "engine/SoundMeister.h"

#include <algorithm>
#include <cmath>

#include "engine/HelperElf.h"
#include "engine/OakLog.h"
#include "engine/Scene.h"
#include "kit/Error.h"
#include "kit/Resets.h"
#include "kit/Tween.h"
#include "settings/Settings.h"

SoundMeister::SoundPtr SoundMeister::SHOOT;
SoundMeister::SoundPtr SoundMeister::EXPLOSION_BASS;
SoundMeister::SoundPtr SoundMeister::HIT;
SoundMeister::SoundPtr SoundMeister::COLLECT;
SoundMeister::SoundPtr SoundMeister::ENEMY_SHOOT;
SoundMeister::SoundPtr SoundMeister::MENU_OVER;
SoundMeister::SoundPtr SoundMeister::MENU_CLICK;
SoundMeister::SoundPtr SoundMeister::POWER_UP;
SoundMeister::SoundPtr SoundMeister::LIFE_UP;
SoundMeister::SoundPtr SoundMeister::HURT;
SoundMeister::SoundPtr SoundMeister::DEAD;
SoundMeister::SoundPtr SoundMeister::BOSS_HIT;
SoundMeister::SoundPtr SoundMeister::SHIELD_ON;
SoundMeister::SoundPtr SoundMeister::SHIELD_OFF;
SoundMeister::SoundPtr SoundMeister::SHIELD_BULLET;
SoundMeister::SoundPtr SoundMeister::NO_SPECIAL;
SoundMeister::SoundPtr SoundMeister::MISSILE_LAUNCH;
std::vector<SoundMeister::SoundPtr> SoundMeister::SPLAT_SOUNDS;
std::vector<SoundMeister::SoundPtr> SoundMeister::SPLAT_SOUNDS_LOW;
std::map<std::string, SoundMeister::SoundPtr> SoundMeister::BGM;
std::optional<kit::SoundTransform> SoundMeister::soundTransform;
std::optional<kit::SoundTransform> SoundMeister::musicTransform;
SoundMeister::SoundPtr SoundMeister::currentMusic;
bool SoundMeister::currentLoop = false;
std::shared_ptr<kit::SoundChannel> SoundMeister::currentMusicChannel;
SoundMeister::SoundPtr SoundMeister::pausedMusic;
double SoundMeister::pausedPosition = 0.0;
bool SoundMeister::pausedLoop = false;
std::optional<std::string> SoundMeister::lastSong;
std::vector<std::string> SoundMeister::failedFiles;
// Main::resetAll returns the sounds to unloaded and the music to stopped through this.
const bool resetRegistered = kit::Resets::add(&SoundMeister::reset);

namespace {

// Bumped by reset, so that completions of loads from before it change nothing.
int generation = 0;
bool silenceLogged = false;

double percent(int v) { return std::clamp(v, 0, 100); }

// The loading scene as the loads see it: when it is owned by a shared pointer, a scene that has
// gone away is no longer told about completions.
struct SceneRef {
  std::weak_ptr<Scene> weak;
  Scene* raw = nullptr;
  bool shared = false;
  explicit SceneRef(Scene& s) : weak(s.weak_from_this()), raw(&s), shared(!weak.expired()) {}
  Scene* get() const { return shared && weak.expired() ? nullptr : raw; }
};

// One line for every failed load: a missing folder fails each file in it, and a screenful of
// lines would hide the menu. A single file is named with its reason, more are counted and named
// as far as the line goes.
void logLoadFailure(const std::string& error) {
  const auto& failed = SoundMeister::failedFiles;
  std::string line;
  if (failed.size() == 1) {
    line = "Sound not loaded: " + failed[0] + " (" + (error.empty() ? "unknown error" : error) + ")";
  } else {
    line = OakLog::namesLine(std::to_string(failed.size()) + " sounds not loaded: ", failed);
  }
  OakLog::error(line, 300, "sound-load");
}

// Music is read from its file as it plays, so a file taken away or damaged after loading shows
// only when a track starts. One line, replaced by the next such line, never one a frame.
void logPlayFailure(const kit::Sound& sound, const std::string& error) {
  std::string name = "a track";
  for (const auto& [track, s] : SoundMeister::BGM)
    if (s.get() == &sound) name = "music/" + track + ".ogg";
  OakLog::error("Music not played: " + name + (error.empty() ? "" : " (" + error + ")"), 300,
                "music-play");
}

// Runs one load: counted with the scene now, its completion handled on the main thread later.
// A load that fails still counts as done, so the loading screen never waits for it.
template <class OnLoaded>
void startLoad(const std::string& path, kit::SoundKind kind, Scene& scene,
               OnLoaded onLoaded) {
  scene.incrementAssetsCount();
  const int gen = generation;
  SceneRef ref(scene);
  kit::Audio::load(path, kind,
                   [gen, ref, path, onLoaded](std::shared_ptr<kit::Sound> sound,
                                              const std::string& error) {
                     if (gen != generation) return;
                     if (sound) {
                       onLoaded(std::move(sound));
                     } else {
                       SoundMeister::failedFiles.push_back(path);
                       logLoadFailure(error);
                     }
                     if (Scene* s = ref.get()) s->incrementProgress();
                   });
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& SoundMeister::effectFiles() {
  static const std::vector<std::pair<std::string, std::string>> files{
      {"SHOOT", "shoot"},
      {"EXPLOSION_BASS", "explosion_bass"},
      {"HIT", "hit"},
      {"COLLECT", "collect"},
      {"ENEMY_SHOOT", "enemy_shoot"},
      {"MENU_OVER", "menu_over"},
      {"MENU_CLICK", "menu_click"},
      {"POWER_UP", "powerup"},
      {"LIFE_UP", "lifeup"},
      {"HURT", "hurt"},
      {"DEAD", "dead"},
      {"BOSS_HIT", "bosshit"},
      {"SHIELD_ON", "shield_on"},
      {"SHIELD_OFF", "shield_off"},
      {"SHIELD_BULLET", "shield_bullet"},
      {"NO_SPECIAL", "no_special"},
      {"MISSILE_LAUNCH", "missile_launch"},
  };
  return files;
}

const std::vector<std::string>& SoundMeister::splatFiles() {
  static const std::vector<std::string> files{"splat1", "splat2", "splat3", "splat4", "splat5",
                                              "splat6", "splat7", "splat8", "splat9"};
  return files;
}

const std::vector<std::string>& SoundMeister::musicTracks() {
  static const std::vector<std::string> tracks{"stage1", "boss1",  "loss",   "pause", "stats",
                                               "stage2", "stage3", "stage4", "stage5", "boss2",
                                               "boss3",  "boss4",  "boss5",  "victory"};
  return tracks;
}

SoundMeister::SoundPtr* SoundMeister::effectSlot(const std::string& name) {
  static const std::map<std::string, SoundPtr*> slots{
      {"SHOOT", &SHOOT},
      {"EXPLOSION_BASS", &EXPLOSION_BASS},
      {"HIT", &HIT},
      {"COLLECT", &COLLECT},
      {"ENEMY_SHOOT", &ENEMY_SHOOT},
      {"MENU_OVER", &MENU_OVER},
      {"MENU_CLICK", &MENU_CLICK},
      {"POWER_UP", &POWER_UP},
      {"LIFE_UP", &LIFE_UP},
      {"HURT", &HURT},
      {"DEAD", &DEAD},
      {"BOSS_HIT", &BOSS_HIT},
      {"SHIELD_ON", &SHIELD_ON},
      {"SHIELD_OFF", &SHIELD_OFF},
      {"SHIELD_BULLET", &SHIELD_BULLET},
      {"NO_SPECIAL", &NO_SPECIAL},
      {"MISSILE_LAUNCH", &MISSILE_LAUNCH},
  };
  auto it = slots.find(name);
  return it == slots.end() ? nullptr : it->second;
}

void SoundMeister::init(Scene& scene) {
  const std::string reason = kit::Audio::silentReason();
  if (!reason.empty() && !silenceLogged) {
    silenceLogged = true;
    OakLog::error("No sound: " + reason);
  }
  for (auto& [slot, file] : effectFiles()) loadSound(slot, file, scene);
  SPLAT_SOUNDS.clear();
  SPLAT_SOUNDS_LOW.clear();
  const auto& splats = splatFiles();
  for (size_t i = 0; i < splats.size(); ++i)
    loadSoundToArray(i < 5 ? "SPLAT_SOUNDS" : "SPLAT_SOUNDS_LOW", splats[i], scene);
  for (auto& name : musicTracks()) loadBGM(name, scene);
}

void SoundMeister::loadSound(const std::string& name, const std::string& file,
                             Scene& scene) {
  startLoad("sounds/" + file + ".ogg", kit::SoundKind::Effect, scene, [name](SoundPtr s) {
    if (SoundPtr* slot = effectSlot(name)) *slot = std::move(s);
  });
}

void SoundMeister::loadSoundToArray(const std::string& arrayName, const std::string& file,
                                    Scene& scene) {
  startLoad("sounds/" + file + ".ogg", kit::SoundKind::Effect, scene, [arrayName](SoundPtr s) {
    if (arrayName == "SPLAT_SOUNDS") SPLAT_SOUNDS.push_back(std::move(s));
    else if (arrayName == "SPLAT_SOUNDS_LOW") SPLAT_SOUNDS_LOW.push_back(std::move(s));
  });
}

void SoundMeister::loadBGM(const std::string& name, Scene& scene) {
  startLoad("music/" + name + ".ogg", kit::SoundKind::Music, scene,
            [name](SoundPtr s) { BGM[name] = std::move(s); });
}

void SoundMeister::playSound(const SoundPtr& sound, double pan, double volume) {
  if (!sound) return;  // its load failed: the effect is simply not heard
  if (!soundTransform) soundTransform.emplace();
  try {
    soundTransform->volume = percent(Settings::soundVolume) * volume / 100.0;
    soundTransform->pan = pan;
    sound->play(*soundTransform);
  } catch (const kit::KitError&) {
    // The sound layer failed on this one play: not heard, nothing else.
  }
}

void SoundMeister::playRandomSound(const std::vector<SoundPtr>& sounds, double pan,
                                   double volume) {
  if (sounds.empty()) return;
  const double r = HelperElf::random();
  auto index = static_cast<size_t>(std::floor(r * static_cast<double>(sounds.size())));
  index = std::min(index, sounds.size() - 1);
  playSound(sounds[index], pan, volume);
}

void SoundMeister::playMultiSound(const std::vector<SoundPtr>& sounds, double pan, double delay,
                                  int count, double volume) {
  const int gen = generation;
  for (int i = 0; i < count; ++i) {
    kit::Tweens::timer(delay * i).onComplete([sounds, pan, volume, gen] {
      if (gen == generation) playRandomSound(sounds, pan, volume);
    });
  }
}

// A looping track loops inside its stream, with no gap, so no channel's end restarts anything; a
// track played once ends silent.
void SoundMeister::startChannel(const SoundPtr& sound, double position, bool loop) {
  currentMusicChannel = loop ? sound->playLoop(position, *musicTransform)
                             : sound->playChannel(position, *musicTransform);
  if (!currentMusicChannel) {
    logPlayFailure(*sound, sound->playError());
    return;
  }
  // The file is opened off the frame: one that no longer plays is heard of a frame or so later,
  // and leaves the music as a refusal at the start would have.
  const int gen = generation;
  const kit::SoundChannel* ch = currentMusicChannel.get();
  std::weak_ptr<kit::Sound> weak = sound;
  currentMusicChannel->onPlayError = [ch, gen, weak](const std::string& error) {
    if (gen != generation || ch != currentMusicChannel.get()) return;
    currentMusicChannel = nullptr;
    if (auto s = weak.lock()) logPlayFailure(*s, error);
  };
}

void SoundMeister::playBGM(const std::string& name, bool loop) {
  lastSong = name;
  auto it = BGM.find(name);
  if (it == BGM.end() || !it->second) return;  // not loaded: the music that plays goes on
  playMusic(it->second, loop);
}

void SoundMeister::playMusic(const SoundPtr& sound, bool loop) {
  if (!sound) return;
  if (!musicTransform) musicTransform.emplace();
  musicTransform->volume = percent(Settings::musicVolume) / 100.0;
  if (currentMusicChannel) currentMusicChannel->stop();
  currentLoop = loop;
  currentMusic = sound;
  startChannel(sound, 0.0, loop);
}

void SoundMeister::stopMusic() {
  if (currentMusicChannel) currentMusicChannel->stop();
}

void SoundMeister::pauseCurrent() {
  pausedMusic = currentMusic;
  pausedLoop = currentLoop;
  pausedPosition = 0.0;
  if (!currentMusicChannel) return;
  // A track that has ended or was stopped reads position 0: the resume plays it again from the
  // beginning.
  pausedPosition = currentMusicChannel->position();
  currentMusicChannel->stop();
}

void SoundMeister::resumePaused() {
  if (!pausedMusic) return;
  if (!musicTransform) musicTransform.emplace();
  musicTransform->volume = percent(Settings::musicVolume) / 100.0;
  // Never two tracks at once: whatever still plays gives way to the resumed one.
  if (currentMusicChannel && currentMusicChannel->playing()) currentMusicChannel->stop();
  currentLoop = pausedLoop;
  currentMusic = pausedMusic;
  startChannel(pausedMusic, pausedPosition, pausedLoop);
}

void SoundMeister::changeMusicVolume() {
  if (!musicTransform) return;
  musicTransform->volume = percent(Settings::musicVolume) / 100.0;
  if (!currentMusicChannel || !currentMusic) return;
  // The playing track takes the new volume where it is, on its own channel.
  if (currentMusicChannel->playing()) {
    currentMusicChannel->setVolume(musicTransform->volume);
    return;
  }
  // A track that has ended or was stopped starts again from the beginning, at the new volume.
  auto old = currentMusicChannel;
  startChannel(currentMusic, 0.0, currentLoop);
  if (!currentMusicChannel) currentMusicChannel = old;  // no new channel could be had
}

void SoundMeister::reset() {
  ++generation;
  silenceLogged = false;
  for (auto& [slot, file] : effectFiles()) *effectSlot(slot) = nullptr;
  SPLAT_SOUNDS.clear();
  SPLAT_SOUNDS_LOW.clear();
  BGM.clear();
  soundTransform.reset();
  musicTransform.reset();
  if (currentMusicChannel) currentMusicChannel->stop();
  currentMusicChannel = nullptr;
  currentMusic = nullptr;
  currentLoop = false;
  pausedMusic = nullptr;
  pausedPosition = 0.0;
  pausedLoop = false;
  lastSong.reset();
  failedFiles.clear();
}
