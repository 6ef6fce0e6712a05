/*
 * Loads FPGA images into attached devices and reads, erases, programs and verifies their
 * configuration flash through one register block. Initialize has to run first, since it fills the
 * per-port tables that the public calls check before they touch hardware. Every flash transfer
 * goes through FlashCommand, which clears the SPI interrupt, loads the byte count and then the
 * command; the ready polls and the page and sector operations are built on it. Configuration and
 * flash transfers share that engine and interrupt, so they must run one after another. A status
 * below 1 is a failure and is passed up at once.
 */
#include "vlk4/widgets/VLK4ConfigFPGAWidget.h"

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cstring>
#include <functional>

namespace
{
constexpr int32_t cReportGroup = 38;
constexpr int32_t cSeverityError = 3;
constexpr unsigned cAllBits = 0xFFFFFFFF;

// Register offsets from the block's base.
constexpr unsigned cConfigControl = 0;
constexpr unsigned cConfigWriteData = 1;
constexpr unsigned cConfigReadData = 2;
constexpr unsigned cConfigStatus = 3;
constexpr unsigned cFlashByteCount = 4;
constexpr unsigned cFlashCommand = 5;
constexpr unsigned cFlashWriteData = 6;
constexpr unsigned cFlashReadData = 7;
constexpr unsigned cDeviceDNA1 = 11;
constexpr unsigned cDeviceDNA0 = 12;
constexpr unsigned cFirmwareVersion = 13;

// Zero in mConfigPorts means the port cannot be configured, so this kind has to stay nonzero.
constexpr unsigned cConfigKindXilinx = 1;

// All values are in bytes. The sizes are those the caller sees: the in-system flash counts 264
// bytes a page without gaps, so 0x21000 is 512 pages and its 0x8400 sector is 128 pages.
struct FlashGeometry
{
    unsigned size;
    unsigned sectorSize;
    unsigned pageSize;
};

// By flash kind: none, XC3S50AN, S25FL128P.
constexpr FlashGeometry cFlashGeometry[] = {
    {0, 0, 0},
    {0x21000, 0x8400, 264},
    {0x1000000, 0x10000, 256},
};

// The array is addressed by flash page, but callers use gapless addresses. Page n starts at 264 *
// n for the caller and at 512 * n for the chip, so every in-system access has to convert.
constexpr unsigned cInSystemPageSize = 264;
constexpr unsigned cInSystemPageWords = cInSystemPageSize / 4;
constexpr unsigned cInSystemPageStride = 512;
// One past the last chip address: 512 pages at a stride of 512 make 0x40000.
constexpr unsigned cInSystemAddressEnd = 0x40000;
constexpr unsigned cSpiPageSize = 256;
constexpr unsigned cSpiSectorSize = 0x10000;
// Held at 64 bits so that it can be compared with an address plus length that was also formed at
// 64 bits.
constexpr unsigned long long cSpiFlashEnd = 0x1000000;
constexpr unsigned cReadCommand = 0x03;
// 2048 writes of two bytes each, so the FPGA gets 4096 bytes between two checks of the interrupt
// and INIT.
constexpr unsigned cConfigChunkWords = 2048;
// Matches the 28 bits that are left below the port number in bits 31-28 of the control and byte
// count words.
constexpr unsigned cConfigSizeMask = 0x0FFFFFFF;
constexpr unsigned cSpiWaitMs = 100;
constexpr unsigned cConfigBitWaitMs = 100;
constexpr unsigned cConfigBitPollMs = 10;
// Four ports of eight status bits fill the 32-bit status word.
constexpr unsigned cConfigStatusPorts = 4;

// In-system flash commands (DataFlash style).
constexpr unsigned cXlnStatusRead = 0xD7;
// Set means ready. The SPI flash's busy bit has the opposite sense, so the two ready polls test
// for opposite values.
constexpr unsigned cXlnReadyBit = 0x80;
constexpr unsigned cXlnProtectedBit = 0x02;
constexpr unsigned cXlnProtect = 0x3D;
// The protection commands are four bytes long. The first is the opcode cXlnProtect and the other
// three travel in the address field, so disabling protection sends 3D 2A 7F 9A.
constexpr unsigned cXlnProtectDisable = 0x2A7F9A;
constexpr unsigned cXlnProtectEnable = 0x2A7FA9;
constexpr unsigned cXlnProtectRegisterErase = 0x2A7FCF;
constexpr unsigned cXlnProtectRegisterProgram = 0x2A7FFC;
constexpr unsigned cXlnPageErase = 0x81;
constexpr unsigned cXlnBufferWrite = 0x84;
// Programs without erasing first, so the page has to have been erased before.
constexpr unsigned cXlnBufferProgram = 0x88;
constexpr unsigned cXlnSectorErase = 0x7C;

// SPI flash commands.
constexpr unsigned cSpnWriteStatus = 0x01;
constexpr unsigned cSpnPageProgram = 0x02;
constexpr unsigned cSpnStatusRead = 0x05;
constexpr unsigned cSpnWriteEnable = 0x06;
constexpr unsigned cSpnManufacturerId = 0x90;
constexpr unsigned cSpnIdentification = 0x9F;
constexpr unsigned cSpnSectorErase = 0xD8;
constexpr unsigned cSpnBusyBit = 0x01;
constexpr unsigned cSpnWriteEnableBit = 0x02;
// Tested only when mSpiFlashVariant is 1. Bit 0x20 is also part of cSpnProtectMask, so on the
// other variant a protected chip could pass for a failed one.
constexpr unsigned cSpnErrorBits = 0x60;
// The status bits that SpnFlashWriteStatus writes and compares: 2 to 5.
constexpr unsigned cSpnProtectMask = 0x3C;
constexpr unsigned cSpnProtectAll = 0x1C;
// SpnFlashWriteStatus masks this with cSpnProtectMask, so 0x3C is what is sent and compared.
constexpr unsigned cSpnProtectAllOther = 0x7C;
constexpr unsigned cSpnVariantId = 0x4D01;

// How long a ready poll may go on and how long it sleeps between reads. A pollMs of 0 polls
// without sleeping.
struct ReadyWait
{
    unsigned limitMs;
    unsigned pollMs;
};
constexpr ReadyWait cXlnPageEraseWait = {1000, 10};
constexpr ReadyWait cXlnProgramWait = {1000, 1};
// Used for the sector erase of both flash types; the coarse 100 ms poll suits an operation that
// may take seconds.
constexpr ReadyWait cSectorEraseWait = {10000, 100};
constexpr ReadyWait cSpnWriteWait = {1000, 0};

// A word of flash bytes in memory order as the engine's registers carry it: the first byte in bits 31-24.
unsigned WireWord(const uint8_t* bytes)
{
    // Built by shifts, so the result is the same on a host of either byte order: bytes 12 34 56 78
    // give 0x12345678. The casts keep a first byte of 0x80 or more from being shifted into the
    // sign bit of an int.
    return static_cast<unsigned>(bytes[0]) << 24 | static_cast<unsigned>(bytes[1]) << 16 |
           static_cast<unsigned>(bytes[2]) << 8 | bytes[3];
}

// The word as it lies in memory, for the reports.
unsigned MemoryWord(const uint8_t* bytes)
{
    // Copied with memcpy because the bytes may lie at any alignment. On a little-endian host bytes
    // 12 34 56 78 are reported as 0x78563412.
    unsigned word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

// The configuration status has eight bits per port; only ports 0 to 3 have INIT and DONE bits.
constexpr unsigned cInitBit = 1;
constexpr unsigned cDoneBit = 2;
// Port 2's DONE bit is 8 * 2 + 2 = bit 18. A port above 3 gives a position of 32 or more, which
// reads as clear; without that test the shift would be undefined.
bool ConfigBit(unsigned status, unsigned port, unsigned bit)
{
    const unsigned position = 8 * port + bit;
    return position < 32 && ((status >> position) & 1u) != 0;
}
} // namespace

// Every port starts without a configuration or flash kind, so until Initialize has run the queries
// fail and the operations are refused.
VLK4ConfigFPGAWidget::VLK4ConfigFPGAWidget()
    : VLK4FeatureWidget(VLK4_Feature_ConfigFPGAWidget, Placement::Video, cNoFeature),
      mSpiInterruptMask(0), mConfigPorts{}, mFlashPorts{}, mSpiFlashVariant(0), mProgressCount(0),
      mProgressTotal(0)
{
}

// Takes the interrupt mask and the port kinds from the device's feature data. If the base class
// fails, the mask and both tables stay as they were.
EKVStatus VLK4ConfigFPGAWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    mSpiInterruptMask = static_cast<unsigned long long>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_InterruptSource_SPIMaster, 0));
    // The tables are cleared first, so a second call keeps nothing from the first and a port that
    // is not listed ends up unusable.
    for (unsigned port = 0; port < cPortCount; port++)
    {
        mConfigPorts[port] = 0;
        mFlashPorts[port] = cFlashNone;
    }
    const uint32_t index = static_cast<uint32_t>(instance);
    // The feature lists are nested: value number instance of the outer feature names another
    // feature, and that one holds one kind string per port. An instance without an entry leaves
    // its ports empty.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_ConfigWidgetConfigPortFeature) > index)
    {
        const _VLK4Feature ports =
            mpDeviceFeatures->QueryFeature(VLK4_Feature_ConfigWidgetConfigPortFeature, index);
        const uint32_t count = mpDeviceFeatures->QueryNumValues(ports);
        // Names beyond cPortCount are ignored, which keeps the writes inside the table.
        for (uint32_t port = 0; port < count && port < cPortCount; port++)
        {
            const char* kind = mpDeviceFeatures->QueryString(ports, port);
            if (kind != nullptr && std::strcmp(kind, "Xilinx0") == 0)
            {
                mConfigPorts[port] = cConfigKindXilinx;
            }
        }
    }
    // Read in the same way as the configuration kinds but independently of them, so a port can
    // have a flash without being configurable, or the reverse.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_ConfigWidgetFlashPortFeature) > index)
    {
        const _VLK4Feature ports =
            mpDeviceFeatures->QueryFeature(VLK4_Feature_ConfigWidgetFlashPortFeature, index);
        const uint32_t count = mpDeviceFeatures->QueryNumValues(ports);
        for (uint32_t port = 0; port < count && port < cPortCount; port++)
        {
            const char* kind = mpDeviceFeatures->QueryString(ports, port);
            // A missing or unknown name leaves the port at cFlashNone but does not stop the ports
            // after it from being read.
            if (kind == nullptr)
            {
                continue;
            }
            if (std::strcmp(kind, "XC3S50AN") == 0)
            {
                mFlashPorts[port] = cFlashInSystem;
            }
            else if (std::strcmp(kind, "S25FL128P") == 0)
            {
                mFlashPorts[port] = cFlashSpi;
            }
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Success means yes and EKV_STATUS_FAILED means no; the hardware is not touched.
EKVStatus VLK4ConfigFPGAWidget::ConfigureQuery(unsigned port)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mConfigPorts[port] != 0 ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

// Sends an image straight to the FPGA without going through its flash. The data goes out in
// chunks, each followed by an interrupt wait and a check of INIT, and success is reported only
// once DONE is set. A failure part way leaves the FPGA without a complete image, and a new call
// starts again from the pulse.
EKVStatus VLK4ConfigFPGAWidget::ConfigureFPGA(unsigned port, void* data, unsigned size)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The status word has INIT and DONE bits for the first four ports only.
    if (mConfigPorts[port] != cConfigKindXilinx || port >= cConfigStatusPorts)
    {
        return EKV_STATUS_FAILED;
    }
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (size > cConfigSizeMask)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Start: pulse the program line, then the FPGA raises INIT when it is ready for data.
    EKVStatus status = VerifyWriteConfigControl(port << 28);
    if (status < 1)
    {
        return status;
    }
    // Keeps the program line in its first state for at least 2 ms. Without the pause the two
    // writes could follow each other too closely to make a usable pulse.
    EKVTime::Sleep(2);
    status = VerifyWriteConfigControl(port << 28 | 1u);
    if (status < 1)
    {
        return status;
    }
    // Gives the FPGA time to prepare for new data before INIT is looked at; WaitConfigBit then
    // allows roughly another 100 ms.
    EKVTime::Sleep(100);
    status = WaitConfigBit(port, cInitBit, true, "XlnConfigInitState() wait for config init bit %s timeout");
    if (status < 1)
    {
        return status;
    }

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Sixteen bits per write, the first byte in bits 15-8; an odd last byte is padded with 0xFF, which
    // the FPGA takes as a no-operation once it has its image.
    const unsigned words = size / 2 + (size & 1u);
    // Counts 16-bit words, not bytes. For a size of 5 there are 3 words, and the last one holds
    // byte 4 and the 0xFF padding. A size of 0 sends nothing and goes on to the wait for DONE.
    unsigned sent = 0;
    while (sent < words)
    {
        const unsigned chunk = words - sent < cConfigChunkWords ? words - sent : cConfigChunkWords;
        // Has to come before the chunk's first write. Cleared later, it could wipe out the
        // completion of this chunk; not cleared at all, the wait could end on that of the chunk
        // before.
        status = mpInterruptLink->InterruptClear(mSpiInterruptMask);
        if (status < 1)
        {
            return status;
        }
        for (unsigned i = sent; i < sent + chunk; i++)
        {
            const unsigned first = bytes[2 * i];
            // The bound is tested before the read, so an odd size never reads past the end of the
            // image.
            const unsigned second = 2 * i + 1 < size ? bytes[2 * i + 1] : 0xFFu;
            status = WriteConfigData(first << 8 | second);
            if (status < 1)
            {
                return status;
            }
        }
        sent += chunk;
        status = WaitSpiInterrupt("XlnConfigWrite() wait for spi interrupt timeout");
        if (status < 1)
        {
            return status;
        }
        unsigned configStatus = 0;
        status = ReadConfigStatus(configStatus);
        if (status < 1)
        {
            return status;
        }
        // INIT has to stay set while data is loaded. Once it drops, the FPGA has rejected the
        // image, so sending the remaining chunks would be pointless.
        if (!ConfigBit(configStatus, port, cInitBit))
        {
            // The padding byte is not counted: for a size of 5, three words would be 6 bytes, and
            // 5 is reported.
            const unsigned written = 2 * sent < size ? 2 * sent : size;
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "XlnConfigWrite() ninit failure, written=%d out of %d",
                             static_cast<int>(written), static_cast<int>(size));
            return EKV_STATUS_FAILED;
        }
    }
    return WaitConfigBit(port, cDoneBit, true, "XlnConfigDoneState() wait for config done bit %s timeout");
}

