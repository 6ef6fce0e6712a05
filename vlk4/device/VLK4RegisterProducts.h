#pragma once

class VLK4DeviceRegistration;

// Registers every product class with the factory's registration, in the products' fixed order. Nothing
// without a registration.
void RegisterProducts(VLK4DeviceRegistration* registration);
