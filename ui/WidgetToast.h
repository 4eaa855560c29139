#pragma once
// The toast line: a short text that fades in and straight out again. The
// navigator sets its animation speed from the toast's duration, so it fades in
// over that many seconds and out over as many. One toast at a time.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetToast : public MenuWidget {
public:
    engine::Handle<engine::ui::Label> lblContent;
    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contCenter;

    /// Starts hidden and switched off: the first toast must find it free.
    void Awake() override;
    void Update() override;
    /// Puts the text into the label.
    void SetData(const std::string& serializedData) override;
    /// Fully shown: fades straight out again, over as long as it took to come in.
    void SettledDown() override;
};
