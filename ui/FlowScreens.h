#pragma once
// The few things the game flow does to screens it does not navigate to: the
// splash and load bars, the top bar, and which section is current. Each is
// harmless while the menu layer is not built.
#include "ui/GUIManager.h"

class FlowScreens {
public:
    /// The current section; None before the first GoToSection.
    static SECTION Current();
    /// The splash screen's bar (0..1).
    static void SetSplashProgress(float value);
    /// The load screen's bar (0..1, values above 1 show full).
    static void SetLoadProgress(float value);
    /// Shows or hides the top bar.
    static void ShowTopBar(bool show);
};