// Polls the status word until the port's bit has the wanted value. The text in which is used as
// the format and has to contain exactly one %s, which becomes "set" or "clear".
EKVStatus VLK4ConfigFPGAWidget::WaitConfigBit(unsigned port, unsigned bit, bool set, const char* which)
{
    const uint64_t start = EKVTime::GetSystemMilliseconds();
    for (;;)
    {
        unsigned configStatus = 0;
        const EKVStatus status = ReadConfigStatus(configStatus);
        if (status < 1)
        {
            return status;
        }
        // Tested before the clock, so the bit is read at least once and a value that arrives
        // during the last sleep still counts.
        if (ConfigBit(configStatus, port, bit) == set)
        {
            return EKV_STATUS_SUCCESS;
        }
        if (EKVTime::GetSystemMilliseconds() - start > cConfigBitWaitMs)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__, which, set ? "set" : "clear");
            return EKV_STATUS_TIMEOUT;
        }
        EKVTime::Sleep(cConfigBitPollMs);
    }
}

// Tells whether Initialize found a known flash name for the port; the chip itself is not asked.
EKVStatus VLK4ConfigFPGAWidget::FlashQuery(unsigned port)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mFlashPorts[port] != cFlashNone ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

unsigned VLK4ConfigFPGAWidget::GetFlashSize(unsigned port)
{
    // The kind is used directly as an index, so the rows of cFlashGeometry must stay in the order
    // of the kind values. A port without flash picks row 0 and gives 0, as does a port out of
    // range.
    return port < cPortCount ? cFlashGeometry[mFlashPorts[port]].size : 0;
}

