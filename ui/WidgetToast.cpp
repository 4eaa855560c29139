#include "ui/WidgetToast.h"

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"

void WidgetToast::Awake() {
    ShowPercent = 0;
    LastStateIsShow = false;
    PrevStat = false;
    gameObject()->SetActive(false);
}

void WidgetToast::Update() {
    MenuWidget::Update();
    if (contCenter) contCenter->alpha = ShowPercent;
}

void WidgetToast::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    if (lblContent) lblContent->text = serializedData;
}

void WidgetToast::SettledDown() {
    // Asked for here rather than with the text: a hide's clock starts when it is
    // asked for, and one queued behind the fade-in would skip its own fade.
    Hide();
}
