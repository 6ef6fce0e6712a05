/*
 * Exercises EKVPersistence on real SQLite files, with HOME pointed at a temporary directory so
 * that the user's own settings stay untouched. Values go in through SetValue and come back through
 * GetValue, often from a second object with another device name or number, while the sqlite3
 * command reads the same file independently to pin down the stored rows. HOME must be set before a
 * store is constructed, because construction already makes the folder. Scalars and text live in
 * one table and blobs in another, with different rules for matching the device.
 */
#include "ekvstuff/persistence/EKVPersistence.h"

#include "tests/ekvstuff/EKVTestDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Points HOME at a fresh directory for the test, and puts the old value back afterwards.
class EKVPersistenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text is copied into a string because the setenv below may invalidate the pointer
        // from getenv.
        if (const char* home = std::getenv("HOME"))
        {
            mOldHome = home;
        }
        // A fatal failure here skips the test body, so no test runs against the real home.
        ASSERT_EQ(::setenv("HOME", mHome.Path().c_str(), 1), 0);
    }
    // GoogleTest runs this even after a failed assertion, so a test may unset or empty HOME
    // without restoring it.
    void TearDown() override
    {
        if (mOldHome)
        {
            ::setenv("HOME", mOldHome->c_str(), 1);
        }
        else
        {
            ::unsetenv("HOME");
        }
    }

    // Built from the test directory and not from HOME, so it still names the test's own folder
    // after a test has changed HOME.
    std::string Folder() const { return mHome.Path() + "/.config"; }
    std::string File(const std::string& name) const { return Folder() + "/" + name; }

    EKVTestDirectory mHome;
    // Empty when HOME was not set at all, which differs from being set to an empty string;
    // TearDown then unsets it again.
    std::optional<std::string> mOldHome;
};

// The sqlite3 command's output for a statement on the file, lines joined by '\n'.
std::string Sqlite(const std::string& file, const std::string& sql)
{
    // The shell sees the statement inside double quotes, so it must not contain a double quote,
    // dollar sign, backquote or backslash, and the path must not contain a single quote. Error
    // output is merged in, so a failing command shows its message in the comparison.
    const std::string command = "sqlite3 '" + file + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[512];
        size_t read = 0;
        // The output may arrive in pieces, so it is appended until fread returns 0. Columns are
        // separated by '|' and each row ends with a newline, which the expected strings include.
        while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        {
            out.append(buffer, read);
        }
        ::pclose(pipe);
    }
    return out;
}

// Keeps the sticky and set-id bits beside the permissions, which the check for 01777 needs. A path
// that can't be examined gives 0.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

TEST_F(EKVPersistenceTest, NothingStoredReadsFalse)
{
    EKVPersistence store("nothing.db", "", "", false);
    // A value other than zero shows at the end that failed reads leave the caller's variable
    // alone.
    int32_t value = 5;
    EXPECT_FALSE(store.FileExists());
    // The first read finds no stored file; the second, after SetValue, finds a file but no row of
    // that name. Both must fail alike.
    EXPECT_FALSE(store.GetValue("missing", &value, EKVPersistenceType_Integer));
    const int32_t one = 1;
    ASSERT_TRUE(store.SetValue("present", &one, EKVPersistenceType_Integer));
    EXPECT_FALSE(store.GetValue("missing", &value, EKVPersistenceType_Integer));
    EXPECT_EQ(value, 5);
}

