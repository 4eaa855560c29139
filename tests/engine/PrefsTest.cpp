#include "engine/Files.h"
#include "engine/Prefs.h"
#include "tests/common/SceneFixture.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using testing_support::TempDir;

namespace {
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::SetPersistentDataPath(dir.path());
        Prefs::Reset();
        Log::SetPrint(false);
    }
    void TearDown() override {
        Prefs::Reset();
        Log::SetPrint(true);
    }
    TempDir dir;
};
} // namespace

TEST_F(PrefsTest, ValuesRoundTripThroughTheFile) {
    Prefs::SetInt("Graphics", 2);
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("ClientData", "tab\there\nnew line \\ back");
    Prefs::SetString("", "empty key");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("Graphics"), 2);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("ClientData"), "tab\there\nnew line \\ back");
    EXPECT_EQ(Prefs::GetString(""), "empty key");
    // A value read as another type gives the default, as stored settings do.
    EXPECT_EQ(Prefs::GetInt("ClientData", 7), 7);
    EXPECT_EQ(Prefs::GetString("Graphics", "d"), "d");
    EXPECT_TRUE(Prefs::HasKey("Volume"));
    Prefs::DeleteKey("Volume");
    EXPECT_FALSE(Prefs::HasKey("Volume"));
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::Keys().empty());
}

TEST_F(PrefsTest, UnsavedChangesAreNotStored) {
    Prefs::SetInt("a", 1);
    Prefs::Save();
    Prefs::SetInt("a", 2);
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, DamagedLinesAreSkippedNotFatal) {
    ASSERT_TRUE(Files::WriteAtomic(Prefs::kFileName, "airfight-prefs 1\ni\tgood\t5\nx\tbad\nf\tf\tnotanumber\n"));
    EXPECT_EQ(Prefs::GetInt("good"), 5);
    EXPECT_FALSE(Prefs::HasKey("f"));
}

// A process killed in the middle of saving leaves the old or the new file, never a mix.
TEST_F(PrefsTest, SaveSurvivesAKilledProcess) {
    const std::string big(200000, 'x');
    Prefs::SetString("payload", "old" + big);
    ASSERT_TRUE(Prefs::Save());
    for (int round = 0; round < 20; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) {
                Prefs::SetString("payload", (i % 2 ? "old" : "new") + big);
                Prefs::Save();
            }
        }
        usleep(2000 + 1500 * round);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        Prefs::Reset();
        std::string v = Prefs::GetString("payload");
        ASSERT_TRUE(v == "old" + big || v == "new" + big) << "round " << round << " size " << v.size();
    }
}
