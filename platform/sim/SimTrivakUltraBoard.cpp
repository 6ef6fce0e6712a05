/*
 * Makes a plain register space look like one particular board and lets callers get at its
 * simulated parts later. Install first stores the fixed identity and status values, then creates
 * the three configuration engines, the PMBus peer and the C763 peer on the same registers, and
 * last records them in a static list under the address of the register space. ConfigEngine, PMBus
 * and C763 search that list under the same lock and return null for a space that was not
 * installed.
 */
#include "platform/sim/SimTrivakUltraBoard.h"

#include "platform/sim/SimInterruptController.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimC763Peer.h"
#include "platform/sim/peers/SimConfigEnginePeer.h"
#include "platform/sim/peers/SimPMBusPeer.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
constexpr uint32_t cAuroraStatusOffset = 10; // of a scaler core's control group
constexpr uint32_t cSlotStatusOffset = 5;

constexpr uint32_t cMainFlashPort = 1;
// Index into cConfigBlocks, and so also the number to pass to ConfigEngine for the engine that has
// the main flash.
constexpr unsigned cMainConfigBlock = 2;

// The header of the main FPGA's image, then its sync word.
std::vector<uint8_t> MainImage()
{
    std::vector<uint8_t> image = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F,
                                  0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
    // Appends one text entry: the key, a 16-bit length with the high byte first, then the text.
    // The length counts the terminating zero, so the eight characters of entry 'd' are stored with
    // length 9, as 0x00 0x09.
    auto field = [&image](char key, const char* text)
    {
        const size_t length = std::strlen(text) + 1;
        image.push_back(static_cast<uint8_t>(key));
        image.push_back(static_cast<uint8_t>(length >> 8));
        image.push_back(static_cast<uint8_t>(length));
        image.insert(image.end(), text, text + length);
    };
    field('a', "tuvi4main.ncd;UserID=0xFFFFFFFF");
    field('b', "6vlx130tff784");
    field('c', "2013/05/21");
    field('d', "10:20:30");
    // Entry 'e' carries no text and no terminating zero, so it is written out here and not through
    // field.
    const uint8_t data[] = {'e', 0x00, 0x00, 0x10, 0x00};
    image.insert(image.end(), data, data + sizeof(data));
    image.resize(image.size() + 44, 0xFF);
    const uint8_t sync[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};
    image.insert(image.end(), sync, sync + sizeof(sync));
    return image;
}

// The boards whose engines a test may reach, by their register space.
struct Installed
{
    // Serves as the key and is compared by address only, so an entry may outlast its register
    // space.
    SimRegisterSpace* registers;
    // Weak, so that this list does not keep a peer alive: once its owners let go, a lookup returns
    // null.
    std::weak_ptr<SimConfigEnginePeer> engines[3];
    std::weak_ptr<SimPMBusPeer> pmbus;
    std::weak_ptr<SimC763Peer> c763;
};
std::mutex sInstalledLock;
std::vector<Installed> sInstalled;
} // namespace

