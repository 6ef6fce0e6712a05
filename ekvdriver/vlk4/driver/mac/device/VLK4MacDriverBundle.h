#pragma once

// The driver's bundle as the platform loads it: its classes and its matching personality, which hands
// the maker's three PCI device ids to the provider class "com_ekv_vlk4_pci".

#include "platform/iokit/kernel/IOCatalogue.h"

extern const IOKitDriverBundle cVLK4MacDriverBundle;
