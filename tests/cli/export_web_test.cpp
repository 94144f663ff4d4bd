// SPDX-License-Identifier: MIT
// tsuzuri-cli export-web against the user's own files: it writes only into a
// new or empty folder or a site it wrote, never deletes or overwrites
// anything else, publishes nothing from outside the story's folder, and
// leaves the old site whole when it fails.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/web/precompressed.h"
#include "cli/web/site_folder.h"
#include "cli/web/site_writer.h"
#include "core/store/record_file.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tsuzuri {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Runs export-web as a child process on a story built in a scratch folder, then compares exit
// status, messages and the files on disk with what each case expects. The fixture makes the page,
// font and SoundFont once for the suite, while each of its tests gets a story of its own. Export
// assembles the command line, Tree takes snapshots that show whether anything changed, and
// Leftovers finds folders left beside the site. StartHeldExport and FinishHeldExport stop a
// running export midway and have to be called in that order. The last tests call the site writer,
// folder comparison and swap functions directly.
constexpr char kMidi[] = "MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xFF\x2F\0";

// A 1 x 1 BMP the players read.
std::string TinyBmp() {
  // The explicit length keeps the NUL bytes inside; without it the string would end at the first
  // one. Headers of 54 bytes and one row, a 3-byte pixel padded to 4, make 58, which is also the
  // \x3A in the size field.
  return std::string(
      "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
      "\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\0",
      58);
}

// A 24-bit BMP of width x height pixels, all of one colour but its first row.
std::string PlainBmp(int width, int height) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 64 gives 192 as it stands, a width of
  // 1 gives 3 rounded up to 4.
  const int row = (width * 3 + 3) / 4 * 4;
  // The 54 is a 14-byte file header and a 40-byte info header, so 64 x 48 pixels take 54 + 192 *
  // 48 = 9270 bytes.
  const uint32_t size = 54 + static_cast<uint32_t>(row * height);
  std::string bmp(size, '\0');
  // Writes the lowest byte first, the order BMP headers use, whatever the byte order of the
  // machine.
  auto put32 = [&bmp](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  // The plane count and the bits per pixel are 16-bit fields; their high bytes stay 0 from the
  // fill above.
  bmp[26] = 1;
  bmp[28] = 24;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char* pixel = &bmp[54 + static_cast<size_t>(y * row + x * 3)];
      // Only the blue of row 0 varies, and a positive height makes that the bottom row of the
      // picture. The rest being one colour is what lets a PNG of it come out far smaller.
      pixel[0] = static_cast<char>(y == 0 ? x : 0x40);
      pixel[1] = static_cast<char>(0x80);
      pixel[2] = static_cast<char>(0xC0);
    }
  }
  return bmp;
}

// A TrueType font of two glyphs, made with the subsetter's own library, so
// the export cuts a real font without reading one of the system's.
constexpr char kMakeFont[] = R"(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
pen = TTGlyphPen(None)
pen.moveTo((0, 0)); pen.lineTo((0, 500)); pen.lineTo((500, 500)); pen.closePath()
glyph = pen.glyph()
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "A"])
fb.setupCharacterMap({0x41: "A"})
fb.setupGlyf({".notdef": glyph, "A": glyph})
fb.setupHorizontalMetrics({".notdef": (500, 0), "A": (500, 0)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Probe", "styleName": "Regular"})
fb.setupOS2()
fb.setupPost()
fb.save(sys.argv[1])
)";

// Every entry under root as text: a file's bytes, a link's target, or a folder.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  // Errors of the walk go into ec instead of being thrown, so a root that does not exist gives an
  // empty map.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().lexically_relative(root).generic_string();
    // Asked before is_directory, which follows links: a link to a folder would otherwise be
    // recorded as a plain folder, and a changed target would go unnoticed.
    if (it->is_symlink()) {
      tree[name] = "link to " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      tree[name] = "folder";
    } else {
      tree[name] = ReadBytes(it->path());
    }
  }
  return tree;
}

// The folders an export left beside the site while it built it.
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // The mark may stand anywhere in the name, so this finds an old site that was set aside as
    // well as an unfinished build.
    if (name.find(".tmp-") != std::string::npos) left.push_back(name);
  }
  return left;
}

