#pragma once
// The push-message service. When the service reports the device's player id,
// the id goes into the profile ("notif_id") and is sent to the server. The
// desktop has no push service: nothing reports an id, and the profile keeps
// the one it has.
#include "engine/Component.h"

#include <functional>
#include <string>

class PushManager : public engine::Component {
public:
    static inline PushManager* Me = nullptr;
    /// Stores the id in the profile and queues its update; set up by the boot.
    static inline std::function<void(const std::string& playerId)> StorePlayerId;

    void Awake() override;
    void OnDestroy() override;
    /// The service reported the device's id.
    void OnPlayerId(const std::string& playerId);
};
