#pragma once
// The record of one attempt at one stage: the run state it started with and the input of every
// logic tick, three characters a tick. Saved as a ten-line text file in replays/; read back from
// such a file, or from the tutorial's five-line recording, for exact playback.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "settings/GameDifficulty.h"
#include "stage/LevelHost.h"
#include "stage/Tick.h"

class Level;

class Replay : public LevelReplay {
 public:
  static inline const std::string PATH = "replays";

  std::string label = "No data";
  std::string data;
  std::optional<std::string> stage;
  int character = 1;
  std::optional<std::string> difficulty;
  int lives = 0;
  int power = 0;
  int livesScore = 0;
  int powerScore = 0;
  int score = 0;
  // Read from the tutorial's recording: its header lines choose nothing (the tutorial always
  // runs its own script on Normal from the HUD's start values).
  bool tutorial = false;
  // The file a listed replay came from (empty for one recorded here or read from a text). The
  // list reads only a file's header; data stays empty until readInput reads the recording.
  std::string file;
  bool inputRead = true;
  // The file as it was listed: the recording must come from that same file.
  kit::Files::FileStamp fileStamp;

  const std::string& getLabel() const { return label; }
  void addTick(int tick) override;
  Tick getTick(int i) const;
  // Completes the header from the level and the stage it was played as (its prefix and the
  // difficulty chosen, from the caller: the career's) and writes replays/replay_<ms>.rep through
  // a temporary file. Two saves within one clock second get consecutive numbers, so neither
  // replaces the other, also when two copies of the game save at once. Returns the path the
  // replay took; throws kit::FileError when the folder or the file cannot be written (nothing
  // already on disk is touched then).
  std::string save(const Level& level, const std::string& stagePrefix,
                   std::optional<GameDifficulty> stageDifficulty);

  // The ten-line file text of the current header and data.
  std::string fileText() const;
  // Reads the ten-line file layout (missing lines leave text fields absent and numbers 0).
  static Replay fromFileText(const std::string& text);
  // Reads the tutorial's five-line layout: label, character, difficulty, stage, data.
  static Replay fromTutorialText(const std::string& text);
  // The highest starting score a header may hold: far beyond any run of five stages.
  static constexpr int MAX_SCORE = 1000000000;
  // The largest replay file the listing reads, hours of play; a larger one is left out.
  static constexpr size_t MAX_FILE_BYTES = size_t{4} << 20;
  // The start of a file that is read for the list: a saved header is a few hundred bytes.
  static constexpr size_t HEADER_BYTES = 8192;
  // The header of a replay file, its recording left unread (inputRead false). A header with no
  // label to show (a blank first line) is labelled with the file's name. Throws like
  // kit::Files::readText, FileTooLarge when the file is over MAX_FILE_BYTES.
  static Replay readHeader(const std::string& path);
  // Reads a listed replay's recording, and its header again, from its file; nothing to do when
  // the recording is already read. Returns why it cannot: the file is gone, changed since it was
  // listed, cannot be read, or there is not enough memory for it.
  std::optional<std::string> readInput();
  // How readInput reads the whole file; a test may put a failing reader here.
  using WholeFileReader = std::string (*)(const std::string& path, size_t maxBytes,
                                          kit::Files::FileStamp* stamp);
  static inline WholeFileReader readWholeFile = &kit::Files::readText;
  // Whether a folder entry's name is a replay file's: "<name>.rep", not hidden.
  static bool isFileName(const std::string& name);
  // Every replay file in the folder, read whole, in name order (for saved files, the order of
  // saving). Only regular files named like replays are read, each up to MAX_FILE_BYTES; entries
  // that cannot be read are left out, all of them told in one line on the log. An empty file is
  // left out without a word: it is a save's claim on the name, or what a save killed then left.
  static std::vector<Replay> readFolder(const std::string& folder = PATH);
  // The same files for the replays page, headers only (readHeader), newest first: by the save
  // time in a "replay_<ms>.rep" name, else by the file's modification time; equal times in name
  // order. Time and memory do not grow with the length of the recordings.
  static std::vector<Replay> readFolderNewestFirst(const std::string& folder = PATH);
  // Why this replay cannot be played, or nothing when it can (recorded input of digits and
  // spaces, character 1 or 2, a known stage prefix, run state within the game's limits).
  std::optional<std::string> playProblem() const;
  // The difficulty playback runs on: Normal for "2", Hard for "3", Easy for anything else.
  GameDifficulty playDifficulty() const;
  // The stage number: the integer after the first "stage" of the stage line (0 when none).
  int stageNumber() const;
};
