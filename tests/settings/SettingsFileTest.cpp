// The settings file: exact bytes, lenient reading, what loading applies, and damaged files.
#include <sys/stat.h>

#include <climits>
#include <functional>

#include "TempFolder.h"
#include "kit/Stage.h"
#include "settings/Settings.h"
#include "text/ZovadaFonts.h"

using namespace settings_test;

namespace {
// Exercises the settings file end to end: each test puts something at settings.cfg in a temporary
// working folder, calls loadSettings or saveSettings, then compares the values in memory, the
// bytes on disk, the lines on screen and in places the display state. Settings and bindings are
// static fields shared by the whole process, so a test that loads several files in a loop must
// reset them itself between rounds. Text that parses to a JSON object is accepted however odd its
// values are, while other regular files are moved to settings.cfg.bad and replaced by the values
// in memory.
class SettingsFile : public TempFolder {};

// Every value differs from its default, several lie outside their useful range: they are kept as
// read and written back unchanged.
const std::string CUSTOM =
    R"({"bitmapSmoothing":false,"fullscreen":false,"fpsDisplay":false,"soundVolume":250,)"
    R"("musicVolume":-5,"bgBrightness":37,"resolution":"1680x1050","hitDisplayMode":7,)"
    R"("moveForward":87,"moveBackward":83,"moveLeft":65,"moveRight":68,"attack":90,"focus":16,)"
    R"("magnet":88,"accept":13,"specialOffensive":67,"specialDefensive":86,"pause":1000,)"
    R"("joyAttack":31,"joyFocus":5,"joyMagnet":6,"joyAccept":1,"joySpecialOffensive":2,)"
    R"("joySpecialDefensive":3,"joyPause":-7})";

// Checks the settings and a sample of the bindings against their start-up values. It also serves
// as the check of the Repaired cases below, where a rejected file must leave memory as
// resetStores() set it.
void expectDefaults() {
  EXPECT_TRUE(Settings::bitmapSmoothing);
  EXPECT_TRUE(Settings::fullscreen);
  EXPECT_TRUE(Settings::fpsDisplay);
  EXPECT_EQ(Settings::soundVolume, 100);
  EXPECT_EQ(Settings::musicVolume, 100);
  EXPECT_EQ(Settings::bgBrightness, 100);
  EXPECT_TRUE(Settings::resolution.automatic);
  EXPECT_EQ(Settings::hitDisplayMode, 1);
  EXPECT_EQ(KeyConfig::attack, 65);
  EXPECT_EQ(KeyConfig::joyAttack, 32);
  EXPECT_EQ(KeyConfig::joyPause, 4);
}
}  // namespace

TEST_F(SettingsFile, FirstStartWritesTheDefaultsAndGoesFullScreen) {
  Settings::loadSettings();
  EXPECT_EQ(readFile("settings.cfg"), DEFAULT_SETTINGS);
  EXPECT_FALSE(fs::exists("settings.cfg.bad"));
  // An empty list means the save left no file whose name starts with settings.cfg.tmp.
  EXPECT_EQ(temporariesOf("settings.cfg"), std::vector<std::string>{});
  EXPECT_TRUE(shown().empty());  // notices leave no line on screen
  expectDefaults();
  EXPECT_EQ(kit::Stage::get().displayState, kit::DisplayState::FULL_SCREEN_INTERACTIVE);
}

