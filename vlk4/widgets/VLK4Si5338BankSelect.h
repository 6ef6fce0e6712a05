#pragma once

#include <cstdint>

// Which of the clock generator's two register banks the I2C master reaches.
enum VLK4Si5338BankSelect : uint32_t
{
    VLK4_Si5338BankSelect_Registers0To254 = 1,
    VLK4_Si5338BankSelect_Registers256To347 = 2,
};
