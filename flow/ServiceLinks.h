#pragma once
// The hooks through which the interface and the services, which sit below the
// game flow, reach the profile, the clock, the mission context, the loaders
// and each other. Set once when the server transport wakes.
class ServiceLinks {
public:
    /// Fills every hook; calling it again changes nothing.
    static void Wire();
    /// The run's analytics tags given on the command line ("KEY=VALUE").
    static void ApplyRunTags();
};