unsigned VLK4ConfigFPGAWidget::GetFlashSectorSize(unsigned port)
{
    return port < cPortCount ? cFlashGeometry[mFlashPorts[port]].sectorSize : 0;
}

unsigned VLK4ConfigFPGAWidget::GetFlashPageSize(unsigned port)
{
    return port < cPortCount ? cFlashGeometry[mFlashPorts[port]].pageSize : 0;
}

// Runs one flash transaction. The count takes in the opcode and address bytes: 1 is an opcode
// alone, 4 an opcode with its address, and 260 those four plus a 256-byte page. A count of 0 is
// used for reads, whose reply the caller then fetches with ReadFlashData. Up to 4 the call waits
// for completion; above that it returns early.
EKVStatus VLK4ConfigFPGAWidget::FlashCommand(unsigned port, unsigned code, unsigned address, unsigned count,
                                             bool inSystem)
{
    // Cleared before the transfer is set up, so that the wait at its end cannot be satisfied by an
    // earlier transfer.
    EKVStatus status = mpInterruptLink->InterruptClear(mSpiInterruptMask);
    if (status < 1)
    {
        return status;
    }
    // Port in bits 31-28 and count in the lower 28. The count is written before the command so
    // that the command finds its length and port in place.
    status = WriteFlashByteCount(port << 28 | (count & 0x0FFFFFFFu));
    if (status < 1)
    {
        return status;
    }
    // Opcode in bits 31-24, address in the lower 24. Opcode 0xD8 at address 0x20000 is written as
    // 0xD8020000.
    status = WriteFlashCommand(code << 24 | (address & 0xFFFFFFu));
    if (status < 1)
    {
        return status;
    }
    if (count > 4)
    {
        // The caller sends the data and waits itself.
        return EKV_STATUS_SUCCESS;
    }
    // A command without payload still gets one write to the data register before the wait; a read,
    // with count 0, gets none.
    if (count > 0)
    {
        status = WriteFlashData(0);
        if (status < 1)
        {
            return status;
        }
    }
    return WaitSpiInterrupt(inSystem ? "XlnFlashCommand() wait for spi interrupt timeout"
                                     : "SpnFlashCommand() wait for spi interrupt timeout");
}

