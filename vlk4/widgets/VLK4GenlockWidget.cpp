/*
 * Drives a clock chip over I2C and reports on the reference signal it sees. Initialize must run
 * first, because it creates the I2C object that the chip operations go through; they fail without
 * it. InitializeHardware then resets the chip and starts it. Both steps send a three-item register
 * list ending in the instance's crosspoint mode, while the reference queries read one register and
 * turn it into a lock flag or a video format.
 */
#include "vlk4/widgets/VLK4GenlockWidget.h"

#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4I2cIo.h"
#include "vlk4/device/VLK4_I2cIoRegisterLoadItem.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <array>
#include <iterator>

namespace
{

// The chip's registers: "LockStatus", "DevCtl", "OutputModeMisc", "InputFormat", and the three written once
// after a reset.
constexpr unsigned char cLockStatus = 0x02;
constexpr unsigned char cDeviceControl = 0x05;
constexpr unsigned char cOutputMode = 0x09;
constexpr unsigned char cInputFormat = 0x20;
// ORed into the control register's current value by ResetLMH1983: a register that reads 0x29 is
// written back as 0xA9.
constexpr unsigned char cReset = 0x80;
// Used as a lower bound on an unsigned byte, which is the same as asking for all four high bits:
// 0xF0 to 0xFF pass, 0xEF does not.
constexpr unsigned char cLocked = 0xF0;
// Keeps the low six bits, so a code runs from 0 to 63 while the format table covers 0 to 24.
constexpr unsigned char cFormatCode = 0x3F;

struct SingleWrite
{
    unsigned char reg;
    unsigned char value;
};
constexpr SingleWrite cAfterReset[] = {{0x1B, 0x16}, {0x1C, 0x1F}, {0x2D, 0x01}};

// Each call copies a list and fills in its own values: no call changes what a later one starts from.
using LoadList = std::array<VLK4_I2cIoRegisterLoadItem, 3>;
// MultiRegisterWrite gets a bare pointer and no length; the last item alone carries 1 in its third
// field. The mode item's 0x00 is replaced before sending.
constexpr LoadList cStartList = {{{cDeviceControl, 0x29, 0}, {cOutputMode, 0x02, 0}, {cOutputMode, 0x00, 1}}};
constexpr LoadList cResetList = {{{cDeviceControl, 0x00, 0}, {cOutputMode, 0x02, 0}, {cOutputMode, 0x00, 1}}};
// Positions, in both lists, of the items patched at run time; they must follow if the lists are
// reordered.
constexpr size_t cControlItem = 0;
constexpr size_t cModeItem = 2;

#define F(name) VLK4_VideoFormat_##name

// The format of each code the chip reports for its reference.
constexpr VLK4VideoFormat cRegisterToVideoFormat[] = {
    F(720x486i_2997),   F(720x576i_2500),   F(720x486p_5994),   F(720x576p_5000),     F(1280x720p_6000),
    F(1280x720p_5994),  F(1280x720p_5000),  F(1280x720p_3000),  F(1280x720p_2997),    F(1280x720p_2500),
    F(1280x720p_2400),  F(1280x720p_2398),  F(1920x1080p_6000), F(1920x1080p_5994),   F(1920x1080p_5000),
    F(1920x1080p_3000), F(1920x1080p_2997), F(1920x1080p_2500), F(1920x1080p_2400),   F(1920x1080p_2398),
    F(1920x1080i_3000), F(1920x1080i_2997), F(1920x1080i_2500), F(1920x1080psf_2400), F(1920x1080psf_2398),
};

#undef F

// The chip's code is the index into the table, so a dropped or added row would shift the formats
// behind it: code 4 is 1280x720p_6000, code 24 the last row.
static_assert(std::size(cRegisterToVideoFormat) == 25);

} // namespace

VLK4GenlockWidget::VLK4GenlockWidget()
    : VLK4FeatureWidget(VLK4_Feature_GenlockWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

// Defined here, where VLK4I2cIo is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
VLK4GenlockWidget::~VLK4GenlockWidget() = default;

EKVStatus VLK4GenlockWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // Instances count from 0: with two values reported, 0 and 1 pass and 2 is absent.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_GenlockWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    mpI2cIo = std::make_unique<VLK4I2cIo>();
    return mpI2cIo->Initialize(mpRegisterCache, static_cast<unsigned>(mRegisterOffset), cDeviceAddress);
}