TEST_F(EKVPersistenceTest, FallbackFromDeviceToDeviceNameToBareNameForEveryValueType)
{
    // Three values of each type: for no device, for the device name "cam" and for "cam" number "7".
    struct Values
    {
        int32_t integer;
        bool boolean;
        double number;
        std::string text;
    };
    // The doubles have short exact binary forms and survive being stored as text with six
    // decimals. The booleans can tell just the middle level from the other two, so the remaining
    // types carry the full distinction.
    const Values bare{1, true, 1.5, "bare"};
    const Values named{2, false, 2.25, "named"};
    const Values exact{3, true, 3.125, "exact"};
    auto store = [](EKVPersistence& to, const Values& v)
    {
        EXPECT_TRUE(to.SetValue("int", &v.integer, EKVPersistenceType_Integer));
        EXPECT_TRUE(to.SetValue("bool", &v.boolean, EKVPersistenceType_Boolean));
        EXPECT_TRUE(to.SetValue("double", &v.number, EKVPersistenceType_Double));
        EXPECT_TRUE(to.SetValue("string", &v.text, EKVPersistenceType_String));
    };
    EKVPersistence general("fallback.db", "", "", false);
    store(general, bare);
    // An empty number makes a row of its own for the name, which later serves the numbers without
    // a row, such as "8".
    EKVPersistence byName("fallback.db", "cam", "", false);
    store(byName, named);
    EKVPersistence byDevice("fallback.db", "cam", "7", false);
    store(byDevice, exact);

    struct Reader
    {
        const char* deviceName;
        const char* deviceNumber;
        const Values* expected;
    };
    const Reader readers[] = {
        {"cam", "7", &exact},  // the exact device
        {"cam", "8", &named},  // another number of the name
        {"cam", "", &named},   // the name's own row
        {"other", "7", &bare}, // another name
        {"", "", &bare},       // no device
    };
    for (const Reader& reader : readers)
    {
        SCOPED_TRACE(std::string(reader.deviceName) + "/" + reader.deviceNumber);
        // A fresh object per reader means that the values must come from the file and not from the
        // object that stored them.
        EKVPersistence from("fallback.db", reader.deviceName, reader.deviceNumber, false);
        int32_t integer = 0;
        // Starts as the opposite of the expected value, so a read that reports success without
        // writing the variable is caught.
        bool boolean = !reader.expected->boolean;
        double number = 0;
        std::string text;
        EXPECT_TRUE(from.GetValue("int", &integer, EKVPersistenceType_Integer));
        EXPECT_EQ(integer, reader.expected->integer);
        EXPECT_TRUE(from.GetValue("bool", &boolean, EKVPersistenceType_Boolean));
        EXPECT_EQ(boolean, reader.expected->boolean);
        EXPECT_TRUE(from.GetValue("double", &number, EKVPersistenceType_Double));
        EXPECT_DOUBLE_EQ(number, reader.expected->number);
        EXPECT_TRUE(from.GetValue("string", &text, EKVPersistenceType_String));
        EXPECT_EQ(text, reader.expected->text);
    }
}

TEST_F(EKVPersistenceTest, BlobFallbackFromDeviceToDeviceNameToBareName)
{
    // A blob stored for one device of a name serves every number of that name; a bare one the rest.
    EKVPersistence general("blobs.db", "", "", false);
    // The length of 4 leaves out the terminating zero, so just the letters are stored.
    ASSERT_TRUE(general.SetValue("blob", "bare", EKVPersistenceType_Blob, 4));
    EKVPersistence byDevice("blobs.db", "cam", "7", false);
    ASSERT_TRUE(byDevice.SetValue("blob", "exact", EKVPersistenceType_Blob, 5));
    struct Reader
    {
        const char* deviceName;
        const char* deviceNumber;
        const char* expected;
    };
    // Unlike the scalar values, "cam" number "8" gets the blob stored for number "7": the device
    // number plays no part in finding a blob.
    const Reader readers[] = {
        {"cam", "7", "exact"}, {"cam", "8", "exact"}, {"other", "7", "bare"}, {"", "", "bare"}};
    for (const Reader& reader : readers)
    {
        EKVPersistence from("blobs.db", reader.deviceName, reader.deviceNumber, false);
        // The zero fill supplies the terminator that the stored blob lacks; with at most 5 bytes
        // stored, the 8-byte buffer can be read as a C string.
        char blob[8] = {};
        EXPECT_TRUE(from.GetValue("blob", blob, EKVPersistenceType_Blob, sizeof(blob))) << reader.deviceName;
        EXPECT_STREQ(blob, reader.expected) << reader.deviceName << "/" << reader.deviceNumber;
    }
}

TEST_F(EKVPersistenceTest, StoringTwiceKeepsOneRowWithTheSecondValue)
{
    EKVPersistence store("twice.db", "cam", "7", false);
    const int32_t first = 10;
    const int32_t second = -20;
    ASSERT_TRUE(store.SetValue("count", &first, EKVPersistenceType_Integer));
    ASSERT_TRUE(store.SetValue("count", &second, EKVPersistenceType_Integer));
    int32_t read = 0;
    EXPECT_TRUE(store.GetValue("count", &read, EKVPersistenceType_Integer));
    EXPECT_EQ(read, -20);
    // The table must hold a single row, which shows that the second store replaced the first
    // instead of adding a newer row that happens to win.
    EXPECT_EQ(Sqlite(File("twice.db"), "SELECT name, value, dev_name, dev_num FROM persistence"),
              "count|-20|cam|7\n");
}

