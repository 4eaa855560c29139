#pragma once
// Typewriter mode for a label: the text appears one character per `Delay`
// seconds of real time. Right-to-left texts (already in visual order) appear
// line by line, each line growing from its right end, the way they are read.
#include "engine/Component.h"
#include "engine/ui/Label.h"
#include "engine/ui/Settings.h"

#include <string>
#include <vector>

namespace engine::ui {

class TypeWriter : public Component {
public:
    /// Seconds of real time per character.
    float Delay = 0.2f;
    bool WritingOnScreen = false;
    /// Right to left; taken from Settings::rightToLeft when the writer is created.
    bool rightToLeft = Settings::rightToLeft;
    Handle<Label> label;

    void Awake() override;
    /// Starts writing `text`: a left or right aligned label turns to the reading side, the
    /// label clears, and for right-to-left texts the order of the lines is reversed.
    void SetText(const std::string& text);
    /// Shows the whole text at once.
    void FinishSooner();
    void Update() override;
    const std::string& fullText() const { return m_full; }

private:
    void Step();
    std::string m_full;
    std::vector<std::u32string> m_lines;
    size_t m_line = 0, m_shown = 0;
    bool m_lineDone = false;
    double m_next = 0;
};

} // namespace engine::ui
