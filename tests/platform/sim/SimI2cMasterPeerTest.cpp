// The simulated I2C master on a bare register space: what the bus's register accesses do to its chips and
// its status bits.

#include "platform/sim/peers/SimI2cMasterPeer.h"

#include "platform/sim/SimRegisterSpace.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

constexpr uint32_t kControl = 4;
constexpr uint32_t kData = kControl + 1;
// A chip at 7-bit address 0x4C, as the control word carries it in bits 8-14.
constexpr uint8_t kAddress = 0x4C;
constexpr uint32_t kAddressBits = 0x4C00;
constexpr uint32_t kSetUp = 0x10000;
constexpr uint32_t kWriteBusy = 0x100000;
constexpr uint32_t kBusBusy = 0x400000;
constexpr uint32_t kReset = 0x1000000;

class SimI2cMasterPeerTest : public ::testing::Test
{
protected:
    SimI2cMasterPeerTest() : mMaster(SimI2cMasterPeer::Install(mRegisters, kControl))
    {
        mMaster->Attach(kAddress, mChip);
    }

    SimRegisterSpace mRegisters{16};
    std::shared_ptr<SimI2cMasterPeer> mMaster;
    std::shared_ptr<SimI2cChipPeer> mChip = std::make_shared<SimI2cChipPeer>();
};

TEST_F(SimI2cMasterPeerTest, AByteWrittenWhileSetUpIsStoredAtTheSubAddress)
{
    mRegisters.Write(kControl, kAddressBits | kSetUp | 0x21);
    mRegisters.Write(kData, 0x5A);
    EXPECT_EQ(0x5A, mChip->Peek(0x21));
    EXPECT_EQ(1u, mChip->Writes());
    // The top bit of the address byte is not part of the 7-bit address: 0xCC reaches the same chip.
    mRegisters.Write(kControl, 0xCC00 | kSetUp | 0x22);
    mRegisters.Write(kData, 0x6B);
    EXPECT_EQ(0x6B, mChip->Peek(0x22));

    // Without the set-up bit a data byte goes nowhere.
    mRegisters.Write(kControl, kAddressBits | 0x23);
    mRegisters.Write(kData, 0x7C);
    EXPECT_EQ(0, mChip->Peek(0x23));
    EXPECT_EQ(2u, mChip->Writes());
}

TEST_F(SimI2cMasterPeerTest, AReadCycleLatchesTheChipsByteIntoTheHighByteOfTheDataWord)
{
    mChip->Poke(0x40, 0x9E);
    mRegisters.Write(kControl, kAddressBits | kSetUp | 0x10);
    mRegisters.Write(kData, 0x33);
    mRegisters.Write(kControl, kAddressBits | 0x40);
    EXPECT_EQ(0x9E33u, mRegisters.Read(kData));
    EXPECT_EQ(1u, mChip->Reads());
    // What the bus writes into the high byte is not kept.
    mRegisters.Write(kData, 0xFF00);
    EXPECT_EQ(0x9E00u, mRegisters.Read(kData));

    // No chip at the address: the bus reads high.
    mRegisters.Write(kControl, 0x1200 | 0x40);
    EXPECT_EQ(0xFF00u, mRegisters.Read(kData) & 0xFF00u);
}

TEST_F(SimI2cMasterPeerTest, TheIdleWordWithSubAddressFFEndsARunAndStillReadsRegisterFF)
{
    // A chip's last register (the checksum of an EDID's second block) is as readable as the others.
    mChip->Poke(0xFF, 0x12);
    mRegisters.Write(kControl, kAddressBits | 0xFF);
    EXPECT_EQ(1u, mChip->RunsEnded());
    EXPECT_EQ(1u, mChip->Reads());
    EXPECT_EQ(0x1200u, mRegisters.Read(kData));
}

TEST_F(SimI2cMasterPeerTest, WriteBusyHoldsForTheProgrammedReadsAfterEachWriteCycle)
{
    mMaster->SetWriteBusyReads(2);
    mRegisters.Write(kControl, kAddressBits | kSetUp | 1);
    EXPECT_EQ(kAddressBits | kSetUp | 1, mRegisters.Read(kControl));
    mRegisters.Write(kData, 1);
    EXPECT_EQ(kWriteBusy, mRegisters.Read(kControl) & kWriteBusy);
    EXPECT_EQ(kWriteBusy, mRegisters.Read(kControl) & kWriteBusy);
    EXPECT_EQ(0u, mRegisters.Read(kControl) & kWriteBusy);
    EXPECT_EQ(4u, mMaster->ControlReads());
}

TEST_F(SimI2cMasterPeerTest, BusBusyHoldsForTheProgrammedReadsFromTheStartOfARun)
{
    mMaster->SetBusBusyReads(1);
    mRegisters.Write(kControl, kAddressBits | kSetUp);
    EXPECT_EQ(kBusBusy, mRegisters.Read(kControl) & kBusBusy);
    EXPECT_EQ(0u, mRegisters.Read(kControl) & kBusBusy);
    // A further set-up word within the run starts nothing.
    mRegisters.Write(kControl, kAddressBits | kSetUp | 5);
    EXPECT_EQ(0u, mRegisters.Read(kControl) & kBusBusy);
    // The status bits the bus writes are the master's own.
    mRegisters.Write(kControl, kAddressBits | kSetUp | kWriteBusy | kBusBusy);
    EXPECT_EQ(kAddressBits | kSetUp, mRegisters.Read(kControl));
}

TEST_F(SimI2cMasterPeerTest, TheResetClearsWhatIsCountedButNotWhatIsStuck)
{
    mMaster->SetWriteBusyReads(100);
    mMaster->SetBusBusyReads(100);
    mRegisters.Write(kControl, kAddressBits | kSetUp);
    mRegisters.Write(kData, 1);
    EXPECT_EQ(kWriteBusy | kBusBusy, mRegisters.Read(kControl) & (kWriteBusy | kBusBusy));
    mRegisters.Write(kControl, kReset | kSetUp);
    EXPECT_EQ(1u, mMaster->Resets());
    EXPECT_EQ(0u, mRegisters.Read(kControl) & (kWriteBusy | kBusBusy));

    mMaster->SetWriteBusyStuck(true);
    mMaster->SetBusBusyStuck(true);
    mRegisters.Write(kControl, kReset | kSetUp);
    EXPECT_EQ(kWriteBusy | kBusBusy, mRegisters.Read(kControl) & (kWriteBusy | kBusBusy));
    // A reset word is no cycle: nothing reaches the chip.
    mRegisters.Write(kData, 9);
    EXPECT_EQ(1u, mChip->Writes());
    EXPECT_EQ(2u, mMaster->Resets());
    EXPECT_EQ(3u, mMaster->ControlWords().size());
}

} // namespace
