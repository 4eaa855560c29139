/*
 * Checks that preferences come back intact from their file and that a damaged file or a failed
 * save doesn't cost the stored copy. The fixture points the file layer at a temporary directory
 * and clears the values in memory. Prefs::Reset followed by a read then acts as a restart, because
 * the read loads the file again. The harder cases write damaged bytes, kill a child process while
 * it saves or limit its file size, and then look at what is left on disk.
 */
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "tests/common/SceneFixture.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

using namespace engine;
using testing_support::TempDir;

namespace {
// The data path, the preferences and the log switch are static state shared by the whole process,
// so both SetUp and TearDown clear the values, and printing is turned back on for the tests that
// follow.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path comes before any read or save, so that loading and saving use this test's
        // directory.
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
    // The stored file separates fields with tabs and ends entries with newlines, so a value
    // holding both comes back whole only if they are escaped. The backslash has to survive as
    // well.
    Prefs::SetString("ClientData", "tab\there\nnew line \\ back");
    Prefs::SetString("", "empty key");
    ASSERT_TRUE(Prefs::Save());
    // Drops the values in memory, so the reads below must come from the file.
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
    // Only memory holds the 2; Reset discards it and the next read loads the saved 1.
    Prefs::SetInt("a", 2);
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, DamagedLinesAreSkippedNotFatal) {
    // After the header, each line holds a type letter, a key and a value. One line here has an
    // unknown type and one a float that doesn't parse; the good line between them and the header
    // still loads.
    ASSERT_TRUE(Files::WriteAtomic(Prefs::kFileName, "airfight-prefs 1\ni\tgood\t5\nx\tbad\nf\tf\tnotanumber\n"));
    EXPECT_EQ(Prefs::GetInt("good"), 5);
    EXPECT_FALSE(Prefs::HasKey("f"));
}

// A process killed in the middle of saving leaves the old or the new file, never a mix.
TEST_F(PrefsTest, SaveSurvivesAKilledProcess) {
    // A large value makes each write last longer, so a kill is more likely to land inside one.
    const std::string big(200000, 'x');
    Prefs::SetString("payload", "old" + big);
    ASSERT_TRUE(Prefs::Save());
    for (int round = 0; round < 20; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child alternates between the two values until SIGKILL ends it. That signal can't
            // be caught, so no cleanup of its own can run.
            for (int i = 0;; ++i) {
                Prefs::SetString("payload", (i % 2 ? "old" : "new") + big);
                Prefs::Save();
            }
        }
        // The delay grows from 2 ms to 30.5 ms over the rounds, which moves the kill to different
        // points of a save.
        usleep(2000 + 1500 * round);
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that it can't still be writing when the file is
        // read.
        waitpid(pid, &status, 0);
        Prefs::Reset();
        std::string v = Prefs::GetString("payload");
        ASSERT_TRUE(v == "old" + big || v == "new" + big) << "round " << round << " size " << v.size();
    }
}

namespace {
// Returns bare file names, which Files::ReadText takes relative to the data path. They are sorted
// because directory iteration has no fixed order.
std::vector<std::string> SetAsideCopies(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.starts_with(std::string(Prefs::kFileName) + ".") && name.ends_with(".bad"))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

const std::string kMark = "\xEF\xBB\xBF"; // UTF-8 byte-order mark

// One file to load. The name becomes part of the test name, the bytes may contain zeros, and the
// flag chooses which half of the test applies.
struct StoredFile {
    const char* name;
    std::string bytes;
    bool readable;
};

// PrefsTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PrefsFileTest : public PrefsTest, public ::testing::WithParamInterface<StoredFile> {};
} // namespace

// What an editor or another tool may leave is read; what cannot be read is kept
// aside, and the next save never replaces the only copy of a profile.
TEST_P(PrefsFileTest, ReadsWhatItCanAndKeepsWhatItCannot) {
    const StoredFile& file = GetParam();
    ASSERT_TRUE(Files::WriteAtomic(Prefs::kFileName, file.bytes));
    Prefs::Load();
    if (file.readable) {
        EXPECT_EQ(Prefs::GetInt("good"), 5);
        EXPECT_EQ(Prefs::GetString("code"), "ABC");
        EXPECT_TRUE(SetAsideCopies(dir.path()).empty());
        return;
    }
    EXPECT_FALSE(Prefs::HasKey("code"));
    Prefs::SetString("code", "fresh");
    ASSERT_TRUE(Prefs::Save());
    auto copies = SetAsideCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Files::ReadText(copies[0]), file.bytes);
    // A second unreadable file gets a copy of its own.
    ASSERT_TRUE(Files::WriteAtomic(Prefs::kFileName, file.bytes + "second"));
    // Loading alone has to make the second copy, as no save follows.
    Prefs::Load();
    copies = SetAsideCopies(dir.path());
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> kept = {*Files::ReadText(copies[0]), *Files::ReadText(copies[1])};
    // Sorted by content, because the order of the copies' names needn't be the order in which they
    // were made.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{file.bytes, file.bytes + "second"}));
}

