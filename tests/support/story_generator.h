// SPDX-License-Identifier: MIT
#pragma once
// Random stories for differential checks of the kit: records of CP932 bytes
// mixing page text, every command, jumps in and out of range (with leading
// zeros, without digits, inside picture names), conditionals, choice blocks,
// bytes that do not decode, runs of empty records and the end marker.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tsuzuri::testing {

class StoryGenerator {
 public:
  explicit StoryGenerator(uint32_t seed) : rng_(seed) {}

  std::vector<std::string> Next() {
    int count = 1 + Pick(40);
    std::vector<std::string> records;
    for (int i = 0; i < count; ++i) {
      if (Pick(8) == 0) {
        int empties = 1 + Pick(5);
        for (int k = 0; k < empties && i < count; ++k, ++i) records.emplace_back();
        if (i >= count) break;
      }
      records.push_back(Record(count));
    }
    if (Pick(4) == 0) records.push_back(std::string(kMarker) + (Pick(2) ? "" : Jump(count)));
    return records;
  }

 private:
  static constexpr const char* kMarker = "--- This End Of REC. --- By Q-VORN!";

  // One record, cut to the 254 bytes a record holds at a character boundary.
  std::string Record(int count) {
    std::string text;
    int pieces = Pick(7);
    for (int i = 0; i < pieces; ++i) {
      std::string piece = Piece(count);
      if (text.size() + piece.size() > 254) break;
      text += piece;
    }
    return text;
  }

  std::string Piece(int count) {
    static const char* const kText[] = {"abc",
                                        " ",
                                        "\x82\xA0",  // あ
                                        "\x83\x5C",  // ソ: its trail byte is a backslash
                                        "\x81\x5F",
                                        "{",
                                        "}",
                                        "@",
                                        "#",
                                        "\r\n",
                                        "\t",
                                        "\x80",
                                        "\xFA\x4A",
                                        "\\N",
                                        "\\P",
                                        "\\C",
                                        "\\E",
                                        "\\=",
                                        "\\x",
                                        "\\",
                                        "\\\\#3",
                                        "\\\xC3",
                                        "\\/pic\\#2.bmp/",
                                        "\\MPa.mid/",
                                        "\\MSa\\#4/",
                                        "\\WRb.wav/",
                                        "\\[1+AB]",
                                        "\\[AB\\#1]",
                                        "{@x}"};
    switch (Pick(6)) {
      case 0:
      case 1:
        return Jump(count);
      case 2:
        return "\\!AB?" + std::to_string(Pick(3)) + "," + Jump(count) + "," + Jump(count) + ",";
      case 3:
        return "\\?%a,AB?1%b@(" + Jump(count) + ")@(x" + Jump(count) + ")@";
      default:
        return kText[Pick(std::size(kText))];
    }
  }

  std::string Jump(int count) {
    switch (Pick(8)) {
      case 0:
        return "\\#";
      case 1:
        return "\\#0" + std::to_string(1 + Pick(count));
      case 2:
        return "\\#" + std::to_string(count + 1 + Pick(40000));
      case 3:
        return "\\#-" + std::to_string(Pick(9));
      default:
        return "\\#" + std::to_string(1 + Pick(count)) + (Pick(3) ? "" : "5");
    }
  }

  int Pick(size_t n) {
    return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(rng_));
  }

  std::mt19937 rng_;
};

}  // namespace tsuzuri::testing
