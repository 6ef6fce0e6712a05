/*
 * Runs a whole PMBus transaction inside the write hook of the control word. OnControl decodes the
 * command, moves bytes between the data words and a map of values by device address and command
 * code, and writes the status back last. The host must therefore fill the data words before it
 * writes the control word. Tests reach the same map through SetValue and Value, under the same
 * lock.
 */
#include "platform/sim/peers/SimPMBusPeer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{

constexpr uint32_t cDataRegisters = 255;
// What the host reads where nothing drives the bus: no device, no such command, or bytes past the
// end of the value.
constexpr uint8_t cBusFloat = 0xFF;

// The converter's readings, in their PMBus formats, least significant byte first.
constexpr uint8_t cPage = 0x00;
constexpr uint8_t cPhase = 0x04;
constexpr uint8_t cVoutMode = 0x20;
constexpr uint8_t cFanCommand1 = 0x3B;
constexpr uint8_t cReadVin = 0x88;
constexpr uint8_t cReadVout = 0x8B;
constexpr uint8_t cReadIout = 0x8C;
constexpr uint8_t cReadFanSpeed1 = 0x90;

// Low byte first, as PMBus sends words: 0xD300 becomes 0x00, 0xD3.
std::vector<uint8_t> Word(uint16_t word)
{
    return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

std::vector<uint8_t> Text(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

SimPMBusPeer::SimPMBusPeer(SimRegisterSpace& registers, uint32_t base)
    : mRegisters(registers), mBase(base), mStayBusy(0), mTransactions(0), mResets(0)
{
}

// Takes the shared pointer so that the hook can hold it and keep the peer alive as long as the
// hook exists.
void SimPMBusPeer::Install(const std::shared_ptr<SimPMBusPeer>& peer)
{
    peer->mRegisters.SetWriteHook(peer->mBase + cControl, 1,
                                  [peer](uint32_t, uint32_t value) { peer->OnControl(value); });
}

// Called for an address already in use, this resets the values listed here and leaves other
// commands as they are.
void SimPMBusPeer::AddConverter(uint8_t address)
{
    std::lock_guard<std::mutex> hold(mLock);
    std::map<uint8_t, std::vector<uint8_t>>& device = mDevices[address & 0x7F];
    device[cPage] = {0};
    device[cPhase] = {0};
    // The exponent applies to the output voltage, whose word is a bare mantissa; changing one
    // without the other changes the voltage reported.
    device[cVoutMode] = {0x14};                              // linear, exponent -12
    // The top five bits are a signed exponent and the low eleven the mantissa: 0xD300 splits into
    // 11010, which is -6, and 0x300, which is 768.
    device[cReadVin] = Word(0xD300);                         // 768 x 2^-6 = 12.0 V
    device[cReadVout] = Word(0x1000);                        // 4096 / 4096 = 1.0 V
    device[cReadIout] = Word(0xCAC0);                        // 704 x 2^-7 = 5.5 A
    device[cFanCommand1] = Word(0xE320);                     // 800 x 2^-4 = 50.0 %
    device[cReadFanSpeed1] = Word(0x12EE);                   // 750 x 2^2 = 3000 rpm
    device[0x99] = Text("EKV POWER SYSTEMS ");               // MFR_ID, 18 bytes
    device[0x9A] = Text("TUPWR-12V-01");                     // MFR_MODEL, 12 bytes
    device[0x9B] = Text("REV-B2      ");                     // MFR_REVISION
    device[0x9C] = Text("SKIRVANDEL  ");                     // MFR_LOCATION
    device[0x9D] = Text("130521");                           // MFR_DATE, 6 bytes
    device[0x9E] = Text("SN0000004711");                     // MFR_SERIAL
    device[0xFD] = Text("TU-POL-CONVERTER-0001-SIMULATED!"); // DEVICE_ID, 32 bytes
}

// Creates the device if the address is new, so from then on it answers without an error.
void SimPMBusPeer::SetValue(uint8_t address, uint8_t command, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> hold(mLock);
    mDevices[address & 0x7F][command] = bytes;
}

// An empty result can mean no device, no such command or a value stored empty. The lookups use
// find so that asking does not create a device.
std::vector<uint8_t> SimPMBusPeer::Value(uint8_t address, uint8_t command)
{
    std::lock_guard<std::mutex> hold(mLock);
    auto device = mDevices.find(address & 0x7F);
    if (device == mDevices.end())
    {
        return {};
    }
    auto value = device->second.find(command);
    return value == device->second.end() ? std::vector<uint8_t>() : value->second;
}

void SimPMBusPeer::SetText(uint8_t address, uint8_t command, const std::string& text)
{
    SetValue(address, command, Text(text));
}

// Replaces what is left of an earlier count.
void SimPMBusPeer::StayBusy(unsigned transactions)
{
    std::lock_guard<std::mutex> hold(mLock);
    mStayBusy = transactions;
}

unsigned SimPMBusPeer::Transactions()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mTransactions;
}

unsigned SimPMBusPeer::Resets()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mResets;
}

