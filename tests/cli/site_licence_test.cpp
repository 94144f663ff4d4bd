// SPDX-License-Identifier: MIT
// What an exported site carries from this machine and how it is found: the
// browser page beside the program that exports (wherever its prefix was
// moved), and the licence of a file the site ships, with the full texts that
// licence points at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/web/licence_files.h"
#include "cli/web/site_writer.h"
#include "modules/data_path.h"
#include "support/temp_dir.h"

namespace tsuzuri {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Makes each of names (a trailing '/' makes a folder) under root.
void Make(const fs::path& root, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // Looks at the last character, so a name must not be empty.
    if (name.back() == '/') {
      fs::create_directories(root / name);
    } else {
      fs::create_directories((root / name).parent_path());
      // Each file holds its own name, so a test can tell from the bytes of a copy which file it
      // came from.
      WriteBytes(root / name, name + "\n");
    }
  }
}

TEST(InstalledData, IsFoundFromTheProgramsOwnFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> tree;
    const char* program;  // the program's folder
    const char* found;    // empty: none
  };
  // The folder beside the program's is tried first: for b/src/cli that is b/src/share/tsuzuri/web.
  // Two folders up, b/share/tsuzuri/web, counts only when b holds a CMakeCache.txt. The demo case
  // shows that the data folder asked for must itself exist, not just share/tsuzuri.
  const Case kCases[] = {
      {"installed, beside bin/",
       {"p/bin/", "p/share/tsuzuri/web/"},
       "p/bin",
       "p/share/tsuzuri/web"},
      {"installed, beside games/",
       {"p/games/", "p/share/tsuzuri/web/"},
       "p/games",
       "p/share/tsuzuri/web"},
      {"a build tree's, two folders above the program",
       {"b/CMakeCache.txt", "b/src/cli/", "b/share/tsuzuri/web/"},
       "b/src/cli",
       "b/share/tsuzuri/web"},
      {"the installed one before a build tree's",
       {"b/CMakeCache.txt", "b/src/share/tsuzuri/web/", "b/share/tsuzuri/web/", "b/src/cli/"},
       "b/src/cli",
       "b/src/share/tsuzuri/web"},
      // An installed /usr/games/tsuzuri-cli must not take a stray /share/tsuzuri/web.
      {"two folders above, not a build tree",
       {"share/tsuzuri/web/", "usr/games/"},
       "usr/games",
       ""},
      {"nothing installed", {"p/bin/", "p/share/tsuzuri/demo/"}, "p/bin", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const testing::TempDir dir;
    Make(dir.Root(), c.tree);
    const std::string found = modules::DataPathFrom(dir.Path(c.program), "web");
    // An empty found expects an empty string and not the temp folder's own path.
    EXPECT_EQ(found, *c.found ? fs::path(dir.Path(c.found)).string() : "");
  }
  // With no program folder known, the answer is empty.
  EXPECT_EQ(modules::DataPathFrom("", "web"), "");
}

TEST(InstalledData, ABuildTreesLinkToThePageIsFollowedAndADanglingOneIsNot) {
  const testing::TempDir dir;
  Make(dir.Root(), {"b/CMakeCache.txt", "b/src/cli/", "b/share/tsuzuri/", "page/"});
  fs::create_directory_symlink(dir.Root() / "page", dir.Root() / "b/share/tsuzuri/web");
  // The answer is the path of the link, not of the folder page it leads to.
  EXPECT_EQ(modules::DataPathFrom(dir.Path("b/src/cli"), "web"), dir.Path("b/share/tsuzuri/web"));
  // The link itself stays and now leads nowhere, so its being there is not enough to count as
  // found.
  fs::remove(dir.Root() / "page");
  EXPECT_EQ(modules::DataPathFrom(dir.Path("b/src/cli"), "web"), "");
}

// This machine's places, moved into a scratch folder, with a package
// database of one file.
webexport::LicencePlaces FakePlaces(const testing::TempDir& dir, const fs::path& packaged,
                                    const std::string& package) {
  webexport::LicencePlaces places;
  places.common_licences = dir.Root() / "common-licenses";
  places.package_docs = dir.Root() / "doc";
  // Both values are captured by copy because the function is kept in places and called after the
  // arguments are gone; some callers pass temporaries.
  places.package_of = [packaged, package](const fs::path& file) {
    return file == packaged ? package : std::string();
  };
  return places;
}