TEST_F(EKVPersistenceTest, QuotesInNamesAndValuesAreDataNotStatementText)
{
    // If this name were pasted into the statement text, its quote and parenthesis would end the
    // insert and drop the table. Reading the value back and counting one row shows that neither
    // happened.
    const std::string name = "it's \"quoted\"'); DROP TABLE persistence; --";
    const std::string deviceName = "o'clock";
    EKVPersistence store("quote.db", deviceName, "1'1", false);
    const std::string text = "value with ' and \"";
    // For the string type the pointer refers to a std::string, not to its characters.
    ASSERT_TRUE(store.SetValue(name, &text, EKVPersistenceType_String));
    std::string read;
    EXPECT_TRUE(store.GetValue(name, &read, EKVPersistenceType_String));
    EXPECT_EQ(read, text);
    EXPECT_EQ(Sqlite(File("quote.db"), "SELECT COUNT(*), dev_name FROM persistence"), "1|o'clock\n");
}

TEST_F(EKVPersistenceTest, BlobCapacityAndTheDeviceNameUpdate)
{
    EKVPersistence store("blob.db", "cam", "7", false);
    // The leading zero byte shows that the length, not a terminator, decides how much is stored.
    const uint8_t bytes[5] = {0, 1, 2, 0xFE, 0xFF};
    ASSERT_TRUE(store.SetValue("table", bytes, EKVPersistenceType_Blob, sizeof(bytes)));
    uint8_t out[5] = {};
    // A blob of 5 bytes does not fit a capacity of 4, and the read fails instead of returning a
    // shortened blob.
    EXPECT_FALSE(store.GetValue("table", out, EKVPersistenceType_Blob, 4)) << "larger than the capacity";
    EXPECT_TRUE(store.GetValue("table", out, EKVPersistenceType_Blob, 5));
    EXPECT_EQ(std::memcmp(out, bytes, 5), 0);

    // Another number of the same device name overwrites that blob instead of adding its own.
    EKVPersistence other("blob.db", "cam", "8", false);
    const uint8_t replacement[2] = {9, 8};
    ASSERT_TRUE(other.SetValue("table", replacement, EKVPersistenceType_Blob, sizeof(replacement)));
    // The row keeps number 7 although the object for number 8 wrote it: the update changes the
    // value and leaves the device columns alone. The bytes 9 and 8 show as 0908 in hex.
    EXPECT_EQ(Sqlite(File("blob.db"), "SELECT COUNT(*), hex(value), dev_num FROM persistenceBlobs"),
              "1|0908|7\n");
    uint8_t read[5] = {};
    EXPECT_TRUE(store.GetValue("table", read, EKVPersistenceType_Blob, sizeof(read)));
    EXPECT_EQ(read[0], 9);
    EXPECT_EQ(read[1], 8);

    // An empty blob is stored but never read.
    ASSERT_TRUE(store.SetValue("empty", bytes, EKVPersistenceType_Blob, 0));
    EXPECT_FALSE(store.GetValue("empty", read, EKVPersistenceType_Blob, sizeof(read)));
}

TEST_F(EKVPersistenceTest, DeleteAndExistence)
{
    // Without arguments the store uses the file name "board card1" in the user's folder.
    EKVPersistence store;
    EXPECT_FALSE(store.FileExists());
    EXPECT_TRUE(store.DeletePrefFile()) << "no file is a removed file";
    const bool on = true;
    ASSERT_TRUE(store.SetValue("on", &on, EKVPersistenceType_Boolean));
    EXPECT_TRUE(store.FileExists());
    EXPECT_TRUE(std::filesystem::exists(File("board card1")));
    EXPECT_TRUE(store.DeletePrefFile());
    EXPECT_FALSE(store.FileExists());
    EXPECT_FALSE(std::filesystem::exists(File("board card1")));
    bool read = false;
    // The object stays usable after its file is deleted; the read simply finds nothing.
    EXPECT_FALSE(store.GetValue("on", &read, EKVPersistenceType_Boolean));
}

