#include "services/PushManager.h"

#include "core/CommonDB.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"

#include <exception>

void PushManager::Awake() {
    if (Me && Me != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Me = this;
    VeltraDebug::Log("Push service: none on this platform (id " + CommonDB::OneSignalId + ")",
                     DebugMODE::ExtendedDebug);
}

void PushManager::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void PushManager::OnPlayerId(const std::string& playerId) {
    try {
        if (StorePlayerId) StorePlayerId(playerId);
        VeltraDebug::Log("Player Id is: " + playerId);
    } catch (const std::exception& e) {
        VeltraDebug::UnableTo("store the push player id", e.what());
    }
}
