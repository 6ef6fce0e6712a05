/*
 * Checks where ConsoleLog puts its lines: in a file under the home folder's Library/Logs, or on
 * standard output when that file cannot be opened. ConsoleLogPaths opens the path functions to the
 * tests, and HomeOverride points HOME at a test folder while a test runs. HOME belongs to the
 * whole process, so these tests must not run at the same time in one process.
 */
#include "vlk4/utility/ConsoleLog.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
class ConsoleLogPaths : public ConsoleLog
{
public:
    using ConsoleLog::HomeFolder;
    using ConsoleLog::LogPath;
};

// Sets HOME (or removes it) for one test and puts back what was there.
class HomeOverride
{
public:
    explicit HomeOverride(const std::optional<std::string>& home)
    {
        // The old value is copied before HOME is changed, because the pointer from getenv may not
        // survive a setenv. An empty mBefore means that HOME was not set.
        const char* before = std::getenv("HOME");
        if (before != nullptr)
        {
            mBefore = before;
        }
        if (home)
        {
            ::setenv("HOME", home->c_str(), 1);
        }
        else
        {
            ::unsetenv("HOME");
        }
    }
    ~HomeOverride()
    {
        if (mBefore)
        {
            ::setenv("HOME", mBefore->c_str(), 1);
        }
        else
        {
            ::unsetenv("HOME");
        }
    }

private:
    std::optional<std::string> mBefore;
};

} // namespace

TEST(ConsoleLog, WritesEachLineWholeIntoItsFileUnderHome)
{
    EKVTestDirectory home;
    // The folder has to exist before the log is opened; without it the lines go to standard
    // output.
    std::filesystem::create_directories(home.File("Library/Logs"));
    HomeOverride override(home.Path());
    const std::string path = home.File("Library/Logs/ekv_debug_unit.log");
    ASSERT_EQ(ConsoleLogPaths::LogPath("unit"), path);

    const std::string longText(5000, 'x');
    {
        ConsoleLog log("unit");
        log.Log("frame %d of %s", 7, "clip");
        EXPECT_EQ(EKVTestFile::Content(path), "frame 7 of clip\n") << "written at once, without buffering";
        log.Log("%s|%s", longText.c_str(), "end");
    }
    EXPECT_EQ(EKVTestFile::Content(path), "frame 7 of clip\n" + longText + "|end\n");

    {
        // The first log has been destroyed by now, so this opens the same path anew and empties
        // it.
        ConsoleLog again("unit");
        EXPECT_EQ(EKVTestFile::Content(path), "") << "a new log starts empty";
    }
}

TEST(ConsoleLog, WithoutHomeTheUserDatabaseNamesTheHomeFolder)
{
    struct passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string expected = std::string(user->pw_dir) + "/Library/Logs/ekv_debug_x.log";
    HomeOverride override(std::nullopt);
    EXPECT_EQ(ConsoleLogPaths::HomeFolder(), std::string(user->pw_dir));
    EXPECT_EQ(ConsoleLogPaths::LogPath("x"), expected);
}

TEST(ConsoleLog, WithoutItsFileLinesGoToStandardOutput)
{
    // Library/Logs is not created in this folder, so the file cannot be opened.
    EKVTestDirectory home;
    HomeOverride override(home.Path());
    testing::internal::CaptureStdout();
    {
        ConsoleLog log("nowhere");
        log.Log("hello %d", 42);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello 42\n");
    EXPECT_FALSE(std::filesystem::exists(home.File("Library/Logs/ekv_debug_nowhere.log")));
}
