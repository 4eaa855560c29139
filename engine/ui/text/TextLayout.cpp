/*
 * Turns a string into positioned glyphs grouped in lines. LayoutText() splits the text at
 * newlines, has Measurer find a face, glyph and advance for each character, and passes the
 * paragraph to BreakLtr() or BreakRtl(), which return index ranges. It then places the glyphs of
 * each range from x = 0 and, once the widths of all lines are known, shifts them for alignment.
 * Characters are placed in the order given, so right-to-left text must arrive in visual order.
 */
#include "engine/ui/text/TextLayout.h"

#include "engine/ui/text/GlyphCache.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// The no-break space 0xA0 is left out, so it neither offers a break nor gets trimmed at a line
// end.
bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// Closing punctuation must not start a line; opening must not end one.
bool NoLineStart(char32_t cp) {
    // This is consulted only next to characters that IsBreakAnywhere() accepts; between Latin
    // letters and punctuation there is no break to forbid.
    switch (cp) {
    case U'，': case U'。': case U'、': case U'！': case U'？': case U'：': case U'；': case U'）': case U'」':
    case U'』': case U'】': case U'〉': case U'》': case U'ー': case U'ッ': case U'っ': case U'ャ': case U'ュ':
    case U'ョ': case U'ゃ': case U'ゅ': case U'ょ': case U'!': case U'?': case U',': case U'.': case U':':
    case U';': case U')': case U'%': case U'،':
        return true;
    default:
        return false;
    }
}
bool NoLineEnd(char32_t cp) {
    switch (cp) {
    case U'（': case U'「': case U'『': case U'【': case U'〈': case U'《': case U'(':
        return true;
    default:
        return false;
    }
}

struct Measured {
    FontFace* face = nullptr;
    uint32_t glyph = 0;
    float advance = 0;
    float kernBefore = 0;
};

struct Measurer {
    const TextStyle& style;
    FaceMetrics metrics;

    explicit Measurer(const TextStyle& s) : style(s) {
        if (s.font && !s.font->faces.empty()) {
            metrics = s.font->faces.front()->Metrics(s.pixelSize);
        } else {
            // Without a font the metrics are estimated so that layout still works: 20 pixels give
            // an ascender of 16, a descender of -4 and a line height of 24.
            float px = static_cast<float>(s.pixelSize);
            metrics = FaceMetrics{std::round(px * 0.8f), -std::round(px * 0.2f), std::round(px * 1.2f)};
        }
    }

    void Measure(std::u32string_view text, std::vector<Measured>& out) const {
        out.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            Measured& m = out[i];
            char32_t cp = text[i];
            if (style.font && !style.font->faces.empty()) {
                // A tab is measured as a space and then widened to four of them; it does not align
                // to tab stops.
                m.face = style.font->Resolve(cp == U'\t' ? U' ' : cp, m.glyph);
                m.advance = GlyphCache::Advance(m.face, m.glyph, style.pixelSize);
                if (cp == U'\t') m.advance *= 4;
                if (i > 0 && out[i - 1].face == m.face && m.glyph && out[i - 1].glyph)
                    m.kernBefore = m.face->Kerning(out[i - 1].glyph, m.glyph, style.pixelSize);
            } else {
                float px = static_cast<float>(style.pixelSize);
                // Characters that may break anywhere are mostly full-width, so they count as a
                // full square and others as about half of one.
                m.advance = IsBreakAnywhere(cp) ? px : std::round(px * 0.55f);
            }
            m.advance += style.spacingX;
        }
    }
};

// Width of text[a, b), dropping the kerning into the first character.
float Width(const std::vector<Measured>& m, size_t a, size_t b, float spacingX) {
    if (b <= a) return 0;
    float w = 0;
    for (size_t i = a; i < b; ++i) w += m[i].advance + (i > a ? m[i].kernBefore : 0);
    // Each advance includes spacingX, but a line has no gap after its last glyph. Three glyphs of
    // 10 with spacing 2 measure 36 - 2 = 34.
    return w - spacingX;
}