TEST_F(EKVPersistenceTest, SelfCheckPassesAndLeavesTheLastDevice)
{
    EKVPersistence store("selfcheck.db", "mine", "1", false);
    const int32_t stray = 99;
    // Uses the same name as the self-check does, but under the device "mine", so this row would
    // survive if the self-check merely overwrote its own rows.
    ASSERT_TRUE(store.SetValue("UnitTestHierarchyInt", &stray, EKVPersistenceType_Integer));
    // The self-check drops the tables, so calling it on a store in use loses everything in that
    // file.
    EXPECT_TRUE(store.UnitTestDiskReadWrite());
    int32_t level = 0;
    // The object was built for "mine" number "1", yet it now reads the value of the last device
    // the self-check used: the call changes which device the object stands for.
    EXPECT_TRUE(store.GetValue("UnitTestHierarchyInt", &level, EKVPersistenceType_Integer));
    EXPECT_EQ(level, 27) << "device 2, number 987654";
    EXPECT_EQ(Sqlite(File("selfcheck.db"), "SELECT COUNT(*) FROM persistence WHERE value = '99'"), "0\n")
        << "the tables were dropped first";
    EXPECT_TRUE(store.UnitTestDiskReadWrite()) << "and again over its own file";
}

TEST_F(EKVPersistenceTest, UserFolderIsPrivate)
{
    // With the mask at zero the folder gets precisely the mode that the code asks for, so a mode
    // wider than 0700 could not be hidden by the user's mask. The mask belongs to the whole
    // process and is restored right after construction, which is when the folder is made.
    const mode_t oldMask = ::umask(0);
    EKVPersistence store("mode.db", "", "", false);
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(Folder()), 0700u);
    const int32_t value = 1;
    EXPECT_TRUE(store.SetValue("x", &value, EKVPersistenceType_Integer));
}

