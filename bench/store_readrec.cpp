// SPDX-License-Identifier: MIT
// ReadRec on random records of a full 32767-record msg.txt, each call opening,
// reading and closing the file, against a bare open + pread + close of the same
// record in the same program. Also the decode alone, and one record read over
// and over as a player loop does.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/store/codepage.h"
#include "core/store/record_file.h"

namespace {

using tsuzuri::store::kRecLen;

constexpr int kRecords = 32767;

// Script-like text: mostly double-byte kana and kanji, some ASCII commands.
std::string RecordText(std::mt19937& rng) {
  static const char* const kPieces[] = {"\x82\xa0", "\x82\xa2", "\x91\x49", "\x91\xf0", "\x81\x42",
                                        "\x5cN",    "\x5c#12",  "\xc3",     " ",        "abc"};
  std::uniform_int_distribution<int> piece(0, 9);
  std::uniform_int_distribution<int> target(0, 254);
  size_t length = target(rng);
  std::string text;
  while (true) {
    const char* next = kPieces[piece(rng)];
    if (text.size() + std::char_traits<char>::length(next) > length) break;
    text += next;
  }
  return text;
}

class StoryFixture {
 public:
  StoryFixture() {
    path_ = (std::filesystem::temp_directory_path() /
             ("tsuzuri-bench-" + std::to_string(getpid()) + ".txt"))
                .string();
    std::mt19937 rng(932);
    std::ofstream out(path_, std::ios::binary);
    for (int n = 1; n <= kRecords; ++n) {
      std::string text = RecordText(rng);
      std::string rec(kRecLen, '\0');
      rec[0] = static_cast<char>(text.size());
      rec.replace(2, text.size(), text);
      out.write(rec.data(), rec.size());
    }
    std::uniform_int_distribution<int> pick(1, kRecords);
    for (int i = 0; i < 4096; ++i) order_.push_back(static_cast<int16_t>(pick(rng)));
  }
  ~StoryFixture() { std::filesystem::remove(path_); }

  const std::string& Path() const { return path_; }
  int16_t Next(size_t& i) const { return order_[i++ % order_.size()]; }

 private:
  std::string path_;
  std::vector<int16_t> order_;
};

const StoryFixture& Story() {
  static StoryFixture story;
  return story;
}

void BM_ReadRecRandom(benchmark::State& state) {
  const StoryFixture& story = Story();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tsuzuri::store::ReadRec(story.Path(), story.Next(i)));
  }
}
BENCHMARK(BM_ReadRecRandom);

void BM_BareOpenPreadClose(benchmark::State& state) {
  const StoryFixture& story = Story();
  size_t i = 0;
  char buf[kRecLen];
  for (auto _ : state) {
    int fd = ::open(story.Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    off_t offset = (static_cast<off_t>(story.Next(i)) - 1) * kRecLen;
    benchmark::DoNotOptimize(::pread(fd, buf, sizeof buf, offset));
    benchmark::ClobberMemory();
    ::close(fd);
  }
}
BENCHMARK(BM_BareOpenPreadClose);

void BM_ReadRecSameRecord(benchmark::State& state) {
  const StoryFixture& story = Story();
  for (auto _ : state) benchmark::DoNotOptimize(tsuzuri::store::ReadRec(story.Path(), 100));
}
BENCHMARK(BM_ReadRecSameRecord);

void BM_DecodeFullRecord(benchmark::State& state) {
  // 127 double-byte characters: the most a record holds.
  std::string bytes;
  for (int k = 0; k < 127; ++k) bytes += "\x91\x49";
  for (auto _ : state) benchmark::DoNotOptimize(tsuzuri::store::DecodeCp932(bytes));
}
BENCHMARK(BM_DecodeFullRecord);

}  // namespace