// Line ranges of one paragraph, left-to-right.
void BreakLtr(std::u32string_view p, const std::vector<Measured>& m, float maxWidth, float spacingX,
              std::vector<std::pair<size_t, size_t>>& lines) {
    const size_t n = p.size();
    size_t start = 0;
    // A limit of 0 or less turns wrapping off. An empty paragraph still yields one empty range, so
    // blank lines take up height.
    if (maxWidth <= 0 || n == 0) {
        lines.emplace_back(0, n);
        return;
    }
    while (start < n) {
        float w = 0;
        size_t breakAt = std::string::npos; // a line may end before this index
        size_t i = start;
        for (; i < n; ++i) {
            char32_t cp = p[i];
            if (i > start) {
                char32_t prev = p[i - 1];
                // A line may end before the first space of a run, or between two characters when
                // either one may break anywhere and the punctuation rules allow it.
                bool opportunity = IsSpace(cp) && !IsSpace(prev);
                if (!opportunity && !IsSpace(cp) && !IsSpace(prev) && (IsBreakAnywhere(cp) || IsBreakAnywhere(prev)))
                    opportunity = !NoLineStart(cp) && !NoLineEnd(prev);
                if (opportunity) breakAt = i;
            }
            float add = m[i].advance + (i > start ? m[i].kernBefore : 0);
            // Spaces never overflow a line; they hang past the edge and are trimmed below. The i >
            // start test accepts the first character at any width, so every line makes progress.
            if (!IsSpace(cp) && i > start && w + add - spacingX > maxWidth) break;
            w += add;
        }
        if (i >= n) {
            lines.emplace_back(start, n);
            break;
        }
        // Without a break opportunity the word is cut before the character that overflowed. For
        // "aaa bbb" at 10 pixels each and a limit of 50, the second b of the last word overflows
        // at index 5, breakAt is 3, and the lines are [0, 3) and [4, 7).
        size_t end = (breakAt != std::string::npos && breakAt > start) ? breakAt : i;
        size_t trimmed = end;
        while (trimmed > start && IsSpace(p[trimmed - 1])) --trimmed;
        lines.emplace_back(start, trimmed);
        start = end;
        while (start < n && IsSpace(p[start])) ++start;
    }
}

// Line ranges of one right-to-left paragraph in visual order: the first line
// holds the words at the right end.
void BreakRtl(std::u32string_view p, const std::vector<Measured>& m, float maxWidth, float spacingX,
              std::vector<std::pair<size_t, size_t>>& lines) {
    const size_t n = p.size();
    // Text that fits is kept whole, including spaces at its ends.
    if (maxWidth <= 0 || n == 0 || Width(m, 0, n, spacingX) <= maxWidth) {
        lines.emplace_back(0, n);
        return;
    }
    size_t end = n; // lines are taken from [.., end)
    while (end > 0 && IsSpace(p[end - 1])) --end;
    // For "ccc bbb aaa" at 10 pixels each and a limit of 70, "aaa" and then "bbb aaa" fit, but all
    // three words need 110. The first line is [4, 11) and the next [0, 3).
    while (end > 0) {
        // Extend the line to the left one word at a time.
        size_t start = end;
        size_t best = std::string::npos;
        while (start > 0) {
            size_t s = start;
            while (s > 0 && IsSpace(p[s - 1])) --s;
            size_t wordStart = s;
            while (wordStart > 0 && !IsSpace(p[wordStart - 1])) --wordStart;
            // The width is measured over the whole candidate line, so the spaces between words
            // count, while those left of the last accepted word do not.
            if (Width(m, wordStart, end, spacingX) > maxWidth) break;
            best = wordStart;
            start = wordStart;
            if (start == 0) break;
        }
        if (best == std::string::npos) {
            // One word wider than the line: cut it from its right end.
            size_t s = end;
            while (s > 0 && !IsSpace(p[s - 1]) && Width(m, s - 1, end, spacingX) <= maxWidth) --s;
            // At least one character is taken even if it is too wide, otherwise end would not move
            // and the loop would not finish.
            if (s == end) s = end - 1;
            best = s;
        }
        lines.emplace_back(best, end);
        end = best;
        while (end > 0 && IsSpace(p[end - 1])) --end;
    }
}
} // namespace

