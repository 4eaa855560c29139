// The profile's JSON form and its list texts, as they arrive from stored
// settings or the server. Whatever the input, reading never crashes, a failed
// read changes nothing, and once saved a profile reads back to itself.
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A new profile, made once: each input starts from a copy of it.
const GameClient& Fresh() {
    static const GameClient fresh = [] {
        engine::Log::SetPrint(false);
        CommonDB::DefaultUserRow = "Pilot, 0, 500, 10, 0, 0, 5, -1, 100, 8, 2, 1";
        GameClient::RebuildDefaultClient();
        return GameClient();
    }();
    return fresh;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

template <typename Record>
void ListRoundTrip(std::string_view text, int count) {
    std::vector<Record> defaults(static_cast<size_t>(count)), list(static_cast<size_t>(count));
    if (!GameClient::DeserializeData(text, list, defaults)) return;
    Check(list.size() == static_cast<size_t>(count));
    const std::string once = GameClient::SerializeData(list);
    std::vector<Record> again(static_cast<size_t>(count));
    Check(GameClient::DeserializeData(once, again, defaults));
    Check(GameClient::SerializeData(again) == once);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    GameClient client = Fresh();
    const std::string before = client.ToJson();
    ProfileResult result = client.MergeJson(text);
    if (!result) {
        Check(client.ToJson() == before); // a failed read changes nothing
    } else {
        client.UpdateMongoClient();
        Check(client.MongoClient.Keys() == GameClient::Keys());
        // The list forms leave a record that is not owned empty, and an empty entry
        // reads as the default record; so an input that disowns a record the
        // default client owns ("L0" for fighter 0) comes back as the default once.
        // After that one save the form is stable.
        GameClient once = Fresh();
        Check(static_cast<bool>(once.MergeJson(client.ToJson())));
        once.UpdateMongoClient();
        const std::string json = once.ToJson();
        GameClient again = Fresh();
        Check(static_cast<bool>(again.MergeJson(json)));
        again.UpdateMongoClient();
        Check(again.ToJson() == json);
    }

    ListRoundTrip<ClientMission>(text, GameClient::kMissionCount);
    ListRoundTrip<ClientFighter>(text, GameClient::kFighterCount);
    ListRoundTrip<ClientAmmo>(text, GameClient::kAmmoCount);
    return 0;
}
