/*
 * Freezes the game behind a message box by setting the time scale to zero. ShowMessage freezes and
 * opens, Update waits for a key, a button or the automatic answer, and HideMessage closes and
 * restarts time. Scaled time stands still meanwhile, so the wait and the label's pulse count
 * unscaledTime.
 */
#include "ui/IncomingMessage.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Label.h"
#include "ui/GUIManager.h"
#include "ui/GUITypeWrite.h"

namespace {

/// A popup over the box (the name popup) takes the player's answer first.
bool PopupOpen() {
    // LastStateIsShow changes only when an animation ends, so a popup sliding out still counts as
    // open and one sliding in doesn't yet.
    const PopupStruct* p = GUIManager::CurrentPopupStruct();
    return p && p->PopupWidget && p->PopupWidget->gameObject()->activeSelf() && p->PopupWidget->LastStateIsShow;
}

} // namespace

void IncomingMessage::Init() {
    Me = this;
    if (txtMessage && txtMessage->label) txtMessage->label->text.clear();
    if (objBox) objBox->SetActive(false);
}

void IncomingMessage::ShowMessage(ASSISTANT, const std::string& message) {
    if (objBox) objBox->SetActive(true);
    engine::Time::timeScale = 0.0f;
    m_shownAt = engine::Time::unscaledTime;
    if (engine::Trace::On("tutorial")) engine::Trace::Print("tutorial", engine::Format("box shown game_time={0:F3}", {engine::Arg(engine::Time::time)}));
    if (txtMessage) txtMessage->SetText(message);
}

void IncomingMessage::HideMessage() {
    engine::Time::timeScale = 1.0f;
    // Traced before the box goes inactive, because IsShown reads that state.
    if (engine::Trace::On("tutorial") && IsShown()) engine::Trace::Print("tutorial", engine::Format("box tapped game_time={0:F3}", {engine::Arg(engine::Time::time)}));
    m_shownAt = -1;
    if (objBox) objBox->SetActive(false);
}

bool IncomingMessage::IsShown() const { return objBox && objBox->activeInHierarchy(); }

void IncomingMessage::Update() {
    if (!IsShown()) return;
    // A key or the pad's submit does what a tap does, for players at a desk.
    const bool key = engine::Input::GetKeyDown("Return") || engine::Input::GetKeyDown("Space") ||
                     engine::Input::GetButtonDown("Submit");
    // -1 means no message is timed. Shown at 10.0 with the default delay, this turns true at 11.5
    // and stays true, so under a popup the tap just waits.
    const bool autoTap = AutoAnswer && m_shownAt >= 0 && engine::Time::unscaledTime - m_shownAt >= AutoAnswerDelay;
    if ((key || autoTap) && !PopupOpen()) {
        HideMessage();
        return;
    }
    if (!lblTap) return;
    const auto& keys = curvTap.keys();
    const float length = keys.empty() ? 0.0f : keys.back().time;
    float t = static_cast<float>(engine::Time::unscaledTime) * adjTap.x;
    // An empty curve has length 0 and skips the wrap. By default 12.5 s wraps to 0.5, the peak
    // alpha of 1.
    if (length > 0) t = engine::Mathf::Repeat(t, length);
    lblTap->alpha = curvTap.Evaluate(t) * adjTap.y;
}
