#include "ui/GUITypeWrite.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

#if __has_include("core/GameDic.h")
#include "core/GameDic.h"
#define MENU_HAS_DIC 1
#endif

namespace {

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u32string Join(const std::vector<std::u32string>& lines) {
    std::u32string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += U'\n';
        out += lines[i];
    }
    return out;
}

} // namespace

bool GUITypeWrite::RightToLeft() {
#ifdef MENU_HAS_DIC
    return GameDic::Lang && GameDic::Lang->LangAlign == Alignment::RightToLeft;
#else
    return false;
#endif
}

void GUITypeWrite::SetText(const std::string& text) {
    m_rtl = RightToLeft();
    if (!label) return;
    if (label->alignment != MenuTextAlign::Center)
        label->alignment = m_rtl ? MenuTextAlign::Right : MenuTextAlign::Left;
    label->text.clear();
    label->alpha = 1;

    m_lines.clear();
    const std::u32string points = Decode(text);
    size_t start = 0;
    while (true) {
        const size_t at = points.find(U'\n', start);
        m_lines.push_back(points.substr(start, at == std::u32string::npos ? std::u32string::npos : at - start));
        if (at == std::u32string::npos) break;
        start = at + 1;
    }
    if (m_rtl) std::reverse(m_lines.begin(), m_lines.end());
    m_fullPoints = Join(m_lines);
    m_full = Encode(m_fullPoints);
    m_shownLines.assign(m_lines.size(), std::u32string());
    m_line = 0;
    m_shown = 0;
    m_lineDone = false;
    WritingOnScreen = !text.empty() && label->gameObject()->activeInHierarchy();
    m_next = engine::Time::unscaledTime + Delay;
}

void GUITypeWrite::FinishSooner() {
    WritingOnScreen = false;
    if (label) label->text = m_full;
}

void GUITypeWrite::Update() {
    const double now = engine::Time::unscaledTime;
    while (WritingOnScreen && now >= m_next) {
        m_next += Delay > 0 ? Delay : 0;
        Step();
    }
}

void GUITypeWrite::Step() {
    if (!label) {
        WritingOnScreen = false;
        return;
    }
    if (!m_rtl) {
        ++m_shown;
        label->text = Encode(m_fullPoints.substr(0, m_shown));
        if (m_shown >= m_fullPoints.size()) WritingOnScreen = false;
        return;
    }
    // Right to left: each line grows from its end; a finished line rests one step.
    if (m_lineDone) {
        m_lineDone = false;
        ++m_line;
        m_shown = 0;
        return;
    }
    if (m_line >= m_lines.size()) {
        WritingOnScreen = false;
        return;
    }
    const std::u32string& line = m_lines[m_line];
    if (m_shown < line.size()) {
        ++m_shown;
        m_shownLines[m_line] = line.substr(line.size() - m_shown);
        Rebuild();
    }
    if (m_shown >= line.size()) {
        m_lineDone = true;
        if (m_line + 1 >= m_lines.size()) WritingOnScreen = false;
    }
}

void GUITypeWrite::Rebuild() { label->text = Encode(Join(m_shownLines)); }
