/*
 * Checks the platform bridge, the remote configuration and the forwarding of analytics tags
 * without a device or network. The fixture replaces the shell, toast and tag hooks with recorders,
 * and the tests compare what was recorded with what a call should cause. Much of the state is
 * static and shared between tests, so it is reset before use and put back at the end. Answers that
 * come later are reached by stepping frames, and a new start is imitated by resetting the
 * in-memory state over the same data directory.
 */
#include "core/CommonDB.h"
#include "core/VeltraAnalytics.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Loop.h"
#include "engine/Overrides.h"
#include "engine/Shell.h"
#include "services/AnalyticsService.h"
#include "services/AndroidPlugin.h"
#include "services/RemoteConfigManager.h"
#include "tests/common/SceneFixture.h"

using testing_support::SceneFixture;

namespace {
// Writes each request to the system as one line of text, in order, so that nothing is really
// shown, opened or copied. The link and clipboard calls report success.
struct RecordingShell : engine::Shell {
    std::vector<std::string> calls;
    // Any other value is the index of the button the player is taken to press, and it stays in
    // force until changed.
    int answer = -1; // -1: the default button
    int ShowMessageBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                       int defaultButton, bool) override {
        std::string b;
        for (auto& x : buttons) b += "[" + x + "]";
        calls.push_back("box " + title + "|" + text + "|" + b);
        return answer < 0 ? defaultButton : answer;
    }
    bool OpenURL(const std::string& url) override {
        calls.push_back("open " + url);
        return true;
    }
    bool SetClipboardText(const std::string& text) override {
        calls.push_back("clip " + text);
        return true;
    }
};

class AndroidPluginTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto s = std::make_unique<RecordingShell>();
        // The plain pointer is taken before ownership moves to Shell::Install. It must not be used
        // once TearDown installs another shell.
        shell = s.get();
        engine::Shell::Install(std::move(s));
        engine::Overrides::Clear();
        engine::Overrides::SetDefault("AndroidPlugin.StorePageUrl", "http://store/{1}/{0}");
        CommonDB::BundleID = "com.example.air";
        AndroidPlugin::StoreName = "GooglePlay";
        // Both hooks are static and capture this fixture, so TearDown has to clear them before the
        // fixture is gone.
        AndroidPlugin::ShowToast = [this](const std::string& t) { toasts.push_back(t); };
        AndroidPlugin::CountTag = [this](const std::string& t) { counted.push_back(t); };
        // Created after the shell, overrides and hooks are in place, so the component already
        // finds them when it starts.
        bridge = engine::GameObject::Create("AndroidPlugin")->AddComponent<AndroidPlugin>();
    }
    void TearDown() override {
        // The scene goes down first, while the recorders are still installed, so anything its
        // objects call on the way out still has a target.
        SceneFixture::TearDown();
        engine::Shell::Install(std::make_unique<engine::Shell>());
        AndroidPlugin::ShowToast = nullptr;
        AndroidPlugin::CountTag = nullptr;
        engine::Overrides::Clear();
    }
    RecordingShell* shell = nullptr;
    AndroidPlugin* bridge = nullptr;
    std::vector<std::string> toasts, counted;
};
} // namespace

TEST_F(AndroidPluginTest, UpgradeAndExitDialogsDoWhatTheirButtonsSay) {
    bridge->ShowOptionalUpgradeMessage("New version", "Please update");
    EXPECT_EQ(shell->calls.back(), "box New version|Please update|[Upgrade][Continue]");
    EXPECT_FALSE(engine::Loop::quitRequested()); // continue is the default: the game goes on

    // Index 0 is the first button, so the last recorded call is now the opened link and no longer
    // the box.
    shell->answer = 0; // the player picks "Upgrade"
    bridge->ShowOptionalUpgradeMessage("New version", "Please update");
    EXPECT_EQ(shell->calls.back(), "open http://store/GooglePlay/com.example.air");
    EXPECT_FALSE(engine::Loop::quitRequested());

    // The answer is still 0. Unlike the optional message, this one also asks the game to quit.
    bridge->ShowForceUpgradeMessage("Too old", "Update to play");
    EXPECT_EQ(shell->calls.back(), "open http://store/GooglePlay/com.example.air");
    EXPECT_TRUE(engine::Loop::quitRequested());
    // Clears the quit request, so that the last check can be met only by ShowExitMessage itself.
    engine::Loop::Reset();
    bridge->ShowExitMessage("Locked", "This account is locked");
    EXPECT_TRUE(engine::Loop::quitRequested());
}

