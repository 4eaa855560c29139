/*
 * Types a text into a label step by step. SetText splits it into code points and lines, resets the
 * progress and starts the clock; Update then calls Step for each Delay that has passed until
 * WritingOnScreen drops. Left to right, Step shows a growing prefix of the joined text; right to
 * left, it grows the lines in m_shownLines and Rebuild joins them.
 */
#include "ui/GUITypeWrite.h"

#include "core/GameDic.h"
#include "core/TextShaper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/text/TextLayout.h"

#include <algorithm>


namespace {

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
    return GameDic::Lang && GameDic::Lang->LangAlign == Alignment::RightToLeft;
}

void GUITypeWrite::SetText(const std::string& text) {
    m_rtl = RightToLeft();
    if (!label) return;
    if (label->alignment != engine::ui::TextAlign::Center)
        label->alignment = m_rtl ? engine::ui::TextAlign::Right : engine::ui::TextAlign::Left;
    // Text in display order reads from the right: a long line wraps from its right end.
    label->rightToLeft = m_rtl;
    label->text.clear();
    label->alpha = 1;

    m_lines.clear();
    const std::u32string points = TextShaper::Decode(text);
    size_t start = 0;
    while (true) {
        const size_t at = points.find(U'\n', start);
        m_lines.push_back(points.substr(start, at == std::u32string::npos ? std::u32string::npos : at - start));
        if (at == std::u32string::npos) break;
        start = at + 1;
    }
    // Right to left, "ab", "cd" becomes "cd", "ab", and the label then shows "d", "cd", and after
    // a rest "b" and "ab" on the second line.
    if (m_rtl) std::reverse(m_lines.begin(), m_lines.end());
    m_fullPoints = Join(m_lines);
    m_full = TextShaper::Encode(m_fullPoints);
    m_shownLines.assign(m_lines.size(), std::u32string());
    m_line = 0;
    m_shown = 0;
    m_lineDone = false;
    // Empty text or an inactive label starts no typing; FinishSooner can still put the full text
    // in place.
    WritingOnScreen = !text.empty() && label->gameObject()->activeInHierarchy();
    m_next = engine::Time::unscaledTime + Delay;
}

void GUITypeWrite::FinishSooner() {
    WritingOnScreen = false;
    if (label) label->text = m_full;
}

void GUITypeWrite::Update() {
    const double now = engine::Time::unscaledTime;
    // A long frame catches up: with Delay 0.2, m_next 1.0 and now 1.5, three steps run and the
    // next is due at 1.6. With no Delay the loop types everything in one frame, ending when Step
    // clears WritingOnScreen.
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
        label->text = TextShaper::Encode(m_fullPoints.substr(0, m_shown));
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

// Lines not yet begun are joined as empty ones, so the number of line breaks stays constant while
// typing.
void GUITypeWrite::Rebuild() { label->text = TextShaper::Encode(Join(m_shownLines)); }
