#pragma once
namespace net {
/// Registers "NetBoot": the dictionary, the server transport and the request
/// queue on their own, running the start-up sequence up to the database load.
void RegisterNetBootScene();
} // namespace net
