#include "ui/GUITop.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "ui/GUIManager.h"

#include <cmath>

void GUITop::OnEnable() {
    m_firstChange = true;
    m_timer = 0;
    // The bar never shows a stale value for the first half second.
    RefreshEnergy();
}

void GUITop::Update() {
    m_timer += engine::Time::deltaTime;
    if (m_timer < RefreshInterval) return;
    m_timer = 0;
    RefreshEnergy();
}

void GUITop::RefreshEnergy() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    const int now = MenuLinks::Now();
    const int energyTime = client->energy_time.Val();
    const int amount = CommonDB::EnergyCurrentAmount(energyTime, now);
    const int capacity = CommonDB::EnergyCapacity(client->xp.Val());
    const float fill = capacity > 0 ? static_cast<float>(amount) / static_cast<float>(capacity) : 1.0f;

    if (std::fabs(fill - m_lastFill) > 0.01f) {
        // The first change after the bar came on is the bar catching up, not a refill.
        if (m_firstChange) m_firstChange = false;
        else if (effEnergy) {
            effEnergy->SetActive(false);
            effEnergy->SetActive(true);
        }
    }
    m_lastFill = fill;
    if (prgsEnergy) prgsEnergy->value = fill;

    const bool full = amount >= capacity;
    if (lblEnergyFull) lblEnergyFull->SetActive(full);
    if (lblEnergyTimer) {
        lblEnergyTimer->gameObject()->SetActive(!full);
        const int untilNext = amount * CommonDB::EnergyRecharge - (now - energyTime) + CommonDB::EnergyRecharge;
        lblEnergyTimer->text = GUIManager::TimeToStringEn(untilNext, "");
    }
}

void GUITop::SetButtonsFor(bool atHome) {
    if (btnSetting) btnSetting->SetActive(atHome);
    if (btnBack) btnBack->SetActive(!atHome);
}

void GUITop::btnPlus_Clicked() {
    VeltraAnalytics::AddTag("Show_GoldShop", 1);
    GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
}

void GUITop::btnEnergy_Clicked() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    const int amount = CommonDB::EnergyCurrentAmount(client->energy_time.Val(), MenuLinks::Now());
    if (amount < CommonDB::EnergyCapacity(client->xp.Val()))
        GUIManager::ShowPopupMessage(POPUP::FillEnergy, std::to_string(CommonDB::FillEnergyCost));
}

void GUITop::btnProfile_Clicked() { GUIManager::GoToSection(SECTION::Profile, "Profile"); }

void GUITop::btnSetting_Clicked() { GUIManager::GoToSection(SECTION::Profile, "Setting"); }

void GUITop::btnBack_Clicked() { GUIManager::GoBacK(); }
