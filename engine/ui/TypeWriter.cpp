#include "engine/ui/TypeWriter.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/text/Utf8.h"

#include <algorithm>

namespace engine::ui {

void TypeWriter::Awake() {
    if (!label) label = GetComponent<Label>();
}

void TypeWriter::SetText(const std::string& text) {
    Label* l = label.Get();
    if (!l) return;
    if (l->alignment != TextAlign::Center) l->alignment = rightToLeft ? TextAlign::Right : TextAlign::Left;
    // A right-to-left text comes fixed (visual order); its partial lines must not be fixed again.
    if (rightToLeft) l->fixText = false;
    l->text.clear();
    l->color.a = 1.0f;
    l->alpha = 1.0f;
    m_lines.clear();
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        m_lines.push_back(utf8::Decode(std::string_view(text).substr(start, nl == std::string::npos ? nl : nl - start)));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (rightToLeft) std::reverse(m_lines.begin(), m_lines.end());
    m_full.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) m_full += (i ? "\n" : "") + utf8::Encode(m_lines[i]);
    m_line = 0;
    m_shown = 0;
    m_lineDone = false;
    WritingOnScreen = !text.empty() && gameObject()->activeInHierarchy();
    m_next = Time::unscaledTime + Delay;
}

void TypeWriter::FinishSooner() {
    WritingOnScreen = false;
    if (Label* l = label.Get()) l->text = m_full;
}

void TypeWriter::Update() {
    while (WritingOnScreen && Time::unscaledTime + 1e-9 >= m_next) {
        m_next += Delay;
        Step();
    }
}

void TypeWriter::Step() {
    Label* l = label.Get();
    if (!l) {
        WritingOnScreen = false;
        return;
    }
    if (!rightToLeft) {
        // Left to right: the next character of the whole text.
        std::u32string all = utf8::Decode(m_full);
        if (m_shown < all.size()) ++m_shown;
        l->text = utf8::Encode(std::u32string_view(all).substr(0, m_shown));
        if (m_shown >= all.size()) WritingOnScreen = false;
        return;
    }
    // Right to left, line by line: each new character goes in front of what the line shows,
    // and a finished line costs one empty step.
    if (m_line >= m_lines.size()) {
        WritingOnScreen = false;
        return;
    }
    if (m_lineDone) {
        // The pause between two lines.
        m_lineDone = false;
        ++m_line;
        m_shown = 0;
        if (m_line >= m_lines.size()) WritingOnScreen = false;
        return;
    }
    const std::u32string& line = m_lines[m_line];
    if (m_shown < line.size()) ++m_shown;
    if (m_shown >= line.size()) m_lineDone = true;
    std::string shown;
    for (size_t i = 0; i <= m_line && i < m_lines.size(); ++i) {
        if (i) shown += '\n';
        if (i < m_line) shown += utf8::Encode(m_lines[i]);
        else shown += utf8::Encode(std::u32string_view(line).substr(line.size() - m_shown));
    }
    l->text = shown;
    if (m_lineDone && m_line + 1 >= m_lines.size()) WritingOnScreen = false;
}

} // namespace engine::ui
