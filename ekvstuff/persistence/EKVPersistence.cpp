/*
 * Keeps named settings in an SQLite file, with simple values as text in one table and blobs in
 * another. The constructor settles the path of the file, and an empty path makes every later read
 * or write fail. SetValue and GetValue each open their own connection, create the table they need,
 * bind the name together with the object's current device name and number, and close the
 * connection on return. Writes of simple values go to the exact device, while reads fall back from
 * the exact device to the device name and then to the name alone.
 */
#include "ekvstuff/persistence/EKVPersistence.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Both folder names end in a slash because the file name is appended directly.
constexpr const char* kSharedFolder = "/var/tmp/ekv/";
constexpr const char* kUserFolder = "/.config/";
constexpr const char* kDefaultFileName = "board card1";

// The shared folder is sticky, like the system's own shared folders: everyone may add a file, and only
// its owner may remove or rename it.
constexpr mode_t kSharedFolderMode = 01777;
constexpr mode_t kUserFolderMode = 0700;

// The text of types 0 to 2 is read from its first 63 characters, the width of the value column less one.
constexpr size_t kValueTextLimit = 63;

// SQLite does not enforce the CHAR lengths, so longer text is stored whole. The id is assigned by
// SQLite and normally grows with each insert, which makes ORDER BY id return the oldest row first.
constexpr const char* kCreateValues = "CREATE TABLE IF NOT EXISTS persistence (id INTEGER PRIMARY KEY, "
                                      "name CHAR(255), value CHAR(64), dev_name CHAR(64), dev_num CHAR(64))";
constexpr const char* kCreateBlobs = "CREATE TABLE IF NOT EXISTS persistenceBlobs (id INTEGER PRIMARY KEY, "
                                     "name CHAR(255), value BLOB, dev_name CHAR(64), dev_num CHAR(64))";

