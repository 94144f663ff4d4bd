#include "core/store/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace tsuzuri::store {

namespace {

// Text holds native-endian UTF-16 code units.
constexpr const char* kUtf16Name =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
// "SHIFT_JIS" would turn 0x5C into a yen sign; CP932 keeps it a backslash.
constexpr const char kCp932Name[] = "CP932";

// One iconv descriptor per thread and direction, opened on first use and
// reset (not reopened) for every call: a record read does no iconv set-up.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == kFailed) throw std::runtime_error("iconv cannot convert between CP932 and UTF-16");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Starts a fresh conversion: no shift state or partial input carries over.
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  // Converts as much as it can; returns 0 on success or the errno that stopped it.
  int Run(char*& in, size_t& in_left, char*& out, size_t& out_left) {
    if (iconv(cd_, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1)) return 0;
    return errno;
  }

 private:
  static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};

// Decoding goes to glibc's own wide characters: one conversion step, not two.
Converter& Decoder() {
  thread_local Converter converter("WCHAR_T", kCp932Name);
  return converter;
}

Converter& Encoder() {
  thread_local Converter converter(kCp932Name, kUtf16Name);
  return converter;
}

}  // namespace

Text DecodeCp932(std::string_view bytes) {
  // Every byte, or byte pair, gives at most one character. The scratch kept per
  // thread serves any record; a larger text gets its own for the one call.
  constexpr size_t kKeptScratch = 16 * 1024;
  thread_local std::vector<wchar_t> kept;
  std::vector<wchar_t> own;
  std::vector<wchar_t>& wide = bytes.size() <= kKeptScratch ? kept : own;
  if (wide.size() < bytes.size()) wide.resize(bytes.size());
  Converter& decoder = Decoder();
  decoder.Reset();
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; input is not written
  size_t in_left = bytes.size();
  char* out = reinterpret_cast<char*>(wide.data());
  size_t out_left = wide.size() * sizeof(wchar_t);
  while (in_left > 0) {
    int error = decoder.Run(in, in_left, out, out_left);
    if (error == 0) break;
    if (error == E2BIG) throw std::logic_error("CP932 decoding outgrew its buffer");
    // A bad byte (EILSEQ) or a lead byte cut off at the end (EINVAL): stand in for
    // that one byte and go on with the next, as Windows does.
    decoder.Reset();
    *reinterpret_cast<wchar_t*>(out) = kUndecodable;
    out += sizeof(wchar_t);
    out_left -= sizeof(wchar_t);
    ++in;
    --in_left;
  }
  // Every CP932 character lies in the BMP: one code unit each.
  const auto* end = reinterpret_cast<const wchar_t*>(out);
  const wchar_t* begin = wide.data();
  return Text(begin, end);
}

namespace {

// glibc maps these one way onto ASCII: read back they would be another
// character, and a yen sign would come back as the backslash of a command.
bool MapsOntoAscii(char16_t c) { return c == u'\u00A5' || c == u'\u203E'; }

// Where EncodeCp932 is writing: the output left and the first bad character.
struct EncodeCursor {
  EncodeResult& result;
  char* out;
  size_t out_left;

  // The stand-in for a character that cannot be encoded, as on Windows.
  void Substitute(size_t index) {
    if (!result.bad_char) result.bad_char = index;
    *out++ = '?';
    --out_left;
  }
};

// Encodes span, which starts at index base of the whole text.
void EncodeSpan(TextView span, size_t base, EncodeCursor& cursor) {
  Converter& encoder = Encoder();
  encoder.Reset();
  const char* const begin = reinterpret_cast<const char*>(span.data());
  char* in = const_cast<char*>(begin);  // iconv's signature; input is not written
  size_t in_left = span.size() * sizeof(char16_t);
  while (in_left > 0) {
    int error = encoder.Run(in, in_left, cursor.out, cursor.out_left);
    if (error == 0) break;
    if (error == E2BIG) throw std::logic_error("CP932 encoding outgrew its buffer");
    // An unencodable character, or a lone surrogate.
    encoder.Reset();
    cursor.Substitute(base + (in - begin) / sizeof(char16_t));
    in += sizeof(char16_t);
    in_left -= std::min(in_left, sizeof(char16_t));
  }
}

}  // namespace

EncodeResult EncodeCp932(TextView text) {
  EncodeResult result;
  // A CP932 character takes at most two bytes.
  result.bytes.resize(text.size() * 2);
  EncodeCursor cursor{result, result.bytes.data(), result.bytes.size()};
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && !MapsOntoAscii(text[end])) ++end;
    EncodeSpan(text.substr(pos, end - pos), pos, cursor);
    if (end < text.size()) cursor.Substitute(end);
    pos = end + 1;
  }
  result.bytes.resize(cursor.out - result.bytes.data());
  return result;
}

}  // namespace tsuzuri::store