// What the tests share lies in tools_ and is only read by them; what a test changes lies under its
// own scratch_, so the tests do not depend on their order.
class ExportWebTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tools_ = new testing::TempDir;
    fs::path page = tools_->Root() / "page";
    fs::create_directories(page);
    // The length is given because the bytes start with a NUL, at which a plain literal would end,
    // leaving the file empty.
    WriteBytes(page / "tsuzuri_web.wasm", std::string_view("\0asm", 4));
    WriteBytes(page / "tsuzuri_web.js", "// the player\n");
    WriteBytes(page / "index.html", "<!doctype html><title>物語</title>\n");
    WriteBytes(page / "messages.txt", "ファイルが見つかりません。\n");
    tools_->Write("licence.txt", "the font's licence\n");
    tools_->Write("font.sf2", "RIFF a SoundFont");
    // Needs Python with fontTools at this path; if the font cannot be made, the script's own error
    // output is shown.
    testing::ProcessResult made =
        testing::RunProcess({"/usr/bin/python3", "-c", kMakeFont, tools_->Path("font.ttf")});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  static void TearDownTestSuite() {
    delete tools_;
    tools_ = nullptr;
  }

  void SetUp() override {
    fs::create_directories(story_);
    // The one record shows the picture and plays the music, so an export carries both unless a
    // test changes the story. The source, notes and drafts written below are files that no record
    // names.
    Records({u"\\/title.bmp/\\MPbgm.mid/はじめ\\P\\E"});
    Put("title.bmp", TinyBmp());
    // The length leaves out the literal's closing NUL. A plain conversion would stop much too
    // early, at the NUL right after MThd.
    Put("bgm.mid", std::string(kMidi, sizeof kMidi - 1));
    Put("story.src", "\\/title.bmp/\\MPbgm.mid/はじめ\\P\\E\n");
    Put("notes.txt", "the author's notes\n");
    Put("drafts/ch1.txt", "a draft\n");
  }

  void Records(const std::vector<Text>& records) {
    // The old file goes first, or records past the end of a shorter new list would stay in it.
    fs::remove(story_ / "msg.txt");
    for (size_t i = 0; i < records.size(); ++i) {
      // Record numbers start at 1, so records[0] is written as record 1.
      store::WriteRec((story_ / "msg.txt").string(), records[i], static_cast<int16_t>(i + 1));
    }
  }
  // name is relative to the story folder.
  void Put(const std::string& name, std::string_view bytes) {
    fs::create_directories((story_ / name).parent_path());
    WriteBytes(story_ / name, bytes);
  }

  // Runs export-web of the story into site (relative to the scratch folder)
  // with the test's page, font and SoundFont unless extra names others.
  testing::ProcessResult Export(const std::string& site, std::vector<std::string> extra = {},
                                std::vector<std::string> wrapper = {}) {
    // The wrapper comes before the program, so that a case can have a shell start the export under
    // limits of its own.
    std::vector<std::string> args = wrapper;
    args.insert(args.end(), {cli_, "export-web"});
    args.insert(args.end(), extra.begin(), extra.end());
    const std::pair<const char*, std::string> kDefaults[] = {
        {"--page", tools_->Path("page")},
        {"--font", tools_->Path("font.ttf")},
        {"--font-licence", tools_->Path("licence.txt")},
        {"--soundfont", tools_->Path("font.sf2")}};
    for (const auto& [option, value] : kDefaults) {
      // A default is added only if extra does not name its option, so a case can replace one tool
      // and keep the others. With give_page_ false, --page is left out unless extra gives it.
      if (std::find(extra.begin(), extra.end(), option) == extra.end() &&
          (give_page_ || option != std::string("--page"))) {
        args.insert(args.end(), {option, value});
      }
    }
    args.insert(args.end(), {story_.string(), "-o", (scratch_.Root() / site).string()});
    // Only what the test names: never a page or SoundFont of the one who runs it.
    return testing::RunProcess(
        args, testing::ProcessOptions{.unset_env = {"TSUZURI_WEB_PAGE", "TSUZURI_SOUNDFONT"},
                                      .limit = std::chrono::minutes(1)});
  }

  // The site's file name, in the site (relative to the scratch folder).
  std::string InSite(const std::string& site, const std::string& name) const {
    return ReadBytes(scratch_.Root() / site / name);
  }

  void TearDown() override {
    // A test that stopped at a failed ASSERT may leave the export waiting at the FIFO. It is let
    // go and joined here, since destroying a std::thread that is still joinable terminates the
    // whole test program.
    if (held_.joinable()) FinishHeldExport(false);
  }

  // Starts an export into site on a thread, held while it builds: it reads
  // the page's texts for the font, and a FIFO among them waits for the test.
  // True once the export waits there.
  bool StartHeldExport(const std::string& site) {
    fs::path page = scratch_.Root() / "held-page";
    // The FIFO goes into a copy, because the page in tools_ serves the other tests too and an
    // export reading it there would hang.
    fs::copy(tools_->Path("page"), page);
    if (::mkfifo((page / "hold.txt").c_str(), 0600) != 0) return false;
    // The thread stores the result before it sets held_done_, and the result is read only after
    // join in FinishHeldExport, so the two threads do not touch it at once.
    held_ = std::thread([this, site, page] {
      held_result_ = Export(site, {"--page", page.string()});
      held_done_ = true;
    });
    // No reader yet: ENXIO until the export opens the FIFO, or ends without it.
    while (hold_ < 0 && !held_done_) {
      // Opening for writing without blocking succeeds only once the FIFO has a reader, which is
      // how the test learns where the export is. O_CLOEXEC keeps the write end out of programs
      // started later; a copy held there would keep the reader from seeing the end of the file.
      hold_ = ::open((page / "hold.txt").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (hold_ < 0) ::usleep(10000);
    }
    // Still -1 here means that the export ended without opening the FIFO.
    return hold_ >= 0;
  }

  // Lets the held export go on, or kills it where it waits; its result.
  testing::ProcessResult FinishHeldExport(bool kill) {
    if (kill) {
      // The marker in the build folder holds the number of the exporting process, so the signal
      // goes to the export itself and the thread that waits for it can return normally.
      for (const std::string& build : Leftovers(scratch_.Root())) {
        pid_t pid = std::atoi(ReadBytes(scratch_.Root() / build / ".tsuzuri-building").c_str());
        // Text that is not a number reads as 0, and signalling process 0 would hit the test's own
        // process group.
        if (pid > 0) ::kill(pid, SIGKILL);
      }
    }
    // Closing the write end gives the reader its end of file, so an export that was not killed
    // runs on. It has to come before join, which would otherwise wait for an export that is itself
    // waiting for this end.
    if (hold_ >= 0) ::close(hold_);
    hold_ = -1;
    held_.join();
    return held_result_;
  }

  static testing::TempDir* tools_;
  // The program that Export starts; tests about where it is installed point this at a copy or link
  // elsewhere.
  std::string cli_ = TSUZURI_CLI;
  bool give_page_ = true;  // else the command finds its page itself
  std::thread held_;
  std::atomic<bool> held_done_ = false;
  // The test's write end of the FIFO, or -1 while it is not open.
  int hold_ = -1;
  testing::ProcessResult held_result_;
  testing::TempDir scratch_;
  // Has to be declared after scratch_: members are initialised in order of declaration, and this
  // path is made from scratch_.Root().
  const fs::path story_ = scratch_.Root() / "proj" / "story";
};

