#pragma once
// The "Hangar" scene: the room with every fighter of the fleet standing in it
// (one on show), their mounted stores, the ground crew, the purchase
// animation and the hangar camera.
namespace flow {

class HangarManager;

/// Builds the hangar into the scene being built and returns its manager.
HangarManager* BuildHangarScene();
/// Registers "Hangar" with BuildHangarScene (in place of the bare room).
void RegisterHangarScene();

} // namespace flow