EKVStatus VLK4ConfigFPGAWidget::WaitSpiInterrupt(const char* report)
{
    // Ends only the transfer over the bus. An erase or program goes on inside the chip after that,
    // which is why those operations follow with XlnFlashReady or SpnFlashReady.
    const EKVStatus status = mpInterruptLink->InterruptWait(mSpiInterruptMask, cSpiWaitMs, nullptr);
    if (status < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__, "%s", report);
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

// Serves both flash types; only the opcode and the timeout text differ. The status parameter is
// written only on success.
EKVStatus VLK4ConfigFPGAWidget::ReadFlashStatus(unsigned port, unsigned code, bool inSystem, unsigned& status)
{
    EKVStatus result = FlashCommand(port, code, 0, 0, inSystem);
    if (result < 1)
    {
        return result;
    }
    unsigned word = 0;
    result = ReadFlashData(word);
    if (result < 1)
    {
        return result;
    }
    // The status is the first byte received and so sits in the top byte: a word of 0x80FFFFFF
    // gives 0x80.
    status = word >> 24;
    return EKV_STATUS_SUCCESS;
}

// Reads the four bytes at address, rounded down to a multiple of 4. The address is the chip's own,
// so in-system callers have to apply the page stride first.
EKVStatus VLK4ConfigFPGAWidget::ReadFlashWord(unsigned port, unsigned address, bool inSystem, uint8_t* bytes)
{
    EKVStatus status = FlashCommand(port, cReadCommand, address & ~3u, 0, inSystem);
    if (status < 1)
    {
        return status;
    }
    unsigned word = 0;
    status = ReadFlashData(word);
    if (status < 1)
    {
        return status;
    }
    // The first byte received is in bits 31-24 and is the first in memory.
    bytes[0] = static_cast<uint8_t>(word >> 24);
    bytes[1] = static_cast<uint8_t>(word >> 16);
    bytes[2] = static_cast<uint8_t>(word >> 8);
    bytes[3] = static_cast<uint8_t>(word);
    return EKV_STATUS_SUCCESS;
}

// Reads word by word from address rounded down to 4 until end. It relies on ReadFlash having
// limited end to the flash size. A failure stops the read, and the words before it are already in
// data.
EKVStatus VLK4ConfigFPGAWidget::ReadFlashWords(unsigned port, unsigned address, unsigned end, bool aligned,
                                               bool inSystem, void* data)
{
    uint8_t* out = static_cast<uint8_t*>(data);
    const unsigned first = address & ~3u;
    // For address 6 and end 9 the words at 4 and 8 are read; bytes 6, 7 and 8 go to out[0] to
    // out[2] and the other five are dropped.
    for (unsigned word = first; word < end; word += 4)
    {
        // The in-system flash keeps its 264-byte pages at a stride of 512; a word never spans two.
        const unsigned flashAddress =
            inSystem ? word / cInSystemPageSize * cInSystemPageStride + word % cInSystemPageSize : word;
        uint8_t bytes[4];
        const EKVStatus status = ReadFlashWord(port, flashAddress, inSystem, bytes);
        if (status < 1)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             inSystem ? "ReadInSystemFlash() read failed  address %08x"
                                      : "ReadExternalFlash() read failed  address %08x",
                             flashAddress);
            return status;
        }
        // Whole words are stored here, so the buffer must have room for length rounded up to a
        // multiple of 4.
        if (aligned)
        {
            std::memcpy(out + (word - first), bytes, sizeof(bytes));
            continue;
        }
        // Only the bytes asked for, each at its place from the address asked for.
        for (unsigned i = 0; i < 4; i++)
        {
            const unsigned byteAddress = word + i;
            if (byteAddress >= address && byteAddress < end)
            {
                out[byteAddress - address] = bytes[i];
            }
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Checks the request, fixes its end and leaves the reading to ReadFlashWords. Address and length
// are in bytes without page gaps for both flash types and need no page alignment.
EKVStatus VLK4ConfigFPGAWidget::ReadFlash(unsigned port, unsigned address, void* data, unsigned length)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const uint32_t kind = mFlashPorts[port];
    if (kind == cFlashNone)
    {
        return EKV_STATUS_FAILED;
    }
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const unsigned long long size = cFlashGeometry[kind].size;
    if ((address & ~3u) >= size)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const bool aligned = (address & 3u) == 0;
    // An aligned read delivers whole words; an unaligned one the bytes asked for.
    unsigned long long end = static_cast<unsigned long long>(address) + length;
    if (aligned)
    {
        // Address 8 with length 5 ends at 13, which becomes 16, so eight bytes are delivered.
        end = (end + 3) & ~3ull;
    }
    // A read that runs past the end is cut there and still succeeds; the rest of data is left as
    // it was.
    if (end > size)
    {
        end = size;
    }
    // Only a length of 0 gets here with nothing to read, and that counts as a failure.
    if (end <= address)
    {
        return EKV_STATUS_FAILED;
    }
    return ReadFlashWords(port, address, static_cast<unsigned>(end), aligned, kind == cFlashInSystem, data);
}

// The offsets are relative to this widget's register block; mRegisterOffset turns them into device
// registers. The full mask makes each write replace the whole word.
EKVStatus VLK4ConfigFPGAWidget::WriteRegister(unsigned offset, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + offset, value, cAllBits,
                                          0);
}

EKVStatus VLK4ConfigFPGAWidget::ReadRegister(unsigned offset, unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + offset, &read, cAllBits, 0);
    // The caller's variable changes only on success, so a failed read cannot leave a half-valid
    // value in it.
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4ConfigFPGAWidget::WriteConfigControl(unsigned value)
{
    const EKVStatus status = WriteRegister(cConfigControl, value);
    if (status < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__, "WriteConfigControl() failed");
    }
    return status;
}

EKVStatus VLK4ConfigFPGAWidget::ReadConfigControl(unsigned& value)
{
    const EKVStatus status = ReadRegister(cConfigControl, value);
    if (status < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__, "ReadConfigControl() failed");
    }
    return status;
}

