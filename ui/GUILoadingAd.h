#pragma once
// The overlay that waits for a rewarded video: it tries the preferred ad
// networks of the ad configuration one after the other, each for
// ADSystemDelay seconds, shows the first video one of them has, and says
// "no video" when none has one.
#include "core/DbEnums.h"
#include "engine/Component.h"
#include "engine/Object.h"


class GUILoadingAd : public engine::Component {
public:
    /// How many networks the preferred list has.
    int MaxADSystems = 0;
    /// Networks tried so far.
    int CheckedADSystems = 0;
    /// The game time at which the current network was picked.
    double ShowTime = 0;
    /// The network now waited for.
    ADSystem CurAdSystem = ADSystem::None;
    /// A video was shown from this overlay.
    bool showingAd = false;
    /// Turns while the overlay waits.
    engine::Handle<engine::GameObject> Ring;

    /// How the last wait ended: the network whose video showed, None when there was none.
    ADSystem FinishedWith = ADSystem::None;

    /// Starts the wait from the first preferred network and switches the overlay on.
    void Show();
    void Update() override;

    /// Connects the ad manager to the menus, the economy and the desktop's own ad network.
    static void WireAds();

private:
    void PickNextSystem();
    void Finish(ADSystem network);
};
