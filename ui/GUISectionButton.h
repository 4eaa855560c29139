#pragma once
// A button that leads to one section.
#include "engine/Component.h"
#include "ui/GUIManager.h"

class GUISectionButton : public engine::Component {
public:
    SECTION CorrespondingSection = SECTION::Home;

    void OnClick() { GUIManager::GoToSection(CorrespondingSection, ""); }
};
