// UTF-8 decoding after the Unicode standard's "maximal subpart" practice (Table 3-7 of well-formed
// byte sequences): a sequence that goes wrong gives one U+FFFD for the bytes read so far, and the
// byte that broke it is read again as a possible start.
#include "ufont.h"

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

struct Lead {
  uint8_t continuations;  // bytes that follow the lead
  uint8_t low, high;      // allowed range of the first of them (the others are 0x80..0xBF)
  uint8_t bits;           // payload bits of the lead
};

// The leads of multi-byte sequences; the second byte's range rules out overlong forms,
// surrogates and values above U+10FFFF.
constexpr Lead lead_of(unsigned b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF, 0x1F};
  if (b == 0xE0) return {2, 0xA0, 0xBF, 0x0F};
  if (b == 0xED) return {2, 0x80, 0x9F, 0x0F};
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF, 0x0F};
  if (b == 0xF0) return {3, 0x90, 0xBF, 0x07};
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF, 0x07};
  if (b == 0xF4) return {3, 0x80, 0x8F, 0x07};
  return {0, 0, 0, 0};
}

}  // namespace

size_t lcd_utf8_decode(const char *text, uint32_t *cp) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned b0 = byte(0);
  if (b0 < 0x80) {
    *cp = b0;
    return b0 == 0 ? 0 : 1;
  }
  const Lead lead = lead_of(b0);
  if (lead.continuations == 0) {
    *cp = kReplacement;
    return 1;
  }
  uint32_t value = b0 & lead.bits;
  for (size_t i = 1; i <= lead.continuations; ++i) {
    const unsigned b = byte(i);
    const unsigned low = i == 1 ? lead.low : 0x80, high = i == 1 ? lead.high : 0xBF;
    if (b < low || b > high) {  // the terminator too: it is never read past
      *cp = kReplacement;
      return i;
    }
    value = value << 6 | (b & 0x3F);
  }
  *cp = value;
  return lead.continuations + 1u;
}
