/*
 * Programs a sync generator through a few bit fields and reads back what it follows. The
 * configuration and transport last given are kept in virtual registers, so the class itself adds
 * only two base addresses, which Initialize fills and the register helpers rely on.
 * SetConfiguration is the main path: it saves both objects, then sets the input side from the
 * configuration and the output side from the transport. The getters go the other way and turn
 * codes into sources, rates and formats by searching constant tables. A status below 1 counts as
 * failure and ends a sequence of writes at once.
 */
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"

#include <iterator>

namespace
{

// "Standard and Frame Rate" (0), "Output Frame Rate" (1), the two delays (2, 3) and "External Reference
// and Genlock" (4).
constexpr VLK4RegisterField cFrameRate = {0, 0, 4};
// Fields are given as word, lowest bit and width, so this is bit 5 of word 0. The input rate, scan
// mode, reference source and clock share that word, while the output rate and scan mode have word
// 1.
constexpr VLK4RegisterField cProgressive = {0, 5, 1};
constexpr VLK4RegisterField cReferenceSource = {0, 12, 4};
// Reads as 148.5 MHz when set and 148.35 MHz when clear.
constexpr VLK4RegisterField cClockRate = {0, 20, 1};
constexpr VLK4RegisterField cI2CMode = {0, 28, 1};
constexpr VLK4RegisterField cOutputFrameRate = {1, 0, 4};
constexpr VLK4RegisterField cOutputProgressive = {1, 5, 1};
constexpr VLK4RegisterField cFrameBufferOutputDelay = VLK4WholeRegister(2);
constexpr VLK4RegisterField cVideoOutputDelay = VLK4WholeRegister(3);
// The same word 4 that the narrower fields below pick apart; it is read whole only to test the
// lock bits.
constexpr VLK4RegisterField cReferenceStatus = VLK4WholeRegister(4);
constexpr VLK4RegisterField cReferenceLines = {4, 0, 3};
constexpr VLK4RegisterField cReferenceRate = {4, 4, 4};
constexpr VLK4RegisterField cReferenceProgressive = {4, 12, 1};
constexpr VLK4RegisterField cGenlockFormat = {4, 16, 8};
// Bits 24 to 27 of the status word, just above the genlock format in bits 16 to 23. This is a mask
// on the whole word, not a shifted field value.
constexpr uint32_t cAllLocks = 0xFu << 24;

// The rates past the shared codes that the generator runs.
constexpr VLK4HardwareRateCode::Extra cSyncExtras[] = {
    {9, VLK4_VideoRate_4800},
    {10, VLK4_VideoRate_9600},
    {11, VLK4_VideoRate_12000},
    {12, VLK4_VideoRate_4795},
};

// Asks the shared code table for each rate in turn, with the extras above added. It runs at
// compile time, which lets the assertion below check the result.
constexpr std::array<uint32_t, cVLK4VideoRateCount> MakeRateCodes()
{
    std::array<uint32_t, cVLK4VideoRateCount> codes{};
    for (uint32_t rate = 0; rate < cVLK4VideoRateCount; rate++)
    {
        codes[rate] = VLK4HardwareRateCode::ToCode(static_cast<VLK4VideoRate>(rate), cSyncExtras);
    }
    return codes;
}

constexpr std::array<uint32_t, cVLK4VideoRateCount> cRateCodes = MakeRateCodes();
// One sample of each kind: 23.98 has a shared code, 47.95 and 120 get theirs from the extras, and
// 95.90 has none and so stays 0.
static_assert(cRateCodes[VLK4_VideoRate_2398] == 7 && cRateCodes[VLK4_VideoRate_4795] == 12 &&
              cRateCodes[VLK4_VideoRate_12000] == 11 && cRateCodes[VLK4_VideoRate_9590] == 0);

#define F(name) VLK4_VideoFormat_##name

// The format of each genlock code; codes past the table (the audio and H-sync locks) have none, except
// the 28 MHz H-sync lock that the decoder answers with the saved format.
constexpr VLK4VideoFormat cGenlockFormats[] = {
    F(720x486i_2997),   F(720x576i_2500),   F(720x486p_5994),   F(720x576p_5000),   F(1280x720p_6000),
    F(1280x720p_5994),  F(1280x720p_5000),  F(1280x720p_3000),  F(1280x720p_2997),  F(1280x720p_2500),
    F(1280x720p_2400),  F(1280x720p_2398),  F(1920x1080p_6000), F(1920x1080p_5994), F(1920x1080p_5000),
    F(1920x1080p_3000), F(1920x1080p_2997), F(1920x1080p_2500), F(1920x1080p_2400), F(1920x1080p_2398),
    F(1920x1080i_3000), F(1920x1080i_2997), F(1920x1080i_2500),
};
// The position is the code, so an entry inserted or dropped shifts the meaning of those after it.
// Code 0 is 486i 29.97, 12 is 1080p 60 and 22 is 1080i 25.
static_assert(std::size(cGenlockFormats) == 23);
// Lies past the end of the table, so GetLockFormat has to test for it before the lookup.
constexpr unsigned cGenlockSavedFormat = 29;

// One reference the status decodes: its lines code, rate code and the formats when interlaced and when
// progressive.
struct ReferenceRow
{
    unsigned lines;
    unsigned rate;
    VLK4VideoFormat interlaced;
    // Equal to the interlaced entry in rows where the scan bit makes no difference; the pair
    // differs only for lines code 4 with rate codes 3 to 6.
    VLK4VideoFormat progressive;
};

// clang-format off
constexpr ReferenceRow cReferences[] = {
    {1, 2, F(720x486p_5994), F(720x486p_5994)},
    {1, 4, F(720x486i_2997), F(720x486i_2997)},
    {1, 6, F(720x486psf_2400), F(720x486psf_2400)},
    {1, 7, F(720x486psf_2398), F(720x486psf_2398)},
    {2, 5, F(720x576i_2500), F(720x576i_2500)},
    {2, 8, F(720x576p_5000), F(720x576p_5000)},
    {3, 1, F(1280x720p_6000), F(1280x720p_6000)},
    {3, 2, F(1280x720p_5994), F(1280x720p_5994)},
    {3, 3, F(1280x720p_3000), F(1280x720p_3000)},
    {3, 4, F(1280x720p_2997), F(1280x720p_2997)},
    {3, 5, F(1280x720p_2500), F(1280x720p_2500)},
    {3, 6, F(1280x720p_2400), F(1280x720p_2400)},
    {3, 7, F(1280x720p_2398), F(1280x720p_2398)},
    {3, 8, F(1280x720p_5000), F(1280x720p_5000)},
    {4, 1, F(1920x1080p_6000), F(1920x1080p_6000)},
    {4, 2, F(1920x1080p_5994), F(1920x1080p_5994)},
    {4, 3, F(1920x1080i_3000), F(1920x1080p_3000)},
    {4, 4, F(1920x1080i_2997), F(1920x1080p_2997)},
    {4, 5, F(1920x1080i_2500), F(1920x1080p_2500)},
    {4, 6, F(2048x1080psf_2400), F(1920x1080p_2400)},
    {4, 7, F(1920x1080p_2398), F(1920x1080p_2398)},
    {4, 8, F(1920x1080p_5000), F(1920x1080p_5000)},
};
// clang-format on

#undef F

// Each pair of lines and rate codes occurs once, so the search gives the same answer whatever the
// row order.
static_assert(std::size(cReferences) == 22);

} // namespace