void SimTrivakUltraBoard::Install(SimRegisterSpace& registers, SimInterruptController& interrupts)
{
    // Poke places the values straight into storage, so no write hook runs and nothing enters the
    // write log, as fits state that the board has by itself and not through the host.
    registers.Poke(cFirmwareRevision, cFirmwareRevisionValue);
    registers.Poke(cAEFirmwareVersion, cAEFirmwareVersionValue);
    registers.Poke(cVEFirmwareVersion, cVEFirmwareVersionValue);
    registers.Poke(cPCIeStatus, cPCIeStatusValue);
    for (unsigned i = 0; i < 3; i++)
    {
        registers.Poke(cHardwareStatus[i], cHardwareStatusValue[i]);
    }
    registers.Poke(cDeviceDnaLow, cDeviceDnaLowValue);
    registers.Poke(cDeviceDnaHigh, cDeviceDnaHighValue);
    registers.Poke(cFirmwareDate, cFirmwareDateValue);
    registers.Poke(cFirmwareTime, cFirmwareTimeValue);
    for (uint32_t slot : cExpansionSlots)
    {
        registers.Poke(slot + cSlotStatusOffset, cSlotStatusLinkUp);
    }
    for (uint32_t scaler : cScalers)
    {
        // Each scaler has four cores whose control groups lie cScalerCoreStride registers apart;
        // all four report their link as up.
        for (uint32_t core = 0; core < 4; core++)
        {
            registers.Poke(scaler + core * cScalerCoreStride + cAuroraStatusOffset, cScalerAuroraLinkUp);
        }
    }

    Installed installed = {&registers, {}, {}, {}};
    for (unsigned number = 0; number < 3; number++)
    {
        auto engine = std::make_shared<SimConfigEnginePeer>(registers, interrupts, cConfigBlocks[number],
                                                            cSpiMasterInterrupt);
        // Every engine has the in-system flash of its own FPGA on port 0; the third also the main FPGA's
        // SPI flash on port 1, with the main image's header and the serial number.
        engine->AttachInSystemFlash(0);
        if (number == cMainConfigBlock)
        {
            engine->AttachSpiFlash(cMainFlashPort);
            SimSpiNorFlash* flash = engine->SpiFlash(cMainFlashPort);
            flash->Load(0, MainImage());
            const char* serial = cSerialNumber;
            // The + 1 stores the terminating zero along with the serial number, so the string's
            // end can be found in the flash.
            flash->Load(cSerialNumberAddress, std::vector<uint8_t>(serial, serial + std::strlen(serial) + 1));
        }
        SimConfigEnginePeer::Install(engine);
        installed.engines[number] = engine;
    }
    auto pmbus = std::make_shared<SimPMBusPeer>(registers, cPMBus);
    for (uint8_t address : cPMBusConverters)
    {
        pmbus->AddConverter(address);
    }
    SimPMBusPeer::Install(pmbus);
    installed.pmbus = pmbus;

    auto c763 = std::make_shared<SimC763Peer>(registers, cC763Window);
    SimC763Peer::Install(c763);
    installed.c763 = c763;

    // Taken only now, so the peers are built and installed without holding up lookups for other
    // boards.
    std::lock_guard<std::mutex> guard(sInstalledLock);
    // A new register space can get the address of one that is gone, and installing twice on one
    // space is possible too. Lookups stop at the first match, so an old entry left in place would
    // hide the new peers behind its own pointers.
    std::erase_if(sInstalled, [&registers](const Installed& entry) { return entry.registers == &registers; });
    sInstalled.push_back(installed);
}

std::shared_ptr<SimConfigEnginePeer> SimTrivakUltraBoard::ConfigEngine(SimRegisterSpace& registers,
                                                                       unsigned number)
{
    std::lock_guard<std::mutex> guard(sInstalledLock);
    for (const Installed& entry : sInstalled)
    {
        // The bound keeps number inside engines; a larger one matches no entry and ends in the
        // null return.
        if (entry.registers == &registers && number < 3)
        {
            // The shared pointer is made under the lock and keeps the engine alive for as long as
            // the caller holds it.
            return entry.engines[number].lock();
        }
    }
    return nullptr;
}

std::shared_ptr<SimPMBusPeer> SimTrivakUltraBoard::PMBus(SimRegisterSpace& registers)
{
    std::lock_guard<std::mutex> guard(sInstalledLock);
    for (const Installed& entry : sInstalled)
    {
        if (entry.registers == &registers)
        {
            // Null when the peer is already gone, which a caller cannot tell from a space that was
            // never installed.
            return entry.pmbus.lock();
        }
    }
    return nullptr;
}

std::shared_ptr<SimC763Peer> SimTrivakUltraBoard::C763(SimRegisterSpace& registers)
{
    std::lock_guard<std::mutex> guard(sInstalledLock);
    for (const Installed& entry : sInstalled)
    {
        if (entry.registers == &registers)
        {
            // As with the other lookups, the caller shares ownership from here on and should drop
            // the pointer when done, or the peer outlives its board.
            return entry.c763.lock();
        }
    }
    return nullptr;
}