// The readable rows vary the line endings, the byte-order mark and the final newline, while two of
// the unreadable ones change one header character. OtherEncoding passes a length of 8 because the
// literal holds zero bytes, and it is split after \xFE because the next letter, a, would be read
// as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsFileTest,
    ::testing::Values(StoredFile{"Plain", "airfight-prefs 1\ni\tgood\t5\ns\tcode\tABC\n", true},
                      StoredFile{"Crlf", "airfight-prefs 1\r\ni\tgood\t5\r\ns\tcode\tABC\r\n", true},
                      StoredFile{"ByteOrderMark", kMark + "airfight-prefs 1\ni\tgood\t5\ns\tcode\tABC\n", true},
                      StoredFile{"MarkAndCrlf", kMark + "airfight-prefs 1\r\ni\tgood\t5\r\ns\tcode\tABC", true},
                      StoredFile{"HeaderOneByteOff", "airfight-prefs 2\ni\tgood\t5\ns\tcode\tABC\n", false},
                      StoredFile{"HeaderCaseChanged", "Airfight-prefs 1\ni\tgood\t5\ns\tcode\tABC\n", false},
                      StoredFile{"OtherEncoding", std::string("\xFF\xFE" "a\0i\0r\0", 8), false}),
    [](const ::testing::TestParamInfo<StoredFile>& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, SettingAsideAValueNeverReplacesAnEarlierOne) {
    Prefs::SetString("ClientData", "first");
    EXPECT_EQ(Prefs::SetAside("ClientData"), "ClientData-Damaged");
    Prefs::SetString("ClientData", "second");
    // The plain name is taken by the first value, so the second gets a number.
    EXPECT_EQ(Prefs::SetAside("ClientData"), "ClientData-Damaged-2");
    EXPECT_EQ(Prefs::GetString("ClientData-Damaged"), "first");
    EXPECT_EQ(Prefs::GetString("ClientData-Damaged-2"), "second");
    EXPECT_FALSE(Prefs::HasKey("ClientData"));
    EXPECT_EQ(Prefs::SetAside("ClientData"), "");
}

TEST_F(PrefsTest, StartUpRemovesTemporaryFilesOfInterruptedSaves) {
    // A temporary name ends in the writer's process id. Linux doesn't hand out ids this large, so
    // no running process can own the file.
    const std::string dead = std::string(Prefs::kFileName) + ".tmp999999999";
    const std::string deadDeep = "cache/terrain.bin.tmp999999998";
    // The parent of the test process stands for another writer that is still running.
    const std::string running = std::string(Prefs::kFileName) + ".tmp" + std::to_string(getppid());
    for (const std::string& name : {dead, deadDeep, running, std::string("notes.tmpx")})
        ASSERT_TRUE(Files::WriteAtomic(name, "partial"));
    // Counts the two dead files, one of them in a subdirectory. The name ending in .tmpx has no
    // process id and is left alone.
    EXPECT_EQ(Files::RemoveInterruptedWrites(), 2);
    EXPECT_FALSE(Files::Exists(dead));
    EXPECT_FALSE(Files::Exists(deadDeep));
    EXPECT_TRUE(Files::Exists(running)); // another copy of the game may be saving
    EXPECT_TRUE(Files::Exists("notes.tmpx"));
}

namespace {
// Runs `body` in a child process under a file-size limit, as the game sets up its
// writes; the child's exit code (0 when `body` is true), or -1 when a signal ended it.
int InChildWithFileLimit(rlim_t bytes, const std::function<bool()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        Files::PrepareForWrites();
        rlimit limit{bytes, bytes};
        // Set only in the child, since an unprivileged process can't raise a lowered hard limit
        // again. Writing past it raises SIGXFSZ, which by default ends the process; that would
        // show up here as -1.
        setrlimit(RLIMIT_FSIZE, &limit);
        // Skips the exit handlers and buffered output inherited from the test runner, which would
        // otherwise run or print twice.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || WIFSIGNALED(status)) return -1;
    return WEXITSTATUS(status);
}
} // namespace

// A file-size limit makes a save fail like a full disk: reported, the old file kept.
TEST_F(PrefsTest, SaveOverAFileSizeLimitFailsAndKeepsTheOldFile) {
    Prefs::SetString("code", "old");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(InChildWithFileLimit(4096,
                                   [] {
                                       Prefs::SetString("code", std::string(20000, 'n'));
                                       return !Prefs::Save();
                                   }),
              0)
        << "killed by the limit, or the save reported success";
    // The child changed its own copy of memory, so the parent rereads the file to see what the
    // failed save left.
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetString("code"), "old");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// An unreadable file that cannot be copied aside (here: over the limit) is never saved over.
TEST_F(PrefsTest, AnUnreadableFileThatCannotBeKeptIsNotSavedOver) {
    // The header isn't accepted, and at 8017 bytes the file is too big to copy under the 4096-byte
    // limit.
    const std::string damaged = "airfight-prefs 9\n" + std::string(8000, 'p');
    ASSERT_TRUE(Files::WriteAtomic(Prefs::kFileName, damaged));
    EXPECT_EQ(InChildWithFileLimit(4096,
                                   [] {
                                       Prefs::Load();
                                       // This small value would fit under the limit, so a failed
                                       // save means that it was refused to protect the damaged
                                       // file.
                                       Prefs::SetString("code", "fresh");
                                       return !Prefs::Save();
                                   }),
              0);
    EXPECT_EQ(Files::ReadText(Prefs::kFileName), damaged);
}
