#include "flow/ProfileRepair.h"

#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Shell.h"

#include <string>

StoredProfile ProfileRepair::LoadOrRepair() {
    StoredProfile out;
    out.client = std::make_unique<GameClient>(false);
    out.existed = engine::Prefs::HasKey(GameClient::kClientIdKey);
    ProfileResult loaded = out.client->LoadFromPrefs();
    if (loaded) return out;

    // The server still holds this device's last good copy under the stored
    // id: a fresh profile sent under that id would overwrite it. Set the
    // identity aside with the text and start as a new player; the old record
    // stays intact for the restore screen.
    for (const char* key : {GameClient::kClientIdKey, GameClient::kClientUNKey, GameClient::kClientNoKey,
                            GameClient::kClientKeyKey})
        engine::Prefs::SetAside(key);
    GameClient::ForgetCachedIdentity();
    out.existed = false;
    out.repaired = true;
    // An unreadable stored profile must not stop the boot: keep it aside
    // (never overwritten), tell the player, and go on with a fresh profile
    // that the restore screen can later replace with the server's copy.
    engine::Log::Error("Stored profile cannot be read (" + loaded.message + "); kept under " +
                       GameClient::kClientDataDamagedKey + ", starting with a fresh profile");
    out.client->SetAsideDamagedStoredData();
    out.client = std::make_unique<GameClient>(false);
    out.client->SaveToPrefs();
    std::string ok = GameDic::tr(Dic::sys_ok);
    engine::Shell::Current().ShowMessageBox(GameDic::Store.ProjectName, GameDic::tr(Dic::unexpected_error),
                                            {ok.empty() ? "OK" : ok}, 0, true);
    return out;
}
