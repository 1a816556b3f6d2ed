// Where the program's files are found: the working directory when it holds
// drav.dat, else the installed data directory; and where the address
// history lives then (the working directory, or the user's state
// directory), with its directories made when the history is first saved.
#include "app/data_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "net/address_history.h"

namespace {

class DataFilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(testing::TempDir()) + "/data_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The four directories stand in for the working directory, the installed data directory,
        // the state home and the home that find_data_files takes, in that order; mkdir must return
        // 0, so a path that already exists stops the test here.
        for (const char* dir : {"/work", "/share", "/state", "/home"}) ASSERT_EQ(mkdir((root_ + dir).c_str(), 0755), 0);
    }
    // The shell's rm -rf removes the whole tree, including the files and directories the tests
    // made inside it; the single quotes keep the root as one word.
    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

    std::string at(const std::string& name) const { return root_ + "/" + name; }
    // Creates or truncates the file and writes the short text "x;"; the tests here only make a
    // drav.dat or plain file exist at that path.
    static void touch(const std::string& path) { std::ofstream(path) << "x;"; }

    std::string root_;
};

TEST_F(DataFilesTest, TheDirectoryHoldingDravDatIsTheDataDirectory) {
    const struct {
        bool working_has_data;
        bool installed_has_data;
        bool installed;
    } cases[] = {
        {true, true, false},    // a run directory wins over an installation
        {true, false, false},
        {false, true, true},
        {false, false, false},  // nowhere: start-up stops as it always did
    };
    // Both drav.dat files are removed first, so a file made for one case never decides the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "working " << c.working_has_data << ", installed " << c.installed_has_data);
        std::remove(at("work/drav.dat").c_str());
        std::remove(at("share/drav.dat").c_str());
        if (c.working_has_data) touch(at("work/drav.dat"));
        if (c.installed_has_data) touch(at("share/drav.dat"));

        DataFiles files;
        find_data_files(files, at("work").c_str(), at("share").c_str(), at("state").c_str(), at("home").c_str());
        EXPECT_EQ(files.installed, c.installed);
        // data_path joins the chosen directory and a bare name, e.g. in the third case
        // at("share/") + "arial.ttf".
        const std::string dir = at(c.installed ? "share/" : "work/");
        EXPECT_EQ(std::string(data_path(files, "arial.ttf").text), dir + "arial.ttf");
        EXPECT_EQ(std::string(data_path(files, "drav.dat").text), dir + "drav.dat");
        // Without an installation the history sits beside the data in the working directory; the
        // installed case's history is checked in the state-directory test below.
        if (!c.installed) {
            EXPECT_EQ(std::string(files.history), at("work/myaddresses.txt"));
        }
    }
}

// The process's own working directory keeps the bare names the program
// has always opened.
TEST_F(DataFilesTest, TheWorkingDirectoryKeepsBareNames) {
    // The process's directory is saved so the test can return to it after chdir into the fixture's
    // work directory.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(at("work").c_str()), 0);
    touch(at("share/drav.dat"));
    DataFiles files;

    // An empty working directory means the process's current one; it holds no drav.dat yet, so the
    // installed copy is chosen.
    find_data_files(files, "", at("share").c_str(), nullptr, at("home").c_str());
    EXPECT_TRUE(files.installed);

    touch(at("work/drav.dat"));
    find_data_files(files, "", at("share").c_str(), nullptr, at("home").c_str());
    EXPECT_FALSE(files.installed);
    // Once the current directory holds drav.dat, names stay bare, without a directory prefix, both
    // for data files and for the history.
    EXPECT_STREQ(data_path(files, "Texture1.png").text, "Texture1.png");
    EXPECT_STREQ(files.history, "myaddresses.txt");
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(DataFilesTest, FromTheInstalledDataTheHistoryLivesInTheStateDirectory) {
    touch(at("share/drav.dat"));
    // One slash plus DATA_PATH_SIZE characters is already longer than a path buffer of that size
    // can hold, so this state home yields no history path.
    const std::string too_long = "/" + std::string(DATA_PATH_SIZE, 's');
    const struct {
        const char* state_home;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/var/lib/ann/state", "/home/ann", "/var/lib/ann/state/dravolinth/myaddresses.txt"},
        {"/var/lib/ann/state/", "/home/ann", "/var/lib/ann/state/dravolinth/myaddresses.txt"},
        {"relative/state", "/home/ann", "/home/ann/.local/state/dravolinth/myaddresses.txt"},  // not absolute: ignored
        {"", "/home/ann", "/home/ann/.local/state/dravolinth/myaddresses.txt"},
        {nullptr, "/home/ann/", "/home/ann/.local/state/dravolinth/myaddresses.txt"},
        {nullptr, nullptr, ""},
        {nullptr, "relative/home", ""},
        {too_long.c_str(), "/home/ann", ""},
    };
    // An absolute state home gets dravolinth/myaddresses.txt appended, with a trailing slash not
    // doubled; a relative or empty one is ignored and home/.local/state is used; with no absolute
    // home either, the history path is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state home " << (c.state_home ? c.state_home : "(unset)") << ", home "
                                        << (c.home ? c.home : "(unset)"));
        DataFiles files;
        find_data_files(files, at("work").c_str(), at("share").c_str(), c.state_home, c.home);
        ASSERT_TRUE(files.installed);
        EXPECT_EQ(std::string(files.history), c.expected);
    }
}

// The state directory is made when the history is first saved (mode 0700,
// the user's own), and the history's atomic rewrite works inside it.
TEST_F(DataFilesTest, TheHistoryDirectoryIsMadeWhenNeeded) {
    // The mask is fixed at 022 so that the 0700 check below measures the mode the code asks for,
    // not the runner's own mask; it is restored at the end.
    const mode_t old_mask = umask(022);
    const std::string history = at("state/deep/er/dravolinth/myaddresses.txt");
    // Each missing directory above the file is made, here deep, er and dravolinth under state; the
    // file itself is not created.
    ASSERT_TRUE(make_parent_directories(history.c_str()));
    struct stat made;
    ASSERT_EQ(stat(at("state/deep/er/dravolinth").c_str(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    // Calling it again on directories that already exist still succeeds.
    EXPECT_TRUE(make_parent_directories(history.c_str())) << "directories that exist already";

    AddressHistory saved{};
    // Saving into an empty history writes a one-entry file, which must read back with count 1.
    ASSERT_TRUE(save_address_history(saved, "somehost", history.c_str()));
    AddressHistory loaded{};
    load_address_history(loaded, history.c_str());
    ASSERT_EQ(loaded.count, 1);
    EXPECT_STREQ(loaded.entries[0], "somehost");

    touch(at("state/plain_file"));
    // A plain file where a directory is needed makes creation fail.
    EXPECT_FALSE(make_parent_directories(at("state/plain_file/dravolinth/myaddresses.txt").c_str()));
    EXPECT_TRUE(make_parent_directories("myaddresses.txt")) << "the working directory is there";
    umask(old_mask);
}

}  // namespace
