#pragma once
// Every sound of the game: 17 named effects, two lists of splat variants picked at random and the
// music tracks by name. All of them load once at start-up, counted by the intro scene's progress
// bar; effects play with the effect volume and a stereo pan, one music track plays at a time with
// the music volume, once or looping with no gap from its loop start, and can be paused and resumed
// where it was.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Audio.h"

class Scene;

class SoundMeister {
 public:
  using SoundPtr = std::shared_ptr<kit::Sound>;

  // Effect slots; empty until their load completes (and for good when it failed).
  static SoundPtr SHOOT;
  static SoundPtr EXPLOSION_BASS;
  static SoundPtr HIT;
  static SoundPtr COLLECT;
  static SoundPtr ENEMY_SHOOT;
  static SoundPtr MENU_OVER;
  static SoundPtr MENU_CLICK;
  static SoundPtr POWER_UP;
  static SoundPtr LIFE_UP;
  static SoundPtr HURT;
  static SoundPtr DEAD;
  static SoundPtr BOSS_HIT;
  static SoundPtr SHIELD_ON;
  static SoundPtr SHIELD_OFF;
  static SoundPtr SHIELD_BULLET;
  static SoundPtr NO_SPECIAL;
  static SoundPtr MISSILE_LAUNCH;

  // Splat variants, in the order their loads completed.
  static std::vector<SoundPtr> SPLAT_SOUNDS;
  static std::vector<SoundPtr> SPLAT_SOUNDS_LOW;
  static constexpr double SPLAT_VOLUME = 0.45;

  // Music tracks by name, filled as their loads complete.
  static std::map<std::string, SoundPtr> BGM;

  static std::optional<kit::SoundTransform> soundTransform;
  static std::optional<kit::SoundTransform> musicTransform;
  static SoundPtr currentMusic;
  static bool currentLoop;
  static std::shared_ptr<kit::SoundChannel> currentMusicChannel;
  static SoundPtr pausedMusic;
  static double pausedPosition;
  static bool pausedLoop;
  // The name given to the last playBGM; empty before the first.
  static std::optional<std::string> lastSong;

  // The effect files and music tracks, in load order.
  static const std::vector<std::pair<std::string, std::string>>& effectFiles();  // (slot, file)
  static const std::vector<std::string>& splatFiles();
  static const std::vector<std::string>& musicTracks();

  static void init(Scene& scene);
  static void loadSound(const std::string& name, const std::string& file, Scene& scene);
  static void loadSoundToArray(const std::string& arrayName, const std::string& file,
                               Scene& scene);
  static void loadBGM(const std::string& name, Scene& scene);

  static void playSound(const SoundPtr& sound, double pan, double volume = 1.0);
  static void playRandomSound(const std::vector<SoundPtr>& sounds, double pan,
                              double volume = 1.0);
  static void playMultiSound(const std::vector<SoundPtr>& sounds, double pan, double delay,
                             int count, double volume = 1.0);

  static void playBGM(const std::string& name, bool loop);
  static void playMusic(const SoundPtr& sound, bool loop);
  static void stopMusic();
  static void pauseCurrent();
  static void resumePaused();
  static void changeMusicVolume();

  // Files whose load failed, in completion order (each also got one red line on the log).
  static std::vector<std::string> failedFiles;

  // Back to the state before init (tests); completions of loads started before are ignored.
  static void reset();

 private:
  static void startChannel(const SoundPtr& sound, double position, bool loop);
  static SoundPtr* effectSlot(const std::string& name);
};
