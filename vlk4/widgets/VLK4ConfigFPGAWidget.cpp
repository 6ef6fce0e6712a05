#include "vlk4/widgets/VLK4ConfigFPGAWidget.h"

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <cstring>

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

constexpr unsigned cConfigKindXilinx = 1;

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

constexpr unsigned cInSystemPageSize = 264;
constexpr unsigned cInSystemPageStride = 512;
constexpr unsigned cReadCommand = 0x03;
constexpr unsigned cConfigChunkBytes = 4096;
constexpr unsigned cSpiWaitMs = 100;
constexpr unsigned cConfigBitWaitMs = 100;
constexpr unsigned cConfigBitPollMs = 10;

// The configuration status has eight bits per port; only ports 0 to 3 have INIT and DONE bits.
constexpr unsigned cInitBit = 1;
constexpr unsigned cDoneBit = 2;
bool ConfigBit(unsigned status, unsigned port, unsigned bit)
{
    const unsigned position = 8 * port + bit;
    return position < 32 && ((status >> position) & 1u) != 0;
}
} // namespace

VLK4ConfigFPGAWidget::VLK4ConfigFPGAWidget()
    : VLK4FeatureWidget(VLK4_Feature_ConfigFPGAWidget, Placement::Video, cNoFeature),
      mSpiInterruptMask(0), mConfigPorts{}, mFlashPorts{}
{
}

EKVStatus VLK4ConfigFPGAWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    mSpiInterruptMask = static_cast<unsigned long long>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_InterruptSource_SPIMaster, 0));
    for (unsigned port = 0; port < cPortCount; port++)
    {
        mConfigPorts[port] = 0;
        mFlashPorts[port] = cFlashNone;
    }
    const uint32_t index = static_cast<uint32_t>(instance);
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_ConfigWidgetConfigPortFeature) > index)
    {
        const _VLK4Feature ports =
            mpDeviceFeatures->QueryFeature(VLK4_Feature_ConfigWidgetConfigPortFeature, index);
        const uint32_t count = mpDeviceFeatures->QueryNumValues(ports);
        for (uint32_t port = 0; port < count && port < cPortCount; port++)
        {
            const char* kind = mpDeviceFeatures->QueryString(ports, port);
            if (kind != nullptr && std::strcmp(kind, "Xilinx0") == 0)
            {
                mConfigPorts[port] = cConfigKindXilinx;
            }
        }
    }
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_ConfigWidgetFlashPortFeature) > index)
    {
        const _VLK4Feature ports =
            mpDeviceFeatures->QueryFeature(VLK4_Feature_ConfigWidgetFlashPortFeature, index);
        const uint32_t count = mpDeviceFeatures->QueryNumValues(ports);
        for (uint32_t port = 0; port < count && port < cPortCount; port++)
        {
            const char* kind = mpDeviceFeatures->QueryString(ports, port);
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

EKVStatus VLK4ConfigFPGAWidget::ConfigureQuery(unsigned port)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mConfigPorts[port] != 0 ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus VLK4ConfigFPGAWidget::ConfigureFPGA(unsigned port, void* data, unsigned size)
{
    if (port >= cPortCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (mConfigPorts[port] != cConfigKindXilinx)
    {
        return EKV_STATUS_FAILED;
    }
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Start: pulse the program line, then the FPGA raises INIT when it is ready for data.
    EKVStatus status = VerifyWriteConfigControl(port << 28);
    if (status < 1)
    {
        return status;
    }
    EKVTime::Sleep(2);
    status = VerifyWriteConfigControl(port << 28 | 1u);
    if (status < 1)
    {
        return status;
    }
    EKVTime::Sleep(100);
    status = WaitConfigBit(port, cInitBit, true, "XlnConfigInitState() wait for config init bit %s timeout");
    if (status < 1)
    {
        return status;
    }

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const unsigned total = size & 0x0FFFFFFEu;
    unsigned written = 0;
    while (written < total)
    {
        const unsigned chunk = total - written < cConfigChunkBytes ? total - written : cConfigChunkBytes;
        status = mpInterruptLink->InterruptClear(mSpiInterruptMask);
        if (status < 1)
        {
            return status;
        }
        for (unsigned i = 0; i < chunk; i += 2)
        {
            const unsigned word = static_cast<unsigned>(bytes[written + i]) << 8 | bytes[written + i + 1];
            status = WriteConfigData(word);
            if (status < 1)
            {
                return status;
            }
        }
        written += chunk;
        status = mpInterruptLink->InterruptWait(mSpiInterruptMask, cSpiWaitMs, nullptr);
        if (status < 1)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "XlnConfigWrite() wait for spi interrupt timeout");
            return status;
        }
        unsigned configStatus = 0;
        status = ReadConfigStatus(configStatus);
        if (status < 1)
        {
            return status;
        }
        if (!ConfigBit(configStatus, port, cInitBit))
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             "XlnConfigWrite() ninit failure, written=%d out of %d",
                             static_cast<int>(written), static_cast<int>(size));
            return EKV_STATUS_FAILED;
        }
    }
    return WaitConfigBit(port, cDoneBit, true, "XlnConfigDoneState() wait for config done bit %s timeout");
}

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

