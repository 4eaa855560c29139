#pragma once
// The push-message service. When the service reports the device's player id,
// the id goes into the profile ("notif_id") and is sent to the server. The
// desktop has no push service: nothing reports an id, the profile keeps an
// empty one and nothing is sent.
#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>

/// A device's push service (its SDK sits behind this).
class PushService {
public:
    virtual ~PushService() = default;
    /// Starts the service with the app's push id; `playerId` is called when the device's id is known.
    virtual void Start(const std::string& appId, std::function<void(const std::string& playerId)> playerId) = 0;
    /// Removes the app's notifications from the device's tray.
    virtual void ClearNotifications() {}
};

class PushManager : public engine::Component {
public:
    static inline PushManager* Me = nullptr;
    /// The device's push service; unset on the desktop, which has none.
    static inline std::function<std::shared_ptr<PushService>()> MakeService;
    /// Stores the id in the profile and queues its update; false while there is no profile yet. Set up by the boot.
    static inline std::function<bool(const std::string& playerId)> StorePlayerId;

    void Awake() override;
    void OnDestroy() override;
    /// Hands on an id that came before the profile was there.
    void Update() override;
    /// The service reported the device's id; an empty id changes nothing.
    void OnPlayerId(const std::string& playerId);

private:
    std::shared_ptr<PushService> m_service;
    std::string m_pendingId;
};
