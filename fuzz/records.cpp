// SPDX-License-Identifier: MIT
// The record files on fuzzed bytes: the input is written as msg.txt and as the
// query file, then read every way the store offers. FatalError (a damaged
// record, a bad number) is an expected end; anything else is a finding. Also
// checks that a text read back encodes, and that a text written reads back.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/store/codepage.h"
#include "core/store/record_file.h"

namespace {

namespace store = tsuzuri::store;
using tsuzuri::FatalError;
using tsuzuri::Text;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

// One folder per process, made on first use.
const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/tsuzuri-fuzz-XXXXXX";
    if (::mkdtemp(name) == nullptr) Finding("mkdtemp failed");
    return std::string(name);
  }();
  return folder;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class Fn>
void Expecting(Fn&& fn) {
  try {
    fn();
  } catch (const FatalError&) {
  }
}

// A decoded text must encode back without loss, so a story read can be stored again.
void CheckRoundTrip(const Text& text) {
  store::EncodeResult encoded = store::EncodeCp932(text);
  if (encoded.bad_char) Finding("a decoded text does not encode");
  if (store::DecodeCp932(encoded.bytes) != text) Finding("decode(encode(text)) differs");
}

void ReadEveryWay(const std::string& msg, const std::string& query, size_t size) {
  int16_t last = static_cast<int16_t>(size / store::kRecLen + 2);
  for (int16_t n = -1; n <= last; ++n) {
    Expecting([&] { CheckRoundTrip(store::ReadRec(msg, n)); });
  }
  Expecting([&] { store::CountRecs(msg); });
  int32_t last_query = static_cast<int32_t>(size / store::kQueryRecLen + 2);
  for (int32_t n = 0; n <= last_query; ++n) {
    Expecting([&] { CheckRoundTrip(store::ReadQuery(query, n)); });
  }
}

// The first record's text, written to a record of its own, must read back unchanged.
void CheckWriteRead(const std::string& path, const Text& text) {
  store::EncodeResult encoded = store::EncodeCp932(text);
  if (encoded.bad_char || encoded.bytes.size() > store::kRecLen - 2) return;
  store::WriteRec(path, text, 3);
  if (store::ReadRec(path, 3) != text) Finding("WriteRec then ReadRec differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string msg = Folder() + "/msg.txt";
  const std::string query = Folder() + "/query.txt";
  WriteFile(msg, bytes);
  WriteFile(query, bytes);
  ReadEveryWay(msg, query, size);
  Text first = store::DecodeCp932(bytes.substr(0, store::kRecLen - 2));
  CheckRoundTrip(first);
  CheckWriteRead(msg, first);
  return 0;
}