TEST_F(SettingsFile, LoadThenSaveGivesTheSameBytes) {
  // CUSTOM has to come last, because the checks after the loop read the values its round leaves in
  // the static fields.
  for (const std::string& text : {DEFAULT_SETTINGS, CUSTOM}) {
    // Without the reset, a field the loader failed to set could still hold the right value from
    // earlier, and the test would not notice.
    resetStores();
    kit::Stage::reset();
    writeFile("settings.cfg", text);
    Settings::loadSettings();
    EXPECT_EQ(readFile("settings.cfg"), text);  // a good file is not rewritten on load
    Settings::saveSettings();
    EXPECT_EQ(readFile("settings.cfg"), text);
    // A second save in a row must give the same bytes too, so saving neither drifts nor depends on
    // a load just before it.
    Settings::saveSettings();
    EXPECT_EQ(readFile("settings.cfg"), text);
  }
  // The fields hold the raw numbers from the file. Limiting to a useful range happens in the
  // effective... getters, so 250 and -5 survive a round trip.
  EXPECT_EQ(Settings::soundVolume, 250);
  EXPECT_EQ(Settings::musicVolume, -5);
  EXPECT_EQ(Settings::hitDisplayMode, 7);
  EXPECT_EQ(Settings::resolution.getLabel(), "1680x1050");
  EXPECT_EQ(KeyConfig::pause, 1000);
  EXPECT_EQ(KeyConfig::joyPause, -7);
  EXPECT_EQ(kit::Stage::get().displayState, kit::DisplayState::NORMAL);
  // The log is not cleared between the rounds, so this covers both files.
  EXPECT_TRUE(shown().empty());
}

// A missing setting reads as false or 0, but a control bound to nothing could never be pressed:
// missing bindings keep their defaults, and one red line says so. The file stays as it is until
// the next save, which writes all 26 keys.
TEST_F(SettingsFile, MissingKeysReadAsZeroButBindingsKeepTheirDefaults) {
  // Only attack has a usable binding here: a null counts as missing, just like an absent key.
  const std::string partial = R"({"soundVolume":50,"attack":90,"joyPause":null})";
  writeFile("settings.cfg", partial);
  Settings::loadSettings();
  EXPECT_EQ(Settings::soundVolume, 50);
  EXPECT_FALSE(Settings::bitmapSmoothing);
  EXPECT_FALSE(Settings::fullscreen);
  EXPECT_FALSE(Settings::fpsDisplay);
  EXPECT_EQ(Settings::musicVolume, 0);
  EXPECT_EQ(Settings::hitDisplayMode, 0);
  // An absent resolution is not turned into a zero value. The automatic one set by resetStores()
  // stays.
  EXPECT_TRUE(Settings::resolution.automatic);
  EXPECT_EQ(KeyConfig::attack, 90);
  EXPECT_EQ(KeyConfig::moveForward, 38);
  EXPECT_EQ(KeyConfig::joyPause, 4);
  // There are 18 controls, 11 keys and 7 joystick buttons. Attack is given, joyPause is null and
  // the other 16 are absent, which makes 17.
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "settings.cfg: 17 controls had no binding and keep their default"});
  EXPECT_EQ(kit::Stage::get().displayState, kit::DisplayState::NORMAL);
  EXPECT_EQ(readFile("settings.cfg"), partial);

  Settings::saveSettings();
  // The save writes what is in memory, so the zeros that stood in for missing settings become
  // explicit values in the file, next to the default bindings.
  EXPECT_EQ(readFile("settings.cfg"),
            R"({"bitmapSmoothing":false,"fullscreen":false,"fpsDisplay":false,"soundVolume":50,)"
            R"("musicVolume":0,"bgBrightness":0,"resolution":"Auto","hitDisplayMode":0,)"
            R"("moveForward":38,"moveBackward":40,"moveLeft":37,"moveRight":39,"attack":90,)"
            R"("focus":17,"magnet":83,"accept":65,"specialOffensive":68,"specialDefensive":70,)"
            R"("pause":27,"joyAttack":32,"joyFocus":2,"joyMagnet":3,"joyAccept":0,)"
            R"("joySpecialOffensive":0,"joySpecialDefensive":1,"joyPause":4})");
}

TEST_F(SettingsFile, NullValuesReadAsZeroOrFalse) {
  writeFile("settings.cfg", R"({"fullscreen":null,"soundVolume":null,"resolution":null})");
  // Start from a resolution other than the default, so that keeping the old value can be told
  // apart from falling back to automatic.
  Settings::resolution = Settings::allResolutions[6];
  Settings::loadSettings();
  EXPECT_FALSE(Settings::fullscreen);
  EXPECT_EQ(Settings::soundVolume, 0);
  EXPECT_EQ(Settings::resolution.getLabel(), "1280x720");  // no text: left as it was
}