EKVStatus VLK4ConfigFPGAWidget::FlashCommand(unsigned port, unsigned code, unsigned address, unsigned count,
                                             bool inSystem)
{
    EKVStatus status = mpInterruptLink->InterruptClear(mSpiInterruptMask);
    if (status < 1)
    {
        return status;
    }
    status = WriteFlashByteCount(port << 28 | (count & 0x0FFFFFFFu));
    if (status < 1)
    {
        return status;
    }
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
    if (count > 0)
    {
        status = WriteFlashData(0);
        if (status < 1)
        {
            return status;
        }
    }
    status = mpInterruptLink->InterruptWait(mSpiInterruptMask, cSpiWaitMs, nullptr);
    if (status < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         inSystem ? "XlnFlashCommand() wait for spi interrupt timeout"
                                  : "SpnFlashCommand() wait for spi interrupt timeout");
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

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

EKVStatus VLK4ConfigFPGAWidget::ReadFlashWords(unsigned port, unsigned start, unsigned length, unsigned end,
                                               bool inSystem, void* data)
{
    if (length > end - start)
    {
        length = end - start;
    }
    if (length == 0)
    {
        return EKV_STATUS_FAILED;
    }
    uint8_t* out = static_cast<uint8_t*>(data);
    for (unsigned offset = 0; offset < length; offset += 4)
    {
        const unsigned byteAddress = start + offset;
        // The in-system flash keeps its 264-byte pages at a stride of 512.
        const unsigned flashAddress =
            inSystem ? byteAddress / cInSystemPageSize * cInSystemPageStride + byteAddress % cInSystemPageSize
                     : byteAddress;
        const EKVStatus status = ReadFlashWord(port, flashAddress, inSystem, out + offset);
        if (status < 1)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             inSystem ? "ReadInSystemFlash() read failed  address %08x"
                                      : "ReadExternalFlash() read failed  address %08x",
                             flashAddress);
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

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
    const unsigned end = cFlashGeometry[kind].size;
    const unsigned start = address & ~3u;
    if (start >= end)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const unsigned long long rounded = (static_cast<unsigned long long>(length) + 3) & ~3ull;
    const unsigned words = rounded > end ? end : static_cast<unsigned>(rounded);
    return ReadFlashWords(port, start, words, end, kind == cFlashInSystem, data);
}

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
    dna = static_cast<unsigned long long>(high) << 32 | low;
    return status;
}

EKVStatus VLK4ConfigFPGAWidget::GetFirmwareVersion(unsigned& version)
{
    return ReadRegister(cFirmwareVersion, version);
}
