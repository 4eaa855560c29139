#pragma once
// A button that leads to one section.
#include "engine/Component.h"
#include "ui/GUIManager.h"

class GUISectionButton : public engine::Component {
public:
    SECTION CorrespondingSection = SECTION::Home;

    /// Listens to the button on the same object.
    void Start() override;
    void OnClick() { GUIManager::GoToSection(CorrespondingSection, ""); }
};
