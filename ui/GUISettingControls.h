#pragma once
// The settings' reusable switches. A three-state button walks low, medium,
// high (its children "L", "M", "H" show which); an on/off toggle flips (its
// children "On" and "Off"). Both keep their state in the stored settings under
// their PrefName and apply it through their virtual operations.
#include "engine/Component.h"

#include <functional>
#include <string>

class GUIThreeStateButton : public engine::Component {
public:
    std::string PrefName;
    int InitialCond = 2;
    /// 1 low, 2 medium, 3 high.
    int Cond = 0;

    void Start() override;
    /// Shows and applies `c`, and stores it; values other than 1..3 change nothing visible.
    void Apply(int c);
    /// 1 -> 2 -> 3 -> 1.
    void Press();

    virtual void SetLOW() {}
    virtual void SetMED() {}
    virtual void SetHIGH() {}
};

/// Graphics quality 0, 1 and 2.
class GUIThreeStateGraphics : public GUIThreeStateButton {
public:
    void SetLOW() override;
    void SetMED() override;
    void SetHIGH() override;
};

class GUIOnOffToggle : public engine::Component {
public:
    std::string PrefName;
    int InitialCond = 1;
    /// 1 on, 0 off.
    int Toggle = 1;

    void Start() override;
    void Press();
    /// Shows the stored state again, applying nothing (another screen may have changed it).
    void Sync();

    virtual void SetON() {}
    virtual void SetOFF() {}

protected:
    void ShowState();
};

/// A toggle over one of the player's settings: it applies only a change, so showing the
/// screen never re-applies what already holds.
class GUIOnOffSetting : public GUIOnOffToggle {
public:
    std::function<bool()> Get;
    std::function<void(bool)> Set;

    void SetON() override;
    void SetOFF() override;
};
