#pragma once
// Game time, as the loop advances it. Written only by engine::Loop (and
// `timeScale`/`fixedDeltaTime` by game code); read by everyone.

namespace engine {

class Time {
public:
    /// Scaled game time of this frame (the fixed time inside FixedUpdate).
    static inline double time = 0.0;
    /// Scaled length of this frame (fixedDeltaTime inside FixedUpdate).
    static inline float deltaTime = 0.0f;
    static inline float smoothDeltaTime = 0.0f;
    static inline double unscaledTime = 0.0;
    static inline float unscaledDeltaTime = 0.0f;
    /// Time since the process started (the simulated clock in headless runs).
    static inline double realtimeSinceStartup = 0.0;
    static inline double fixedTime = 0.0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1.0f;
    static inline float maximumDeltaTime = 0.25f;
    static inline int frameCount = 0;
    static inline long long fixedStepCount = 0;
    static inline bool inFixedTimeStep = false;
    static inline int targetFrameRate = 60;

    /// Back to the start values (tests, new runs).
    static void Reset() {
        time = 0;
        deltaTime = 0;
        smoothDeltaTime = 0;
        unscaledTime = 0;
        unscaledDeltaTime = 0;
        realtimeSinceStartup = 0;
        fixedTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1.0f;
        frameCount = 0;
        fixedStepCount = 0;
        inFixedTimeStep = false;
        targetFrameRate = 60;
    }
};

} // namespace engine
