/*
 * Lets the player edit the pilot name and sends it on when it fits. Update checks the length each
 * frame to enable OK, and can also answer by itself after a delay counted from SetData. Both ways
 * end in btnOK_Clicked, which checks the name again before sending it.
 */
#include "ui/WidgetChangeName.h"

#include "core/GameClient.h"
#include "core/TextShaper.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): a two-byte letter counts
// once.
int CodePoints(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

bool WidgetChangeName::NameFits(const std::string& displayed) {
    const int n = CodePoints(displayed);
    return n >= 1 && n <= kMaxName;
}

void WidgetChangeName::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    m_shownAt = engine::Time::unscaledTime;
    const GameClient* client = PacketManager::Client ? PacketManager::Client() : nullptr;
    if (engine::ui::InputField* field = txtName.Get()) {
        // The field holds the name as it is stored; only its display is shaped.
        field->SetValue(client ? client->name : std::string());
        field->Focus();
    }
}

void WidgetChangeName::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    engine::ui::InputField* field = txtName.Get();
    // The length is measured on the shaped text, while the unshaped value is what gets sent.
    const bool fits = field && NameFits(TextShaper::LangFix(field->value));
    if (btnOK) btnOK->SetInteractable(fits);
    if (AutoAnswer && m_shownAt >= 0 &&
        engine::Time::unscaledTime - m_shownAt >= AutoAnswerDelay) {
        // Cleared before the click so that the automatic answer is tried once per showing, even if
        // the name is refused.
        m_shownAt = -1;
        if (field) field->SetValue(kAutoName);
        btnOK_Clicked();
    }
}

void WidgetChangeName::btnOK_Clicked() {
    engine::ui::InputField* field = txtName.Get();
    if (!field || !NameFits(TextShaper::LangFix(field->value))) return;
    if (engine::Trace::On("tutorial")) engine::Trace::Print("tutorial", "name " + field->value);
    PacketManager::ClientChangeName(field->value);
    field->Unfocus();
    m_shownAt = -1;
    GUIManager::GoBacK();
}