// Makes the folder (its last level only) with exactly the given mode, whatever the process's umask; a
// folder that exists already is left as it is. False when there is no folder afterwards.
bool MakeFolder(const std::string& folder, mode_t mode)
{
    std::string path = folder;
    // Trailing slashes are dropped for the system calls, but a path of "/" alone is kept.
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    if (::mkdir(path.c_str(), mode) == 0)
    {
        // mkdir masks the mode with the umask, so 01777 under a umask of 022 would lose group and
        // other write permission; chmod sets the full mode.
        if (::chmod(path.c_str(), mode) != 0)
        {
            return false;
        }
    }
    else if (errno != EEXIST)
    {
        return false;
    }
    struct stat info;
    // An existing entry may be a plain file, which mkdir also reports as EEXIST, so the type is
    // checked here.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder of the database, made when missing; empty when there is none.
std::string StorageFolder(bool shared)
{
    if (shared)
    {
        return MakeFolder(kSharedFolder, kSharedFolderMode) ? kSharedFolder : std::string();
    }
    // Without a home the file would land in a folder at the root of the file system.
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0')
    {
        return std::string();
    }
    // The slash that begins the user folder separates it from the home path, which usually ends
    // without one.
    const std::string folder = std::string(home) + kUserFolder;
    return MakeFolder(folder, kUserFolderMode) ? folder : std::string();
}

// One connection, closed with the object.
class Database
{
public:
    explicit Database(const std::string& path)
    {
        // Creates the file when it is missing, so a caller that only wants to read has to test for
        // the file first. SQLite opens lazily: a file that is not a database may pass here and
        // fail at the first statement.
        if (sqlite3_open_v2(path.c_str(), &mpDatabase, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
        {
            // SQLite usually hands out a handle even when opening fails, and it has to be closed
            // too. Closing a null handle does nothing, which also covers the destructor
            // afterwards.
            sqlite3_close(mpDatabase);
            mpDatabase = nullptr;
        }
    }
    // sqlite3_close refuses while statements are unfinished, so each Statement has to be destroyed
    // before its Database. The helpers keep theirs as locals, which ensures this.
    ~Database() { sqlite3_close(mpDatabase); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsOpen() const { return mpDatabase != nullptr; }
    sqlite3* Handle() const { return mpDatabase; }

    bool Execute(const char* sql)
    {
        return sqlite3_exec(mpDatabase, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* mpDatabase = nullptr;
};

// A prepared statement whose values are bound, never pasted into its text.
class Statement
{
public:
    Statement(const Database& database, const char* sql)
    {
        // Preparing fails when the table does not exist, so the create statement has to run before
        // any Statement is made.
        if (sqlite3_prepare_v2(database.Handle(), sql, -1, &mpStatement, nullptr) != SQLITE_OK)
        {
            sqlite3_finalize(mpStatement);
            mpStatement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(mpStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsPrepared() const { return mpStatement != nullptr; }

    bool BindText(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call. An
        // empty string is bound as empty text and not as NULL, which matters because a comparison
        // with NULL would never match the rows stored without a device.
        return mpStatement && sqlite3_bind_text(mpStatement, index, text.data(),
                                                static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool BindBlob(int index, const void* data, uint32_t length)
    {
        return mpStatement && sqlite3_bind_blob(mpStatement, index, data, static_cast<int>(length),
                                                SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return mpStatement ? sqlite3_step(mpStatement) : SQLITE_MISUSE; }

    std::string ColumnText(int column)
    {
        // The text is fetched before its size, because fetching may convert the value and the size
        // has to describe the converted form. The pointer lasts only until the next step or
        // finalize, hence the copy; a NULL column gives an empty string.
        const unsigned char* text = sqlite3_column_text(mpStatement, column);
        const int size = sqlite3_column_bytes(mpStatement, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                    : std::string();
    }
    std::vector<uint8_t> ColumnBlob(int column)
    {
        // SQLite returns a null pointer for a blob of length zero, so an empty blob and a NULL
        // column both come back as an empty vector.
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(mpStatement, column));
        const int size = sqlite3_column_bytes(mpStatement, column);
        return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
    }

private:
    sqlite3_stmt* mpStatement = nullptr;
};

// Statements of one table. The table names are constants of this file.
struct TableStatements
{
    const char* create;
    const char* findExact;
    const char* findDeviceName;
    const char* findName;
    const char* update;
    const char* updateByDeviceName;
    const char* insert;
};

// The parameters mean the same in every statement: ?1 name, ?2 device name, ?3 device number, ?4
// value. BindKey and the value binders rely on that numbering. The null entry is never used, since
// only the blob path of SetValue updates by device name.
constexpr TableStatements kValues = {
    kCreateValues,
    "SELECT value FROM persistence WHERE name = ?1 AND dev_name = ?2 AND dev_num = ?3 ORDER BY id",
    "SELECT value FROM persistence WHERE name = ?1 AND dev_name = ?2 ORDER BY id",
    "SELECT value FROM persistence WHERE name = ?1 ORDER BY id",
    "UPDATE persistence SET value = ?4 WHERE name = ?1 AND dev_name = ?2 AND dev_num = ?3",
    nullptr,
    "INSERT INTO persistence (name, value, dev_name, dev_num) VALUES (?1, ?4, ?2, ?3)",
};

constexpr TableStatements kBlobs = {
    kCreateBlobs,
    "SELECT value FROM persistenceBlobs WHERE name = ?1 AND dev_name = ?2 AND dev_num = ?3 ORDER BY id",
    "SELECT value FROM persistenceBlobs WHERE name = ?1 AND dev_name = ?2 ORDER BY id",
    "SELECT value FROM persistenceBlobs WHERE name = ?1 ORDER BY id",
    "UPDATE persistenceBlobs SET value = ?4 WHERE name = ?1 AND dev_name = ?2 AND dev_num = ?3",
    // The rows of the device name whatever their device number (see SetValue).
    "UPDATE persistenceBlobs SET value = ?4 WHERE name = ?1 AND dev_name = ?2",
    "INSERT INTO persistenceBlobs (name, value, dev_name, dev_num) VALUES (?1, ?4, ?2, ?3)",
};

// Binds the first keys of name, device name and device number to the parameters 1 to 3.
bool BindKey(Statement& statement, const std::string& name, const std::string& deviceName,
             const std::string& deviceNumber, int keys)
{
    // keys has to match the parameters of the statement: binding an index beyond its highest
    // parameter is an error in SQLite, and the result would be false.
    bool bound = statement.BindText(1, name);
    if (keys > 1)
    {
        bound = bound && statement.BindText(2, deviceName);
    }
    if (keys > 2)
    {
        bound = bound && statement.BindText(3, deviceNumber);
    }
    return bound;
}

// Whether a lookup with that many key values finds a row; false also when it fails.
bool HasRow(const Database& database, const char* sql, const std::string& name, const std::string& deviceName,
            const std::string& deviceNumber, int keys)
{
    // The statement is finalized on return, so the lookup has ended before the caller starts its
    // write.
    Statement statement(database, sql);
    return statement.IsPrepared() && BindKey(statement, name, deviceName, deviceNumber, keys) &&
           statement.Step() == SQLITE_ROW;
}

// Runs an update or insert whose fourth value is bound by bindValue.
template <typename BindValue>
bool Write(const Database& database, const char* sql, const std::string& name, const std::string& deviceName,
           const std::string& deviceNumber, BindValue bindValue)
{
    Statement statement(database, sql);
    // All three keys can be bound even for updateByDeviceName, which does not mention ?3: its
    // highest parameter is ?4, so index 3 is in range and simply unused. SQLITE_DONE also results
    // from an update that matches no row, which is why SetValue looks for a row first.
    return statement.IsPrepared() && BindKey(statement, name, deviceName, deviceNumber, 3) &&
           bindValue(statement) && statement.Step() == SQLITE_DONE;
}

// Reads the value column of the first row of the first lookup that finds one: exact device, device name,
// name alone.
template <typename Read>
bool ReadFirst(const Database& database, const TableStatements& table, const std::string& name,
               const std::string& deviceName, const std::string& deviceNumber, Read read)
{
    // The two arrays run in parallel: each lookup takes one key fewer than the one before.
    const char* lookups[] = {table.findExact, table.findDeviceName, table.findName};
    const int keys[] = {3, 2, 1};
    for (int i = 0; i < 3; ++i)
    {
        Statement statement(database, lookups[i]);
        if (!statement.IsPrepared() || !BindKey(statement, name, deviceName, deviceNumber, keys[i]))
        {
            return false;
        }
        // Only the oldest matching row is read. The last lookup ignores the device altogether, so
        // it can return a value stored for a different device. A step that gives no row moves on
        // to the next lookup.
        if (statement.Step() == SQLITE_ROW)
        {
            read(statement);
            return true;
        }
    }
    return false;
}

// The type decides how the pointer is read, so value has to point to exactly that C++ type:
// int32_t, bool, double or std::string. Blobs are refused here because they never become text.
bool FormatValueText(const void* value, EKVPersistenceType type, std::string& text)
{
    char buffer[64];
    switch (type)
    {
    case EKVPersistenceType_Integer:
        std::snprintf(buffer, sizeof(buffer), "%d", *static_cast<const int32_t*>(value));
        text = buffer;
        return true;
    case EKVPersistenceType_Boolean:
        text.assign(1, *static_cast<const bool*>(value) ? '1' : '0');
        return true;
    case EKVPersistenceType_Double:
    {
        // "%f" of a large double runs to over 300 characters (309 digits before the point at most): it is
        // stored whole.
        char wide[400];
        // "%f" writes six decimals, so 3.14 is stored as 3.140000.
        const int size = std::snprintf(wide, sizeof(wide), "%f", *static_cast<const double*>(value));
        if (size < 0 || static_cast<size_t>(size) >= sizeof(wide))
        {
            return false;
        }
        text.assign(wide, static_cast<size_t>(size));
        return true;
    }
    case EKVPersistenceType_String:
        text = *static_cast<const std::string*>(value);
        return true;
    default:
        return false;
    }
}

// The counterpart of FormatValueText, again with value pointing to the C++ type named by type. For
// a number, text that does not start with digits reads as 0.
bool ParseValueText(const std::string& text, void* value, EKVPersistenceType type)
{
    const std::string head = text.substr(0, kValueTextLimit);
    switch (type)
    {
    case EKVPersistenceType_Integer:
        *static_cast<int32_t*>(value) = static_cast<int32_t>(std::strtol(head.c_str(), nullptr, 10));
        return true;
    // Only the number 1 reads as true; "0", "2" and text without a number read as false.
    case EKVPersistenceType_Boolean:
        *static_cast<bool*>(value) = std::strtol(head.c_str(), nullptr, 10) == 1;
        return true;
    case EKVPersistenceType_Double:
        *static_cast<double*>(value) = std::strtod(head.c_str(), nullptr);
        return true;
    // Strings take the whole text and not its head, so the 80 characters stored by the self-test
    // come back complete.
    case EKVPersistenceType_String:
        *static_cast<std::string*>(value) = text;
        return true;
    default:
        return false;
    }
}

// Removes the tables but keeps the file. The results are ignored because either table may not
// exist yet.
void DropTables(const std::string& path)
{
    Database database(path);
    if (database.IsOpen())
    {
        database.Execute("DROP TABLE persistence");
        database.Execute("DROP TABLE persistenceBlobs");
    }
}

} // namespace

EKVPersistence::EKVPersistence() : EKVPersistence(kDefaultFileName, std::string(), std::string(), false) {}

// Makes the folder if necessary but opens no database. If the folder cannot be had, the path stays
// empty and the object remains usable, with its calls returning false.
EKVPersistence::EKVPersistence(const std::string& appFileName, const std::string& deviceName,
                               const std::string& deviceNumber, bool shared)
    : mDeviceName(deviceName), mShared(shared), mDeviceNumber(deviceNumber)
{
    const std::string folder = StorageFolder(mShared);
    if (!folder.empty())
    {
        mDatabasePath = folder + appFileName;
    }
}

// Returns to the key without a device; the path and the stored rows are unaffected.
void EKVPersistence::Init()
{
    mDeviceName.clear();
    mDeviceNumber.clear();
}

// Creates the table, looks for a row of the key, then updates or inserts. value has to match the
// type, and length counts only for blobs. An update changes every row that has the key, should
// there be several.
bool EKVPersistence::SetValue(const std::string& name, const void* value, EKVPersistenceType type,
                              uint32_t length)
{
    if (mDatabasePath.empty() || !value)
    {
        return false;
    }
    Database database(mDatabasePath);
    if (!database.IsOpen())
    {
        return false;
    }

    if (type == EKVPersistenceType_Blob)
    {
        if (!database.Execute(kBlobs.create))
        {
            return false;
        }
        // Holds only the caller's pointer; the bytes are copied by SQLite when the binder runs
        // inside Write, before SetValue returns.
        auto bindBlob = [value, length](Statement& statement)
        { return statement.BindBlob(4, value, length); };
        if (HasRow(database, kBlobs.findExact, name, mDeviceName, mDeviceNumber, 3))
        {
            return Write(database, kBlobs.update, name, mDeviceName, mDeviceNumber, bindBlob);
        }
        // A blob of the device name under another device number is overwritten rather than joined by a
        // row of this number. This is how the store has always kept blobs, and files written so rely on
        // one blob per device name; no caller of this library stores blobs per device number.
        if (HasRow(database, kBlobs.findDeviceName, name, mDeviceName, mDeviceNumber, 2))
        {
            return Write(database, kBlobs.updateByDeviceName, name, mDeviceName, mDeviceNumber, bindBlob);
        }
        return Write(database, kBlobs.insert, name, mDeviceName, mDeviceNumber, bindBlob);
    }

    if (!database.Execute(kValues.create))
    {
        return false;
    }
    std::string text;
    if (!FormatValueText(value, type, text))
    {
        return false;
    }
    auto bindText = [&text](Statement& statement) { return statement.BindText(4, text); };
    // Only an exact match is overwritten. A value for "device 1" therefore gets its own row beside
    // the one without a device, and the fallback of GetValue still finds the latter for other
    // devices.
    const char* sql = HasRow(database, kValues.findExact, name, mDeviceName, mDeviceNumber, 3)
                          ? kValues.update
                          : kValues.insert;
    return Write(database, sql, name, mDeviceName, mDeviceNumber, bindText);
}

// On false the caller's value is left untouched, so a default placed there beforehand survives.
// capacity is used only for blobs.
bool EKVPersistence::GetValue(const std::string& name, void* value, EKVPersistenceType type,
                              uint32_t capacity)
{
    // The file is tested first because opening the database would create it, and a mere read
    // should not leave an empty file behind.
    if (!FileExists() || !value || type > EKVPersistenceType_Blob)
    {
        return false;
    }
    Database database(mDatabasePath);
    if (!database.IsOpen())
    {
        return false;
    }

    if (type == EKVPersistenceType_Blob)
    {
        // A file that has held only simple values lacks this table; creating it lets the lookups
        // run and report that there is no row.
        if (!database.Execute(kBlobs.create))
        {
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!ReadFirst(database, kBlobs, name, mDeviceName, mDeviceNumber,
                       [&bytes](Statement& statement) { bytes = statement.ColumnBlob(0); }))
        {
            return false;
        }
        // A blob is delivered whole or not at all: one larger than capacity is refused rather than
        // cut, and an empty one counts as missing. The caller does not learn the size.
        if (bytes.empty() || bytes.size() > capacity)
        {
            return false;
        }
        std::memcpy(value, bytes.data(), bytes.size());
        return true;
    }

    if (!database.Execute(kValues.create))
    {
        return false;
    }
    std::string text;
    if (!ReadFirst(database, kValues, name, mDeviceName, mDeviceNumber,
                   [&text](Statement& statement) { text = statement.ColumnText(0); }))
    {
        return false;
    }
    return ParseValueText(text, value, type);
}

// Requires read permission as well as existence, so an unreadable file counts as absent.
bool EKVPersistence::FileExists()
{
    return !mDatabasePath.empty() && ::access(mDatabasePath.c_str(), R_OK) == 0;
}

// Success is judged by whether the file is gone and not by the result of unlink, so deleting a
// file that never existed also returns true.
bool EKVPersistence::DeletePrefFile()
{
    if (mDatabasePath.empty())
    {
        return false;
    }
    ::unlink(mDatabasePath.c_str());
    return ::access(mDatabasePath.c_str(), F_OK) != 0;
}

// Runs against the object's own database: both tables are dropped first, so their previous
// contents are lost, and the test rows remain afterwards. The object is left set to the last
// device read, "device 2", until Init or another change.
bool EKVPersistence::UnitTestDiskReadWrite()
{
    if (mDatabasePath.empty())
    {
        return false;
    }
    DropTables(mDatabasePath);
    Init();

    const int32_t integer = 42;
    const bool yes = true;
    const bool no = false;
    const double number = 3.14;
    const std::string text = "testing 1,2,3";
    const char blob[] = "blob test data";
    // Leaves out the terminating zero, so 14 bytes are stored.
    const uint32_t blobLength = sizeof(blob) - 1;
    const std::string longText(80, 'L');

    bool stored = SetValue("UnitTestInt", &integer, EKVPersistenceType_Integer);
    // The call stands before && so that it runs even after an earlier failure; the same order is
    // kept in the checks below.
    stored = SetValue("UnitTestBoolTrue", &yes, EKVPersistenceType_Boolean) && stored;
    stored = SetValue("UnitTestBoolFalse", &no, EKVPersistenceType_Boolean) && stored;
    stored = SetValue("UnitTestDouble", &number, EKVPersistenceType_Double) && stored;
    stored = SetValue("UnitTestString", &text, EKVPersistenceType_String) && stored;
    stored = SetValue("UnitTestBlob", blob, EKVPersistenceType_Blob, blobLength) && stored;
    stored = SetValue("UnitTestString (long)", &longText, EKVPersistenceType_String) && stored;

    struct Level
    {
        const char* deviceName;
        const char* deviceNumber;
        int32_t value;
    };
    // The row without a device is stored first and so gets the lowest id of the three, on which
    // the fallback to the name alone depends.
    const Level stores[] = {{"", "", 17}, {"device 1", "123456", 23}, {"device 2", "987654", 27}};
    for (const Level& level : stores)
    {
        mDeviceName = level.deviceName;
        mDeviceNumber = level.deviceNumber;
        stored = SetValue("UnitTestHierarchyInt", &level.value, EKVPersistenceType_Integer) && stored;
    }
    // The single values above were stored without a device, so they are read back under the same
    // key.
    Init();

    int32_t readInteger = 0;
    // Both flags start opposite to the expected value, so a read that leaves them unchanged cannot
    // pass.
    bool readYes = false;
    bool readNo = true;
    double readNumber = 0;
    std::string readText;
    std::string readLong;
    char readBlob[64] = {};
    bool matches = stored;
    matches = GetValue("UnitTestInt", &readInteger, EKVPersistenceType_Integer) && readInteger == integer &&
              matches;
    matches = GetValue("UnitTestBoolTrue", &readYes, EKVPersistenceType_Boolean) && readYes && matches;
    matches = GetValue("UnitTestBoolFalse", &readNo, EKVPersistenceType_Boolean) && !readNo && matches;
    // A range instead of equality, since the number has been through decimal text.
    matches = GetValue("UnitTestDouble", &readNumber, EKVPersistenceType_Double) && readNumber > 3.1 &&
              readNumber < 3.15 && matches;
    matches = GetValue("UnitTestString", &readText, EKVPersistenceType_String) && readText == text && matches;
    matches = GetValue("UnitTestBlob", readBlob, EKVPersistenceType_Blob, sizeof(readBlob)) &&
              std::memcmp(readBlob, blob, blobLength) == 0 && matches;
    matches = GetValue("UnitTestString (long)", &readLong, EKVPersistenceType_String) &&
              readLong == longText && matches;

    // One case for each lookup: "device 3" is unknown and gets 17 from the oldest row of the name,
    // "device 1" with another number gets 23 through its device name, and "device 2" matches
    // exactly and gets 27.
    const Level reads[] = {
        {"device 3", "424242", 17}, {"device 1", "171717", 23}, {"device 2", "987654", 27}};
    for (const Level& level : reads)
    {
        mDeviceName = level.deviceName;
        mDeviceNumber = level.deviceNumber;
        int32_t readLevel = 0;
        matches = GetValue("UnitTestHierarchyInt", &readLevel, EKVPersistenceType_Integer) &&
                  readLevel == level.value && matches;
    }
    return matches;
}