TEST_F(AndroidPluginTest, InstalledCheckAnswersFalseNextFrameAndOnlyTheNewest) {
    std::vector<std::string> answers;
    bridge->CheckInstalledProgram("a.b", [&](bool v) { answers.push_back(std::string("first ") + (v ? "1" : "0")); });
    // A second check before the first is answered takes its place: the first callback is never
    // called.
    bridge->CheckInstalledProgram("c.d", [&](bool v) { answers.push_back(std::string("second ") + (v ? "1" : "0")); });
    // The answer must not come from inside the call, so callers can rely on being finished before
    // their callback runs.
    EXPECT_TRUE(answers.empty());
    StepFrames(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"second 0"}));
    bridge->SendMessage("onAppCheckedInstall", "true"); // no one waits: ignored
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AndroidPluginTest, SharingStorePagesAndToasts) {
    bridge->InviteFriends("Join me: CODE-1234");
    EXPECT_EQ(shell->calls.back(), "clip Join me: CODE-1234");
    EXPECT_EQ(toasts.back(), "Copied to the clipboard");
    bridge->ShowApp("com.example.other");
    EXPECT_EQ(shell->calls.back(), "open http://store/GooglePlay/com.example.other");
    // The dots are dropped from the id in the tag: com.example.other becomes comexampleother.
    EXPECT_EQ(counted.back(), "Show_APP_comexampleother");
    // A channel with no address set fails into a toast, not a crash.
    bridge->ShowTelegramChannel();
    EXPECT_NE(toasts.back().find("no address set"), std::string::npos);
    EXPECT_FALSE(bridge->CallStatic("FP").empty());
}

TEST_F(AndroidPluginTest, SecondBridgeRemovesItself) {
    auto* second = engine::GameObject::Create("Another")->AddComponent<AndroidPlugin>();
    // The handle turns false when the component is destroyed, while the plain pointer would then
    // dangle.
    engine::Handle<AndroidPlugin> h(second);
    StepFrames(1);
    EXPECT_FALSE(h);
    // The first bridge stays the shared one; the second must not take over Me on its way in or
    // out.
    EXPECT_EQ(AndroidPlugin::Me, bridge);
}

TEST_F(AndroidPluginTest, RemoteConfigKeepsTheDefaultUntilAFetchSucceeds) {
    testing_support::TempDir root;
    // Saved values go into a temporary directory, so the test neither reads nor changes real ones.
    engine::Files::SetPersistentDataPath(root.path());
    engine::Prefs::Reset();
    RemoteConfigManager::Reset();
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB.info");
    // A result left as constructed does not count as a success, so it must not replace the
    // default.
    RemoteConfigManager::FetchResult failed;
    RemoteConfigManager::OnFetchFinished(failed);
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB.info");
    RemoteConfigManager::FetchResult ok;
    ok.outcome = RemoteConfigManager::FetchOutcome::Completed;
    ok.status = RemoteConfigManager::LastFetchStatus::Success;
    ok.values["db_name"] = "CommonDB2.info";
    RemoteConfigManager::OnFetchFinished(ok);
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB2.info");
    // The next start reads the last fetch's value until its own fetch answers;
    // only the keys the game knows are kept.
    RemoteConfigManager::Reset();
    // Both in-memory copies are dropped, so the value read next can come only from what was saved
    // in the directory.
    engine::Prefs::Reset();
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB2.info");
    ok.values = {{"db_name", "CommonDB3.info"}, {"promo", "x"}};
    RemoteConfigManager::OnFetchFinished(ok);
    EXPECT_EQ(RemoteConfigManager::GetString("db_name"), "CommonDB3.info");
    EXPECT_FALSE(engine::Prefs::HasKey("RemoteConfig.promo"));
    // These are static and would outlive the test, so the fetched values and the temporary path
    // must not stay behind.
    RemoteConfigManager::Reset();
    engine::Prefs::Reset();
    engine::Files::SetPersistentDataPath("");
}

TEST_F(AndroidPluginTest, TagsAreForwardedAsEventsAndListedOnesAsPushTags) {
    testing_support::TempDir root;
    engine::Files::SetPersistentDataPath(root.path());
    engine::Prefs::Reset();
    VeltraAnalytics::Reset();
    engine::Overrides::SetDefault("ServerManager.CipherPassword", "test-password");
    // Only the names listed here are also kept as push tags, so CamView below counts as an event
    // alone.
    CommonDB::OneSignalTags = {"sessions"};
    AnalyticsService::Install();
    // The count is compared as a difference, so events from before this point do not matter.
    int before = AnalyticsService::EventCount();
    VeltraAnalytics::SetTag("sessions", 2);
    VeltraAnalytics::SetTag("CamView", 1);
    EXPECT_EQ(AnalyticsService::EventCount(), before + 2);
    // The number set as a tag is kept as text.
    EXPECT_EQ(AnalyticsService::PushTags().at("sessions"), "2");
    EXPECT_EQ(AnalyticsService::PushTags().count("CamView"), 0u);
    // Detaches the service, so tags set by later tests are not forwarded to it.
    VeltraAnalytics::SetForwarder(nullptr);
    VeltraAnalytics::Reset();
    engine::Prefs::Reset();
}
