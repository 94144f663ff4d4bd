// SPDX-License-Identifier: MIT
// Damaged story folders played through the real tsuzuri-cli run: each either
// plays or ends with a clear box and exit status 1, and none crashes or hangs.
// Fixtures are made at test time, FIFOs and device links included.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A case that runs longer than this hangs; CTest's own limit is the backstop.
constexpr auto kHangAfter = std::chrono::seconds(15);

using tsuzuri::testing::WriteBytes;

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Put32Be(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

// A 256-byte record of msg.txt; length_field -1 stands for the text's own length.
std::string Record(std::string_view text, int length_field = -1) {
  std::string rec;
  Put16(rec, length_field < 0 ? text.size() : length_field);
  rec += text;
  rec.resize(256, '\0');
  return rec;
}

std::string Story(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += Record(text);
  return out;
}

// A 24-bit BMP whose header claims width x height; pixels for a 1 x 1 image.
std::string Bmp(int32_t width, int32_t height) {
  std::string out = "BM";
  Put32(out, 58);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, 4);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  out += std::string("\x00\x00\xFF\x00", 4);
  return out;
}

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A PNG whose IHDR claims width x height and whose data is a few zero bytes.
std::string Png(uint32_t width, uint32_t height) {
  auto chunk = [](std::string_view type, std::string_view data) {
    std::string out;
    Put32Be(out, data.size());
    std::string body = std::string(type) + std::string(data);
    out += body;
    Put32Be(out, Crc32(body));
    return out;
  };
  std::string ihdr;
  Put32Be(ihdr, width);
  Put32Be(ihdr, height);
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  const std::string idat("\x78\x9C\x63\x00\x00\x00\x01\x00\x01", 9);
  return "\x89PNG\r\n\x1A\n" + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

struct Outcome {
  int status = -1;  // exit status; -1 when killed by a signal or hung
  std::string detail;
  std::vector<std::string> events;
};

// An event line without its "record":N field.
std::string WithoutRecord(std::string line) {
  size_t at = line.find(",\"record\":");
  if (at == std::string::npos) return line;
  size_t end = at + 10;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  return line.erase(at, end - at);
}

Outcome RunCli(const fs::path& dir, const fs::path& actions) {
  // A short runaway time keeps the cases of runs that never stop quick.
  tsuzuri::testing::ProcessResult run = tsuzuri::testing::RunProcess(
      {TSUZURI_CLI, "run", "--runaway-after", "0.5", "--actions", actions.string(), dir.string()},
      {}, {}, kHangAfter);
  Outcome result;
  if (run.timed_out) {
    result.detail = "hung: killed after " + std::to_string(kHangAfter.count()) + " s";
    return result;
  }
  if (run.status < 128) {
    result.status = run.status;
  } else {
    result.detail = "killed by signal " + std::to_string(run.status - 128);
  }
  std::istringstream lines(run.out);
  // The damage shows in the events themselves, wherever the story stood.
  for (std::string line; std::getline(lines, line);) result.events.push_back(WithoutRecord(line));
  result.detail += run.err;
  return result;
}

// Names cannot hold "/" (it ends them), so paths are written with "\\", which
// the player takes as a separator as Windows would, inside the story folder.
struct Case {
  const char* name;
  std::function<void(const fs::path& dir)> make;  // fills the story folder
  const char* actions;
  int status;
  // Must appear in the last event before the exit event: for an error, its
  // box; for a usage error (status 2), in the message on stderr. nullptr: the
  // exit is the only event.
  const char* last_event;
  const char* exit_event = nullptr;  // nullptr: eof for status 0, error for 1
};

const char kDamaged[] = R"({"ev":"box","text":"ファイルが壊れています。)";
const char kCannotOpen[] = R"({"ev":"box","text":"ファイルを開けません。)";
const char kNoPicture[] = R"({"ev":"box","text":"画像ファイルを読み込めません。)";
const char kEofExit[] = R"({"ev":"exit","code":0,"why":"eof"})";

void Msg(const fs::path& dir, std::string_view bytes) { WriteBytes(dir / "msg.txt", bytes); }