// Copied from a compile-time constant, so it is already filled in when other static objects are
// constructed.
const std::array<uint32_t, cVLK4VideoRateCount> VLK4SyncGeneratorWidget::frameRateToRegister = cRateCodes;

// Indexed by the source enumeration, so the order must follow it. The array is sized by the
// enumeration's count: a source added there without an entry here would get a zero value rather
// than cNoFeature, and the compiler would not object.
const std::array<_VLK4Feature, cVLK4SyncGeneratorReferenceSourceCount> VLK4SyncGeneratorWidget::widgetToFeature = {
    VLK4FeatureWidget::cNoFeature,
    VLK4_Feature_SyncGeneratorWidgetSourceExternal,
    VLK4_Feature_SyncGeneratorWidgetSourceFreeRun,
    VLK4_Feature_SyncGeneratorWidgetSourceSDIIn1,
    VLK4_Feature_SyncGeneratorWidgetSourceSDIIn2,
    VLK4_Feature_SyncGeneratorWidgetSourceSDIIn3,
    VLK4_Feature_SyncGeneratorWidgetSourceSDIIn4,
    VLK4_Feature_SyncGeneratorWidgetSourceFiberIn1,
    VLK4_Feature_SyncGeneratorWidgetSourceFiberIn2,
    VLK4_Feature_SyncGeneratorWidgetSourceHDMIIn1,
    VLK4_Feature_SyncGeneratorWidgetSourceCompositeIn1,
    VLK4_Feature_SyncGeneratorWidgetSourceComponentIn1,
};