testing::TempDir* ExportWebTest::tools_ = nullptr;

TEST_F(ExportWebTest, ASiteFolderOnTheStoryFolderIsRefusedWithBothNamed) {
  struct Case {
    const char* name;
    std::string site;  // relative to the scratch folder
  };
  const Case kCases[] = {
      {"the story folder itself", "proj/story"},
      {"the story folder, spelt with a trailing separator", "proj/story/"},
      {"inside it", "proj/story/site"},
      {"deeper inside it", "proj/story/drafts/site"},
      {"its parent", "proj"},
      {"its grandparent", "."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The whole scratch folder is recorded, not just the site, so harm to the story or a build
    // folder left beside it would show as well.
    const auto before = Tree(scratch_.Root());
    testing::ProcessResult result = Export(c.site);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(story_.string()), std::string::npos) << result.err;
    // Turns spellings such as "." or a trailing separator into the plain path the message is
    // expected to name. The weak form also accepts a site folder that does not exist yet.
    std::string site = fs::weakly_canonical(scratch_.Root() / c.site).string();
    if (site.back() == '/') site.pop_back();
    // The space after the path keeps a longer path with the same beginning from matching.
    EXPECT_NE(result.err.find("site folder " + site + " "), std::string::npos) << result.err;
    EXPECT_EQ(Tree(scratch_.Root()), before);
  }
}

TEST_F(ExportWebTest, AFolderHoldingAnythingItDidNotWriteIsLeftAsItWas) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& site);  // after a first export into site
    const char* reason;
  };
  const Case kCases[] = {
      {"a folder of the user's own",
       [](const fs::path& site) {
         // What replaces the site is laid out like one, with an index.html and a story folder, but
         // has no list of written files, so the layout alone must not pass for an exported site.
         fs::remove_all(site);
         fs::create_directories(site / "story" / "drafts");
         WriteBytes(site / "index.html", "my own page\n");
         WriteBytes(site / "story" / "drafts" / "ch1.txt", "a draft\n");
       },
       "holds no site that export-web wrote"},
      {"a file added to the site",
       [](const fs::path& site) {
         fs::create_directories(site / "story" / "drafts");
         WriteBytes(site / "story" / "drafts" / "ch1.txt", "a draft\n");
       },
       "holds story/drafts, which export-web did not write"},
      {"an empty folder added to the site",
       [](const fs::path& site) { fs::create_directories(site / "blog"); },
       "holds blog, which export-web did not write"},
      {"a page edited after the export",
       [](const fs::path& site) { WriteBytes(site / "index.html", "my own page\n"); },
       "index.html was changed after export-web wrote it"},
      {"a written file replaced by a link",
       [](const fs::path& site) {
         // The name is still one that export-web wrote, but a link stands there now; the name
         // alone must not be enough to count the file as its own.
         fs::remove(site / "site.json");
         fs::create_symlink("/dev/full", site / "site.json");
       },
       "holds site.json, which export-web did not write"},
      {"a list of files that is not export-web's",
       [](const fs::path& site) { WriteBytes(site / ".tsuzuri-site.json", "{\"files\": []}\n"); },
       ".tsuzuri-site.json cannot be read"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a site, because the case before left one that the export refuses to
    // replace.
    fs::remove_all(scratch_.Root() / "site");
    testing::ProcessResult first = Export("site");
    ASSERT_EQ(first.status, 0) << first.err;
    c.prepare(scratch_.Root() / "site");
    // Taken after prepare, so the user's change is part of what has to survive the second export.
    const auto before = Tree(scratch_.Root());
    testing::ProcessResult again = Export("site");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find(c.reason), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("nothing was changed"), std::string::npos) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(Tree(scratch_.Root()), before);
  }
}

