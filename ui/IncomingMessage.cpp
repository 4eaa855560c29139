#include "ui/IncomingMessage.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Label.h"
#include "ui/GUITypeWrite.h"

void IncomingMessage::Init() {
    Me = this;
    if (txtMessage && txtMessage->label) txtMessage->label->text.clear();
    if (objBox) objBox->SetActive(false);
}

void IncomingMessage::ShowMessage(ASSISTANT, const std::string& message) {
    if (objBox) objBox->SetActive(true);
    engine::Time::timeScale = 0.0f;
    if (txtMessage) txtMessage->SetText(message);
}

void IncomingMessage::HideMessage() {
    engine::Time::timeScale = 1.0f;
    if (objBox) objBox->SetActive(false);
}

bool IncomingMessage::IsShown() const { return objBox && objBox->activeInHierarchy(); }

void IncomingMessage::Update() {
    if (!IsShown() || !lblTap) return;
    const auto& keys = curvTap.keys();
    const float length = keys.empty() ? 0.0f : keys.back().time;
    float t = static_cast<float>(engine::Time::unscaledTime) * adjTap.x;
    if (length > 0) t = engine::Mathf::Repeat(t, length);
    lblTap->alpha = curvTap.Evaluate(t) * adjTap.y;
}