VLK4SyncGeneratorWidget::VLK4SyncGeneratorWidget()
    : VLK4FeatureWidget(VLK4_Feature_SyncGeneratorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SyncGeneratorVirtual),
      mRegisterBase(0), mVirtualRegisterBase(0)
{
    // SaveConfiguration and the read methods keep their state in virtual registers, so this widget
    // cannot work with its hardware registers alone.
    NeedVirtualRegisters();
}

VLK4SyncGeneratorWidget::~VLK4SyncGeneratorWidget() = default;

// The base class goes first, because the check and the two offsets below use members it provides.
// Until this succeeds both bases stay 0, so no register method should be called earlier.
EKVStatus VLK4SyncGeneratorWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Instances count from 0: on a device with one generator, instance 0 passes and instance 1 is
    // refused because 1 <= 1.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_SyncGeneratorWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    mVirtualRegisterBase = static_cast<uint32_t>(mVirtualRegisterOffset);
    return EKV_STATUS_SUCCESS;
}

// Leaves the rates, scan modes, reference and clock as they are; those wait for SetConfiguration
// and SetReferenceSource.
EKVStatus VLK4SyncGeneratorWidget::InitializeHardware()
{
    EKVStatus status = SetFrameBufferOutputDelay(0);
    if (status < 1)
    {
        return status;
    }
    status = SetVideoOutputDelay(512);
    if (status < 1)
    {
        return status;
    }
    // Default objects are saved so that a read before the first SetConfiguration finds a
    // well-formed state instead of whatever the virtual registers held.
    VLK4VideoConfiguration configuration;
    VLK4SDITransport transport;
    return SaveConfiguration(configuration, transport);
}

// A device without the generator is not an error: success is returned with nothing indexed.
EKVStatus VLK4SyncGeneratorWidget::BuildRegisterIndex()
{
    if (mpDeviceFeatures == nullptr || !mpDeviceFeatures->QueryExist(VLK4_Feature_SyncGeneratorWidget))
    {
        return EKV_STATUS_SUCCESS;
    }
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SyncGeneratorRegisterIndex);
}

// Adds the instance's base to the field's word, so the field constants serve every instance.
// Without a register cache it fails and leaves the value alone.
EKVStatus VLK4SyncGeneratorWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Read(mpRegisterCache, mRegisterBase, value);
}

EKVStatus VLK4SyncGeneratorWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Write(mpRegisterCache, mRegisterBase, value);
}

// Same as ReadField but relative to the virtual base, and for a whole word rather than a bit
// field.
EKVStatus VLK4SyncGeneratorWidget::ReadVirtualWord(unsigned word, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return VLK4WholeRegister(word).Read(mpRegisterCache, mVirtualRegisterBase, value);
}

EKVStatus VLK4SyncGeneratorWidget::WriteVirtualWord(unsigned word, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return VLK4WholeRegister(word).Write(mpRegisterCache, mVirtualRegisterBase, value);
}

// The configuration starts at virtual word 0 and the transport at word 16, so the first must fit
// in 16 words. The third generation keeps its own values from word 32 on, which limits the
// transport to 16 words too. If the second write fails, the new configuration is already stored
// beside the old transport.
EKVStatus VLK4SyncGeneratorWidget::SaveConfiguration(VLK4VideoConfiguration& configuration,
                                                     VLK4SDITransport& transport)
{
    const EKVStatus status = WriteVirtualState(&configuration, mVirtualRegisterBase + cConfigurationWord);
    if (status < 1)
    {
        return status;
    }
    return WriteVirtualState(&transport, mVirtualRegisterBase + cTransportWord);
}

