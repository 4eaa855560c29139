/*
 * Edits text at its end while the UI system's focus is on this widget. Update feeds the frame's
 * typed text and the editing keys to Insert and Backspace, which raise onChange when the value
 * really changes. Edits leave the label alone: OnLayout copies the value or the placeholder into
 * it, and Populate then places the caret from the label's finished layout.
 */
#include "engine/ui/InputField.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/SpriteMesh.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Utf8.h"

#include <cmath>

namespace engine::ui {

InputField::InputField() {
    raycastTarget = true;
    type = SpriteType::Sliced;
    spriteName = "input back";
    sizeDelta = {360, 56};
}

bool InputField::focused() const { return UiSystem::focused() == this; }

void InputField::Focus() { UiSystem::SetFocus(this); }

void InputField::Unfocus() {
    if (focused()) UiSystem::SetFocus(nullptr);
}

void InputField::SetValue(std::string v) {
    if (characterLimit > 0 && utf8::Length(v) > static_cast<size_t>(characterLimit))
        v = utf8::Left(v, static_cast<size_t>(characterLimit));
    value = std::move(v);
}

void InputField::Insert(std::string_view text) {
    std::string add;
    size_t pos = 0;
    size_t length = utf8::Length(value);
    while (pos < text.size()) {
        char32_t cp = utf8::Next(text, pos);
        if (cp < 0x20 || cp == 0x7F) continue; // line feeds, tabs, escapes
        // The limit counts code points, not bytes: with a limit of 8 and 6 held, a paste of 10
        // adds its first 2 and drops the rest.
        if (characterLimit > 0 && length >= static_cast<size_t>(characterLimit)) break;
        utf8::Append(add, cp);
        ++length;
    }
    // Input that is all control characters, or that meets a full field, raises no change event.
    if (add.empty()) return;
    value += add;
    Changed();
}

bool InputField::Backspace() {
    if (!utf8::PopBack(value)) return false;
    Changed();
    return true;
}

void InputField::Changed() { onChange.Invoke(value); }

std::string InputField::InspectText() const {
    return std::string("value=\"") + value + "\"" + (focused() ? " focused" : "");
}

void InputField::Update() {
    if (!focused()) {
        // Forgets the held key, so a Backspace still down when focus returns deletes nothing until
        // it is pressed anew.
        m_backspaceHeld = -1;
        return;
    }
    if (!Input::inputString().empty()) Insert(Input::inputString());
    const double now = Time::unscaledTime;
    if (Input::GetKeyDown("Backspace")) {
        Backspace();
        m_backspaceHeld = now;
        // A held key deletes at 0 s, 0.45 s, 0.50 s and so on in unscaled time, at most once per
        // frame.
        m_nextRepeat = now + 0.45;
    } else if (Input::GetKey("Backspace") && m_backspaceHeld >= 0 && now >= m_nextRepeat) {
        Backspace();
        m_nextRepeat = now + 0.05;
    }
    if (!Input::GetKey("Backspace")) m_backspaceHeld = -1;
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Enter")) {
        // Listeners get the value while the field is still focused; submitting does not clear it.
        onSubmit.Invoke(value);
        Unfocus();
    } else if (Input::GetKeyDown("Escape")) {
        Unfocus();
    }
}

void InputField::OnLayout(float) {
    Label* label = textLabel.Get();
    if (!label) return;
    if (value.empty()) {
        label->text = placeholder;
        label->color = placeholderColor;
    } else {
        label->text = displayFilter ? displayFilter(value) : value;
        label->color = textColor;
    }
}

void InputField::Populate(DrawContext& dc) {
    Sprite::Populate(dc);
    if (!focused()) return;
    // The caret blinks on real time, so it blinks in a paused game too.
    if (std::fmod(Time::unscaledTime, 1.0) >= 0.55) return;
    Label* label = textLabel.Get();
    if (!label || !label->laidOut()) return;
    // With an empty value the label holds the placeholder, so the caret goes to the aligned edge
    // or centre instead of after the placeholder's last character.
    Vector2 at = value.empty() ? Vector2(label->alignment == TextAlign::Right ? label->localRect().xMax()
                                         : label->alignment == TextAlign::Center ? label->localRect().center().x
                                                                                 : label->localRect().x,
                                         label->localRect().center().y)
                               : label->CaretPosition();
    const float h = label->fontSize * 1.1f;
    // The caret position is in the label's local space, so it needs the label's transform, not the
    // field's.
    DrawContext labelDc{dc.list, label->toScreen(), dc.clip, dc.alpha, dc.scale};
    DrawSolid(labelDc, Rect(at.x + 1, at.y - h * 0.5f, 2.5f, h), PackColor(caretColor, dc.alpha));
}

} // namespace engine::ui
