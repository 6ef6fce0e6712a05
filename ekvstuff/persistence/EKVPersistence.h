#pragma once

#include "ekvstuff/persistence/EKVPersistenceType.h"

#include <cstdint>
#include <string>

// Named settings of an application in an SQLite database file: integers, booleans, doubles and strings in
// the table "persistence", byte blobs in "persistenceBlobs". Every value may be bound to a device, named
// by a device name and number; a lookup falls back from the exact device to any device of that name and
// then to the setting's name alone, so that a general value serves every device without one of its own.
//
// The file lives in the user's folder "$HOME/.config/" (made 0700 when missing) or, shared by all users,
// in "/var/tmp/ekv/" (made 01777, sticky, when missing); only the last level is made. Without a folder
// (HOME unset, or a folder that cannot be made) every access fails.
//
// Each access opens and closes its own connection, so objects and processes sharing a file are kept
// apart by the database's own locking: an access that finds the file locked fails. The object itself is
// not locked. Failures give false; nothing is logged and nothing throws.
class EKVPersistence
{
public:
    // The user's folder, the file "board card1", no device.
    EKVPersistence();
    EKVPersistence(const std::string& appFileName, const std::string& deviceName,
                   const std::string& deviceNumber, bool shared);
    virtual ~EKVPersistence() = default;

    // Clears the device name and number.
    void Init();

    // length: the blob's bytes (blobs only).
    bool SetValue(const std::string& name, const void* value, EKVPersistenceType type, uint32_t length = 0);
    // capacity: the output's bytes (blobs only); a blob that is empty or larger is not read.
    bool GetValue(const std::string& name, void* value, EKVPersistenceType type, uint32_t capacity = 0);

    // The database file is readable.
    bool FileExists();
    // True when the file is gone afterwards, also when there was none.
    bool DeletePrefFile();

    // Drops both tables of the file, stores a value of every type and a device hierarchy and reads them
    // back; true when all of them match. Leaves the device "device 2", number "987654", set.
    bool UnitTestDiskReadWrite();

private:
    std::string mDeviceName;
    bool mShared;
    std::string mDeviceNumber;
    // Empty when there is no folder to keep the file in.
    std::string mDatabasePath;
};