EKVStatus VLK4SyncGeneratorWidget::ReadConfiguration(VLK4VideoConfiguration& configuration)
{
    return ReadVirtualState(&configuration, mVirtualRegisterBase + cConfigurationWord);
}

EKVStatus VLK4SyncGeneratorWidget::ReadTransport(VLK4SDITransport& transport)
{
    return ReadVirtualState(&transport, mVirtualRegisterBase + cTransportWord);
}

EKVStatus VLK4SyncGeneratorWidget::SetReferenceSource(VLK4SyncGeneratorReferenceSource source)
{
    // Must come before the table is indexed, as the enumeration value is used directly as the
    // position.
    if (source >= cVLK4SyncGeneratorReferenceSourceCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const _VLK4Feature feature = widgetToFeature[source];
    if (mpDeviceFeatures == nullptr || feature == cNoFeature || !mpDeviceFeatures->QueryExist(feature))
    {
        return EKV_STATUS_ABSENT;
    }
    // The code comes from the device's feature value, so the same source can have different codes
    // on different devices.
    return WriteField(cReferenceSource, static_cast<unsigned>(mpDeviceFeatures->QueryInteger(feature, 0)));
}

// Reverses SetReferenceSource by comparing the code with the feature value of each source the
// device has. A code that matches none gives Unknown with a success status, so callers must look
// at the source as well as the status.
EKVStatus VLK4SyncGeneratorWidget::GetReferenceSource(VLK4SyncGeneratorReferenceSource& source)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cReferenceSource, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        source = VLK4_SyncGeneratorReferenceSource_Unknown;
        return status;
    }
    source = VLK4_SyncGeneratorReferenceSource_Unknown;
    for (uint32_t index = 0; index < widgetToFeature.size(); index++)
    {
        const _VLK4Feature feature = widgetToFeature[index];
        if (feature != cNoFeature && mpDeviceFeatures->QueryExist(feature) &&
            static_cast<unsigned>(mpDeviceFeatures->QueryInteger(feature, 0)) == code)
        {
            source = static_cast<VLK4SyncGeneratorReferenceSource>(index);
            break;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// The steps are not undone on failure: an error midway leaves the new configuration saved and the
// earlier fields written, with the later ones still at their old values. Calling it again with the
// same arguments rewrites everything.
EKVStatus VLK4SyncGeneratorWidget::SetConfiguration(VLK4VideoConfiguration* configuration,
                                                    VLK4SDITransport* transport, bool /*flag*/)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4InternalTransport internal(configuration);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration->GetVideoFormat(format);
    VLK4SDITransport local;
    // Declared at function level because the transport pointer may be aimed at it below and is
    // used until the output side is set.
    if (transport == nullptr)
    {
        local.SetDefaultFormat(format, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
        transport = &local;
    }
    EKVStatus status = SaveConfiguration(*configuration, *transport);
    if (status < 1)
    {
        return status;
    }
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    internal.GetVideoFrameRate(rate);
    status = SetFrameRate(rate);
    if (status < 1)
    {
        return status;
    }
    status = SetProgressiveMode(internal.IsProgressive());
    if (status < 1)
    {
        return status;
    }
    // The output side takes its rate and scan mode from the transport, which may differ from those
    // of the configuration used above.
    VLK4VideoRate outputRate = VLK4_VideoRate_Unknown;
    transport->GetVideoFrameRate(outputRate);
    status = SetOutputFrameRate(outputRate);
    if (status < 1)
    {
        return status;
    }
    status = SetOutputProgressiveMode(transport->IsProgressive());
    if (status < 1)
    {
        return status;
    }
    // The clock follows the configuration, not the transport. 148.35 MHz is 148.5 MHz divided by
    // 1.001, which suits rates such as 29.97 and 59.94; a duration of 1 selects the undivided
    // clock.
    status = SetSystemSourceClock(internal.GetVideoFrameRateDuration() == 1
                                      ? VLK4_SyncGeneratorSystemSourceClock_148_5
                                      : VLK4_SyncGeneratorSystemSourceClock_148_35);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorWidget::GetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Read into a local first, so a failed read leaves the caller's configuration as it was.
    VLK4VideoConfiguration saved;
    const EKVStatus status = ReadConfiguration(saved);
    if (status < 1)
    {
        return status;
    }
    *configuration = saved;
    return EKV_STATUS_SUCCESS;
}

// SetConfiguration is virtual, so a later generation's override runs here, with its E-to-E timing
// argument false.
EKVStatus VLK4SyncGeneratorWidget::SetVideoFormat(VLK4VideoFormat format)
{
    VLK4VideoConfiguration configuration(format);
    return SetConfiguration(&configuration, nullptr, false);
}

EKVStatus VLK4SyncGeneratorWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    format = VLK4_VideoFormat_Unknown;
    VLK4VideoConfiguration saved;
    const EKVStatus status = ReadConfiguration(saved);
    if (status < 1)
    {
        return status;
    }
    return saved.GetVideoFormat(format);
}

// The enumeration bound protects the table lookup. A rate inside it but without a code is not
// refused; 95.90, for example, writes 0.
EKVStatus VLK4SyncGeneratorWidget::SetRate(const VLK4RegisterField& field, VLK4VideoRate rate)
{
    if (rate >= cVLK4VideoRateCount)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(field, frameRateToRegister[rate]);
}

EKVStatus VLK4SyncGeneratorWidget::GetRate(const VLK4RegisterField& field, VLK4VideoRate& rate)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(field, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        rate = VLK4_VideoRate_Unknown;
        return status;
    }
    // The first rate with the code wins. Code 12 gives 47.95, while 0 is shared by the rates
    // without a code and so gives whichever of them is listed first.
    for (uint32_t index = 0; index < frameRateToRegister.size(); index++)
    {
        if (frameRateToRegister[index] == code)
        {
            rate = static_cast<VLK4VideoRate>(index);
            return EKV_STATUS_SUCCESS;
        }
    }
    // The rate keeps the caller's value here, unlike after a failed read, which sets it to
    // Unknown.
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4SyncGeneratorWidget::SetFrameRate(VLK4VideoRate rate)
{
    return SetRate(cFrameRate, rate);
}

EKVStatus VLK4SyncGeneratorWidget::GetFrameRate(VLK4VideoRate& rate)
{
    return GetRate(cFrameRate, rate);
}

EKVStatus VLK4SyncGeneratorWidget::SetProgressiveMode(bool progressive)
{
    return WriteField(cProgressive, progressive ? 1 : 0);
}

// On failure the output is left alone, so the caller must check the status before using it.
EKVStatus VLK4SyncGeneratorWidget::GetProgressiveMode(bool& progressive)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cProgressive, value);
    if (status > 0)
    {
        progressive = value != 0;
    }
    return status;
}

