// Writes the seed corpus of every fuzz target, one folder each under the folder it is given:
// small files of each kind made by the tests' own fixture writers, the demo's scripts compiled,
// and saves written by the game itself.
//   fuzz_seeds <corpus folder> <folder of the demo's .tvs scripts>
#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/application.h"
#include "core/system_data.h"
#include "core/task.h"
#include "fuzz_game.h"
#include "fuzz_scripts.h"
#include "game/script/game_scene.h"
#include "graphics/surface.h"
#include "platform/sjis.h"
#include "resources/texts.h"
#include "script_compiler.h"
#include "support/game_fixtures.h"
#include "support/image_fixtures.h"
#include "support/sound_fixtures.h"

namespace tavrin::fuzz {
namespace {

namespace fs = std::filesystem;

// Absolute root of the seed folders, set by writeSeeds before the first seed() call. It has to be
// absolute because saves() changes the working directory, and a relative path would then lead into
// the game's folder.
fs::path corpus;

// Makes the target's folder on demand, so an emptied corpus needs no setup. A second seed of the
// same name in the same target replaces the first.
void seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(corpus / target);
  std::ofstream out(corpus / target / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> bytesOf(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint32_t> pattern(int w, int h) {
  std::vector<uint32_t> p(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < p.size(); ++i)
    p[i] = (i % 3 == 0 ? colorKey : 0x80000000u | static_cast<uint32_t>(i * 0x10101u));
  return p;
}

// Each size is written from the same pixels in both formats, so the two loaders start from
// matching pictures.
void images() {
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {7, 5}, {33, 4}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    seed("fuzz_load_bmp", size + ".bmp", testing::bmpFile(w, h, pattern(w, h)));
    seed("fuzz_load_tga", size + ".tga", testing::tgaFile(w, h, pattern(w, h)));
  }
}

// Sounds short enough that mutations stay fast, of the codecs a game ships.
void sounds() {
  using testing::encodeSound;
  using testing::sineWave;
  // One sound to encode: the seed's file name, libsndfile's container and codec flags combined,
  // the sample rate and the channel count.
  struct Kind {
    const char* name;
    int format;
    int rate;
    int channels;
  };
  const Kind waves[] = {
      {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1},
      {"pcm8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 2},
      {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1},
      {"ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1},
      {"ms.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 8000, 2},
      {"gsm.wav", SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1},
      {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1},
  };
  // Backslashes and mixed case make the seed pass through the separator and case handling of the
  // lookup, where a plain path would skip both.
  const std::string path = "dat\\sud\\FUZZ.WAV";  // found as Dat/Sud/fuzz.wav
  for (const Kind& k : waves) {
    // A twentieth of a second: rate / 20 gives 400 at 8000 Hz and 551 at 11025 Hz, the fraction
    // dropped.
    std::vector<uint8_t> file = encodeSound(sineWave(k.rate / 20, k.channels, k.rate, 440.0, 0.5),
                                            k.channels, k.rate, k.format);
    seed("fuzz_wave_file", k.name, file);
    seed("fuzz_music_stream", k.name, file);
    // The layout fuzz_sound_file takes apart: one length byte, the path, then the file. The path
    // here is 16 bytes, so the first byte is 16; a path over 255 bytes would not fit this layout.
    std::vector<uint8_t> withPath{static_cast<uint8_t>(path.size())};
    withPath.insert(withPath.end(), path.begin(), path.end());
    withPath.insert(withPath.end(), file.begin(), file.end());
    seed("fuzz_sound_file", k.name, withPath);
  }
  // MP3 inside a WAV comes from its own fixture writer, so it stands outside the table that
  // encodeSound works through.
  seed("fuzz_wave_file", "mp3.wav",
       testing::mpegLayer3Wave(sineWave(4410, 1, 44100, 440.0, 0.5), 1, 44100));
  // These containers are not RIFF, so they go to the music stream only and not to the targets that
  // walk RIFF chunks.
  const Kind music[] = {
      {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 2},
      {"music.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 2},
      {"music.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, 1},
  };
  for (const Kind& k : music)
    seed("fuzz_music_stream", k.name,
         encodeSound(sineWave(k.rate / 10, k.channels, k.rate, 330.0, 0.5), k.channels, k.rate,
                     k.format));
  seed("fuzz_midi_file", "notes.mid",
       testing::midiFile({{0, 240, 60, 100}, {240, 240, 64, 90}, {480, 480, 67, 80}}, 960, 5));
}

// One source feeds four targets: the text for the compiler, the compiled bytes for both the file
// reader and the interpreter, and the line table. The built-in scripts come first, so a demo
// script with one of their names would replace those seeds. Subfolders of the demo are not
// searched.
void scripts(const fs::path& demo) {
  std::vector<std::pair<std::string, std::string>> sources = {
      {"every-command.tvs", kEveryCommandScript},
      {"settings.tvs", kSettingsScript},
      {"save.tvs", kSaveScript}};
  for (const auto& entry : fs::directory_iterator(demo))
    if (entry.path().extension() == ".tvs") {
      // Binary mode keeps the line ends as they are on disk, so the seed is the same bytes as the
      // demo's script.
      std::ifstream in(entry.path(), std::ios::binary);
      sources.emplace_back(entry.path().filename().string(),
                           std::string(std::istreambuf_iterator<char>(in), {}));
    }
  for (const auto& [name, source] : sources) {
    CompiledScript compiled = compileScript(source);
    // A script that does not compile ends the whole run with exit code 1; seeds already written
    // stay, and the later steps do not run.
    if (!compiled.ok()) {
      std::fprintf(stderr, "fuzz_seeds: %s does not compile\n", name.c_str());
      std::exit(1);
    }
    // The extension tells the seeds of one script apart: save.tvs becomes save.dat and save.lines.
    const std::string dat = fs::path(name).replace_extension(".dat").string();
    seed("fuzz_script_source", name, bytesOf(source));
    seed("fuzz_script_file", dat, compiled.bytes());
    seed("fuzz_interpreter", dat, compiled.bytes());
    seed("fuzz_line_table", fs::path(name).replace_extension(".lines").string(),
         bytesOf(compiled.lines.write()));
  }
}

void systemFiles() {
  // Serialises a record into a buffer of exactly kFileSize bytes, which toBytes is handed without
  // a length.
  auto file = [](const SystemData& d) {
    std::vector<uint8_t> bytes(SystemData::kFileSize);
    d.toBytes(bytes.data());
    return bytes;
  };
  SystemData defaults;
  seed("fuzz_system_data", "defaults.sav", file(defaults));
  // Settings away from the defaults, with three read marks set, so mutations also start from a
  // record whose marks are not blank.
  SystemData odd;
  odd.fullScreen = 1;
  odd.skipReadOnly = 0;
  odd.textSpeed = 0;
  odd.musicVolume = 1000;
  odd.soundVolume = -10000;
  odd.autoWait = 0;
  for (int m = 0; m < 3; ++m) odd.markRead(0, m);
  seed("fuzz_system_data", "settings.sav", file(odd));
  // Both ends of the int range, so that arithmetic on speeds, waits and volumes meets its largest
  // and smallest inputs.
  SystemData extreme;
  extreme.textSpeed = INT_MIN;
  extreme.autoWait = INT_MAX;
  extreme.musicVolume = INT_MIN;
  extreme.soundVolume = INT_MAX;
  extreme.spareVolume = INT_MIN;
  seed("fuzz_system_data", "extreme.sav", file(extreme));
  seed("fuzz_system_data", "empty.sav", {});
  // Forty bytes of the settings record, for the path where the file ends early; empty.sav covers a
  // file with no bytes at all.
  std::vector<uint8_t> cut = file(odd);
  cut.resize(40);
  seed("fuzz_system_data", "short.sav", cut);
}

// Saves the game writes, at a few moments of the story of the save target.
void saves() {
  // The compile result is used unchecked here because scripts() has already compiled the same
  // source and would have ended the program on an error. The script is written before the game
  // starts, as the game begins from this file.
  FuzzGame& game = FuzzGame::get();
  FuzzGame::writeFile("Dat/Scr/000.dat", compileScript(kSaveScript).bytes());
  game.startAtFirstMessage();
  int at = 0;
  for (int frames : {8, 40, 90, 140}) {
    // The list holds total frame counts while play() is given the difference: 8, 32, 50 and 50
    // frames.
    game.play(frames - at);
    at = frames;
    auto* scene = static_cast<GameScene*>(testing::findTask(text::kTaskGameScene));
    // Without a running game scene there is nothing to save, so the remaining moments are dropped
    // and the earlier saves stay.
    if (!scene) break;
    const std::string name = "at-frame-" + std::to_string(frames) + ".sav";
    scene->saveGame(name.c_str());
    seed("fuzz_save_file", name, testing::Harness::readFile(name));
  }
}

// A gettext catalogue of these (source, translation) pairs, in either byte order; the texts are
// sorted, as msgfmt writes them, and each ends in a zero.
std::vector<uint8_t> moFile(std::vector<std::pair<std::string, std::string>> texts, bool bigEndian) {
  // The list is taken by value, so sorting leaves the caller's order alone. Readers may search the
  // source texts by halving, which needs them in order.
  std::sort(texts.begin(), texts.end());
  const uint32_t n = static_cast<uint32_t>(texts.size());
  std::vector<uint8_t> out;
  // Writes one word byte by byte, independent of the machine's own order: 0x950412de comes out as
  // de 12 04 95 in little endian and 95 04 12 de in big endian.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<uint8_t>(v >> (bigEndian ? 24 - 8 * i : 8 * i)));
  };
  // The header is seven words, 28 bytes, and each table entry is two words. With six texts the
  // source table starts at 28, the translation table at 76 and the strings at 124; with none, all
  // three are 28.
  const uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
  u32(0x950412de);
  u32(0);  // revision
  u32(n);
  u32(originals);
  u32(translations);
  u32(0);  // no hash table
  u32(strings);
  std::string pool;
  std::vector<std::pair<uint32_t, uint32_t>> at[2];
  // All sources go into the pool before all translations. The offset is taken before the text is
  // appended, so it points at its first byte, and the length leaves out the closing zero.
  for (int side = 0; side < 2; ++side)
    for (const auto& t : texts) {
      const std::string& text = side == 0 ? t.first : t.second;
      at[side].push_back({static_cast<uint32_t>(text.size()), strings + static_cast<uint32_t>(pool.size())});
      pool += text;
      pool.push_back('\0');
    }
  // The tables follow in the order the header promised, sources then translations, and the pool
  // comes last; any other order would make the offsets wrong.
  for (int side = 0; side < 2; ++side)
    for (auto [length, offset] : at[side]) {
      u32(length);
      u32(offset);
    }
  out.insert(out.end(), pool.begin(), pool.end());
  return out;
}

// The program's catalogue and the desktop's folder list.
void settingsFiles() {
  // The explicit length 8 keeps the zero inside the plural pair, which a plain literal would cut
  // to "one". The \x04 separates a gettext context from its text, so Backlog appears both with and
  // without a context.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"", "Content-Type: text/plain; charset=UTF-8\n"},
      {sjisToUtf8(text::kAskRollBack), "Go back to this scene?"},
      {sjisToUtf8(text::kFailureTooLarge), "The file would pass the size limit."},
      {sjisToUtf8(text::kLabelBacklog), "Backlog"},
      {std::string("menu\x04") + sjisToUtf8(text::kLabelBacklog), "in a context"},
      {std::string("one\0many", 8), std::string("one\0many", 8)},
  };
  seed("fuzz_catalogue", "little.mo", moFile(texts, false));
  seed("fuzz_catalogue", "big.mo", moFile(texts, true));
  seed("fuzz_catalogue", "empty.mo", moFile({}, false));
  seed("fuzz_user_dirs", "user-dirs.dirs",
       bytesOf("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"));
  // Leading blanks, escaped quotes and doubled trailing slashes in one line; the target checks
  // that a result has no trailing slash.
  seed("fuzz_user_dirs", "absolute", bytesOf("  XDG_PICTURES_DIR=\"/srv/shots/\\\"q\\\"//\"\n"));
  // A relative folder, then the home folder itself, in one file: the same key twice.
  seed("fuzz_user_dirs", "relative", bytesOf("XDG_PICTURES_DIR=\"Pictures\"\nXDG_PICTURES_DIR=\"$HOME\"\n"));
}

}  // namespace

// Both paths are made absolute before any step runs, since they may be relative to the folder the
// program was started in.
int writeSeeds(const char* folder, const char* demoScripts) {
  corpus = fs::absolute(folder);
  const fs::path demo = fs::absolute(demoScripts);
  // Old seeds are removed first, so one that is no longer made does not linger. Only the folders
  // named here are cleared; a new target has to be added to the list to get the same.
  for (const char* target :
       {"fuzz_load_bmp", "fuzz_load_tga", "fuzz_wave_file", "fuzz_midi_file", "fuzz_script_file",
        "fuzz_script_source", "fuzz_interpreter", "fuzz_system_data", "fuzz_save_file",
        "fuzz_sound_file", "fuzz_music_stream", "fuzz_line_table", "fuzz_catalogue",
        "fuzz_user_dirs"})
    fs::remove_all(corpus / target);
  images();
  sounds();
  scripts(demo);
  systemFiles();
  settingsFiles();
  saves();  // last: the game's folder becomes the working directory
  return 0;
}

}  // namespace tavrin::fuzz

// Exit code 2 means wrong arguments, as opposed to 1 for a script that does not compile.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder> <folder of the demo's scripts>\n");
    return 2;
  }
  return tavrin::fuzz::writeSeeds(argv[1], argv[2]);
}
