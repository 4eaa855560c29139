#pragma once
// The tuning of one unit: hit points, weapon rows and the AI's timings and cones.
// Filled once at creation, in the order of the constructor's arguments.

/// Per-unit tuning; the player's record fills only the first five values and all four flags.
struct InstrumentProps {
    InstrumentProps() = default;
    /// Every value, in the game's order.
    InstrumentProps(int uid, float maxHitpoint, int turretId, int bombId, int missileId, float patrolDur,
                    float engaugeDur, bool hasTurret, bool hasBomb, bool hasMissile, bool canEvade, float turrIntrvl,
                    float bombIntrvl, float mslIntrvl, float evadeIntrvl, float turrAngle, float mslAngle,
                    float turrRange, float mslRange)
        : UID(uid), MaxHitpoint(maxHitpoint), TurretID(turretId), BombID(bombId), MissileID(missileId),
          PatrolDur(patrolDur), EngaugeDur(engaugeDur), HasTurret(hasTurret), HasBomb(hasBomb),
          HasMissile(hasMissile), CanEvade(canEvade), TurrIntrvl(turrIntrvl), BombIntrvl(bombIntrvl),
          MslIntrvl(mslIntrvl), EvadeIntrvl(evadeIntrvl), TurrAngle(turrAngle), MslAngle(mslAngle),
          TurrRange(turrRange), MslRange(mslRange) {}

    /// The player's record: model, hit points and the three weapon rows; every weapon allowed.
    static InstrumentProps ForPlayer(int uid, float maxHitpoint, int turretId, int bombId, int missileId) {
        InstrumentProps p;
        p.UID = uid;
        p.MaxHitpoint = maxHitpoint;
        p.TurretID = turretId;
        p.BombID = bombId;
        p.MissileID = missileId;
        p.HasTurret = p.HasBomb = p.HasMissile = p.CanEvade = true;
        return p;
    }

    /// Row of the fighter table for aircraft (also the skin), of the ground-unit table otherwise.
    int UID = 0;
    float MaxHitpoint = 0;
    /// Ammo rows of the gun, the bomb and the missile.
    int TurretID = 0;
    int BombID = 0;
    int MissileID = 0;
    /// Seconds an AI aircraft patrols before engaging, and engages before patrolling again.
    float PatrolDur = 0;
    float EngaugeDur = 0;
    bool HasTurret = false;
    bool HasBomb = false;
    bool HasMissile = false;
    bool CanEvade = false;
    /// Seconds between gun bursts, bombs, missiles and evasive rolls.
    float TurrIntrvl = 0;
    float BombIntrvl = 0;
    float MslIntrvl = 0;
    float EvadeIntrvl = 0;
    /// Cone half-angles in degrees for the gun and the missile.
    float TurrAngle = 0;
    float MslAngle = 0;
    /// Ranges in world units for the gun and the missile.
    float TurrRange = 0;
    float MslRange = 0;
};
