#include "net/NetBootScene.h"

#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "net/PacketManager.h"
#include "net/ServerManager.h"
#include "services/RemoteConfigManager.h"

namespace net {

void RegisterNetBootScene() {
    engine::SceneManager::Register("NetBoot", [] {
        engine::GameObject* gui = engine::GameObject::Create("GUI");
        gui->AddComponent<GameDic>()->LoadBuiltIn();
        // Without the game manager, the transport's wake chooses store and language itself.
        if (!ServerManager::OnWake) ServerManager::OnWake = [] {
            if (GameDic::Me) GameDic::Me->Init();
        };
        gui->AddComponent<ServerManager>();
        gui->AddComponent<PacketManager>();
        engine::Object::DontDestroyOnLoad(gui);
        // After the transport, whose wake installs the fetch of the server's configuration.
        engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
    });
}

} // namespace net
