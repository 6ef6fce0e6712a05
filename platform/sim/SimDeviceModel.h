#pragma once

// The boards that the simulator builds, as their hardware lays itself out: PCI identity, the two memory
// windows (window 0 the DMA back end, window 1 the FPGA registers), where the interrupt controller and
// the device-time counter sit and how the DMA engines report. The register numbers are the boards' own;
// the device feature tables describe the same boards for the software.

#include <cstddef>
#include <cstdint>

// How a board reports that a DMA engine finished.
enum class SimDmaReport
{
    StatusBit0, // interrupt status bit 0, then the engine bits of the DMA common register
    CommonBit2, // the DMA common register's bit 2 and its engine bits, on the interrupt line of its own
};

struct SimDeviceModel
{
    const char* name; // as EKV_SIM_DEVICES names it
    uint16_t deviceID;
    bool messageSignalled; // a message per event besides the level line
    uint64_t window0Length;
    uint64_t window1Length;
    uint32_t interruptEnable;    // window-1 register; the write-one-to-clear status is the next one
    uint32_t interruptSecondary; // window-1 register of the field flags; 0 when the board has none
    uint32_t deviceTimeLow;      // window-1 registers of the free-running device-time counter
    uint32_t deviceTimeHigh;
    uint64_t deviceTimeFrequency; // counts per second
    uint32_t dmaCommon;           // window-0 register of the DMA common block
    uint32_t dmaEngines[8];       // window-0 registers of the engines' capability registers
    SimDmaReport dmaReport;
    uint8_t dmaCardToSystem; // bit i: engine i moves card memory to the host; the others the other way
};

// Interrupt status bits that every board shares.
inline constexpr uint32_t cSimInterruptDma = 0x001;         // StatusBit0 boards
inline constexpr uint32_t cSimInterruptVideoOutput = 0x002; // the output sync generator's frame

// DMA common register bits.
inline constexpr uint32_t cSimDmaCommonEnable = 0x01;
inline constexpr uint32_t cSimDmaCommonPending = 0x04;     // read-only: an engine bit is set
inline constexpr uint32_t cSimDmaCommonAcknowledge = 0x20; // write 1: acknowledge; reads 0
// The engine bits: engines 0 to 3 at bits 16 to 19, engines 4 to 7 at bits 24 to 27.
constexpr uint32_t SimDmaEngineBit(unsigned engine)
{
    return engine < 4 ? (0x10000u << engine) : (0x1000000u << (engine - 4));
}
inline constexpr uint32_t cSimDmaCommonEngineBits = 0x0F0F0000;
// As on the boards' DMA back end: the engines of the first bank read host memory, those of the second
// bank (register 2048 on) write it.
inline constexpr uint8_t cSimDmaCardToSystemEngines = 0xF0;

inline constexpr SimDeviceModel cSimDeviceModels[] = {
    {"Pemto",
     0xEB09,
     true,
     0x10000,
     0x100000,
     0,
     0,
     3033,
     3034,
     48000,
     4096,
     {0, 64, 128, 192, 2048, 2112, 2176, 2240},
     SimDmaReport::CommonBit2,
     cSimDmaCardToSystemEngines},
    {"ZefraQuad",
     0xEB05,
     false,
     0x10000,
     0x100000,
     0,
     3,
     217,
     218,
     48000,
     4096,
     {0, 64, 128, 192, 2048, 2112, 2176, 2240},
     SimDmaReport::StatusBit0,
     cSimDmaCardToSystemEngines},
    // The I/O card's expansion blocks lie above register 0x200000.
    {"TrivakUltra",
     0xDC00,
     false,
     0x10000,
     0x1000000,
     0,
     0,
     217,
     218,
     48000,
     4096,
     {0, 64, 128, 192, 2048, 2112, 2176, 2240},
     SimDmaReport::CommonBit2,
     cSimDmaCardToSystemEngines},
    // The JPEG 2000 decoder's window fills registers 0x4000 to 0x7FFF.
    {"Kelpo",
     0xEB04,
     false,
     0x10000,
     0x100000,
     0,
     0,
     217,
     218,
     48000,
     4096,
     {0, 64, 128, 192, 2048, 2112, 2176, 2240},
     SimDmaReport::StatusBit0,
     cSimDmaCardToSystemEngines},
};

// The model of that name, or null.
const SimDeviceModel* SimFindDeviceModel(const char* name);