// ---- damaged and odd files ----

namespace {
// Selects which expectations the loop below applies. What decides is whether the whole text parses
// to a JSON object: a wrong type or an extreme value inside a valid object still counts as Loaded.
enum class Outcome {
  Loaded,    // taken as written: file untouched, nothing shown but the missing bindings
  Repaired,  // damaged: red line, file kept as .bad, rewritten from the values in memory
};
// One file content and what loading it must lead to. The check runs right after the load and reads
// the static fields, so it needs no captured state.
struct Case {
  const char* name;
  std::string text;
  Outcome outcome;
  std::function<void()> check;
};

std::vector<Case> damagedCases() {
  // The only closing brace is the last character, so half of the text can never be a complete
  // object.
  const std::string half = DEFAULT_SETTINGS.substr(0, DEFAULT_SETTINGS.size() / 2);
  return {
      {"empty file", "", Outcome::Repaired, expectDefaults},
      {"truncated file", half, Outcome::Repaired, expectDefaults},
      {"trailing text", DEFAULT_SETTINGS + "}", Outcome::Repaired, expectDefaults},
      {"byte-order mark", "\xEF\xBB\xBF" R"({"soundVolume":50,"resolution":"1280x720"})",
       Outcome::Loaded,
       [] {
         // The three bytes of the mark are skipped for parsing but stay in the file, as the loop
         // compares the file with the full text.
         EXPECT_EQ(Settings::soundVolume, 50);
         EXPECT_EQ(Settings::resolution.getLabel(), "1280x720");
       }},
      {"null document", "null", Outcome::Repaired, expectDefaults},
      {"list document", "[1,2]", Outcome::Repaired, expectDefaults},
      {"number document", "42", Outcome::Repaired, expectDefaults},
      {"text document", R"("Auto")", Outcome::Repaired, expectDefaults},
      {"texts, lists and objects as values",
       R"({"soundVolume":"50","fullscreen":"true","fpsDisplay":"1","resolution":"1280x720",)"
       R"("attack":[90],"pause":{"code":27},"bitmapSmoothing":[true]})",
       Outcome::Loaded,
       [] {
         // Text is not converted to a number or flag: "50" reads as 0 and "true" as false.
         // Resolution is the one setting here that is meant to be text, so it is taken.
         EXPECT_EQ(Settings::soundVolume, 0);
         EXPECT_FALSE(Settings::fullscreen);
         EXPECT_FALSE(Settings::fpsDisplay);
         EXPECT_FALSE(Settings::bitmapSmoothing);
         EXPECT_EQ(Settings::resolution.getLabel(), "1280x720");
         EXPECT_EQ(KeyConfig::attack, 65);  // no number: the binding stays
         EXPECT_EQ(KeyConfig::pause, 27);
       }},
      {"huge numbers",
       R"({"soundVolume":1e30,"musicVolume":-1e30,"attack":3000000000,"focus":-3000000000,)"
       R"("pause":18446744073709551616,"joyPause":99999999999999999999,"bitmapSmoothing":1e30})",
       Outcome::Loaded,
       [] {
         // Numbers beyond int are pinned to its nearest end instead of wrapping: 3000000000 is
         // above 2147483647 and becomes INT_MAX. The value given for pause is 2 to the power of
         // 64, one more than an unsigned 64-bit integer can hold, and must end the same way.
         EXPECT_EQ(Settings::soundVolume, INT_MAX);
         EXPECT_EQ(Settings::musicVolume, INT_MIN);
         EXPECT_EQ(KeyConfig::attack, INT_MAX);
         EXPECT_EQ(KeyConfig::focus, INT_MIN);
         EXPECT_EQ(KeyConfig::pause, INT_MAX);
         EXPECT_EQ(KeyConfig::joyPause, INT_MAX);
         EXPECT_TRUE(Settings::bitmapSmoothing);
         // The getters limit the stored value to 0..100 when it is used; the field itself keeps
         // INT_MAX or INT_MIN.
         EXPECT_EQ(Settings::effectiveSoundVolume(), 100);
         EXPECT_EQ(Settings::effectiveMusicVolume(), 0);
         // An out-of-range binding is stored as read, so code that uses one has to ask isKeyCode
         // or isJoyButton first.
         EXPECT_FALSE(KeyConfig::isKeyCode(KeyConfig::attack));
         EXPECT_FALSE(KeyConfig::isJoyButton(KeyConfig::joyPause));
       }},
      {"fractions", R"({"soundVolume":37.9,"musicVolume":-37.9,"hitDisplayMode":2.999})",
       Outcome::Loaded,
       [] {
         // Fractions are cut towards zero, not rounded down: -37.9 gives -37, not -38.
         EXPECT_EQ(Settings::soundVolume, 37);
         EXPECT_EQ(Settings::musicVolume, -37);
         EXPECT_EQ(Settings::hitDisplayMode, 2);
       }},
      {"negative values", R"({"bgBrightness":-5,"joyPause":-5,"moveLeft":-5})", Outcome::Loaded,
       [] {
         EXPECT_EQ(Settings::bgBrightness, -5);
         EXPECT_EQ(Settings::effectiveBgBrightness(), 0);
         EXPECT_EQ(KeyConfig::joyPause, -5);
         EXPECT_FALSE(KeyConfig::isJoyButton(KeyConfig::joyPause));
         EXPECT_FALSE(KeyConfig::isKeyCode(KeyConfig::moveLeft));
       }},
      {"booleans as numbers",
       R"({"bitmapSmoothing":0.5,"fullscreen":2,"fpsDisplay":-1,"soundVolume":true})",
       Outcome::Loaded,
       [] {
         EXPECT_FALSE(Settings::bitmapSmoothing);  // integer part 0
         EXPECT_TRUE(Settings::fullscreen);
         // Any non-zero integer part counts as true, negative ones included.
         EXPECT_TRUE(Settings::fpsDisplay);
         EXPECT_EQ(Settings::soundVolume, 0);  // a flag is no number
         EXPECT_EQ(kit::Stage::get().displayState, kit::DisplayState::FULL_SCREEN_INTERACTIVE);
       }},
      {"unknown resolution label", R"({"resolution":"800x600","fullscreen":true})",
       Outcome::Loaded, [] { EXPECT_TRUE(Settings::resolution.automatic); }},
      {"duplicate keys", R"({"soundVolume":10,"attack":70,"soundVolume":20})", Outcome::Loaded,
       [] {
         EXPECT_EQ(Settings::soundVolume, 20);  // the last one counts
         EXPECT_EQ(KeyConfig::attack, 70);
       }},
      {"invalid UTF-8", "{\"resolution\":\"\xff\xfe\xc3\"}", Outcome::Repaired, expectDefaults},
      {"number beyond any double", R"({"soundVolume":1e400})", Outcome::Repaired,
       expectDefaults},
      {"very deep nesting", std::string(300000, '[') + std::string(300000, ']'),
       Outcome::Repaired, expectDefaults},
  };
}
}  // namespace

