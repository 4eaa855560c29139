/*
 * Starts the device's push service, if the platform supplies one, and hands the player id it
 * reports to StorePlayerId. An id that cannot be stored yet waits in m_pendingId, and Update
 * offers it again each frame until it is accepted. MakeService has to be set before Awake, which
 * asks for it only once.
 */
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
    m_service = MakeService ? MakeService() : nullptr;
    if (!m_service) {
        VeltraDebug::Log("Push service: none on this platform (id " + CommonDB::OneSignalId + ")",
                         DebugMODE::ExtendedDebug);
        return;
    }
    try {
        // The service may answer after this component is gone; the handle then gives null and the
        // id is dropped.
        engine::Handle<PushManager> self(this);
        m_service->Start(CommonDB::OneSignalId, [self](const std::string& playerId) {
            if (PushManager* me = self.Get()) me->OnPlayerId(playerId);
        });
    } catch (const std::exception& e) {
        VeltraDebug::UnableTo("start the push service", e.what());
    }
}

void PushManager::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void PushManager::Update() {
    // Empty can stand for "nothing waits" because OnPlayerId turns empty ids away.
    if (m_pendingId.empty()) return;
    if (StorePlayerId && StorePlayerId(m_pendingId)) {
        VeltraDebug::Log("Player Id is: " + m_pendingId);
        m_pendingId.clear();
    }
}

void PushManager::OnPlayerId(const std::string& playerId) {
    if (playerId.empty()) return;
    try {
        if (m_service) m_service->ClearNotifications();
        // The service may answer before the profile has loaded: the id waits for it.
        if (!StorePlayerId || !StorePlayerId(playerId)) {
            m_pendingId = playerId;
            return;
        }
        VeltraDebug::Log("Player Id is: " + playerId);
    } catch (const std::exception& e) {
        VeltraDebug::UnableTo("store the push player id", e.what());
    }
}