void MakeFifo(const fs::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

std::string LongName(int bytes) { return std::string(bytes - 4, 'n') + ".bmp"; }

const Case kCases[] = {
    {"EmptyMsgPlaysAnEmptyPage", [](auto& d) { Msg(d, ""); }, "next\n", 0,
     R"({"ev":"refresh","page":"","pending":""})"},
    {"TruncatedFirstRecord", [](auto& d) { Msg(d, Record("hello").substr(0, 100)); }, "", 1,
     kDamaged},
    {"TruncatedLastRecordReachedByJump",
     [](auto& d) { Msg(d, Record("one\\#2") + Record("two").substr(0, 7)); }, "", 1, kDamaged},
    {"TruncatedLastRecordNotReachedPlays",
     [](auto& d) { Msg(d, Record("one\\Ptwo") + Record("x").substr(0, 3)); }, "next\n", 0,
     R"({"ev":"refresh","page":"onetwo","pending":"two"})"},
    {"LengthFieldOneTooBig", [](auto& d) { Msg(d, Record("abc", 255)); }, "", 1, kDamaged},
    {"LengthFieldFFFF", [](auto& d) { Msg(d, Record("abc", 0xFFFF)); }, "", 1, kDamaged},
    {"LengthFieldPastRecordAfterJump", [](auto& d) { Msg(d, Record("a\\#2") + Record("b", 300)); },
     "", 1, kDamaged},
    {"UndecodableBytesShowAsMiddleDots",
     [](auto& d) { Msg(d, Record(std::string("a\x80\xA0\xFD\xFF\x82", 6))); }, "", 0,
     R"({"ev":"refresh","page":"a・・・・・","pending":""})"},
    {"MsgIsAFolder", [](auto& d) { fs::create_directory(d / "msg.txt"); }, "", 1, kCannotOpen},
    {"MsgMissing", [](auto&) {}, "", 1, kCannotOpen},
    {"MsgIsAFifo", [](auto& d) { MakeFifo(d / "msg.txt"); }, "", 1, kCannotOpen},
    {"MsgIsDevZero", [](auto& d) { fs::create_symlink("/dev/zero", d / "msg.txt"); }, "", 1,
     kCannotOpen},
    {"JumpPastTheEndPlaysEmpty", [](auto& d) { Msg(d, Story({"a\\#300"})); }, "", 0,
     R"({"ev":"refresh","page":"a","pending":""})"},
    {"MsgIsASymlinkLoop", [](auto& d) { fs::create_symlink("msg.txt", d / "msg.txt"); }, "", 1,
     kCannotOpen},
    {"JumpToTheLastRecordOfASparseFile",
     [](auto& d) {
       Msg(d, Record("a\\#32767"));
       fs::resize_file(d / "msg.txt", 32767 * 256);
       std::fstream f(d / "msg.txt", std::ios::in | std::ios::out | std::ios::binary);
       f.seekp(32766 * 256);
       std::string last = Record("z");
       f.write(last.data(), static_cast<std::streamsize>(last.size()));
     },
     "", 0, R"({"ev":"refresh","page":"az","pending":""})"},
    // Qt's reader shows what there is of a picture whose pixels are cut off.
    {"BmpWithPixelsCutOffPlays",
     [](auto& d) {
       Msg(d, Story({"\\/cut.bmp/x"}));
       WriteBytes(d / "cut.bmp", Bmp(64, 64));
     },
     "", 0, R"({"ev":"refresh","page":"x","pending":""})"},
    {"PictureIsABrokenLink",
     [](auto& d) {
       Msg(d, Story({"\\/gone.bmp/x"}));
       fs::create_symlink("nowhere.bmp", d / "gone.bmp");
     },
     "", 1, kNoPicture},
    // A run that never stops takes the next action inside the run, where only
    // the close applies.
    {"RunThatNeverStopsEndsWithTheActions", [](auto& d) { Msg(d, Record("\\#1")); }, "", 0,
     nullptr},
    {"RunThatNeverStopsAndGrowsEndsWithTheActions", [](auto& d) { Msg(d, Record("a\\#1")); }, "", 0,
     nullptr},
    {"RunThatNeverStopsIsClosed", [](auto& d) { Msg(d, Record("\\#1")); }, "close\n", 0,
     R"({"ev":"device","device":"waveaudio","cmd":"CLOSE"})",
     R"({"ev":"exit","code":0,"why":"close"})"},
    {"RunThatNeverStopsRefusesThePageButton", [](auto& d) { Msg(d, Record("x\\#1")); }, "next\n", 2,
     "only close applies"},
    {"BmpWithAbsurdDimensions",
     [](auto& d) {
       Msg(d, Story({"\\/huge.bmp/x"}));
       WriteBytes(d / "huge.bmp", Bmp(0x7FFFFFFF, 0x7FFFFFFF));
     },
     "", 1, kNoPicture},
    {"BmpWithNegativeDimensions",
     [](auto& d) {
       Msg(d, Story({"\\/neg.bmp/x"}));
       WriteBytes(d / "neg.bmp", Bmp(-5, INT32_MIN));
     },
     "", 1, kNoPicture},
    {"PngWithAbsurdDimensions",
     [](auto& d) {
       Msg(d, Story({"\\/huge.png/x"}));
       WriteBytes(d / "huge.png", Png(0x7FFFFFFF, 0x7FFFFFFF));
     },
     "", 1, kNoPicture},
    {"PngOfMillionsOfPixelsEach",
     [](auto& d) {
       Msg(d, Story({"\\/wide.png/x"}));
       WriteBytes(d / "wide.png", Png(60000, 60000));
     },
     "", 1, kNoPicture},
    {"PictureNameIsAFolder",
     [](auto& d) {
       Msg(d, Story({"\\/pics/x"}));
       fs::create_directory(d / "pics");
     },
     "", 1, kNoPicture},
    {"PictureIsAFifo",
     [](auto& d) {
       Msg(d, Story({"\\/pipe.bmp/x"}));
       MakeFifo(d / "pipe.bmp");
     },
     "", 1, kNoPicture},
    {"PictureIsDevZero",
     [](auto& d) {
       Msg(d, Story({"\\/zero.bmp/x"}));
       fs::create_symlink("/dev/zero", d / "zero.bmp");
     },
     "", 1, kNoPicture},
    {"PictureIsDevZeroByAbsoluteName", [](auto& d) { Msg(d, Story({"\\/\\dev\\zero/x"})); }, "", 1,
     kNoPicture},
    {"SoundNameIsAFolderPlays",
     [](auto& d) {
       Msg(d, Story({"\\WPse/x"}));
       fs::create_directory(d / "se");
     },
     "", 0, R"({"ev":"refresh","page":"x","pending":""})"},
    {"MusicIsAFifoPlays",
     [](auto& d) {
       Msg(d, Story({"\\MPbgm.mid/x"}));
       MakeFifo(d / "bgm.mid");
     },
     "", 0, R"({"ev":"refresh","page":"x","pending":""})"},
    {"PictureAboveTheFolder",
     [](auto& d) {
       Msg(d, Story({"\\/..\\outside.bmp/x"}));
       WriteBytes(d.parent_path() / "outside.bmp", Bmp(1, 1));
     },
     "", 1, kNoPicture},
    {"PictureSymlinkOutOfTheFolder",
     [](auto& d) {
       Msg(d, Story({"\\/pic.bmp/x"}));
       WriteBytes(d.parent_path() / "outside.bmp", Bmp(1, 1));
       fs::create_symlink("../outside.bmp", d / "pic.bmp");
     },
     "", 1, kNoPicture},
    {"PictureThroughAFolderSymlinkToTheRoot",
     [](auto& d) {
       Msg(d, Story({"\\/root\\etc\\passwd/x"}));
       fs::create_symlink("/", d / "root");
     },
     "", 1, kNoPicture},
    {"PictureSymlinkInsideTheFolder",
     [](auto& d) {
       Msg(d, Story({"\\/pic.bmp/x"}));
       fs::create_directory(d / "cg");
       WriteBytes(d / "cg" / "real.bmp", Bmp(1, 1));
       fs::create_symlink("cg/real.bmp", d / "pic.bmp");
     },
     "", 0, R"({"ev":"refresh","page":"x","pending":""})"},
    {"PictureThroughDotDotInside",
     [](auto& d) {
       Msg(d, Story({"\\/sub\\..\\pic.bmp/x"}));
       fs::create_directory(d / "sub");
       WriteBytes(d / "pic.bmp", Bmp(1, 1));
     },
     "", 0, R"({"ev":"refresh","page":"x","pending":""})"},
    {"PictureNameOf250Bytes", [](auto& d) { Msg(d, Story({"\\/" + LongName(250) + "/x"})); }, "", 1,
     kNoPicture},
    {"PictureNameLongerThanAFileName",
     [](auto& d) {
       // 120 kanji: 240 bytes in the record, 360 in a UTF-8 file name.
       std::string kanji;
       for (int i = 0; i < 120; ++i) kanji += "\x8A\xBF";
       Msg(d, Story({"\\/" + kanji + "/"}));
     },
     "", 1, kNoPicture},
    {"SoundNameLongerThanAFileNamePlays",
     [](auto& d) { Msg(d, Story({"\\WP" + LongName(249) + "/x"})); }, "", 0,
     R"({"ev":"refresh","page":"x","pending":""})"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DamagedStory : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { fs::create_directory(root_ / "story"); }
  tsuzuri::testing::TempDir scratch_;
  const fs::path root_ = scratch_.Root();
};

TEST_P(DamagedStory, PlaysOrEndsWithABox) {
  const Case& c = GetParam();
  fs::path dir = root_ / "story";
  c.make(dir);
  WriteBytes(root_ / "actions.txt", c.actions);
  Outcome got = RunCli(dir, root_ / "actions.txt");
  ASSERT_EQ(got.status, c.status) << got.detail;
  if (c.status == 2) {
    EXPECT_NE(got.detail.find(c.last_event), std::string::npos) << got.detail;
    return;
  }
  ASSERT_GE(got.events.size(), c.last_event ? 2u : 1u) << got.detail;
  const std::string& exit_event = got.events.back();
  if (c.exit_event) {
    EXPECT_EQ(exit_event, c.exit_event);
  } else if (c.status == 0) {
    EXPECT_EQ(exit_event, kEofExit);
  } else {
    EXPECT_EQ(exit_event, R"({"ev":"exit","code":1,"why":"error"})");
  }
  if (!c.last_event) return;
  const std::string& last = got.events[got.events.size() - 2];
  EXPECT_NE(last.find(c.last_event), std::string::npos) << last;
  if (std::getenv("TSUZURI_SHOW_EVENTS")) std::printf("%s\n", last.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStory, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
