#pragma once

// The Trivak Ultra's board-level peers, as far as opening and setting up the device reads them: the
// control block's firmware words, the three FPGA configuration engines (slave-serial loading, and the
// in-system flash on port 0 of each and the main FPGA's SPI flash on port 1 of the third, erased,
// programmed and read, each transaction ending with the SPI-master interrupt), and the two expansion
// slots, each holding a 4K scaler board whose Aurora links are up; the control block's status words (a
// Gen 2 x4 PCIe link, the system monitor's readings, no alarms, the device DNA, the firmware's build date
// and time), which a test may set; the PMBus master with the board's two power converters; and the C763
// video processor behind its register window. The main FPGA's SPI flash holds a bit-file header at its
// start and the board's serial number at the start of its last sector; the rest reads erased.

#include <cstdint>
#include <memory>

class SimC763Peer;
class SimConfigEnginePeer;
class SimPMBusPeer;
class SimInterruptController;
class SimRegisterSpace;

class SimTrivakUltraBoard
{
public:
    // Register numbers of the peers (the board's own).
    static constexpr uint32_t cControlBlock = 0;
    static constexpr uint32_t cFirmwareRevision = cControlBlock + 2;
    static constexpr uint32_t cAEFirmwareVersion = 0x200004;
    static constexpr uint32_t cVEFirmwareVersion = 0x240004;
    static constexpr uint32_t cConfigBlocks[3] = {0x210000, 0x220000, 0x230000};
    static constexpr uint32_t cExpansionSlots[2] = {1280, 1344};
    static constexpr uint32_t cScalers[2] = {0x214000, 0x224000};
    static constexpr uint32_t cScalerCoreStride = 0x2000;
    static constexpr uint32_t cSpiMasterInterrupt = 0x4; // the control block's "IntActive SPIMaster"
    static constexpr uint32_t cPCIeStatus = cControlBlock + 4;
    static constexpr uint32_t cDeviceDnaLow = cControlBlock + 8;
    static constexpr uint32_t cDeviceDnaHigh = cControlBlock + 9;
    static constexpr uint32_t cHardwareStatus[3] = {cControlBlock + 11, cControlBlock + 12,
                                                    cControlBlock + 13};
    static constexpr uint32_t cFirmwareDate = cControlBlock + 14;
    static constexpr uint32_t cFirmwareTime = cControlBlock + 15;
    static constexpr uint32_t cPMBus = 0x200100;
    static constexpr uint8_t cPMBusConverters[2] = {65, 66};
    static constexpr uint32_t cC763Window = 0x240100;     // the C763 video processor's register window

    // Values the board answers with.
    static constexpr uint32_t cFirmwareRevisionValue = 0x00000105;
    static constexpr uint32_t cAEFirmwareVersionValue = 0x00000021;
    static constexpr uint32_t cVEFirmwareVersionValue = 0x00000022;
    static constexpr uint32_t cPCIeStatusValue = 0x00000314; // Gen 2, 4 lanes, both expansion FIFOs empty
    // Die temperature 41.83 degC (reading 640), VccInt 1.0 V (341), VccAux 1.8 V (614), VccExt 2.5 V (853).
    static constexpr uint32_t cHardwareStatusValue[3] = {0x5540A000, 0xD5409980, 0x00000000};
    static constexpr uint32_t cDeviceDnaLowValue = 0x89ABCDEF;
    static constexpr uint32_t cDeviceDnaHighValue = 0x01234567;
    static constexpr uint32_t cFirmwareDateValue = 0x20130521;
    static constexpr uint32_t cFirmwareTimeValue = 0x00102030;
    static constexpr uint32_t cSlotStatusLinkUp = 0x13F3F111; // board present (bit 28), link up
    static constexpr uint32_t cScalerAuroraLinkUp = 0x03F3F111;
    static constexpr const char* cSerialNumber = "TU4-SIM-0001";
    static constexpr uint32_t cSerialNumberAddress = 0xFF0000;

    // Installs the peers' hooks and initial words; their state lives as long as the hooks.
    static void Install(SimRegisterSpace& registers, SimInterruptController& interrupts);
    // A configuration engine (0 to 2) of the board installed on the registers, for tests; null when there
    // is none.
    static std::shared_ptr<SimConfigEnginePeer> ConfigEngine(SimRegisterSpace& registers, unsigned number);
    // The PMBus master of the board installed on the registers, for tests; null when there is none.
    static std::shared_ptr<SimPMBusPeer> PMBus(SimRegisterSpace& registers);
    // The C763 chip behind the board's window, for tests; null when there is none.
    static std::shared_ptr<SimC763Peer> C763(SimRegisterSpace& registers);
};
