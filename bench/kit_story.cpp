// SPDX-License-Identifier: MIT
// The author kit on a story of 32,000 records: lint, pack and unpack, in
// memory and through files; pack of 32,767 records with names; and lint of
// 5,000 records with one bad jump, with the lines it prints.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "kit/file_io.h"
#include "kit/graph_dot.h"
#include "kit/lint.h"
#include "kit/lint_report.h"
#include "kit/pack.h"
#include "kit/record_image.h"
#include "kit/source_format.h"
#include "kit/story.h"

namespace {

namespace kit = tsuzuri::kit;

// Times the kit's linter, map writer, packer and unpacker over generated text. SourceLine makes
// one record, Source strings 32,000 of them together, and Image parses that text and joins the
// records' bytes into one image; both results are built once and shared. The benchmarks that work
// through files write their input into a temporary folder before the timed loop and delete the
// folder after it, so neither step is counted.
constexpr int kRecords = 32000;

// A record of about 200 bytes: narration, a calculation, and a way on.
std::string SourceLine(int n, int total = kRecords) {
  // Wraps the last record round to the first, so the way on stays within total: with total 3000,
  // record 7 gives 8 and record 3000 gives 1.
  std::string next = std::to_string(n % total + 1);
  std::string line = "\\MPbgm.mid/港の灯りが揺れている。波の音が遠くで聞こえる。\\N";
  line += "\\[1+AB]女将は笑った。\\P";
  // One record in five offers a choice, one in five branches on AB, and the other three just jump
  // on: record 10 offers 11, 11 and 1, while record 6 compares AB with 6 and goes to 7 either way.
  switch (n % 5) {
    case 0:
      line += "\\?%北へ,AB>3%南へ,%戻る@(\\#" + next + ")@(\\#" + next + ")@(\\#1)@";
      break;
    case 1:
      line += "\\!AB?" + std::to_string(n % 9) + ",\\#" + next + ",\\#" + next + ",";
      break;
    default:
      line += "{sp}\\#" + next;
      break;
  }
  return line;
}

const std::string& Source() {
  // Filled on the first call, which the benchmarks reach before their timed loops; later calls,
  // such as the one for the byte rate, return the same string.
  static const std::string source = [] {
    std::string s = "# benchmark story\n";
    for (int n = 1; n <= kRecords; ++n) s += SourceLine(n) + "\n";
    return s;
  }();
  return source;
}

// The first lines of a story of total records, for the map.
std::string SourceOf(int total) {
  std::string s = "# benchmark story\n";
  for (int n = 1; n <= total; ++n) s += SourceLine(n, total) + "\n";
  return s;
}

const std::string& Image() {
  static const std::string image = [] {
    kit::ParsedSource parsed = kit::ParseSource(Source());
    std::vector<std::string> texts;
    for (const kit::SourceRecord& rec : parsed.records) texts.push_back(rec.bytes);
    return kit::JoinRecords(texts);
  }();
  return image;
}

// Reports no problem for any media file, so BM_LintStory times the lint without lookups on disk;
// BM_LintFile uses the folder checker instead.
class NoMedia : public kit::MediaChecker {
 public:
  std::optional<kit::MediaProblem> Check(kit::MediaKind, const tsuzuri::Text&) override {
    return std::nullopt;
  }
};

void BM_LintStory(benchmark::State& state) {
  // Split before the loop, so the time covers building the story and linting it, not cutting the
  // image into records.
  std::vector<kit::RawRecord> raw = kit::SplitRecords(Image());
  for (auto _ : state) {
    kit::Story story = kit::StoryFromRecords(raw);
    NoMedia media;
    kit::LintResult result = kit::LintStory(story, media);
    benchmark::DoNotOptimize(result.findings.size());
  }
  state.counters["records"] = kRecords;
}
BENCHMARK(BM_LintStory)->Unit(benchmark::kMillisecond);

// graph --html on 3,000 records: load the source, lint, lay out, write the page.
void BM_GraphHtml(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tsuzuri-bench-map";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "story.src") << SourceOf(total); }
  std::string page = (dir / "map.html").string();
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    int status =
        kit::GraphPath((dir / "story.src").string(), "", kit::GraphOutputs{"", page}, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["records"] = total;
  state.counters["page_bytes"] = static_cast<double>(std::filesystem::file_size(page));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GraphHtml)->Arg(3000)->Unit(benchmark::kMillisecond);

// With the file read and decoded each time, and the media looked up on disk.
void BM_LintFile(benchmark::State& state) {
  std::string dir = std::filesystem::temp_directory_path() / "tsuzuri-bench-lint";
  std::filesystem::create_directories(dir);
  std::string reason;
  kit::WriteOutput(dir + "/msg.txt", Image(), std::cout, reason);
  for (auto _ : state) {
    std::string image;
    kit::ReadWholeFile(dir + "/msg.txt", kit::InputKind::kRecordFile, image, reason);
    kit::Story story = kit::StoryFromRecords(kit::SplitRecords(image));
    kit::FolderMediaChecker media(dir);
    kit::LintResult result = kit::LintStory(story, media);
    benchmark::DoNotOptimize(result.findings.size());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LintFile)->Unit(benchmark::kMillisecond);

void BM_Pack(benchmark::State& state) {
  std::string dir = std::filesystem::temp_directory_path() / "tsuzuri-bench-pack";
  std::filesystem::create_directories(dir);
  std::string reason;
  kit::WriteOutput(dir + "/story.src", Source(), std::cout, reason);
  std::ostringstream err;
  for (auto _ : state) {
    int status = kit::PackFile(dir + "/story.src", dir + "/msg.txt", std::cout, err);
    benchmark::DoNotOptimize(status);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Source().size()));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond);

void BM_Unpack(benchmark::State& state) {
  std::string dir = std::filesystem::temp_directory_path() / "tsuzuri-bench-unpack";
  std::filesystem::create_directories(dir);
  std::string reason;
  kit::WriteOutput(dir + "/msg.txt", Image(), std::cout, reason);
  std::ostringstream out;
  std::ostringstream err;
  for (auto _ : state) {
    int status = kit::UnpackFile(dir + "/msg.txt", dir + "/story.src", out, err);
    benchmark::DoNotOptimize(status);
  }
  // The rate counts bytes of the image taken in, while BM_Pack counts bytes of source text, so the
  // two rates have different bases.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Image().size()));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond);

// A story of every record the store can address, each named and reached by
// name ("@pN", "\#{@pN}"), or the same story with plain numbers: what names cost pack.
std::string StoryOfEveryRecord(bool named) {
  std::string s = "# benchmark story, 32,767 records\n";
  for (int n = 1; n <= kit::kMaxRecords; ++n) {
    std::string next = std::to_string(n % kit::kMaxRecords + 1);
    std::string target = named ? "{@p" + next + "}" : next;
    if (named) s += "@p" + std::to_string(n) + "\n";
    s += "港の灯りが揺れている。\\[1+AB]\\P\\!AB?3,\\#" + target + ",\\#" + target + ",\n";
  }
  return s;
}

void BM_PackEveryRecord(benchmark::State& state) {
  const bool named = state.range(0) != 0;
  std::string dir = std::filesystem::temp_directory_path() / "tsuzuri-bench-pack-names";
  std::filesystem::create_directories(dir);
  std::string reason;
  std::string source = StoryOfEveryRecord(named);
  kit::WriteOutput(dir + "/story.src", source, std::cout, reason);
  std::ostringstream err;
  for (auto _ : state) {
    int status = kit::PackFile(dir + "/story.src", dir + "/msg.txt", std::cout, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["records"] = kit::kMaxRecords;
  state.SetLabel(named ? "with names" : "with numbers");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PackEveryRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// lint of a 5,000-record source in which record 4,000 jumps past the end:
// every record after it is unreachable. The output's lines are counted.
void BM_LintOneBadJump(benchmark::State& state) {
  constexpr int kTotal = 5000;
  constexpr int kBad = 4000;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tsuzuri-bench-bad-jump";
  std::filesystem::create_directories(dir);
  // The music every record plays is there: the bad jump is the one fault.
  std::ofstream(dir / "bgm.mid") << std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);
  {
    std::ofstream file(dir / "story.src");
    file << "# benchmark story, one bad jump\n";
    for (int n = 1; n <= kTotal; ++n) {
      std::string line = SourceLine(n, kTotal);
      if (n == kBad) {
        const std::string good = "\\#" + std::to_string(kBad + 1) + ")";
        for (size_t at = line.find(good); at != std::string::npos; at = line.find(good, at))
          line.replace(at, good.size(), "\\#4" + std::to_string(kBad + 1) + ")");
      }
      file << line << '\n';
    }
  }
  size_t lines = 0;
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    kit::LintPath((dir / "story.src").string(), "", false, kit::RuleSettings{}, out, err);
    std::string report = out.str() + err.str();
    lines = static_cast<size_t>(std::count(report.begin(), report.end(), '\n'));
  }
  state.counters["records"] = kTotal;
  state.counters["lines"] = static_cast<double>(lines);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LintOneBadJump)->Unit(benchmark::kMillisecond);

}  // namespace
