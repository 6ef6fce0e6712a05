/*
 * Keeps no open state, so Open and Close may be called repeatedly and unpaired.
 */
#include "vlk4/device/network/VLK4IPNetwork.h"

EKVLock VLK4IPNetwork::sLock("IPNetwork");

VLK4IPNetwork::VLK4IPNetwork() = default;

VLK4IPNetwork::~VLK4IPNetwork() = default;

EKVStatus VLK4IPNetwork::Open()
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4IPNetwork::Close()
{
    return EKV_STATUS_SUCCESS;
}
