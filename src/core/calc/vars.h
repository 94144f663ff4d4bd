// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace tsuzuri::calc {

// AA..ZZ are cells 0..675, A..Z cells 676..701; cell 702 has no name.
inline constexpr int kVarCells = 703;
inline constexpr int kNamedCells = 702;

struct Vars {
  std::array<int32_t, kVarCells> cells{};
  int32_t& operator[](int i) { return cells[i]; }
  int32_t operator[](int i) const { return cells[i]; }
  bool operator==(const Vars&) const = default;
};

}  // namespace tsuzuri::calc