TEST_F(ExportWebTest, ASecondExportReplacesItsOwnSiteWhole) {
  ASSERT_EQ(Export("site").status, 0);
  EXPECT_TRUE(fs::exists(scratch_.Root() / "site" / "story" / "title.bmp"));
  // The story no longer shows the picture: the new site no longer holds it.
  Records({u"\\MPbgm.mid/つぎ\\P\\E"});
  fs::remove(story_ / "title.bmp");
  testing::ProcessResult again = Export("site");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(fs::exists(scratch_.Root() / "site" / "story" / "title.bmp"));
  // The new record still names the music, so it has to be in the new site too.
  EXPECT_TRUE(fs::exists(scratch_.Root() / "site" / "story" / "bgm.mid"));
  EXPECT_EQ(ReadBytes(scratch_.Root() / "site" / "story" / "msg.txt"),
            ReadBytes(story_ / "msg.txt"));
  EXPECT_EQ(Leftovers(scratch_.Root()), std::vector<std::string>{});
  // The site can be exported over once more: the list matches what is there.
  EXPECT_EQ(Export("site").status, 0);
}

TEST_F(ExportWebTest, OnlyItsOwnAbandonedBuildsBesideTheSiteAreRemoved) {
  struct Case {
    const char* folder;
    const char* marker;  // its .tsuzuri-building, or nullptr
    bool removed;
  };
  // The test's own process number stands for a running export, since this process is bound to
  // exist during the call. It is kept in a variable because kCases holds only a pointer into it.
  const std::string live_pid = std::to_string(::getpid()) + "\n";
  // A folder is removed only if three things hold together: its name starts with this site's name
  // and .tmp-, it ends in the short form of a1b2c3, and its marker names no running process. The
  // cases kept each miss one of them.
  const Case kCases[] = {
      {"site.tmp-a1b2c3", "not a process\n", true}, {"site.tmp-d4e5f6", "0\n", true},
      {"site.tmp-g7h8i9", live_pid.c_str(), false},  // an export still running
      {"site.tmp-j0k1l2", nullptr, false},           // a folder of the user's
      {"site.tmp-long-name", "0\n", false},          // not a name export-web gives
      {"other.tmp-m3n4o5", "0\n", false},            // beside another site
  };
  for (const Case& c : kCases) {
    fs::path folder = scratch_.Root() / c.folder;
    fs::create_directories(folder / "story");
    // A file in a subfolder makes the abandoned build one that cannot be removed as an empty
    // folder.
    WriteBytes(folder / "story" / "half.bmp", "half written");
    if (c.marker) WriteBytes(folder / ".tsuzuri-building", c.marker);
  }
  testing::ProcessResult result = Export("site");
  ASSERT_EQ(result.status, 0) << result.err;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(!fs::exists(scratch_.Root() / c.folder), c.removed);
  }
}

TEST_F(ExportWebTest, AFileAddedToTheSiteWhileTheNewOneIsBuiltIsKept) {
  ASSERT_EQ(Export("site").status, 0);
  ASSERT_TRUE(StartHeldExport("site"));
  // The export is already building when this file appears, so the old site can no longer simply be
  // deleted at the swap; the file has to survive in the folder set aside.
  WriteBytes(scratch_.Root() / "site" / "notes.txt", "written meanwhile\n");
  testing::ProcessResult result = FinishHeldExport(false);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("set aside and kept"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(scratch_.Root() / "site" / "notes.txt"));
  std::vector<std::string> aside = Leftovers(scratch_.Root());
  // One folder is expected, the old site under its temporary name. The check is an ASSERT because
  // aside[0] is read next.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(scratch_.Root() / aside[0] / "notes.txt"), "written meanwhile\n");
}

TEST_F(ExportWebTest, AnExportKilledWhileItBuildsLeavesTheOldSiteWhole) {
  ASSERT_EQ(Export("site").status, 0);
  const auto before = Tree(scratch_.Root() / "site");
  // The story changes, so that a new site would differ from the old one; otherwise equal trees
  // would not show which of the two is there.
  Records({u"\\MPbgm.mid/つぎ\\P\\E"});
  ASSERT_TRUE(StartHeldExport("site"));
  testing::ProcessResult killed = FinishHeldExport(true);
  // An end by signal is expected as 128 plus the signal's number, the way shells report it: 128 +
  // 9 = 137 for SIGKILL.
  EXPECT_EQ(killed.status, 128 + SIGKILL) << killed.err;
  EXPECT_EQ(Tree(scratch_.Root() / "site"), before);
  // A killed process gets no chance to clean up, so its build folder is still there.
  EXPECT_EQ(Leftovers(scratch_.Root()).size(), 1u);
  // The next export finds the build the killed one left, and clears it away.
  testing::ProcessResult again = Export("site");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Leftovers(scratch_.Root()), std::vector<std::string>{});
  EXPECT_EQ(ReadBytes(scratch_.Root() / "site" / "story" / "msg.txt"),
            ReadBytes(story_ / "msg.txt"));
}

