#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVStatus.h"

// Stands for the platform's network stack, which needs no set-up of its own where sockets are part of
// the system: opening and closing always succeed.
class VLK4IPNetwork
{
public:
    VLK4IPNetwork();
    virtual ~VLK4IPNetwork();

    VLK4IPNetwork(const VLK4IPNetwork&) = delete;
    VLK4IPNetwork& operator=(const VLK4IPNetwork&) = delete;

    EKVStatus Open();
    EKVStatus Close();

private:
    // Exists from start-up for a stack that must be set up once per process.
    static EKVLock sLock;
};