EKVStatus VLK4GenlockWidget::InitializeHardware()
{
    const EKVStatus status = ResetLMH1983();
    if (status <= 0)
    {
        return status;
    }
    // Start has to come second: the reset list wrote the control register with its 0x80 bit set,
    // and the start list writes 0x29, which has that bit clear.
    return Start();
}

EKVStatus VLK4GenlockWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4GenlockRegisterIndex);
}

unsigned char VLK4GenlockWidget::CrosspointMode() const
{
    if (mpDeviceFeatures == nullptr || !mpDeviceFeatures->QueryExist(VLK4_Feature_GenlockWidget_XptMode))
    {
        return 0x00;
    }
    return static_cast<unsigned char>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_GenlockWidget_XptMode, static_cast<uint32_t>(mIndex)));
}

EKVStatus VLK4GenlockWidget::Start()
{
    if (mpI2cIo == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    LoadList items = cStartList;
    items[cModeItem].value = CrosspointMode();
    return mpI2cIo->MultiRegisterWrite(items.data());
}

bool VLK4GenlockWidget::IsLocked()
{
    unsigned char status = 0;
    return mpI2cIo != nullptr && mpI2cIo->RegisterRead(cLockStatus, status) == EKV_STATUS_SUCCESS &&
           status >= cLocked;
}

EKVStatus VLK4GenlockWidget::GetReferenceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mpI2cIo == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned char value = 0;
    const EKVStatus status = mpI2cIo->RegisterRead(cInputFormat, value);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The two high bits are not part of the code: 0xC5 gives 5, which is 1280x720p_5994.
    const unsigned code = value & cFormatCode;
    if (code < std::size(cRegisterToVideoFormat))
    {
        configuration->SetDefaultFormat(cRegisterToVideoFormat[code]);
    }
    else
    {
        // Codes 25 to 63 still end in success, so a caller has to look at the format and not just
        // the status.
        configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4GenlockWidget::GetReferenceFormat(VLK4VideoFormat& format)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = GetReferenceConfiguration(&configuration);
    if (status != EKV_STATUS_SUCCESS)
    {
        format = VLK4_VideoFormat_Unknown;
        return status;
    }
    return configuration.GetVideoFormat(format);
}

EKVStatus VLK4GenlockWidget::ResetI2c()
{
    if (mpI2cIo == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpI2cIo->Reset();
}

EKVStatus VLK4GenlockWidget::ResetLMH1983()
{
    if (mpI2cIo == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const unsigned char mode = CrosspointMode();
    unsigned char control = 0;
    const EKVStatus read = mpI2cIo->RegisterRead(cDeviceControl, control);
    if (read != EKV_STATUS_SUCCESS)
    {
        return read;
    }
    LoadList items = cResetList;
    items[cControlItem].value = static_cast<unsigned char>(control | cReset);
    items[cModeItem].value = mode;
    const EKVStatus status = mpI2cIo->MultiRegisterWrite(items.data());
    EKVTime::Sleep(cResetMilliseconds);
    // The three settings after the pause are written one at a time and left unchecked: the status is the
    // reset list's.
    for (const SingleWrite& write : cAfterReset)
    {
        mpI2cIo->RegisterWrite(write.reg, write.value);
    }
    return status;
}

EKVStatus VLK4GenlockWidget::PeekLMH1983Register(unsigned char reg, unsigned char& value)
{
    if (mpI2cIo == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned char read = 0;
    const EKVStatus status = mpI2cIo->RegisterRead(reg, read);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4GenlockWidget::PokeLMH1983Register(unsigned char reg, unsigned char value)
{
    if (mpI2cIo == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Neither register nor value is checked. A bit poked into the control register is written back
    // by ResetLMH1983 and lasts until Start writes its fixed value.
    return mpI2cIo->RegisterWrite(reg, value);
}
