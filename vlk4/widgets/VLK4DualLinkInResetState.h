#pragma once

#include <cstdint>

// The state of a dual-link input's reset.
enum VLK4DualLinkInResetState : uint32_t
{
    VLK4_DualLinkInResetState_Idle = 1,
    VLK4_DualLinkInResetState_Active = 2,
};
