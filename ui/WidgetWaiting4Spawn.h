#pragma once
// The wait after the player is shot down in an online match (section
// Wait4Spawn): a countdown to the free respawn, and before it an early respawn
// for money, offered only while the player can pay for it.
#include "core/SafeNumbers.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <functional>

class WidgetWaiting4Spawn : public MenuWidget {
public:
    static inline WidgetWaiting4Spawn* Me = nullptr;

    /// The mission's respawn delay (`MissionManager.PlayerSpawnDelay`).
    static inline std::function<float()> SpawnDelay;
    /// Brings the player back into the match and the fight's section.
    static inline std::function<void()> Respawn;
    /// Switches the camera to the free inspector view.
    static inline std::function<void()> InspectorView;
    /// Test and bot runs: the free respawn is taken by itself as soon as it is offered.
    static inline bool AutoAnswer = false;

    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Button> btnRespawnFree, btnRespawnPaid;
    engine::Handle<engine::ui::Label> lblRespawnPrice, lblRespawnTimer;
    engine::Handle<engine::ui::Sprite> sprSlider;
    SafeFloat Timer;
    int IntTimer = 0;
    int RespawnCost = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;

    void btnSpawnedFree_Clicked();
    void btnSpawnedPaid_Clicked();

    /// The player's money covers the early respawn.
    bool CanPay() const;

private:
    void ShowButtons();
    float m_delay = 0;
    bool m_spawned = false;
};
