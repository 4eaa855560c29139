/*
 * Gives each engine test the same starting state and lets it step the loop by hand. SetUp and
 * TearDown both reset the shared engine state; between them a throwing assertion handler and a log
 * sink are in place. The three stepping helpers all advance time through StepFrames.
 */
#include "tests/common/SceneFixture.h"

#include "engine/Files.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/Random.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace testing_support {

namespace {
[[noreturn]] void ThrowingHandler(const char* expr, const char* file, int line, const std::string& message) {
    throw AssertionFailure(std::string(expr) + " at " + file + ":" + std::to_string(line) + " " + message);
}
} // namespace

void ResetEngine() {
    engine::World::Clear();
    engine::Routines::StopEverything();
    engine::SceneManager::Reset();
    engine::Loop::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Watch::Clear();
    engine::Random::Seed(1);
}

void SceneFixture::SetUp() {
    ResetEngine();
    m_oldHandler = engine::SetAssertHandler(&ThrowingHandler);
    engine::Log::SetPrint(false);
    m_logSink = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) { logLines.emplace_back(text); });
}

void SceneFixture::TearDown() {
    ResetEngine();
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    engine::Log::RemoveSink(m_logSink);
    engine::Log::SetPrint(true);
    engine::SetAssertHandler(m_oldHandler);
}

void SceneFixture::StepFrames(int count, double frameSeconds) {
    for (int i = 0; i < count; ++i) {
        engine::Input::BeginFrame();
        engine::Time::realtimeSinceStartup += frameSeconds;
        engine::Loop::Frame(frameSeconds);
    }
}

void SceneFixture::StepFixed(int count) {
    const long long target = engine::Time::fixedStepCount + count;
    int guard = 0;
    // The guard ends the loop when the step count does not rise: one step gets at most 2000
    // frames. At time scale 0.5 and a step of 0.02, each frame lasts 0.04.
    while (engine::Time::fixedStepCount < target && guard++ < count * 1000 + 1000) {
        double dt = engine::Time::timeScale > 0 ? engine::Time::fixedDeltaTime / engine::Time::timeScale : 0.02;
        StepFrames(1, dt);
    }
}

void SceneFixture::StepSeconds(double seconds, double frameSeconds) {
    // Rounds to the nearest frame, so a quotient of 59.999 still gives 60.
    int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    StepFrames(frames, frameSeconds);
}

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/airfight-test-XXXXXX";
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    m_path = made ? made : base;
}

TempDir::~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace testing_support
