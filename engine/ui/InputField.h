#pragma once
// A text field: focused by a press, it takes the text typed this frame
// (engine::Input::inputString, filled by the platform's text input), removes
// whole characters with Backspace, and submits on Return. Its label shows the
// value through an optional display filter (the right-to-left text fixer).
#include "engine/ui/Event.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <functional>

namespace engine::ui {

class InputField : public Sprite {
public:
    InputField();

    std::string value;
    std::string placeholder;
    /// Most characters (code points) the value may hold; 0 for no limit.
    int characterLimit = 0;
    Handle<Label> textLabel;
    Color textColor = Color::white;
    Color placeholderColor{1, 1, 1, 0.45f};
    Color caretColor = Color::white;
    /// Turns the value into the text shown (e.g. shaping Persian); identity when empty.
    std::function<std::string(const std::string&)> displayFilter;

    Event<const std::string&> onChange;
    Event<const std::string&> onSubmit;

    bool focused() const;
    void Focus();
    void Unfocus();
    /// Sets the value from code (no change event).
    void SetValue(std::string v);
    /// Adds typed text at the end; control characters are dropped, the limit holds.
    void Insert(std::string_view utf8);
    /// Removes the last character (all its bytes); false when the value is empty.
    bool Backspace();

    const char* Kind() const override { return "InputField"; }
    std::string InspectText() const override;
    void Populate(DrawContext& dc) override;
    void OnLayout(float scale) override;
    void OnPointerDown(const PointerEvent&) override { Focus(); }
    bool IsSelectable() const override { return raycastTarget; }
    void OnSubmit() override { Focus(); }
    void Update() override;

private:
    void Changed();
    double m_backspaceHeld = -1;
    double m_nextRepeat = 0;
};

} // namespace engine::ui
