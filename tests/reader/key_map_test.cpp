// SPDX-License-Identifier: MIT
#include "reader/key_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace tsuzuri::reader {
namespace {

// Checks the key table for contradictions, then checks the JSON exported from it against the
// table. The first test walks the table once, filling sets whose insert reports a repeat, and
// looks each entry up again by key and by action. The second compares the exported file byte for
// byte with KeyMapJson, then parses it and compares the fields in table order.
TEST(KeyMap, EveryKeyStandsForOneActionAndEveryActionIsListedOnce) {
  std::set<std::string_view> keys;
  std::set<Action> actions;
  std::set<std::string_view> names;
  for (const KeyAction& entry : KeyMap()) {
    EXPECT_TRUE(actions.insert(entry.action).second) << entry.name;
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_FALSE(entry.label.empty()) << entry.name;
    EXPECT_FALSE(entry.help.empty()) << entry.name;
    for (std::string_view key : entry.keys) {
      EXPECT_TRUE(keys.insert(key).second) << key << " is bound twice";
      // Compares addresses, so a lookup that returned an equal copy of the entry would fail.
      EXPECT_EQ(ActionForKey(key), &entry) << key;
    }
    EXPECT_EQ(&KeyActionOf(entry.action), &entry);
  }
  EXPECT_EQ(ActionForKey("Ctrl+Shift+Q"), nullptr);
  EXPECT_EQ(KeysText(KeyActionOf(Action::kFullScreen)), "F11 / Alt+Return / Alt+Enter");
  EXPECT_EQ(KeysText(KeyActionOf(Action::kSettings)), "");
}

// What the build wrote into the browser page's site is the table itself.
TEST(KeyMap, TheExportedDataIsTheTable) {
  std::ifstream file(TSUZURI_KEY_MAP_JSON, std::ios::binary);
  ASSERT_TRUE(file) << TSUZURI_KEY_MAP_JSON;
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(bytes.str(), KeyMapJson());
  const nlohmann::json data = nlohmann::json::parse(bytes.str());
  // Stops the test on a length mismatch, because the loop below indexes both sequences with the
  // same i.
  ASSERT_EQ(data.size(), KeyMap().size());
  for (size_t i = 0; i < data.size(); ++i) {
    const KeyAction& entry = KeyMap()[i];
    EXPECT_EQ(data[i]["action"], std::string(entry.name));
    EXPECT_EQ(data[i]["shown"], std::string(entry.shown));
    EXPECT_EQ(data[i]["label"], std::string(entry.label));
    EXPECT_EQ(data[i]["help"], std::string(entry.help));
    EXPECT_EQ(data[i]["menu"], entry.in_menu);
    std::vector<std::string> keys(entry.keys.begin(), entry.keys.end());
    EXPECT_EQ(data[i]["keys"].get<std::vector<std::string>>(), keys) << entry.name;
  }
}

}  // namespace
}  // namespace tsuzuri::reader
