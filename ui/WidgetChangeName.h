#pragma once
// The pilot name popup: it opens with the present name in its field, focused;
// OK takes a name of 1 to 20 characters as the player's new name and closes.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <string>

class WidgetChangeName : public MenuWidget {
public:
    /// Longest name, in characters as displayed.
    static constexpr int kMaxName = 20;
    /// A run without a person at the keys types this name and presses OK (the autopilot's answer).
    static inline bool AutoAnswer = false;
    static inline const char* kAutoName = "Pilot";
    /// Seconds of real time before the automatic answer.
    static inline float AutoAnswerDelay = 1.0f;

    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::InputField> txtName;
    engine::Handle<engine::ui::Button> btnOK;

    void SetData(const std::string& serializedData) override;
    void Update() override;

    void btnOK_Clicked();
    /// Whether `displayed` is a name OK accepts.
    static bool NameFits(const std::string& displayed);

private:
    double m_shownAt = -1;
};