// Runs every case in the same folder with the same log, so whatever one case leaves behind has to
// be cleared or measured before the next.
TEST_F(SettingsFile, DamagedInputsLoadToADefinedStateAndLeaveADefinedFile) {
  for (const Case& c : damagedCases()) {
    SCOPED_TRACE(c.name);
    // This also fixes what a Repaired case writes: the file is rebuilt from memory, and only with
    // the defaults in memory does it equal DEFAULT_SETTINGS.
    resetStores();
    kit::Stage::reset();
    // A copy left by an earlier Repaired case would make the next Loaded case fail. Removing a
    // file that does not exist is no error.
    fs::remove("settings.cfg.bad");
    // The log keeps the lines of earlier cases, so the count taken here marks where this case's
    // own lines begin.
    const size_t linesBefore = shown().size();
    writeFile("settings.cfg", c.text);

    Settings::loadSettings();

    c.check();
    // shown() returns a new vector on each call. Both iterators below must come from the same one,
    // hence the named copy.
    const auto all = shown();
    const std::vector<std::string> lines(all.begin() + linesBefore, all.end());
    if (c.outcome == Outcome::Loaded) {
      // At most the line on the bindings a short file leaves out.
      for (const auto& line : lines)
        EXPECT_NE(line.find("controls had no binding"), std::string::npos) << line;
      EXPECT_EQ(readFile("settings.cfg"), c.text);
      EXPECT_FALSE(fs::exists("settings.cfg.bad"));
    } else {
      // What is wrong, short and printable, then where the old file went.
      ASSERT_EQ(lines.size(), 2u);
      // rfind with position 0 can match only at the very start, which makes it a prefix test.
      EXPECT_EQ(lines[0].rfind("Error loading settings: ", 0), 0u) << lines[0];
      EXPECT_LE(lines[0].size(), 240u);
      EXPECT_EQ(lines[0].find("json.exception"), std::string::npos) << lines[0];
      // Characters 0x20 to 0x7e pass. A raw byte copied from the file into the message, such as
      // 0xff in the invalid UTF-8 case, would fail here.
      for (unsigned char ch : lines[0]) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << lines[0];
      EXPECT_EQ(lines[1], "The damaged file is kept as settings.cfg.bad; a new one is written");
      EXPECT_EQ(readFile("settings.cfg.bad"), c.text);
      EXPECT_EQ(readFile("settings.cfg"), DEFAULT_SETTINGS);
    }
    EXPECT_EQ(temporariesOf("settings.cfg"), std::vector<std::string>{});
  }
}