bool IsBreakAnywhere(char32_t cp) {
    // The ranges cover CJK ideographs, kana, Hangul syllables and full-width forms. The
    // ideographic space 0x3000 falls inside them too, but the line breakers test IsSpace() first.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF) || (cp >= 0xAC00 && cp <= 0xD7AF);
}

TextBlock LayoutText(std::u32string_view text, const TextStyle& style, float boxWidth) {
    TextBlock block;
    Measurer measurer(style);
    // The metrics are set before the early return, so empty text still reports an ascender and
    // line height, with no lines.
    block.ascender = measurer.metrics.ascender;
    block.lineHeight = measurer.metrics.lineHeight + style.lineSpacing;
    if (text.empty()) return block;
    std::vector<Measured> m;
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t paraStart = 0;
    // The comparison includes the end, so a trailing newline adds an empty last line: "a\n" gives
    // two lines.
    while (paraStart <= text.size()) {
        size_t paraEnd = text.find(U'\n', paraStart);
        if (paraEnd == std::u32string_view::npos) paraEnd = text.size();
        std::u32string_view para = text.substr(paraStart, paraEnd - paraStart);
        // Only the newline splits paragraphs, so the carriage return of a "\r\n" pair is dropped
        // here before it can be measured.
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        measurer.Measure(para, m);
        ranges.clear();
        if (style.rightToLeft) BreakRtl(para, m, style.maxWidth, style.spacingX, ranges);
        else BreakLtr(para, m, style.maxWidth, style.spacingX, ranges);
        for (auto [a, b] : ranges) {
            // The limit is checked before a line is added, so truncated is set only when there is
            // a further line that was left out.
            if (style.maxLines > 0 && static_cast<int>(block.lines.size()) >= style.maxLines) {
                block.truncated = true;
                break;
            }
            TextLine line;
            line.firstGlyph = static_cast<int>(block.glyphs.size());
            // Baselines count down from the top of the block: with ascender 16 and line height 24
            // they are 16, 40 and 64.
            line.baseline = block.ascender + block.lineHeight * static_cast<float>(block.lines.size());
            float pen = 0;
            for (size_t i = a; i < b; ++i) {
                if (i > a) pen += m[i].kernBefore;
                PlacedGlyph g;
                g.face = m[i].face;
                g.glyph = m[i].glyph;
                g.codePoint = para[i];
                g.x = pen;
                g.y = line.baseline;
                // The index refers to the whole decoded text, not to the paragraph, so it skips
                // over newlines and trimmed spaces.
                g.index = static_cast<int>(paraStart + i);
                block.glyphs.push_back(g);
                pen += m[i].advance;
            }
            line.width = b > a ? pen - style.spacingX : 0;
            line.glyphCount = static_cast<int>(block.glyphs.size()) - line.firstGlyph;
            block.width = std::max(block.width, line.width);
            block.lines.push_back(line);
        }
        if (block.truncated) break;
        paraStart = paraEnd + 1;
    }
    // Line spacing lies only between lines: three lines of 24 with spacing 4 give 3 * 28 - 4 = 80.
    if (!block.lines.empty())
        block.height = block.lineHeight * static_cast<float>(block.lines.size()) - style.lineSpacing;
    // Without a box width, lines are aligned within the widest line.
    const float box = boxWidth > 0 ? boxWidth : block.width;
    for (TextLine& line : block.lines) {
        float offset = 0;
        // Rounding keeps the centring shift to whole pixels. A line wider than the box gets a
        // negative offset and sticks out on both sides.
        if (style.align == TextAlign::Center) offset = std::round((box - line.width) * 0.5f);
        else if (style.align == TextAlign::Right) offset = box - line.width;
        line.x = offset;
        for (int i = 0; i < line.glyphCount; ++i) block.glyphs[static_cast<size_t>(line.firstGlyph + i)].x += offset;
    }
    return block;
}

} // namespace engine::ui