TEST_F(ExportWebTest, AMediaFileOutsideTheStoryFolderIsNeverExported) {
  testing::TempDir outside;
  // The target begins as a valid MIDI file, so its content gives no ground for refusal; only the
  // place it lies in does.
  outside.Write("secret", std::string(kMidi, sizeof kMidi - 1) + "my secret");
  fs::create_directories(outside.Root() / "etc");
  outside.Write("etc/passwd", "RIFF....WAVEmy passwords");
  outside.Write("far.bmp", TinyBmp() + "my secret picture");
  struct Case {
    const char* name;
    Text record;
    std::string link, target;  // a symlink in the story folder, and where it leads
    const char* named;         // the name as the message gives it
  };
  const Case kCases[] = {
      {"music through a symlink", u"\\MPbgm.mid/はじめ\\E", "bgm.mid", outside.Path("secret"),
       "music file \"bgm.mid\""},
      {"sound through a symlinked folder, written with backslashes",
       u"\\WProot\\etc\\passwd/はじめ\\E", "root", outside.Path(),
       "sound file \"root\\etc\\passwd\""},
      {"a picture through a symlink", u"\\/near.bmp/はじめ\\E", "near.bmp", outside.Path("far.bmp"),
       "picture file \"near.bmp\""},
  };
  // With --force the answer has to be the same, unlike for a picture the players refuse, which
  // that option lets through in reduced form.
  for (bool force : {false, true}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (force ? ", with --force" : ""));
      Records({c.record});
      // SetUp made a real bgm.mid, and a link cannot be created over an existing name. For a name
      // that is not there, remove does nothing.
      fs::remove(story_ / c.link);
      fs::create_symlink(c.target, story_ / c.link);
      testing::ProcessResult result =
          Export("site", force ? std::vector<std::string>{"--force"} : std::vector<std::string>{});
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.err.find(std::string(c.named) + " is outside the story's folder"),
                std::string::npos)
          << result.err;
      EXPECT_FALSE(fs::exists(scratch_.Root() / "site"));
      EXPECT_EQ(Leftovers(scratch_.Root()), std::vector<std::string>{});
      fs::remove(story_ / c.link);
    }
  }
}

// The box line of the native player's run of a story folder.
std::string NativeBox(const fs::path& story) {
  testing::ProcessResult run = testing::RunProcess({TSUZURI_CLI, "run", story.string()});
  // Looks for the box event in the player's output, then widens the match to the whole line around
  // it. Without a box the result starts with "no box in" and carries the output, so a failed check
  // shows what happened instead.
  size_t box = run.out.find("\"ev\":\"box\"");
  if (box == std::string::npos) return "no box in: " + run.out + run.err;
  size_t start = run.out.rfind('\n', box);
  // No newline before the box means it is on the first line, which starts at 0; otherwise the line
  // starts one past the newline.
  start = start == std::string::npos ? 0 : start + 1;
  return run.out.substr(start, run.out.find('\n', box) - start);
}

TEST_F(ExportWebTest, WithForceAPictureThePlayersRefuseGoesOnlyAsItsRefusal) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The sizes of the two huge pictures can be read from their bytes: 20 4E is 0x4E20 = 20000 in a
  // GIF, which stores the low byte first, and 75 30 is 0x7530 = 30000 in a PNG, which stores the
  // high byte first.
  const Case kCases[] = {
      {"meta.wmf", "\xD7\xCD\xC6\x9A" + std::string(60, 'm')},
      {"drawn.emf", "a metafile by its name only"},
      {"empty.png", ""},
      {"damaged.bmp", "BM" + std::string(40, '\x7F') + "the rest of a picture"},
      {"damaged.png", "\x89PNG\r\n\x1A\n" + std::string(64, '\x07')},
      // WebP, which browsers show and the players do not read.
      {"photo.png",
       std::string("RIFF\x24\0\0\0WEBPVP8L\x18\0\0\0\x2F\0\0\0", 25) + std::string(20, '\x10')},
      // Too large to decode, by their headers: a GIF of 20000 x 20000 whose data
      // never comes, and a PNG of 30000 x 30000 over bytes of no picture.
      {"huge.gif",
       std::string("GIF89a\x20\x4E\x20\x4E\0\0\0,\0\0\0\0\x20\x4E\x20\x4E\0\x02\x02\x44\x01\0;",
                   29)},
      {"huge.png",
       std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 29) +
           std::string(64, '\x07')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(scratch_.Root() / "site");
    Put(c.name, c.bytes);
    Records({u"\\/" + FromUtf8(c.name) + u"/絵\\P終\\E"});
    testing::ProcessResult result = Export("site", {"--force"});
    ASSERT_EQ(result.status, 0) << result.err;
    const fs::path exported = scratch_.Root() / "site" / "story" / c.name;
    ASSERT_TRUE(fs::exists(exported));
    std::string bytes = ReadBytes(exported);
    // What goes into the site is a short file in the picture's place, not the picture's own bytes.
    // An empty file cannot differ from its replacement by content, hence the exception below.
    EXPECT_LE(bytes.size(), 64u);
    if (!c.bytes.empty()) {
      EXPECT_NE(bytes, c.bytes);
    }
    const std::string box = NativeBox(story_);
    EXPECT_NE(box.find("\"ev\":\"box\""), std::string::npos) << box;
    // The short file is a fair replacement only if it leads to the same refusal: the native
    // player, run on the exported story, has to show exactly the box it shows for the original.
    EXPECT_EQ(NativeBox(scratch_.Root() / "site" / "story"), box);
    fs::remove(story_ / c.name);
  }
}