// Writes the control word and reads it back to make sure that it arrived. Used for both halves of
// the program pulse.
EKVStatus VLK4ConfigFPGAWidget::VerifyWriteConfigControl(unsigned value)
{
    EKVStatus status = WriteConfigControl(value);
    if (status < 1)
    {
        return status;
    }
    unsigned readBack = 0;
    status = ReadConfigControl(readBack);
    if (status < 1)
    {
        return status;
    }
    // Only the bits that are set in value are compared; others may read back as set without
    // causing a failure.
    if ((readBack & value) != value)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VerifyWriteConfigControl() failed");
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ConfigFPGAWidget::WriteConfigData(unsigned value)
{
    return WriteRegister(cConfigWriteData, value);
}

EKVStatus VLK4ConfigFPGAWidget::ReadConfigData(unsigned& value)
{
    return ReadRegister(cConfigReadData, value);
}

EKVStatus VLK4ConfigFPGAWidget::ReadConfigStatus(unsigned& value)
{
    return ReadRegister(cConfigStatus, value);
}

EKVStatus VLK4ConfigFPGAWidget::WriteFlashByteCount(unsigned value)
{
    return WriteRegister(cFlashByteCount, value);
}

EKVStatus VLK4ConfigFPGAWidget::WriteFlashCommand(unsigned value)
{
    return WriteRegister(cFlashCommand, value);
}

EKVStatus VLK4ConfigFPGAWidget::WriteFlashData(unsigned value)
{
    return WriteRegister(cFlashWriteData, value);
}

EKVStatus VLK4ConfigFPGAWidget::ReadFlashData(unsigned& value)
{
    return ReadRegister(cFlashReadData, value);
}

// Joins the two identity registers into one number, with register 11 as the upper half. The result
// is stored only when both reads have succeeded.
EKVStatus VLK4ConfigFPGAWidget::GetDeviceDNA(unsigned long long& dna)
{
    unsigned low = 0;
    EKVStatus status = ReadRegister(cDeviceDNA0, low);
    if (status < 1)
    {
        return status;
    }
    unsigned high = 0;
    status = ReadRegister(cDeviceDNA1, high);
    if (status < 1)
    {
        return status;
    }
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined. A high word of
    // 1 and a low word of 2 give 0x100000002.
    dna = static_cast<unsigned long long>(high) << 32 | low;
    return status;
}

EKVStatus VLK4ConfigFPGAWidget::GetFirmwareVersion(unsigned& version)
{
    return ReadRegister(cFirmwareVersion, version);
}

// Percentage of the running SPI erase, program or verify; the in-system operations do not update
// it. It can be called from another thread while one of them runs. After success both counters are
// 0 again, so it returns 0 rather than 100.
unsigned VLK4ConfigFPGAWidget::getProgress() const
{
    // The total is loaded before the count, while a starting operation resets the count before it
    // stores its total. A new total is therefore never paired with the old count.
    const unsigned long long total = mProgressTotal.load();
    const unsigned long long count = mProgressCount.load();
    if (total == 0)
    {
        return 0;
    }
    // Three of 16 sectors give 300 / 16 = 18. The cap covers a count loaded after a total from an
    // earlier, smaller operation.
    return count < total ? static_cast<unsigned>(count * 100 / total) : 100;
}

// Chooses the routine by flash kind. The unit differs: the in-system flash erases in 264-byte
// pages, the SPI flash in 0x10000-byte sectors, and both address and length have to be multiples
// of it.
EKVStatus VLK4ConfigFPGAWidget::EraseFlash(unsigned port, unsigned address, unsigned length)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    switch (mFlashPorts[port])
    {
    case cFlashInSystem:
        return EraseInSystemFlash(port, address, length);
    case cFlashSpi:
        return EraseExternalFlash(port, address, length);
    default:
        return EKV_STATUS_FAILED;
    }
}

// Does not erase. Programming flash can only clear bits, so the range has to be erased with
// EraseFlash before new contents are written.
EKVStatus VLK4ConfigFPGAWidget::ProgramFlash(unsigned port, unsigned address, void* data, unsigned length)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    switch (mFlashPorts[port])
    {
    case cFlashInSystem:
        return ProgramInSystemFlash(port, address, bytes, length);
    case cFlashSpi:
        return ProgramExternalFlash(port, address, bytes, length);
    default:
        return EKV_STATUS_FAILED;
    }
}

// Compares the flash with data and stops at the first difference with EKV_STATUS_FAILED. Nothing
// is written and the protection is left alone.
EKVStatus VLK4ConfigFPGAWidget::VerifyFlash(unsigned port, unsigned address, void* data, unsigned length)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    switch (mFlashPorts[port])
    {
    case cFlashInSystem:
        return VerifyInSystemFlash(port, address, bytes, length);
    case cFlashSpi:
        return VerifyExternalFlash(port, address, bytes, length);
    default:
        return EKV_STATUS_FAILED;
    }
}

// The in-system flash.

EKVStatus VLK4ConfigFPGAWidget::XlnFlashReady(unsigned port, unsigned limitMs, unsigned pollMs)
{
    const uint64_t start = EKVTime::GetSystemMilliseconds();
    for (;;)
    {
        unsigned flashStatus = 0;
        const EKVStatus status = ReadFlashStatus(port, cXlnStatusRead, true, flashStatus);
        if (status < 1)
        {
            return status;
        }
        if ((flashStatus & cXlnReadyBit) != 0)
        {
            return EKV_STATUS_SUCCESS;
        }
        if (EKVTime::GetSystemMilliseconds() - start > limitMs)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "XlnFlashReady() wait for flash not busy timeout");
            return EKV_STATUS_TIMEOUT;
        }
        if (pollMs != 0)
        {
            EKVTime::Sleep(static_cast<int32_t>(pollMs));
        }
    }
}

// Has to succeed before pages are erased or programmed. The status is read back because the
// command's own completion shows only that its bytes were sent.
EKVStatus VLK4ConfigFPGAWidget::XlnFlashProtectDisable(unsigned port)
{
    EKVStatus status = FlashCommand(port, cXlnProtect, cXlnProtectDisable, 4, true);
    if (status < 1)
    {
        return status;
    }
    unsigned flashStatus = 0;
    status = ReadFlashStatus(port, cXlnStatusRead, true, flashStatus);
    if (status < 1)
    {
        return status;
    }
    if ((flashStatus & cXlnProtectedBit) != 0)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "XlnFlashProtectDisable() flash protect disable failed");
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ConfigFPGAWidget::XlnFlashProtectEnable(unsigned port)
{
    EKVStatus status = FlashCommand(port, cXlnProtect, cXlnProtectEnable, 4, true);
    if (status < 1)
    {
        return status;
    }
    unsigned flashStatus = 0;
    status = ReadFlashStatus(port, cXlnStatusRead, true, flashStatus);
    if (status < 1)
    {
        return status;
    }
    if ((flashStatus & cXlnProtectedBit) == 0)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "XlnFlashProtectEnable() flash protect enable failed");
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ConfigFPGAWidget::XlnFlashPageErase(unsigned port, unsigned page)
{
    // Takes a page number, not an address: page 3 is sent as 3 * 512 = 0x600.
    const EKVStatus status = FlashCommand(port, cXlnPageErase, page * cInSystemPageStride, 4, true);
    if (status < 1)
    {
        return status;
    }
    return XlnFlashReady(port, cXlnPageEraseWait.limitMs, cXlnPageEraseWait.pollMs);
}