TEST(SiteLicence, IsTheOneBesideTheFileElseItsPackagesCopyright) {
  struct Case {
    const char* name;
    std::vector<std::string> tree;  // beside the SoundFont, in bank/, and docs
    const char* file;               // the SoundFont
    const char* found;              // empty: none
  };
  const Case kCases[] = {
      {"named after the file",
       {"bank/My Bank.sf2.license", "bank/LICENSE"},
       "bank/My Bank.sf2",
       "bank/My Bank.sf2.license"},
      {"named after its stem, spelt licence, in other case",
       {"bank/COPYING", "bank/my bank.LICENCE.txt"},
       "bank/My Bank.sf2",
       "bank/my bank.LICENCE.txt"},
      {"the folder's licence",
       {"bank/Copying.TXT", "bank/README"},
       "bank/My Bank.sf2",
       "bank/Copying.TXT"},
      {"the folder's LICENSE before its copyright",
       {"bank/copyright", "bank/LICENSE.md"},
       "bank/My Bank.sf2",
       "bank/LICENSE.md"},
      {"another SoundFont's licence is not this one's",
       {"bank/Other.sf2.license", "bank/Other.license"},
       "bank/My Bank.sf2",
       ""},
      {"a folder named as a licence is none", {"bank/LICENSE/"}, "bank/My Bank.sf2", ""},
      {"the package's copyright",
       {"doc/bank-soundfont/copyright"},
       "bank/Packaged.sf2",
       "doc/bank-soundfont/copyright"},
      {"a licence beside it before the package's",
       {"bank/Packaged.license", "doc/bank-soundfont/copyright"},
       "bank/Packaged.sf2",
       "bank/Packaged.license"},
      {"a package without its copyright file", {"doc/bank-soundfont/"}, "bank/Packaged.sf2", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const testing::TempDir dir;
    Make(dir.Root(), c.tree);
    // The SoundFont is made here and not in the tree, so bank/ exists even in the cases that list
    // only package files.
    Make(dir.Root(), {c.file});
    // The fake database knows Packaged.sf2 alone, so My Bank.sf2 belongs to no package and must
    // find its licence beside it or nowhere.
    const auto places = FakePlaces(dir, dir.Root() / "bank/Packaged.sf2", "bank-soundfont");
    const fs::path found = webexport::FindLicence(dir.Root() / c.file, places);
    EXPECT_EQ(found, *c.found ? dir.Root() / c.found : fs::path());
  }
}

TEST(SiteLicence, ThePackageIsReadFromDpkgQuerysAnswer) {
  struct Case {
    const char* answer;
    const char* package;
  };
  // The architecture after the package name is dropped, so libfoo1:amd64 becomes libfoo1, and the
  // first of several packages is taken. Diversion lines name no owner of the file and are passed
  // over. The package name becomes a folder name under package_docs, so an answer such as
  // ../../etc, which would lead out of it, gives an empty name.
  const Case kCases[] = {
      {"timgm6mb-soundfont: /usr/share/sounds/sf2/TimGM6mb.sf2\n", "timgm6mb-soundfont"},
      {"libfoo1:amd64: /usr/lib/x86_64-linux-gnu/foo.sf2\n", "libfoo1"},
      {"fluid-soundfont-gm, other-gm: /usr/share/sounds/sf2/FluidR3_GM.sf2\n",
       "fluid-soundfont-gm"},
      {"diversion by local-gm from: /usr/share/sounds/sf2/x.sf2\n"
       "diversion by local-gm to: /usr/share/sounds/sf2/x.sf2.real\n"
       "bank-gm: /usr/share/sounds/sf2/x.sf2\n",
       "bank-gm"},
      {"", ""},
      {"Not A Package: /x.sf2\n", ""},
      {"../../etc: /x.sf2\n", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(webexport::PackageOfDpkgAnswer(c.answer), c.package);
  }
}

TEST(SiteLicence, TheFullTextsItNamesOnThisMachineGoBesideIt) {
  struct Case {
    const char* name;
    std::string licence;
    std::vector<std::string> texts;
  };
  // The licence text names the system's folder, but the files are looked up in
  // places.common_licences. The full stop that ends a sentence is not part of the name, so
  // "GPL-2." gives GPL-2. A text named twice is listed once, in the order of first mention.
  const Case kCases[] = {
      {"at a sentence's end", "can be found in /usr/share/common-licenses/GPL-2.\n", {"GPL-2"}},
      {"quoted, twice, and another",
       "in \"/usr/share/common-licenses/GPL-2\" and `/usr/share/common-licenses/GPL-3'. "
       "See /usr/share/common-licenses/GPL-2 again.",
       {"GPL-2", "GPL-3"}},
      {"a text this machine does not have", "/usr/share/common-licenses/Nowhere-1.0", {}},
      {"a link within the folder, by the name given", "/usr/share/common-licenses/GPL", {"GPL"}},
      {"a link out of the folder", "/usr/share/common-licenses/Outside", {}},
      {"no path out of the folder", "/usr/share/common-licenses/../secret", {}},
      {"another folder", "/usr/share/doc/GPL-2", {}},
  };
  const testing::TempDir dir;
  Make(dir.Root(), {"common-licenses/GPL-2", "common-licenses/GPL-3", "secret"});
  // The target is relative and so is resolved inside common-licenses. The expected answer is GPL,
  // the name in the licence, and not GPL-3.
  fs::create_symlink("GPL-3", dir.Root() / "common-licenses/GPL");
  // The target exists, so this link is refused for where it leads and not because it dangles.
  fs::create_symlink(dir.Root() / "secret", dir.Root() / "common-licenses/Outside");
  // The package name is empty, so package_of answers with an empty string whatever file it is
  // asked about.
  const auto places = FakePlaces(dir, {}, {});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(webexport::NamedLicenceTexts(c.licence, places), c.texts);
  }

  const fs::path site = dir.Root() / "site";
  fs::create_directory(site);
  // Names GPL-2 twice, but only the full path under common-licenses points at a text to copy.
  dir.Write("copyright", "License: GPL-2\n see /usr/share/common-licenses/GPL-2.\n");
  webexport::SiteWriter writer(site);
  std::string reason;
  ASSERT_TRUE(
      webexport::WriteLicence(dir.Root() / "copyright", "soundfont", places, writer, reason))
      << reason;
  // The licence is stored under a fixed name, whatever the source file was called, with its bytes
  // unchanged.
  EXPECT_EQ(ReadBytes(site / "soundfont/LICENSE.txt"), dir.Read("copyright"));
  // The copied text gets .txt added to its name. Its content is the line Make wrote, which proves
  // that it came from the scratch folder and not from the real system folder.
  EXPECT_EQ(ReadBytes(site / "soundfont/GPL-2.txt"), "common-licenses/GPL-2\n");
  // One licence and one full text: GPL-3 is there too but is not named, so it is not copied.
  EXPECT_EQ(writer.Count(), 2u);
}

}  // namespace
}  // namespace tsuzuri
