/*
 * Enters each variant name of a product in the registration with the same creation function, so
 * one device class serves all its variants.
 */
#include "vlk4/device/VLK4DeviceProduct.h"

#include "vlk4/device/VLK4DeviceRegistration.h"

void VLK4DeviceProduct::Register(VLK4DeviceRegistration* registration, const VLK4DeviceProduct& product,
                                 VLK4Device* (*create)())
{
    if (registration == nullptr)
    {
        return;
    }
    for (size_t i = 0; i < product.variantCount; ++i)
    {
        registration->RegisterDevice(product.variants[i].name, create);
    }
}