EKVStatus VLK4ConfigFPGAWidget::XlnFlashWrite(unsigned port, unsigned offset, const uint8_t* data,
                                              unsigned length)
{
    EKVStatus status = FlashCommand(port, cXlnBufferWrite, offset & ~3u, (length & ~3u) + 4, true);
    if (status < 1)
    {
        return status;
    }
    for (unsigned i = 0; i < length; i++)
    {
        status = WriteFlashData(data[i]);
        if (status < 1)
        {
            return status;
        }
    }
    return WaitSpiInterrupt("XlnFlashWrite() wait for spi interrupt timeout");
}

// Second half of a page write: moves the chip's buffer, filled by XlnFlashWrite, into the array.
// The buffer has to be complete by then, and the next page must not be loaded before the ready
// poll has ended.
EKVStatus VLK4ConfigFPGAWidget::XlnFlashProgram(unsigned port, unsigned page)
{
    const EKVStatus status = FlashCommand(port, cXlnBufferProgram, page * cInSystemPageStride, 4, true);
    if (status < 1)
    {
        return status;
    }
    return XlnFlashReady(port, cXlnProgramWait.limitMs, cXlnProgramWait.pollMs);
}

EKVStatus VLK4ConfigFPGAWidget::XlnFlashSectorErase(unsigned port, unsigned address)
{
    // Unlike the page operations, this sends the address unchanged, so it has to be in the chip's
    // 512-byte stride already.
    const EKVStatus status = FlashCommand(port, cXlnSectorErase, address, 4, true);
    if (status < 1)
    {
        return status;
    }
    return XlnFlashReady(port, cSectorEraseWait.limitMs, cSectorEraseWait.pollMs);
}

EKVStatus VLK4ConfigFPGAWidget::XlnFlashSectorProtectErase(unsigned port)
{
    return FlashCommand(port, cXlnProtect, cXlnProtectRegisterErase, 4, true);
}

EKVStatus VLK4ConfigFPGAWidget::XlnFlashSectorProtectProgram(unsigned port, unsigned protection)
{
    // The count of 8 is the four command bytes plus four of data. As it is above 4, FlashCommand
    // returns before the transfer is complete and the wait is done here.
    EKVStatus status = FlashCommand(port, cXlnProtect, cXlnProtectRegisterProgram, 8, true);
    if (status < 1)
    {
        return status;
    }
    uint8_t bytes[4];
    // The bytes go out in the order in which they lie in memory. On a little-endian host
    // 0x11223344 is written to the register as 0x44332211, so its lowest byte leads.
    std::memcpy(bytes, &protection, sizeof(bytes));
    status = WriteFlashData(WireWord(bytes));
    if (status < 1)
    {
        return status;
    }
    return WaitSpiInterrupt("XlnFlashCommand() wait for spi interrupt timeout");
}

EKVStatus VLK4ConfigFPGAWidget::XlnFlashSectorProtectRead(unsigned port, unsigned& protection)
{
    EKVStatus status = FlashCommand(port, cXlnProtect, cXlnProtectRegisterErase, 0, true);
    if (status < 1)
    {
        return status;
    }
    unsigned word = 0;
    status = ReadFlashData(word);
    if (status < 1)
    {
        return status;
    }
    // Undoes the packing used in XlnFlashSectorProtectProgram: the first byte received becomes the
    // first in memory.
    const uint8_t bytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                              static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
    protection = MemoryWord(bytes);
    return EKV_STATUS_SUCCESS;
}

// Shared by erase, program and verify. Address and length have to be whole 264-byte pages, and the
// range has to end within both the caller's size and the chip's own address space. A length of 0
// passes.
EKVStatus VLK4ConfigFPGAWidget::CheckInSystemRange(unsigned address, unsigned length)
{
    if (address % cInSystemPageSize != 0 || length % cInSystemPageSize != 0)
    {
        return EKV_STATUS_NOT_PAGE_ALIGNED;
    }
    // Summed at 64 bits so that a large length cannot wrap round to a small end. The largest end
    // allowed, 0x21000, is page 512 and maps to exactly 0x40000.
    const unsigned long long end = static_cast<unsigned long long>(address) + length;
    if (end > cFlashGeometry[cFlashInSystem].size ||
        end / cInSystemPageSize * cInSystemPageStride > cInSystemAddressEnd)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ConfigFPGAWidget::EraseInSystemFlash(unsigned port, unsigned address, unsigned length)
{
    EKVStatus status = CheckInSystemRange(address, length);
    if (status < 1)
    {
        return status;
    }
    status = XlnFlashProtectDisable(port);
    if (status < 1)
    {
        return status;
    }
    const unsigned firstPage = address / cInSystemPageSize;
    const unsigned endPage = firstPage + length / cInSystemPageSize;
    for (unsigned page = firstPage; page < endPage; page++)
    {
        status = XlnFlashPageErase(port, page);
        if (status < 1)
        {
            // The protection is restored even after a failure. Its own result is dropped so that
            // the caller gets the error that stopped the erase.
            XlnFlashProtectEnable(port);
            return status;
        }
    }
    // Here the result does count: if the protection cannot be restored, the call fails although
    // the pages are erased.
    return XlnFlashProtectEnable(port);
}

// Writes each page in two steps, first into the chip's buffer and then from there into the array,
// with the protection off only for the duration of the loop.
EKVStatus VLK4ConfigFPGAWidget::ProgramInSystemFlash(unsigned port, unsigned address, const uint8_t* data,
                                                     unsigned length)
{
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status = CheckInSystemRange(address, length);
    if (status < 1)
    {
        return status;
    }
    status = XlnFlashProtectDisable(port);
    if (status < 1)
    {
        return status;
    }
    const unsigned firstPage = address / cInSystemPageSize;
    const unsigned pages = length / cInSystemPageSize;
    for (unsigned i = 0; i < pages; i++)
    {
        // Offset 0 with a full 264 bytes replaces the whole buffer, so nothing from the page
        // before can end up in this one.
        status = XlnFlashWrite(port, 0, data + i * cInSystemPageSize, cInSystemPageSize);
        if (status < 1)
        {
            XlnFlashProtectEnable(port);
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "ProgramInSystemFlash() write to flash sram failed");
            return status;
        }
        status = XlnFlashProgram(port, firstPage + i);
        if (status < 1)
        {
            XlnFlashProtectEnable(port);
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "ProgramInSystemFlash() program flash page %08x failed",
                             (firstPage + i) * cInSystemPageStride);
            return status;
        }
    }
    return XlnFlashProtectEnable(port);
}