TEST_F(SettingsFile, ErrorLinesAreRedAndShownFor300Frames) {
  writeFile("settings.cfg", "{");
  Settings::loadSettings();
  // Stops the test when the lines are absent; the loop would otherwise pass without checking
  // anything.
  ASSERT_EQ(lines().size(), 2u);
  for (const auto& line : lines()) {
    EXPECT_EQ(line.delay, 300);
    EXPECT_EQ(line.font, ZovadaFonts::debug_red);
    EXPECT_EQ(line.id, "");
  }
}

TEST_F(SettingsFile, HundredMegabyteFileIsKeptAsideWithoutBeingParsed) {
  const size_t size = 100u << 20;
  {
    std::string big = DEFAULT_SETTINGS;  // valid start, then padding the reader never reaches
    // Spaces after a complete JSON document are legal, so nothing but its size of 104857600 bytes
    // speaks against this file.
    big.resize(size, ' ');
    writeFile("settings.cfg", big);
  }
  Settings::loadSettings();
  EXPECT_TRUE(showsLineStartingWith("Error loading settings: file too large"));
  EXPECT_EQ(fs::file_size("settings.cfg.bad"), size);
  EXPECT_EQ(readFile("settings.cfg"), DEFAULT_SETTINGS);
  expectDefaults();
}

TEST_F(SettingsFile, FolderAtThePathIsLeftAloneAndSavesFailQuietly) {
  fs::create_directory("settings.cfg");
  writeFile("settings.cfg/keep", "mine");
  Settings::loadSettings();
  // This is the full list of lines: loading reports the folder once and no failed save besides.
  EXPECT_EQ(shown(), std::vector<std::string>{"Error loading settings file."});
  expectDefaults();
  EXPECT_EQ(kit::Stage::get().displayState, kit::DisplayState::FULL_SCREEN_INTERACTIVE);

  // A failed save must not undo the change in memory, so the player's choice holds for the running
  // game.
  Settings::soundVolume = 40;
  Settings::saveSettings();
  EXPECT_EQ(Settings::soundVolume, 40);
  EXPECT_TRUE(showsLineStartingWith("Error saving settings: "));
  EXPECT_TRUE(fs::is_directory("settings.cfg"));
  EXPECT_EQ(readFile("settings.cfg/keep"), "mine");
  // A folder is not moved aside, unlike the named pipe in the next test.
  EXPECT_FALSE(fs::exists("settings.cfg.bad"));
}

