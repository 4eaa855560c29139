#pragma once
// The online operations' wiring: the realtime channel's hooks (the search
// popup, the start of a match, the lost-connection watch, the other humans'
// positions and shots on their proxies) and the mission's reports back to it.
#include "core/SharedPlayerData.h"

#include <vector>

class RealtimeManager;

namespace flow {

/// Wires the channel and the mission to each other; the main scene calls it once.
void WireOnlineLinks(RealtimeManager& channel);
/// The participants of the match that starts, read from the channel's players list.
std::vector<SharedPlayerData> OnlineMatchPlayers();

} // namespace flow