TEST_F(ExportWebTest, WithoutThePlayersPictureLoaderAPictureStopsTheExport) {
  // The command linked into a folder of its own, far from its modules.
  fs::path lonely = scratch_.Root() / "a" / "b" / "bin" / "tsuzuri-cli";
  fs::create_directories(lonely.parent_path());
  std::error_code ec;
  // A hard link puts the program at a second path without copying it; where that fails, as it does
  // across file systems, a copy is made.
  fs::create_hard_link(TSUZURI_CLI, lonely, ec);
  if (ec) fs::copy_file(TSUZURI_CLI, lonely);
  cli_ = lonely.string();
  // The option --force does not help here: it carries on past a picture known to be refused, not
  // past one that could not be checked at all.
  testing::ProcessResult result = Export("site", {"--force"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("picture \"title.bmp\" cannot be checked as the players check it"),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(scratch_.Root() / "site"));
}

TEST_F(ExportWebTest, AFailedExportLeavesTheOldSiteWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> extra, wrapper;
    const char* reason;
  };
  // Any file written past 64 KiB fails (SIGXFSZ ignored, so the write says why).
  const std::vector<std::string> kSmallDisk = {
      "/bin/sh", "-c", "trap '' XFSZ; exec prlimit --fsize=65536 \"$@\"", "sh"};
  const Case kCases[] = {
      {"a write that fails", {}, kSmallDisk, "File too large"},
      {"a font that cannot be cut", {"--font", "/nonexistent/font.ttf"}, {}, "cannot cut the font"},
      {"a SoundFont that cannot be read",
       {"--soundfont", "/nonexistent/font.sf2"},
       {},
       "cannot read /nonexistent/font.sf2"},
      {"a SoundFont's licence that cannot be read",
       {"--soundfont-licence", "/nonexistent/COPYING"},
       {},
       "cannot read /nonexistent/COPYING"},
  };
  ASSERT_EQ(Export("site").status, 0);
  // The 128 KiB of zeros after the track push the music past the 65536 bytes that kSmallDisk
  // allows for a file, so the first case fails while the site is being written.
  Put("bgm.mid", std::string(kMidi, sizeof kMidi - 1) + std::string(128 << 10, '\0'));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto before = Tree(scratch_.Root() / "site");
    // The last word of kSmallDisk becomes the script's $0, so the export command that follows it
    // arrives whole in "$@".
    testing::ProcessResult result = Export("site", c.extra, c.wrapper);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Tree(scratch_.Root() / "site"), before);
    EXPECT_EQ(Leftovers(scratch_.Root()), std::vector<std::string>{});
  }
}