TEST_F(SettingsFile, PipeOrDeviceAtThePathIsLeftAloneWithoutWaiting) {
  // A named pipe would block the read until a writer came; /dev/zero would never end.
  ASSERT_EQ(mkfifo("settings.cfg", 0644), 0);
  // The score file goes through the same situation with an endless device, reached through a link.
  fs::create_symlink("/dev/zero", "score.dat");
  Settings::loadSettings();
  Score::loadScore();
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"Error loading settings file.", "Error loading score file."}));
  expectDefaults();
  EXPECT_EQ(Score::char1_stage_unlock, 1);
  EXPECT_TRUE(fs::is_fifo("settings.cfg"));
  // is_symlink looks at the link itself, so this shows that loading did not replace it with a
  // regular file.
  EXPECT_TRUE(fs::is_symlink("score.dat"));
  EXPECT_FALSE(fs::exists("settings.cfg.bad"));
  EXPECT_FALSE(fs::exists("score.dat.bad"));
  // What could not be read is still never written over: the first save keeps it aside.
  Settings::saveSettings();
  // The pipe itself ends up under the .bad name, which frees the path for a regular file.
  EXPECT_TRUE(fs::is_fifo("settings.cfg.bad"));
  EXPECT_EQ(readFile("settings.cfg"), DEFAULT_SETTINGS);
}

TEST_F(SettingsFile, ReadOnlyFolderShowsTheFailedWriteAndStartUpGoesOn) {
  // The path has no file yet, so this is a first start whose write of the defaults fails. The
  // folder may really be a regular file, in which case creating anything below it fails as well.
  Settings::PATH = unwritableFolder() + "/settings.cfg";
  Settings::loadSettings();
  // Must be an ASSERT, as the next line indexes the first entry.
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("Error saving settings: ", 0), 0u) << shown()[0];
  expectDefaults();
  EXPECT_EQ(kit::Stage::get().displayState, kit::DisplayState::FULL_SCREEN_INTERACTIVE);
}

// Not at start-up, and not by a later change on the options pages either: a save first keeps the
// old file aside, and writes nothing while that cannot be done.
TEST_F(SettingsFile, DamagedFileThatCannotBeKeptAsideIsNotOverwritten) {
  writeFile("settings.cfg", "{\"soundVolume\":");
  // A folder occupying the .bad name is the obstacle; it is empty, so the single remove further
  // down can clear it.
  fs::create_directory("settings.cfg.bad");  // the copy cannot be made
  Settings::loadSettings();
  EXPECT_TRUE(showsLineStartingWith("Error loading settings: "));
  EXPECT_TRUE(showsLineStartingWith("Error loading settings file."));
  EXPECT_EQ(readFile("settings.cfg"), "{\"soundVolume\":");
  expectDefaults();

  Settings::soundVolume = 40;
  // The need to keep the old file outlasts the load: this save has to try again and, when that
  // fails, give up before touching settings.cfg.
  Settings::saveSettings();
  EXPECT_TRUE(showsLineStartingWith("Error saving settings: cannot keep settings.cfg aside"));
  EXPECT_EQ(readFile("settings.cfg"), "{\"soundVolume\":");

  fs::remove("settings.cfg.bad");
  // With the obstacle gone, the same call first moves the old text aside and then writes the value
  // 40 still held in memory.
  Settings::saveSettings();
  EXPECT_TRUE(showsLineStartingWith("The old settings.cfg is kept as settings.cfg.bad"));
  EXPECT_EQ(readFile("settings.cfg.bad"), "{\"soundVolume\":");
  EXPECT_NE(readFile("settings.cfg").find("\"soundVolume\":40"), std::string::npos);
}

TEST_F(SettingsFile, ResolutionIsStoredByLabelAndFoundAgain) {
  Settings::resolution = Settings::allResolutions[18];
  Settings::saveSettings();
  EXPECT_NE(readFile("settings.cfg").find(R"("resolution":"1680x1050")"), std::string::npos);
  // Clears the choice from memory. Without this the static field would still hold 1680x1050 and
  // the load would prove nothing.
  Settings::resetDefaults();
  Settings::loadSettings();
  EXPECT_EQ(Settings::resolution.width, 1680);
  EXPECT_EQ(Settings::resolution.height, 1050);
  EXPECT_TRUE(Settings::allResolutions[18].isCurrent());
}
