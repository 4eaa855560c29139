#pragma once
// What happens each time the player arrives in the hangar before the home
// screen comes up: the sound and the mission objects are put away, and the
// popups the arrival earns are opened (gift code, daily reward, privacy on
// the first arrival of the run; rank-up and rate-us on later ones).
class GameManager;

class HangarArrival {
public:
    /// Runs the arrival's rules on the game manager's flags (FirstTimeMainBase, prevLeague).
    static void Run(GameManager& gm);

private:
    static void FirstOfTheRun(GameManager& gm);
    static void Later(GameManager& gm);
};