EKVStatus VLK4ConfigFPGAWidget::VerifyInSystemFlash(unsigned port, unsigned address, const uint8_t* data,
                                                    unsigned length)
{
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = CheckInSystemRange(address, length);
    if (status < 1)
    {
        return status;
    }
    const unsigned firstPage = address / cInSystemPageSize;
    const unsigned pages = length / cInSystemPageSize;
    for (unsigned i = 0; i < pages; i++)
    {
        for (unsigned word = 0; word < cInSystemPageWords; word++)
        {
            // The two addresses advance differently: word 1 of the second page is at 512 + 4 = 516
            // past the first page in the chip but at 264 + 4 = 268 in data.
            const unsigned flashAddress = (firstPage + i) * cInSystemPageStride + word * 4;
            const unsigned offset = i * cInSystemPageSize + word * 4;
            uint8_t bytes[4];
            const EKVStatus read = ReadFlashWord(port, flashAddress, true, bytes);
            if (read < 1)
            {
                return read;
            }
            // Compared as bytes in memory order, so the host's byte order has no influence on the
            // result.
            if (std::memcmp(bytes, data + offset, sizeof(bytes)) != 0)
            {
                EKVDebug::Report(
                    cReportGroup, cSeverityError, __FILE__, __LINE__,
                    "VerifyInSystemFlash() verify failed  address %08x  data %08x  expected %08x", offset,
                    MemoryWord(bytes), MemoryWord(data + offset));
                return EKV_STATUS_FAILED;
            }
        }
    }
    return EKV_STATUS_SUCCESS;
}

// The SPI flash.

EKVStatus VLK4ConfigFPGAWidget::SpnFlashReady(unsigned port, unsigned limitMs, unsigned pollMs)
{
    const uint64_t start = EKVTime::GetSystemMilliseconds();
    for (;;)
    {
        unsigned flashStatus = 0;
        const EKVStatus status = ReadFlashStatus(port, cSpnStatusRead, false, flashStatus);
        if (status < 1)
        {
            return status;
        }
        // Tested before the busy bit, so a failed erase or program is reported at once instead of
        // running into the timeout. It depends on SpnFlashIdentify having set the variant.
        if (mSpiFlashVariant == 1 && (flashStatus & cSpnErrorBits) != 0)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "SpnFlashReady() erase or write error");
            return EKV_STATUS_FAILED;
        }
        if ((flashStatus & cSpnBusyBit) == 0)
        {
            return EKV_STATUS_SUCCESS;
        }
        if (EKVTime::GetSystemMilliseconds() - start > limitMs)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "SpnFlashReady() wait for flash not busy timeout");
            return EKV_STATUS_TIMEOUT;
        }
        if (pollMs != 0)
        {
            EKVTime::Sleep(static_cast<int32_t>(pollMs));
        }
    }
}

// The chip drops the write enable after each write operation, so every status write, sector erase
// and page program has to call this first. The read-back catches a chip that did not accept it.
EKVStatus VLK4ConfigFPGAWidget::SpnFlashWriteEnable(unsigned port)
{
    EKVStatus status = FlashCommand(port, cSpnWriteEnable, 0, 1, false);
    if (status < 1)
    {
        return status;
    }
    unsigned flashStatus = 0;
    status = ReadFlashStatus(port, cSpnStatusRead, false, flashStatus);
    if (status < 1)
    {
        return status;
    }
    if ((flashStatus & cSpnWriteEnableBit) == 0)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "SpnFlashWriteEnable() flash write enable failed");
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ConfigFPGAWidget::SpnFlashWriteStatus(unsigned port, unsigned value)
{
    EKVStatus status = SpnFlashWriteEnable(port);
    if (status < 1)
    {
        return status;
    }
    // The new status is the byte right after the opcode, which is bits 23-16 of the command word:
    // 0x1C is sent as 0x011C0000. The count of 2 covers the opcode and that byte.
    status = FlashCommand(port, cSpnWriteStatus, (value & cSpnProtectMask) << 16, 2, false);
    if (status < 1)
    {
        return status;
    }
    status = SpnFlashReady(port, cSpnWriteWait.limitMs, cSpnWriteWait.pollMs);
    if (status < 1)
    {
        return status;
    }
    unsigned flashStatus = 0;
    status = ReadFlashStatus(port, cSpnStatusRead, false, flashStatus);
    if (status < 1)
    {
        return status;
    }
    // Only the protection bits are compared, since the busy and write enable bits change by
    // themselves.
    if ((flashStatus & cSpnProtectMask) != (value & cSpnProtectMask))
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "SpnFlashWriteStatus() flash status write failed");
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ConfigFPGAWidget::SpnFlashProtectDisable(unsigned port)
{
    const EKVStatus status = SpnFlashWriteStatus(port, 0);
    if (status < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "SpnFlashProtectDisable() flash protect disable failed");
    }
    return status;
}

EKVStatus VLK4ConfigFPGAWidget::SpnFlashProtectEnable(unsigned port)
{
    const EKVStatus status =
        SpnFlashWriteStatus(port, mSpiFlashVariant == 1 ? cSpnProtectAll : cSpnProtectAllOther);
    if (status < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "SpnFlashProtectEnable() flash protect enable failed");
    }
    return status;
}

EKVStatus VLK4ConfigFPGAWidget::SpnFlashSectorErase(unsigned port, unsigned address)
{
    EKVStatus status = SpnFlashWriteEnable(port);
    if (status < 1)
    {
        return status;
    }
    status = FlashCommand(port, cSpnSectorErase, address, 4, false);
    if (status < 1)
    {
        return status;
    }
    return SpnFlashReady(port, cSectorEraseWait.limitMs, cSectorEraseWait.pollMs);
}

// Programs one page. The length should be a nonzero multiple of 4 and should not cross a 256-byte
// page; the call from ProgramExternalFlash passes exactly one aligned page.
EKVStatus VLK4ConfigFPGAWidget::SpnFlashProgram(unsigned port, unsigned address, const uint8_t* data,
                                                unsigned length)
{
    EKVStatus status = SpnFlashWriteEnable(port);
    if (status < 1)
    {
        return status;
    }
    // For a full page the count is 256 + 4 = 260. That is above 4, so FlashCommand returns early
    // and the 64 data words follow here.
    status = FlashCommand(port, cSpnPageProgram, address & ~3u, (length + 4) & ~3u, false);
    if (status < 1)
    {
        return status;
    }
    for (unsigned word = 0; word < length / 4; word++)
    {
        status = WriteFlashData(WireWord(data + 4 * word));
        if (status < 1)
        {
            return status;
        }
    }
    status = WaitSpiInterrupt("SpnFlashProgram() wait for spi interrupt timeout");
    if (status < 1)
    {
        return status;
    }
    // The interrupt shows that the page has reached the chip; programming starts after that, and
    // the next command has to wait until it is done.
    return SpnFlashReady(port, cSpnWriteWait.limitMs, cSpnWriteWait.pollMs);
}

