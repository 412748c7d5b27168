#include "text_layout.h"

#include <algorithm>
#include <iterator>

namespace text_layout {

namespace {

struct Span {
  uint32_t first, last;
};

// Scripts written without spaces, where a line may break between any two characters.
constexpr Span kCjk[] = {
    {0x2E80, 0x2FDF},   {0x3000, 0x303F},   {0x3040, 0x30FF}, {0x3100, 0x312F}, {0x3130, 0x318F},
    {0x31A0, 0x31FF},   {0x3200, 0x4DBF},   {0x4E00, 0x9FFF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},   {0xFF00, 0xFFEF},   {0x20000, 0x3FFFF},
};

// CJK punctuation that must not begin a line (closing marks, full stops, commas) or end one
// (opening marks).
constexpr uint32_t kNoBreakBefore[] = {0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017,
                                       0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D};
constexpr uint32_t kNoBreakAfter[] = {0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016,
                                      0xFF08, 0xFF3B, 0xFF5B};

bool in(const uint32_t *first, const uint32_t *last, uint32_t cp) { return std::find(first, last, cp) != last; }

bool is_cjk(uint32_t cp) {
  return std::any_of(std::begin(kCjk), std::end(kCjk), [cp](Span s) { return cp >= s.first && cp <= s.last; });
}

// A break between a and b (neither a space nor a newline) is allowed when either is CJK.
bool cjk_break(uint32_t a, uint32_t b) {
  return (is_cjk(a) || is_cjk(b)) && !in(std::begin(kNoBreakBefore), std::end(kNoBreakBefore), b) &&
         !in(std::begin(kNoBreakAfter), std::end(kNoBreakAfter), a);
}

int advance_of(const Chain &chain, uint32_t cp) { return is_control(cp) ? 0 : find(chain, cp).advance; }

}  // namespace

Chain::Chain(const uFONT *font) {
  int descent = 0;
  for (const uFONT *f = font; f != nullptr && count < UFONT_CHAIN_MAX; f = f->fallback) {
    fonts[count++] = f;
    ascent = std::max(ascent, static_cast<int>(f->ascent));
    descent = std::max(descent, f->line_height - f->ascent);
  }
  line_height = ascent + descent;
}

bool is_control(uint32_t cp) { return cp < 0x20 || cp == 0x7F; }

int box_advance(const Chain &chain) { return chain.line_height / 3 + 2; }

Found find(const Chain &chain, uint32_t cp) {
  for (int i = 0; i < chain.count; ++i) {
    const uFONT *f = chain.fonts[i];
    const int32_t glyph = ufont_find(f, cp);
    if (glyph >= 0) {
      const uint32_t index = f->glyphs[glyph] & 0x3FF;
      const int advance = index < f->metrics_count ? f->metrics[index].advance : 0;
      return {f, glyph, advance};
    }
  }
  return {nullptr, -1, box_advance(chain)};
}

int64_t width(const Chain &chain, const char *begin, const char *end) {
  int64_t w = 0;
  uint32_t cp = 0;
  for (const char *p = begin; p < end;) {
    const size_t n = lcd_utf8_decode(p, &cp);
    if (n == 0) break;
    w += advance_of(chain, cp);
    p += n;
  }
  return w;
}

Line next_line(const Chain &chain, const char *text, int64_t box_width) {
  Line best{text, text, text, 0};  // the last place the line may end
  bool have_break = false;
  int64_t w = 0;
  uint32_t prev = 0;
  const char *p = text;
  const char *content_end = text;  // after the last character that is not a space
  int64_t content_width = 0;
  for (;;) {
    uint32_t cp = 0;
    const size_t n = lcd_utf8_decode(p, &cp);
    if (n == 0) return {text, content_end, p, content_width};
    if (cp == '\n') return {text, content_end, p + n, content_width};
    if (cp == ' ') {
      if (!have_break || best.end != content_end) best = {text, content_end, p + n, content_width};
      else best.next = p + n;
      have_break = true;
      w += advance_of(chain, cp);
      p += n;
      prev = cp;
      continue;
    }
    if (p != text && prev != ' ' && cjk_break(prev, cp)) {
      best = {text, p, p, w};
      have_break = true;
    }
    const int a = advance_of(chain, cp);
    if (w + a > box_width && content_end != text) {
      if (have_break) return best;
      return {text, p, p, w};  // a word wider than the box: cut before this character
    }
    w += a;
    p += n;
    prev = cp;
    if (!is_control(cp)) {
      content_end = p;
      content_width = w;
    }
  }
}

}  // namespace text_layout
