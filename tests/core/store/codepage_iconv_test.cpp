// SPDX-License-Identifier: MIT
// The code page tables against glibc's own "CP932" converter, byte for byte.

#include <gtest/gtest.h>
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <string>

#include "core/store/codepage.h"

namespace tsuzuri::store {
namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as far as it can: how much input is left and the errno that stopped it.
  int Run(const std::string& input, size_t& consumed, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.assign(input.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(input.data());
    size_t in_left = input.size();
    char* o = out.data();
    size_t out_left = out.size();
    int error = iconv(cd_, &in, &in_left, &o, &out_left) == static_cast<size_t>(-1) ? errno : 0;
    consumed = input.size() - in_left;
    out.resize(o - out.data());
    return error;
  }

 private:
  iconv_t cd_;
};

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Decoding the way Windows does it, with iconv doing the work: a byte iconv
// refuses, or a lead byte cut off at the end, stands as U+30FB.
Text ReferenceDecode(Iconv& iconv, const std::string& bytes) {
  Text text;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t consumed = 0;
    std::string out;
    int error = iconv.Run(bytes.substr(pos), consumed, out);
    text.append(reinterpret_cast<const char16_t*>(out.data()), out.size() / 2);
    pos += consumed;
    if (error == 0) break;
    text += kUndecodable;
    ++pos;
  }
  return text;
}

class Cp932AgainstIconv : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!decoder_.Opened() || !encoder_.Opened()) GTEST_SKIP() << "this C library has no CP932";
  }
  Iconv decoder_{kUtf16, "CP932"};
  Iconv encoder_{"CP932", kUtf16};
};

TEST_F(Cp932AgainstIconv, EverySingleByteDecodesAlike) {
  for (int b = 0; b < 256; ++b) {
    std::string bytes(1, static_cast<char>(b));
    ASSERT_EQ(DecodeCp932(bytes), ReferenceDecode(decoder_, bytes)) << "byte " << b;
  }
}

TEST_F(Cp932AgainstIconv, EveryBytePairDecodesAlike) {
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      ASSERT_EQ(DecodeCp932(bytes), ReferenceDecode(decoder_, bytes)) << lead << " " << trail;
    }
  }
}

// Every code unit alone: iconv's bytes, or "?" where it has none. The yen sign
// and the overline are refused on purpose (they would read back as ASCII).
TEST_F(Cp932AgainstIconv, EveryCodeUnitEncodesAlike) {
  for (uint32_t unit = 0; unit < 0x10000; ++unit) {
    Text text(1, static_cast<char16_t>(unit));
    std::string input(reinterpret_cast<const char*>(text.data()), 2);
    size_t consumed = 0;
    std::string expected;
    bool ok = encoder_.Run(input, consumed, expected) == 0 && unit != 0xA5 && unit != 0x203E;
    EncodeResult result = EncodeCp932(text);
    if (ok) {
      ASSERT_EQ(result.bytes, expected) << "U+" << std::hex << unit;
      ASSERT_FALSE(result.bad_char) << "U+" << std::hex << unit;
    } else {
      ASSERT_EQ(result.bytes, "?") << "U+" << std::hex << unit;
      ASSERT_EQ(result.bad_char, 0u) << "U+" << std::hex << unit;
    }
  }
}

}  // namespace
}  // namespace tsuzuri::store