// Finds out which status layout the chip uses. There is one mSpiFlashVariant for all ports, so it
// is determined again at the start of every erase or program run.
EKVStatus VLK4ConfigFPGAWidget::SpnFlashIdentify(unsigned port)
{
    unsigned reply = 0;
    // Both replies go into the same variable, so the one to cSpnIdentification, sent last, decides
    // the variant.
    for (unsigned code : {cSpnManufacturerId, cSpnIdentification})
    {
        EKVStatus status = FlashCommand(port, code, 0, 0, false);
        if (status < 1)
        {
            return status;
        }
        status = ReadFlashData(reply);
        if (status < 1)
        {
            return status;
        }
    }
    mSpiFlashVariant = (reply >> 16) == cSpnVariantId ? 1 : 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ConfigFPGAWidget::EraseExternalFlash(unsigned port, unsigned address, unsigned length)
{
    if (address % cSpiSectorSize != 0 || length % cSpiSectorSize != 0)
    {
        return EKV_STATUS_NOT_PAGE_ALIGNED;
    }
    // The count is reset before the total is set, as getProgress expects. A length of 0x20000
    // makes two steps.
    mProgressCount = 0;
    mProgressTotal = length / cSpiSectorSize;
    // Formed at 64 bits: a length near the top of the word must not wrap back into the flash.
    if (address >= cSpiFlashEnd || static_cast<unsigned long long>(address) + length > cSpiFlashEnd)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The lambda captures by reference, which is fine because RunUnprotectedSpi calls it only
    // before it returns.
    return RunUnprotectedSpi(port, length / cSpiSectorSize,
                             [&](unsigned sector)
                             {
                                 const unsigned sectorAddress = address + sector * cSpiSectorSize;
                                 const EKVStatus erased = SpnFlashSectorErase(port, sectorAddress);
                                 if (erased < 1)
                                 {
                                     EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                                                      "EraseExternalFlash() erase flash failed  address %08x",
                                                      sectorAddress);
                                 }
                                 return erased;
                             });
}

// Programs page by page under RunUnprotectedSpi, with progress counted in 256-byte pages. Each
// page is reported by its flash address if it fails.
EKVStatus VLK4ConfigFPGAWidget::ProgramExternalFlash(unsigned port, unsigned address, const uint8_t* data,
                                                     unsigned length)
{
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (address % cSpiPageSize != 0 || length % cSpiPageSize != 0)
    {
        return EKV_STATUS_NOT_PAGE_ALIGNED;
    }
    mProgressCount = 0;
    mProgressTotal = length / cSpiPageSize;
    if (address >= cSpiFlashEnd || static_cast<unsigned long long>(address) + length > cSpiFlashEnd)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return RunUnprotectedSpi(
        port, length / cSpiPageSize,
        [&](unsigned page)
        {
            const unsigned pageAddress = address + page * cSpiPageSize;
            const EKVStatus programmed =
                SpnFlashProgram(port, pageAddress, data + page * cSpiPageSize, cSpiPageSize);
            if (programmed < 1)
            {
                EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                                 "ProgramExternalFlash() flash page program failed  address %08x",
                                 pageAddress);
            }
            return programmed;
        });
}

// Frame shared by SPI erase and program: identify the chip, lift the protection, run the steps in
// order, restore the protection. Identification comes first because the ready poll and the
// protection pattern both depend on the variant. The caller sets the progress total beforehand, in
// the same unit as steps.
EKVStatus VLK4ConfigFPGAWidget::RunUnprotectedSpi(unsigned port, unsigned steps,
                                                  const std::function<EKVStatus(unsigned step)>& step)
{
    EKVStatus status = SpnFlashIdentify(port);
    if (status < 1)
    {
        return status;
    }
    status = SpnFlashProtectDisable(port);
    if (status < 1)
    {
        return status;
    }
    for (unsigned index = 0; index < steps; index++)
    {
        status = step(index);
        if (status < 1)
        {
            // The protection goes back on however the steps ended.
            SpnFlashProtectEnable(port);
            // The counters are not cleared here, so getProgress keeps showing how far the run
            // came: with 2 of 8 steps done it stays at 25 until the next SPI operation.
            return status;
        }
        // Counted only after the step has succeeded, so a step in progress does not appear as
        // done.
        mProgressCount = index + 1;
    }
    status = SpnFlashProtectEnable(port);
    if (status < 1)
    {
        return status;
    }
    mProgressCount = 0;
    mProgressTotal = 0;
    return EKV_STATUS_SUCCESS;
}

// Needs neither identification nor a change of protection, as it only reads. Progress is counted
// in words, so a 256-byte page adds 64 to the total.
EKVStatus VLK4ConfigFPGAWidget::VerifyExternalFlash(unsigned port, unsigned address, const uint8_t* data,
                                                    unsigned length)
{
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (address % cSpiPageSize != 0 || length % cSpiPageSize != 0)
    {
        return EKV_STATUS_NOT_PAGE_ALIGNED;
    }
    if (address >= cSpiFlashEnd || static_cast<unsigned long long>(address) + length > cSpiFlashEnd)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mProgressCount = 0;
    mProgressTotal = length / 4;
    for (unsigned word = 0; word < length / 4; word++)
    {
        const unsigned flashAddress = address + word * 4;
        uint8_t bytes[4];
        const EKVStatus status = ReadFlashWord(port, flashAddress, false, bytes);
        if (status < 1)
        {
            return status;
        }
        if (std::memcmp(bytes, data + word * 4, sizeof(bytes)) != 0)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "VerifyExternalFlash() verify failed  address %08x  data %08x  expected %08x",
                             flashAddress, MemoryWord(bytes), MemoryWord(data + word * 4));
            // As with a failed read above, the progress stays at the word that was reached.
            return EKV_STATUS_FAILED;
        }
        mProgressCount = word + 1;
    }
    mProgressCount = 0;
    mProgressTotal = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ConfigFPGAWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ConfigFPGARegisterIndex);
}
