#pragma once
// The start-up dialogs, shown natively through the bridge: the forced and the
// optional upgrade, and the locked account.
enum class START_MSG { ForceUpgrade = 0, OptionalUpgrade = 1, Locked = 2 };

class StartMessage {
public:
    static void Show(START_MSG message);
};
