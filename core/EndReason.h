#pragma once
// Why a mission ended: the mission rules decide it, the results and the music follow it.

enum class END_REASON { Victory = 0, Defeat = 1, ToHangar = 2, LostConnection = 3 };