TEST_F(EKVPersistenceTest, FolderThatCannotBeMadeFailsEveryAccess)
{
    // A file where the folder should be.
    FILE* blocker = std::fopen(Folder().c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    EKVPersistence store("blocked.db", "", "", false);
    const int32_t value = 1;
    int32_t read = 0;
    // Construction itself reports nothing, so the missing folder shows up in the results of the
    // calls.
    EXPECT_FALSE(store.SetValue("x", &value, EKVPersistenceType_Integer));
    EXPECT_FALSE(store.GetValue("x", &read, EKVPersistenceType_Integer));
    EXPECT_FALSE(store.FileExists());
    // Deleting fails here, whereas it succeeds when the folder exists and just the file is
    // missing.
    EXPECT_FALSE(store.DeletePrefFile());
    EXPECT_FALSE(store.UnitTestDiskReadWrite());
}

TEST_F(EKVPersistenceTest, WithoutHomeEveryAccessFailsAndNothingIsMade)
{
    // A missing or empty HOME joined with "/.config" would name a folder in the root directory.
    // That folder may already exist on the machine, so the test compares its state before and
    // after instead of requiring that it be absent.
    const bool rootFolderBefore = std::filesystem::exists("/.config");
    ASSERT_EQ(::unsetenv("HOME"), 0);
    {
        EKVPersistence store("nohome.db", "", "", false);
        // The store built without arguments depends on HOME too, and has to fail in the same way.
        EKVPersistence byDefault;
        const int32_t value = 1;
        int32_t read = 0;
        EXPECT_FALSE(store.SetValue("x", &value, EKVPersistenceType_Integer));
        EXPECT_FALSE(store.GetValue("x", &read, EKVPersistenceType_Integer));
        EXPECT_FALSE(store.FileExists());
        EXPECT_FALSE(store.DeletePrefFile());
        EXPECT_FALSE(store.UnitTestDiskReadWrite());
        EXPECT_FALSE(byDefault.SetValue("x", &value, EKVPersistenceType_Integer));
    }
    // An empty home is no home either.
    ASSERT_EQ(::setenv("HOME", "", 1), 0);
    {
        EKVPersistence store("nohome.db", "", "", false);
        const int32_t value = 1;
        EXPECT_FALSE(store.SetValue("x", &value, EKVPersistenceType_Integer));
        EXPECT_FALSE(store.FileExists());
    }
    EXPECT_EQ(std::filesystem::exists("/.config"), rootFolderBefore);
    EXPECT_FALSE(std::filesystem::exists("/.config/nohome.db"));
    EXPECT_FALSE(std::filesystem::exists(Folder())) << "nor in the test's home";
}

TEST_F(EKVPersistenceTest, SharedFolderIsStickyAndWorldWritable)
{
    // The last argument selects the shared folder, which lies outside the test directory and is
    // not removed with it. The process id keeps parallel runs from using the same file, and the
    // delete at the end removes it.
    EKVPersistence store("skirvandel-persistence-test-" + std::to_string(::getpid()) + ".db", "", "", true);
    // The sticky bit lets everyone create files there, while users can remove just their own.
    EXPECT_EQ(ModeOf("/var/tmp/ekv"), 01777u);
    const std::string text = "shared";
    EXPECT_TRUE(store.SetValue("s", &text, EKVPersistenceType_String));
    std::string read;
    EXPECT_TRUE(store.GetValue("s", &read, EKVPersistenceType_String));
    EXPECT_EQ(read, "shared");
    EXPECT_TRUE(store.DeletePrefFile());
}

TEST_F(EKVPersistenceTest, FileAsTheCommandLineToolReadsIt)
{
    EKVPersistence store("layout.db", "cam", "7", false);
    const int32_t integer = -42;
    const bool yes = true;
    const bool no = false;
    const double number = 3.14;
    const std::string text = "hello";
    // The array has a third byte, the terminator; storing with length 2 leaves it out, so the hex
    // form is 6162.
    const char blob[] = "ab";
    ASSERT_TRUE(store.SetValue("i", &integer, EKVPersistenceType_Integer));
    ASSERT_TRUE(store.SetValue("t", &yes, EKVPersistenceType_Boolean));
    ASSERT_TRUE(store.SetValue("f", &no, EKVPersistenceType_Boolean));
    ASSERT_TRUE(store.SetValue("d", &number, EKVPersistenceType_Double));
    ASSERT_TRUE(store.SetValue("s", &text, EKVPersistenceType_String));
    ASSERT_TRUE(store.SetValue("b", blob, EKVPersistenceType_Blob, 2));
    const std::string file = File("layout.db");
    EXPECT_EQ(Sqlite(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              "persistence\npersistenceBlobs\n");
    // Joining the columns with spaces gives one text per table column: its name, declared type and
    // place in the primary key, where 0 means that it is not part of the key.
    EXPECT_EQ(Sqlite(file, "SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('persistence')"),
              "id INTEGER 1\nname CHAR(255) 0\nvalue CHAR(64) 0\ndev_name CHAR(64) 0\ndev_num CHAR(64) 0\n");
    EXPECT_EQ(
        Sqlite(file, "SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('persistenceBlobs')"),
        "id INTEGER 1\nname CHAR(255) 0\nvalue BLOB 0\ndev_name CHAR(64) 0\ndev_num CHAR(64) 0\n");
    // Values are held as text: booleans as 1 and 0, and doubles with six decimals, so 3.14 becomes
    // 3.140000. Ordering by id gives the order in which the rows were stored.
    EXPECT_EQ(Sqlite(file, "SELECT name, value, dev_name, dev_num FROM persistence ORDER BY id"),
              "i|-42|cam|7\nt|1|cam|7\nf|0|cam|7\nd|3.140000|cam|7\ns|hello|cam|7\n");
    EXPECT_EQ(Sqlite(file, "SELECT name, hex(value) FROM persistenceBlobs"), "b|6162\n");
}

TEST_F(EKVPersistenceTest, LongDoubleTextIsStoredWholeAndReadByItsFirst63Characters)
{
    EKVPersistence store("double.db", "", "", false);
    // 1e70 takes 71 digits before the point, so its text is longer than the 64 characters the
    // column declares; SQLite does not enforce that length.
    const double huge = 1e70;
    ASSERT_TRUE(store.SetValue("huge", &huge, EKVPersistenceType_Double));
    const std::string stored = Sqlite(File("double.db"), "SELECT value FROM persistence");
    // 71 digits, the point and six zeros.
    EXPECT_EQ(stored.size(), 79u);
    EXPECT_EQ(stored.substr(0, 10), "1000000000");
    EXPECT_EQ(stored.substr(stored.size() - 8), ".000000\n");
    double read = 0;
    EXPECT_TRUE(store.GetValue("huge", &read, EKVPersistenceType_Double));
    // The first 63 characters are all digits, a one followed by 62 more places, which reads as
    // 1e62.
    EXPECT_DOUBLE_EQ(read, 1e62);
}

TEST_F(EKVPersistenceTest, AnotherTypeIsRefused)
{
    EKVPersistence store("type.db", "", "", false);
    const int32_t value = 1;
    EXPECT_FALSE(store.SetValue("x", &value, static_cast<EKVPersistenceType>(5)));
    int32_t read = 0;
    // The row exists when the second refusal is checked, so that read fails because of the type
    // and not for want of a value.
    ASSERT_TRUE(store.SetValue("x", &value, EKVPersistenceType_Integer));
    EXPECT_FALSE(store.GetValue("x", &read, static_cast<EKVPersistenceType>(5)));
}
