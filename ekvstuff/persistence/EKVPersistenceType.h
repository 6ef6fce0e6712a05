#pragma once

#include <cstdint>

// The type of a stored value: what the value pointer of EKVPersistence::SetValue and GetValue points to.
enum EKVPersistenceType : uint32_t
{
    EKVPersistenceType_Integer = 0, // int32_t
    EKVPersistenceType_Boolean = 1, // bool
    EKVPersistenceType_Double = 2,  // double
    EKVPersistenceType_String = 3,  // std::string
    EKVPersistenceType_Blob = 4,    // bytes, with their length or the output's capacity given beside
};