// Handles one control write, in order of priority: reset, no request, a transaction left busy,
// then a real read or write.
void SimPMBusPeer::OnControl(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    const uint32_t control = mBase + cControl;
    if (value & cReset)
    {
        // The reset clears the master, a transaction left busy included.
        mResets++;
        // Only the reset bit is left in the word, so busy and error are gone. The count set by
        // StayBusy is kept, and later transactions can still hang.
        mRegisters.Poke(control, cReset);
        return;
    }
    if ((value & (cPMBusRead | cPMBusWrite)) == 0)
    {
        mRegisters.Poke(control, value & ~cBusy);
        return;
    }
    // Counted before the busy test, so transactions that hang are included.
    mTransactions++;
    if (mStayBusy > 0)
    {
        mStayBusy--;
        // The devices and data words stay untouched, and busy stays up until the control word is
        // written again.
        mRegisters.Poke(control, value | cBusy);
        return;
    }
    // Apart from the flag bits, 0x0200208B means 2 bytes, device 0x20, command 0x8B.
    const uint8_t address = static_cast<uint8_t>((value >> 8) & 0x7F);
    const uint8_t command = static_cast<uint8_t>(value & 0xFF);
    const uint32_t count = value >> 24;
    auto device = mDevices.find(address);
    // An error left in the written value is dropped, so the status tells only about this
    // transaction.
    uint32_t status = value & ~(cBusy | cError);
    if (device == mDevices.end())
    {
        status |= cError;
    }
    // A write wins when both request bits are set.
    if (value & cPMBusWrite)
    {
        if (device != mDevices.end())
        {
            std::vector<uint8_t> bytes;
            for (uint32_t i = 0; i < count && i < cDataRegisters; i++)
            {
                bytes.push_back(static_cast<uint8_t>(mRegisters.Peek(mBase + i) & 0xFF));
            }
            // Replaces the whole value, whatever its old length. A count of 0 stores an empty one,
            // which then reads as 0xFF.
            device->second[command] = bytes;
        }
    }
    else
    {
        const std::vector<uint8_t>* stored = nullptr;
        if (device != mDevices.end())
        {
            auto found = device->second.find(command);
            stored = found == device->second.end() ? nullptr : &found->second;
        }
        for (uint32_t i = 0; i < count && i < cDataRegisters; i++)
        {
            // Reading 4 bytes of the two-byte value 0x1000 gives 0x00, 0x10, 0xFF, 0xFF.
            const uint8_t byte = stored != nullptr && i < stored->size() ? (*stored)[i] : cBusFloat;
            const uint32_t word = mRegisters.Peek(mBase + i);
            // Read data goes into bits 8-15, while bytes to write are taken from bits 0-7 and
            // kept: 0x12 with 0xD3 read becomes 0xD312.
            mRegisters.Poke(mBase + i, (word & ~0xFF00u) | (uint32_t{byte} << 8));
        }
    }
    // Written after the data words, so a host that sees busy down finds them complete.
    mRegisters.Poke(control, status);
}