EKVStatus VLK4SyncGeneratorWidget::SetOutputFrameRate(VLK4VideoRate rate)
{
    return SetRate(cOutputFrameRate, rate);
}

EKVStatus VLK4SyncGeneratorWidget::GetOutputFrameRate(VLK4VideoRate& rate)
{
    return GetRate(cOutputFrameRate, rate);
}

EKVStatus VLK4SyncGeneratorWidget::SetOutputProgressiveMode(bool progressive)
{
    return WriteField(cOutputProgressive, progressive ? 1 : 0);
}

EKVStatus VLK4SyncGeneratorWidget::GetOutputProgressiveMode(bool& progressive)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cOutputProgressive, value);
    if (status > 0)
    {
        progressive = value != 0;
    }
    return status;
}

EKVStatus VLK4SyncGeneratorWidget::SetFrameBufferOutputDelay(unsigned delay)
{
    return WriteField(cFrameBufferOutputDelay, delay);
}

EKVStatus VLK4SyncGeneratorWidget::GetFrameBufferOutputDelay(unsigned& delay)
{
    return ReadField(cFrameBufferOutputDelay, delay);
}

// The whole register is written without a range check. The third generation gives this delay in
// 148.5 MHz clocks.
EKVStatus VLK4SyncGeneratorWidget::SetVideoOutputDelay(unsigned delay)
{
    return WriteField(cVideoOutputDelay, delay);
}

