#pragma once
// A label that types its text out, one character per Delay of real time. In
// right-to-left languages the lines come in reversed order and each line
// grows from its last character to its first, the way the shaped text reads.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <string>
#include <vector>

class GUITypeWrite : public engine::Component {
public:
    engine::Handle<engine::ui::Label> label;
    /// Seconds of real time per character.
    float Delay = 0.2f;
    bool WritingOnScreen = false;

    void SetText(const std::string& text);
    /// Shows the whole text at once.
    void FinishSooner();
    void Update() override;

    /// The text being written, lines joined by line breaks (reversed for right to left).
    const std::string& FullText() const { return m_full; }
    /// Whether the chosen language reads right to left.
    static bool RightToLeft();

private:
    void Step();
    void Rebuild();

    std::string m_full;
    bool m_rtl = false;
    std::vector<std::u32string> m_lines;
    std::vector<std::u32string> m_shownLines;
    std::u32string m_fullPoints;
    size_t m_line = 0;
    size_t m_shown = 0;
    bool m_lineDone = false;
    double m_next = 0;
};
