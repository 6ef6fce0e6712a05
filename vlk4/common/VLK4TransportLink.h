#pragma once

#include <cstdint>

// Which link of a two-link transport a record describes; 0 is none.
enum VLK4TransportLink : uint32_t
{
    VLK4_TransportLink_Unknown = 0,
    VLK4_TransportLink_1 = 1,
    VLK4_TransportLink_2 = 2,
};