EKVStatus VLK4SyncGeneratorWidget::GetFrameVideoOutputDelay(unsigned& delay)
{
    return ReadField(cVideoOutputDelay, delay);
}

EKVStatus VLK4SyncGeneratorWidget::SetSystemSourceClock(VLK4SyncGeneratorSystemSourceClock clock)
{
    if (clock > VLK4_SyncGeneratorSystemSourceClock_148_5)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The enumerator itself is the bit written, so 148_35 must stay 0 and 148_5 must stay 1 to
    // agree with GetSystemSourceClock.
    return WriteField(cClockRate, clock);
}

EKVStatus VLK4SyncGeneratorWidget::GetSystemSourceClock(VLK4SyncGeneratorSystemSourceClock& clock)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cClockRate, value);
    if (status != EKV_STATUS_SUCCESS)
    {
        clock = VLK4_SyncGeneratorSystemSourceClock_NotDetermined;
        return status;
    }
    clock = value != 0 ? VLK4_SyncGeneratorSystemSourceClock_148_5 : VLK4_SyncGeneratorSystemSourceClock_148_35;
    return EKV_STATUS_SUCCESS;
}

bool VLK4SyncGeneratorWidget::IsLocked()
{
    unsigned value = 0;
    // All four bits must be set: 0x0F in the top byte is locked, 0x0E is not. The bits above them
    // are masked off and do not matter.
    return ReadField(cReferenceStatus, value) == EKV_STATUS_SUCCESS && (value & cAllLocks) == cAllLocks;
}

EKVStatus VLK4SyncGeneratorWidget::GetLockConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    const EKVStatus status = GetLockFormat(format);
    if (status < 1)
    {
        return status;
    }
    // The format may be Unknown even after a successful read, and the result is then whatever
    // SetVideoFormat answers to that.
    return configuration->SetVideoFormat(format);
}

// Does not look at the lock bits, so a caller who needs a live lock should ask IsLocked as well.
EKVStatus VLK4SyncGeneratorWidget::GetLockFormat(VLK4VideoFormat& format)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cGenlockFormat, code);
    if (status < 1)
    {
        return status;
    }
    if (code == cGenlockSavedFormat)
    {
        return GetVideoFormat(format);
    }
    // Code 5 gives 720p 59.94. Codes 23 to 28 and those from 30 up give Unknown with a success
    // status.
    format = code < std::size(cGenlockFormats) ? cGenlockFormats[code] : VLK4_VideoFormat_Unknown;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorWidget::GetReferenceInputConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    const EKVStatus status = GetReferenceInputFormat(format);
    if (status < 1)
    {
        return status;
    }
    return configuration->SetVideoFormat(format);
}

EKVStatus VLK4SyncGeneratorWidget::GetReferenceInputFormat(VLK4VideoFormat& format)
{
    unsigned lines = 0;
    unsigned rate = 0;
    unsigned progressive = 0;
    EKVStatus status = ReadField(cReferenceLines, lines);
    if (status < 1)
    {
        return status;
    }
    status = ReadField(cReferenceRate, rate);
    if (status < 1)
    {
        return status;
    }
    status = ReadField(cReferenceProgressive, progressive);
    if (status < 1)
    {
        return status;
    }
    // Set only once all three reads have succeeded, so an earlier return leaves the caller's
    // format unchanged.
    format = VLK4_VideoFormat_Unknown;
    for (const ReferenceRow& row : cReferences)
    {
        if (row.lines == lines && row.rate == rate)
        {
            format = progressive != 0 ? row.progressive : row.interlaced;
            break;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorWidget::SetEtoEModeTiming(bool /*enable*/)
{
    return EKV_STATUS_FAILED;
}

// The output is not written, so the caller's value stays.
EKVStatus VLK4SyncGeneratorWidget::GetEtoEModeTiming(bool& /*enable*/)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4SyncGeneratorWidget::SetOutputDelay(int /*lines*/, int /*pixels*/)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4SyncGeneratorWidget::GetOutputDelay(int& /*lines*/, int& /*pixels*/)
{
    return EKV_STATUS_FAILED;
}

// No method of this class clears the bit again.
EKVStatus VLK4SyncGeneratorWidget::DisableI2C()
{
    return WriteField(cI2CMode, 1);
}
