// The UTF-8 decoder: code points of valid text, one U+FFFD per maximal subpart of invalid text, and
// no read past the terminator.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ufont.h"

namespace {

constexpr uint32_t R = 0xFFFD;

// Decodes a copy of `bytes` in a heap block exactly one byte longer (the terminator), so that a
// read past it is caught by AddressSanitizer.
std::vector<uint32_t> decode(const std::string& bytes) {
  auto text = std::make_unique<char[]>(bytes.size() + 1);
  std::memcpy(text.get(), bytes.c_str(), bytes.size() + 1);
  std::vector<uint32_t> out;
  uint32_t cp = 0;
  for (const char* p = text.get(); const size_t n = lcd_utf8_decode(p, &cp); p += n) out.push_back(cp);
  EXPECT_EQ(cp, 0u);
  return out;
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<uint32_t> cps;
};

TEST(Utf8, DecodesValidAndReplacesEachMaximalSubpart) {
  const Case cases[] = {
      {"empty", "", {}},
      {"ASCII", "A~\x7F", {0x41, 0x7E, 0x7F}},
      {"two bytes, lowest and highest", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
      {"three bytes", "\xE0\xA0\x80\xE4\xB8\xAD\xEF\xBF\xBD", {0x800, 0x4E2D, 0xFFFD}},
      {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
      {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
      {"stray continuation bytes", "\x80\xBF" "a", {R, R, 'a'}},
      {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
      {"overlong two bytes", "\xC0\xAF", {R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"cut three-byte sequence, then ASCII", "\xE4\xB8" "a", {R, 'a'}},
      {"cut four-byte sequence, then a start", "\xF0\x9F\x98\xE4\xB8\xAD", {R, 0x4E2D}},
      {"lead after lead", "\xC2\xC2\x80", {R, 0x80}},
      // The example of the Unicode standard's section 3.9: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
      {"the standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       {0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.cps) << c.what;
}

// Every valid sequence cut after each of its bytes by the terminator gives one U+FFFD, and the
// byte after the terminator (a continuation that would complete it) is never read.
TEST(Utf8, SequenceCutAtEveryByteGivesOneReplacement) {
  for (const std::string full : {"\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"}) {
    for (size_t cut = 1; cut < full.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << "length " << full.size() << ", cut after " << cut);
      EXPECT_EQ(decode(full.substr(0, cut)), std::vector<uint32_t>{R});
      std::string with_tail = full.substr(0, cut) + '\0' + full.substr(cut);
      uint32_t cp = 0;
      EXPECT_EQ(lcd_utf8_decode(with_tail.c_str(), &cp), cut);
      EXPECT_EQ(cp, R);
    }
  }
}

}  // namespace
