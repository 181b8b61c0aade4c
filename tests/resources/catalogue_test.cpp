// The program's texts: Japanese without a catalogue, English from the compiled one, the choice of
// language from --lang and the variables with no locale installed, and broken catalogue files.
#include "resources/catalogue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "core/menu_resource.h"
#include "platform/sjis.h"
#include "resources/texts.h"
#include "support/harness.h"
#include "support/scoped_environment.h"

namespace tavrin {
namespace {

using testing::Harness;
using testing::ScopedEnvironment;
using testing::TempFolder;

const std::string kEnglish = std::string(TAVRIN_BUILD_LOCALE_DIR) + "/en/LC_MESSAGES/tavrin.mo";

TEST(Catalogue, WithoutOneEveryTextIsItsJapaneseSelf) {
  Catalogue none;
  // Both sides are const char*, so this compares pointers: an empty catalogue hands back the very
  // pointer it was given, not a copy of the text.
  for (const char* t : text::kProgramTexts) EXPECT_EQ(none.translate(t), t);
}

TEST(Catalogue, TheEnglishOneTranslatesEveryProgramTextAndNothingElse) {
  Catalogue en;
  ASSERT_TRUE(en.load(kEnglish, utf8ToSjis));
  EXPECT_EQ(en.size(), std::size(text::kProgramTexts));
  for (const char* t : text::kProgramTexts) {
    if (std::strcmp(t, text::kDialogOk) == 0) continue;  // the same in both
    EXPECT_STRNE(en.translate(t), t) << "untranslated: " << t;
  }
  EXPECT_STREQ(en.translate(text::kAskClose), "Quit the game. Save the system data?");
  EXPECT_STREQ(en.translate(text::kMenuQuickSave), "&Quick Save\tF5");
  // The game's own texts are not the catalogue's.
  EXPECT_EQ(en.translate(text::kLabelQuickSave), text::kLabelQuickSave);
  EXPECT_EQ(en.translate(text::kTaskGameScene), text::kTaskGameScene);
}

TEST(Catalogue, TheMenuBarAndTheBoxesTakeTheInstalledTexts) {
  Catalogue en;
  ASSERT_TRUE(en.load(kEnglish, utf8ToSjis));
  installProgramTexts(std::move(en));
  MenuModel menu = loadMenuResource();
  EXPECT_EQ(menu.popups[0].text, "&File");
  EXPECT_EQ(menu.find(menu_id::Exit)->text, "E&xit\tAlt+F4");
  {
    Harness h;
    h.application->confirmClose();
    ASSERT_EQ(h.platform.dialogs.size(), 1u);
    EXPECT_EQ(h.platform.dialogs[0].text, "Quit the game. Save the system data?");
    EXPECT_EQ(h.platform.dialogs[0].caption, text::kProductTitle);  // the product's name stays
  }
  installProgramTexts(Catalogue());
  EXPECT_EQ(loadMenuResource().popups[0].text, text::kMenuFile);
}

TEST(Catalogue, BrokenFilesAreRefusedWhole) {
  TempFolder folder;
  std::vector<uint8_t> good = Harness::readFile(kEnglish);
  ASSERT_GT(good.size(), 28u);
  struct Broken {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto u32 = [](const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  };
  std::vector<uint8_t> badMagic = good, farOffset = good, cut(good.begin(), good.begin() + 40);
  badMagic[0] ^= 0xFF;
  // The offset of the last source text (its table at offset 12) far past the end of the file.
  size_t last = u32(good, 12) + 8 * (u32(good, 8) - 1) + 4;
  farOffset[last + 3] = 0x7F;
  for (const Broken& b : {Broken{"empty", {}}, Broken{"bad magic", badMagic},
                          Broken{"a text far past the end", farOffset}, Broken{"cut", cut}}) {
    Harness::writeFile("broken.mo", b.bytes);
    Catalogue c;
    EXPECT_FALSE(c.load("broken.mo", utf8ToSjis)) << b.what;
    EXPECT_EQ(c.size(), 0u) << b.what;
  }
  Catalogue c;
  EXPECT_FALSE(c.load("no-such.mo", utf8ToSjis));
}

// The optionals let a case leave a variable out, which is not the same as setting it to an empty
// string: an empty LC_ALL is passed over like a missing one, while "C" decides.
struct LanguageCase {
  const char* asked;
  std::optional<std::string> language, lcAll, lcMessages, lang;
  const char* expected;
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, FollowsTheVariablesWithoutAnInstalledLocale) {
  const LanguageCase& c = GetParam();
  ScopedEnvironment env({{"LANGUAGE", c.language},
                         {"LC_ALL", c.lcAll},
                         {"LC_MESSAGES", c.lcMessages},
                         {"LANG", c.lang}});
  // None of the locales named here exists; the choice must not need them. (A C library that
  // takes any name for a locale, as the browser's does, has no locales to need.)
  if (std::setlocale(LC_MESSAGES, "xx_NOWHERE.UTF-8") == nullptr) {
    ASSERT_EQ(std::setlocale(LC_MESSAGES, "en_ZZ.UTF-8"), nullptr);
  }
  EXPECT_EQ(chooseLanguage(c.asked), c.expected);
}

// The cases fix the order: the language asked for, LANGUAGE, LC_ALL, LC_MESSAGES, LANG, then
// Japanese. In "fr:en_GB:ja" the unknown fr is skipped and en_GB counts as en. If the whole list
// is unknown, as with "fr", the search goes on to LANG. LC_ALL set to "C" ends it with Japanese,
// although LANG names English.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(
        LanguageCase{"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "ja"},
        LanguageCase{"en", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "en"},
        LanguageCase{"ja", "en", "en_ZZ.UTF-8", std::nullopt, "en_ZZ.UTF-8", "ja"},
        LanguageCase{"", "en_ZZ", std::nullopt, std::nullopt, std::nullopt, "en"},
        LanguageCase{"", "fr:en_GB:ja", std::nullopt, std::nullopt, std::nullopt, "en"},
        LanguageCase{"", "fr", std::nullopt, std::nullopt, "en_ZZ.UTF-8", "en"},
        LanguageCase{"", std::nullopt, "en_ZZ.UTF-8", std::nullopt, std::nullopt, "en"},
        LanguageCase{"", std::nullopt, std::nullopt, "en_ZZ.UTF-8", std::nullopt, "en"},
        LanguageCase{"", std::nullopt, std::nullopt, std::nullopt, "en_ZZ.UTF-8", "en"},
        LanguageCase{"", std::nullopt, "C", std::nullopt, "en_ZZ.UTF-8", "ja"},
        LanguageCase{"", std::nullopt, "", "ja_JP.UTF-8", "en_ZZ.UTF-8", "ja"},
        LanguageCase{"", std::nullopt, std::nullopt, std::nullopt, "english", "ja"}));

TEST(LanguageChoice, OnlyTheLanguagesThereAreTextsForAreKnown) {
  for (const char* yes : {"ja", "en", "en_GB", "en_US.UTF-8", "ja_JP"})
    EXPECT_TRUE(isKnownLanguage(yes)) << yes;
  // The part before the underscore or dot must match as a whole; a prefix such as "e" or a longer
  // word such as "english" does not count.
  for (const char* no : {"", "fr", "e", "english", "jap"}) EXPECT_FALSE(isKnownLanguage(no)) << no;
}

}  // namespace
}  // namespace tavrin
