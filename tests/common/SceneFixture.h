#pragma once
// A fresh engine for each test: empty world, time at zero, and helpers that
// step the loop by frames or by fixed steps on the null backend's fixed frame time.
#include "engine/Assert.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Watch.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

/// Thrown by the test assertion handler, so a test can expect a failed check.
struct AssertionFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Resets every engine singleton the loop touches.
void ResetEngine();

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `count` frames of `frameSeconds` real time each.
    void StepFrames(int count, double frameSeconds = 1.0 / 60.0);
    /// Runs frames of exactly one fixed step each until `count` fixed steps ran.
    void StepFixed(int count);
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);

    /// Log lines captured during the test.
    std::vector<std::string> logLines;

private:
    int m_logSink = 0;
    engine::AssertHandler m_oldHandler = nullptr;
};

/// A temporary folder removed at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace testing_support
