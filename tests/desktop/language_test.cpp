// SPDX-License-Identifier: MIT
// The desktop speaks the locale's language: English under an English LANG,
// Japanese under a Japanese one and wherever no translation is there, the
// translations found from the program's place in a build tree and in a
// moved install; the script's own error box is never translated.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tsuzuri::testing {
namespace {

namespace fs = std::filesystem;

// The probe's output under this LANG, with no other locale variable in the way.
ProcessResult RunProbe(const std::string& probe, const std::string& lang) {
  ProcessOptions options;
  options.env = {"LANG=" + lang, "QT_QPA_PLATFORM=offscreen"};
  options.unset_env = {"LC_ALL", "LC_MESSAGES", "LANGUAGE"};
  return RunProcess({probe}, options);
}

// The probe copied to <prefix>/bin, as an installed program stands, with
// the built translations in <prefix>/share/tsuzuri/translations or none.
std::string InstalledProbe(const TempDir& prefix, bool with_translations) {
  fs::create_directories(prefix.Root() / "bin");
  const fs::path probe = prefix.Root() / "bin" / "menu_probe";
  fs::copy_file(TSUZURI_MENU_PROBE, probe);
  if (with_translations) {
    const fs::path dir = prefix.Root() / "share" / "tsuzuri" / "translations";
    fs::create_directories(dir);
    for (const auto& file : fs::directory_iterator(TSUZURI_TRANSLATIONS_DIR)) {
      fs::copy_file(file.path(), dir / file.path().filename());
    }
  }
  return probe.string();
}

enum class Layout { kBuildTree, kInstalled, kInstalledWithout };

struct LanguageCase {
  const char* name;
  Layout layout;
  const char* lang;
  const char* translation;         // the file loaded; empty: none
  std::vector<const char*> shown;  // the probe's lines, or parts of them
};

const char kJapaneseMenu[] = "menu: バックログ\tPage Up / ホイール上|オート\tA|";
const char kJapaneseHelp[] = "help: 操作一覧|次のページ\tSpace / Enter / クリック / ホイール下|";
const char kEnglishMenu[] = "menu: Backlog\tPage Up / wheel up|Auto\tA|";
const char kEnglishHelp[] = "help: Controls|Next page\tSpace / Enter / click / wheel down|";
// The notes, the toolkit-free files' reasons among them.
const char kEnglishSave[] = "save: Could not save (the story file cannot be examined)\n";
const char kEnglishLoad[] = "load: This story has no save yet\n";
const char kEnglishVolume[] = "volume: Volume 100%|Cannot save the settings (not a regular file)\n";
const char kJapaneseSave[] = "save: セーブできませんでした（物語のファイルを調べられません）\n";
const char kJapaneseLoad[] = "load: この物語のセーブはまだありません\n";
const char kJapaneseVolume[] =
    "volume: 音量 100%|設定を保存できません（通常のファイルではありません）\n";

const LanguageCase kCases[] = {
    {"English",
     Layout::kBuildTree,
     "en_US.UTF-8",
     "tsuzuri_en.qm",
     {kEnglishMenu, "|Quit\tCtrl+Q\n", kEnglishHelp, "|Controls\tF1|", kEnglishSave, kEnglishLoad,
      kEnglishVolume}},
    {"BritishEnglish",
     Layout::kBuildTree,
     "en_GB.UTF-8",
     "tsuzuri_en.qm",
     {kEnglishMenu, kEnglishHelp}},
    {"Japanese",
     Layout::kBuildTree,
     "ja_JP.UTF-8",
     "tsuzuri_ja.qm",
     {kJapaneseMenu, "|終了\tCtrl+Q\n", kJapaneseHelp, "|操作一覧\tF1|", kJapaneseSave,
      kJapaneseLoad, kJapaneseVolume}},
    {"NoTranslationIsJapanese",
     Layout::kBuildTree,
     "fr_FR.UTF-8",
     "",
     {kJapaneseMenu, kJapaneseHelp}},
    {"PlainCIsJapanese", Layout::kBuildTree, "C", "", {kJapaneseMenu, kJapaneseHelp}},
    {"InstalledEnglish",
     Layout::kInstalled,
     "en_US.UTF-8",
     "tsuzuri_en.qm",
     {kEnglishMenu, kEnglishHelp, kEnglishVolume}},
    {"InstalledJapanese",
     Layout::kInstalled,
     "ja_JP.UTF-8",
     "tsuzuri_ja.qm",
     {kJapaneseMenu, kJapaneseHelp}},
    {"InstalledWithoutTranslationsIsJapanese",
     Layout::kInstalledWithout,
     "en_US.UTF-8",
     "",
     {kJapaneseMenu, kJapaneseHelp}},
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, MenuAndHelpSpeakTheLocalesLanguage) {
  const LanguageCase& c = GetParam();
  TempDir prefix;
  const std::string probe = c.layout == Layout::kBuildTree
                                ? std::string(TSUZURI_MENU_PROBE)
                                : InstalledProbe(prefix, c.layout == Layout::kInstalled);
  const ProcessResult run = RunProbe(probe, c.lang);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string loaded = run.out.substr(0, run.out.find('\n'));
  if (*c.translation == '\0') {
    EXPECT_EQ(loaded, "translation: ");
  } else {
    EXPECT_TRUE(loaded.ends_with(std::string("/") + c.translation)) << loaded;
    if (c.layout == Layout::kInstalled) {
      EXPECT_NE(loaded.find(prefix.Path()), std::string::npos) << loaded;
    }
  }
  for (const char* text : c.shown) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
  // The script's error box keeps the core's own words and title in every language.
  EXPECT_NE(run.out.find("error: tsuzuri|(ER02-4)構文エラーです|<5=% >"), std::string::npos)
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsuzuri::testing
