// The register space's log of bus writes, which tests use to see the order of a path's register writes.

#include "platform/sim/SimRegisterSpace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

TEST(SimRegisterSpaceTest, TheWriteLogHoldsTheBusWritesInOrderUntilTaken)
{
    SimRegisterSpace registers(16);
    registers.SetWriteHook(8, 1, [](uint32_t, uint32_t) {});
    registers.Write(1, 5);
    registers.StartWriteLog();
    registers.Write(3, 7);
    registers.Poke(4, 9);
    registers.Write(8, 11);
    registers.Write(99, 13);
    registers.Write(3, 15);
    // Hooked writes count; the storage's own pokes and writes past the end do not.
    const SimRegisterSpace::WriteLog expected = {{3, 7}, {8, 11}, {3, 15}};
    EXPECT_EQ(expected, registers.TakeWriteLog());
    registers.Write(2, 17);
    EXPECT_TRUE(registers.TakeWriteLog().empty());
    EXPECT_EQ(17u, registers.Peek(2));
}