TEST_F(ExportWebTest, TheSoundFontKeepsItsOwnNameAndGoesWithItsLicence) {
  struct Case {
    const char* name;
    std::vector<std::string> bank;  // files of the SoundFont's folder, besides Real Bank.sf2
    const char* link;               // a link to it, given instead; or nullptr
    bool give_licence;              // --soundfont-licence given
    const char* licence;            // the site's soundfont/LICENSE.txt; nullptr: none
  };
  const Case kCases[] = {
      {"given by the option", {"COPYING"}, nullptr, true, "given\n"},
      {"found beside it, named after it",
       {"Real Bank.sf2.license", "COPYING"},
       nullptr,
       false,
       "Real Bank.sf2.license\n"},
      {"found beside it, the folder's", {"Copying.TXT"}, nullptr, false, "Copying.TXT\n"},
      {"a link to it: its target's name and licence",
       {"Real Bank.licence"},
       "GM.sf2",
       false,
       "Real Bank.licence\n"},
      {"none", {"notes.txt"}, nullptr, false, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const testing::TempDir bank;
    bank.Write("Real Bank.sf2", "RIFF the bank");
    // Each file holds its own name, so the licence text found in the site tells which file was
    // picked.
    for (const std::string& file : c.bank) bank.Write(file, file + "\n");
    // Lies in the folder in every case, including the last, where no licence is expected: it
    // counts only when the option names it.
    bank.Write("given", "given\n");
    std::string soundfont = bank.Path("Real Bank.sf2");
    if (c.link) {
      // The link gets a folder of its own with no licence in it, so both the name and the licence
      // have to come from where the link leads.
      fs::create_directory(bank.Root() / "chosen");
      fs::create_symlink(soundfont, bank.Root() / "chosen" / c.link);
      soundfont = bank.Path(std::string("chosen/") + c.link);
    }
    std::vector<std::string> extra = {"--soundfont", soundfont};
    if (c.give_licence) extra.insert(extra.end(), {"--soundfont-licence", bank.Path("given")});
    fs::remove_all(scratch_.Root() / "site");
    testing::ProcessResult result = Export("site", extra);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(InSite("site", "soundfont/Real Bank.sf2"), "RIFF the bank");
    EXPECT_FALSE(fs::exists(scratch_.Root() / "site" / "TimGM6mb.sf2"));
    EXPECT_NE(InSite("site", "site.json").find("\"soundfont\": \"soundfont/Real Bank.sf2\""),
              std::string::npos)
        << InSite("site", "site.json");
    EXPECT_EQ(fs::exists(scratch_.Root() / "site" / "soundfont/LICENSE.txt"), c.licence != nullptr);
    if (c.licence) {
      EXPECT_EQ(InSite("site", "soundfont/LICENSE.txt"), c.licence);
    }
    // Compares two truth values, so the warning has to appear when there is no licence and must
    // not appear when there is one.
    EXPECT_EQ(result.err.find("no licence found for the SoundFont") != std::string::npos,
              c.licence == nullptr)
        << result.err;
  }
}

TEST_F(ExportWebTest, ABitmapGoesAsASmallerPngUnderItsOwnName) {
  const std::string bmp = PlainBmp(64, 48);
  Put("title.bmp", bmp);
  testing::ProcessResult result = Export("site");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string sent = InSite("site", "story/title.bmp");
  // The name still ends in .bmp, so the format is told by the first bytes.
  EXPECT_EQ(sent.substr(0, 4), "\x89PNG");
  // The bitmap takes 9270 bytes, so the PNG has to stay below 9270 / 4 = 2317.
  EXPECT_LT(sent.size(), bmp.size() / 4);
  EXPECT_FALSE(fs::exists(scratch_.Root() / "site" / "story" / "title.png"));
}

TEST_F(ExportWebTest, WithoutMusicTheSiteHoldsNoSoundFont) {
  Records({u"\\/title.bmp/しずか\\P\\E"});
  // The licence path does not exist and would make an export with music fail; success here shows
  // that it is not needed when no SoundFont goes out.
  testing::ProcessResult result = Export("site", {"--soundfont-licence", "/nonexistent/COPYING"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(fs::exists(scratch_.Root() / "site" / "soundfont"));
  EXPECT_EQ(InSite("site", "site.json").find("soundfont"), std::string::npos);
}

// The program with its modules and page under a prefix of its own.
fs::path InstallInto(const fs::path& prefix, const std::string& programs, const fs::path& page) {
  fs::create_directories(prefix / programs);
  fs::copy_file(TSUZURI_CLI, prefix / programs / "tsuzuri-cli");
  fs::create_directories(prefix / "lib");
  fs::create_directory_symlink(TSUZURI_MODULE_DIR, prefix / "lib" / "tsuzuri");
  fs::create_directories(prefix / "share" / "tsuzuri");
  // The folder web does not exist yet, so the copy creates it and puts the page's files straight
  // into it. Subfolders would not come along without the recursive option.
  fs::copy(page, prefix / "share" / "tsuzuri" / "web");
  return prefix / programs / "tsuzuri-cli";
}

TEST_F(ExportWebTest, FromAnInstallTheProgramFindsThePageBesideItWhereverTheTreeIsMoved) {
  fs::path page = scratch_.Root() / "installed-page";
  fs::copy(tools_->Path("page"), page);
  // Differs from the page in tools_, so the comparison of index.html tells which page the export
  // used.
  WriteBytes(page / "index.html", "<!doctype html><title>the installed page</title>\n");
  // Export also clears TSUZURI_WEB_PAGE, so the program is left to find the page by itself.
  give_page_ = false;
  for (const std::string programs : {"bin", "games"}) {
    SCOPED_TRACE(programs);
    fs::remove_all(scratch_.Root() / "site");
    const fs::path prefix = scratch_.Root() / "usr";
    fs::remove_all(prefix);
    // Left by the round before; a rename cannot replace a folder that still holds something.
    fs::remove_all(scratch_.Root() / "moved");
    cli_ = InstallInto(prefix, programs, page).string();
    testing::ProcessResult installed = Export("site");
    ASSERT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(InSite("site", "index.html"), ReadBytes(page / "index.html"));
    // After the move nothing is left at the old path, so a location remembered from the first run
    // would lead nowhere.
    fs::rename(prefix, scratch_.Root() / "moved");
    cli_ = (scratch_.Root() / "moved" / programs / "tsuzuri-cli").string();
    testing::ProcessResult moved = Export("site");
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(InSite("site", "index.html"), ReadBytes(page / "index.html"));
    // Without its page, it says so and what to do.
    fs::remove_all(scratch_.Root() / "moved" / "share" / "tsuzuri" / "web");
    testing::ProcessResult without = Export("site");
    EXPECT_EQ(without.status, 1);
    EXPECT_NE(without.err.find("no browser page is installed beside this program"),
              std::string::npos)
        << without.err;
    EXPECT_NE(without.err.find("--page DIR"), std::string::npos) << without.err;
  }
}

TEST_F(ExportWebTest, AStoryFolderThatCannotBeReadIsNamedAsLintNamesIt) {
  Put("a-file", "not a folder");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string missing = (scratch_.Root() / "missing").string();
  const std::string file = (story_ / "a-file").string();
  const Case kCases[] = {
      {{missing}, missing + ": error: cannot read: No such file or directory"},
      {{"--force", missing}, missing + ": error: cannot read: No such file or directory"},
      {{"--force", file}, file + ": error: not a folder"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The command line is put together here because Export adds the fixture's own story folder
    // each time.
    std::vector<std::string> args = {TSUZURI_CLI, "export-web", "--page", tools_->Path("page")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", (scratch_.Root() / "site").string()});
    testing::ProcessResult result = testing::RunProcess(args);
    EXPECT_EQ(result.status, 1);
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // be the first thing on stderr.
    EXPECT_EQ(result.err.rfind("tsuzuri-cli export-web: " + c.message, 0), 0u) << result.err;
    EXPECT_FALSE(fs::exists(scratch_.Root() / "site"));
  }
}

std::string Gunzip(const std::string& gz) {
  z_stream stream{};
  // Window bits of 15 are the largest window, and the added 16 makes zlib expect a gzip header
  // instead of its own.
  inflateInit2(&stream, 15 + 16);
  // The buffer of 1 MiB is far above the cases, the longest being 4200 bytes. Data that did not
  // fit would end without Z_STREAM_END and come back as "not gzip".
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  stream.avail_in = static_cast<uInt>(gz.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int status = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : "not gzip";
}

TEST(SitePrecompressed, CopiesWhatGainsEachHoldingItsFileAndListsThem) {
  std::string noise(4096, '\0');
  uint32_t state = 12345;
  // The fixed start gives the same noise in every run. The bits from 16 up are used because the
  // low bits of such a generator repeat quickly; the lowest one merely alternates.
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
  const std::string zeros(4096, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    bool copied;
  };
  // A file is copied if it is long enough, shrinks and is not packed already: 500 equal bytes
  // would shrink but are too few, and noise does not shrink. WebP and WAV both start with RIFF, so
  // the name at byte 8 has to tell them apart.
  const Case kCases[] = {
      {"page.js", std::string(200, ' ') + std::string(4000, 'x'), true},
      {"small.js", std::string(500, 'x'), false},
      {"noise.bin", noise, false},
      // By content, whatever the name: a story's picture keeps its own.
      {"story/title.bmp", "\x89PNG" + zeros, false},
      {"story/photo.jpg", "\xFF\xD8\xFF" + zeros, false},
      {"story/photo.bmp", std::string("RIFF\0\0\0\0WEBP", 12) + zeros, false},
      {"font/face.woff2", "wOF2" + zeros, false},
      {"story/bell.wav", std::string("RIFF\0\0\0\0WAVE", 12) + zeros, true},
  };
  testing::TempDir dir;
  webexport::SiteWriter writer(dir.Root());
  std::string reason;
  for (const Case& c : kCases) ASSERT_TRUE(writer.Write(c.name, c.bytes, reason)) << reason;
  ASSERT_TRUE(webexport::WritePrecompressed(writer, reason)) << reason;
  // Read after WritePrecompressed, so that the list can hold the copies it added.
  const std::vector<std::string> names = writer.Names();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const char* ext : {".br", ".gz"}) {
      const std::string copy = std::string(c.name) + ext;
      EXPECT_EQ(fs::exists(dir.Root() / copy), c.copied) << copy;
      // Disk and list have to agree: a copy missing from the list would look like a file that
      // export-web did not write.
      EXPECT_EQ(std::find(names.begin(), names.end(), copy) != names.end(), c.copied) << copy;
    }
    if (c.copied) {
      EXPECT_EQ(Gunzip(dir.Read(std::string(c.name) + ".gz")), c.bytes);
    }
  }
}

TEST(SiteFolderOverlap, ComparesWholeFolderNames) {
  using webexport::Overlap;
  struct Case {
    const char* story;
    const char* site;
    Overlap overlap;
  };
  // The path /a/story2 begins with the letters of /a/story but is another folder, so comparing the
  // paths as plain text would be wrong in both directions. The root / contains every absolute
  // path.
  const Case kCases[] = {
      {"/a/story", "/a/story", Overlap::kSame},
      {"/a/story", "/a/story/site", Overlap::kSiteInsideStory},
      {"/a/story", "/a", Overlap::kStoryInsideSite},
      {"/a/story", "/", Overlap::kStoryInsideSite},
      {"/a/story", "/a/story2", Overlap::kNone},
      {"/a/story2", "/a/story", Overlap::kNone},
      {"/a/story", "/a/site", Overlap::kNone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.story) + " " + c.site);
    EXPECT_EQ(webexport::FolderOverlap(c.story, c.site), c.overlap);
  }
}

TEST(SiteFolderSwap, WithoutAnExchangeTheOldSiteIsRenamedAside) {
  struct Case {
    const char* name;
    const char* old_file;  // in the old site, or nullptr for an empty one
    bool old_kept;
  };
  const Case kCases[] = {
      {"an empty old site", nullptr, false},
      {"an old site holding a file of the user's", "notes.txt", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const fs::path site = dir.Root() / "site";
    const fs::path build = dir.Root() / "site.tmp-abc123";
    fs::create_directories(site);
    fs::create_directories(build);
    if (c.old_file) WriteBytes(site / c.old_file, "the user's\n");
    WriteBytes(build / "index.html", "new\n");
    std::string reason;
    std::string warning;
    // Called directly, so that the way by plain renames is tested even where two folders could be
    // exchanged in one step.
    ASSERT_TRUE(webexport::SwapInByRenames(build, site, reason, warning)) << reason;
    EXPECT_EQ(ReadBytes(site / "index.html"), "new\n");
    // The build folder itself becomes the site, so nothing may be left under its old name.
    EXPECT_FALSE(fs::exists(build));
    std::vector<std::string> aside = Leftovers(dir.Root());
    // An empty old site just goes away; one that holds a file stays beside the new site, and the
    // warning has to say so.
    EXPECT_EQ(aside.size(), c.old_kept ? 1u : 0u);
    EXPECT_EQ(warning.empty(), !c.old_kept) << warning;
    // The size is asked again because the EXPECT above does not stop the test, and aside[0] must
    // exist to be read.
    if (c.old_kept && aside.size() == 1) {
      EXPECT_EQ(ReadBytes(dir.Root() / aside[0] / c.old_file), "the user's\n");
    }
  }
}

}  // namespace
}  // namespace tsuzuri
