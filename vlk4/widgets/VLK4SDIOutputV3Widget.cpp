/*
 * Configures one transmitter from a transport in a fixed order: control word, timing phases and
 * audio choice, then payload identifier, then raster. Each stage runs only when the one before it
 * succeeded, and the configuration and transport reach the virtual registers last, which is where
 * the getter reads them. The code lookups, payload building and raster writing are inherited; the
 * constructor and Initialize adapt them by changing word numbers and tables. Separately, the
 * sequence methods describe two register writes that carry the timecode words, staged by the
 * advance the caller asks for.
 */
#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"

namespace
{
// Covers the rate (bits 0 to 3), standard (8 to 10), TXDisable (19), mode (20 and 21), reference
// clock (24) and level B (25). Bit 19 is in the mask though no value is supplied for it, which is
// what clears it.
constexpr unsigned cControlMask = 0x0338070F;
constexpr unsigned cTimeCodeLow = 33;
constexpr unsigned cTimeCodeHigh = 34;
// Has to equal the number of entries WriteSequenceTasks fills, since GetSequenceNumTasks reports
// it to the caller.
constexpr unsigned cTaskCount = 2;
constexpr unsigned cTaskWrite = 1;

// VLK4_TransportMap_3GA_1 is left out on purpose of both users: it gets neither the later
// horizontal phase nor the doubled active width.
bool IsLevelAMap(VLK4TransportMap map)
{
    return map == VLK4_TransportMap_3GA_2 || map == VLK4_TransportMap_3GA_3 || map == VLK4_TransportMap_3GA_4;
}

bool IsRate(VLK4VideoRate rate, VLK4VideoRate a, VLK4VideoRate b)
{
    return rate == a || rate == b;
}

// The transmitter's vertical timing phase of a standard.
unsigned VerticalPhase(VLK4VideoStandard standard)
{
    // Standards without a case of their own, 576i and 1080i among them, share the value 3.
    switch (standard)
    {
    case VLK4_VideoStandard_486i:
        return 4;
    case VLK4_VideoStandard_720p:
        return 6;
    case VLK4_VideoStandard_1080p:
    case VLK4_VideoStandard_2k1080p:
        return 5;
    default:
        return 3;
    }
}

// The horizontal timing phase: a level A picture sits a line of the 2K or HD raster later.
unsigned HorizontalPhase(VLK4VideoStandard standard, VLK4VideoRate rate, bool levelA)
{
    // The SD and 720p standards are settled here and ignore the level; only the 1080-line rasters
    // go on to the rate checks below.
    switch (standard)
    {
    case VLK4_VideoStandard_486i:
        return 1456;
    case VLK4_VideoStandard_576i:
        return 1452;
    case VLK4_VideoStandard_720p:
        return rate == VLK4_VideoRate_5000 ? 1720 : 1390;
    default:
        break;
    }
    // Decided by the standard alone, so a 2048-wide picture described as plain 1080p gets the HD
    // phases.
    const bool twoK = standard == VLK4_VideoStandard_2k1080i || standard == VLK4_VideoStandard_2k1080p;
    if (IsRate(rate, VLK4_VideoRate_2398, VLK4_VideoRate_2400))
    {
        // Level A adds one active line width: 2686 + 2048 = 4734 for 2K and 2558 + 1920 = 4478 for
        // HD. The 25 and 30 frame groups follow the same sum, while the rates from 47.95 up have
        // one value for both levels.
        return twoK ? (levelA ? 4734 : 2686) : (levelA ? 4478 : 2558);
    }
    if (rate == VLK4_VideoRate_2500)
    {
        return twoK ? (levelA ? 4624 : 2576) : (levelA ? 4368 : 2448);
    }
    if (IsRate(rate, VLK4_VideoRate_2997, VLK4_VideoRate_3000))
    {
        return twoK ? (levelA ? 4184 : 2136) : (levelA ? 3928 : 2008);
    }
    if (IsRate(rate, VLK4_VideoRate_4795, VLK4_VideoRate_4800))
    {
        return twoK ? 2686 : 2558;
    }
    if (rate == VLK4_VideoRate_5000)
    {
        return twoK ? 2576 : 2448;
    }
    return twoK ? 2136 : 2008;
}
} // namespace

VLK4SDIOutputV3Widget::VLK4SDIOutputV3Widget()
{
    // Moves the inherited payload and raster accessors to this register layout. The seven raster
    // words then take 2 to 8 and the payload words start right after them at 9, so the two
    // settings must be changed together.
    mPayloadWords = {9, 10, 11, 12};
    mRasterWord = 2;
}

VLK4SDIOutputV3Widget::~VLK4SDIOutputV3Widget() = default;

EKVStatus VLK4SDIOutputV3Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4SDIOutputV2Widget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The virtual registers are required here because SetVideoConfiguration ends by storing its
    // state in them. The count must exceed the zero-based instance, so instance 1 needs at least
    // 2.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_SDIOutputVirtual) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    for (uint32_t rate = 0; rate < cVLK4VideoRateCount; rate++)
    {
        // Refills the table that the inherited RateCode reads, so it has to come after the base
        // call. The extra flag selects the code set with the additional SDI rates.
        mRateCodes[rate] =
            VLK4HardwareRateCode::ToCode(static_cast<VLK4VideoRate>(rate), VLK4HardwareRateCode::cSDIExtras);
    }
    // This transmitter knows the 2K pictures by their own standards only.
    m2KActiveWidth = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIOutputV3RegisterIndex);
}

EKVStatus VLK4SDIOutputV3Widget::SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                       VLK4SDITransport* transport)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Built on every call but used only when the caller gives no transport; it then lives until
    // the end of this method, long enough for every step below.
    VLK4SDITransport derived(configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
    VLK4SDITransport* given = transport != nullptr ? transport : &derived;
    EKVStatus status = SetTransmitControl(given);
    if (status > 0)
    {
        status = GenerateVpid(configuration, given);
    }
    if (status > 0)
    {
        status = SetOuputRaster(given);
    }
    if (status > 0)
    {
        // Stored only after the hardware writes succeeded, so a failure in those leaves the
        // earlier stored configuration readable, even though some registers may already hold new
        // values.
        status = WriteVirtualState(configuration, mVirtualRegisterBase + cConfigurationVirtual);
    }
    if (status > 0)
    {
        status = WriteVirtualState(given, mVirtualRegisterBase + cTransportVirtual);
    }
    // Any positive status of the last step is reported as plain success.
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::GetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                       VLK4SDITransport* transport)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    // With both pointers null nothing is read and the result is success. A failed configuration
    // read skips the transport.
    if (configuration != nullptr)
    {
        status = ReadVirtualState(configuration, mVirtualRegisterBase + cConfigurationVirtual);
    }
    if (status > 0 && transport != nullptr)
    {
        status = ReadVirtualState(transport, mVirtualRegisterBase + cTransportVirtual);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::SetTransmitControl(VLK4SDITransport* transport)
{
    if (transport == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    EKVStatus status = transport->GetVideoFrameRate(rate);
    if (status > 0)
    {
        status = transport->GetTransportMap(map);
    }
    unsigned rateCode = 0;
    if (status > 0)
    {
        status = RateCode(rate, rateCode);
    }
    if (status > 0)
    {
        status = transport->GetVideoStandard(standard);
    }
    // StandardCode looks at the width only for 1080i and 1080p; the other standards take their
    // code from the table.
    uint32_t activeWidth = 0;
    transport->GetActiveWidth(activeWidth);
    unsigned standardCode = 0;
    if (status > 0)
    {
        status = StandardCode(standard, activeWidth, standardCode);
    }
    unsigned mode = 0;
    if (status > 0)
    {
        status = TransmitMode(*transport, mode);
    }
    if (status < 1)
    {
        return status;
    }
    // For a level B 1080p signal at 3G with the integer clock the word is 4 << 8, 2 << 20, 1 << 24
    // and 1 << 25 combined, 0x03200400, plus the rate code.
    const unsigned levelB = transport->IsTransport3Gb() ? 1 : 0;
    const unsigned refClk = transport->GetVideoPixelRateDuration() == 1 ? 1 : 0;
    // TXDisable (bit 19) is cleared: configuring the output enables it.
    status = WriteMasked(
        cControlWord, rateCode | standardCode << 8 | mode << 20 | refClk << 24 | levelB << 25, cControlMask);
    if (status < 1)
    {
        return status;
    }
    // The phases depend on the standard and rate just written, so they are renewed with every
    // configuration; values set by hand before this call are lost.
    status = SetVideoTimingVPhase(VerticalPhase(standard));
    if (status > 0)
    {
        status = SetVideoTimingHPhase(HorizontalPhase(standard, rate, IsLevelAMap(map)));
    }
    if (status < 1)
    {
        return status;
    }
    // Groups 3 and 4 are embedded unless a 2K picture rules them out: at 29.97 and 30 frames they
    // need a level A map, and at 59.94 and 60 they are off. A 2K picture at 24 frames keeps them.
    bool group34 = true;
    if (standard == VLK4_VideoStandard_2k1080i || standard == VLK4_VideoStandard_2k1080p)
    {
        if (IsRate(rate, VLK4_VideoRate_2997, VLK4_VideoRate_3000))
        {
            // The range test relies on the four level A maps being consecutive in the enumeration.
            group34 = map >= VLK4_TransportMap_3GA_1 && map <= VLK4_TransportMap_3GA_4;
        }
        else if (IsRate(rate, VLK4_VideoRate_5994, VLK4_VideoRate_6000))
        {
            group34 = false;
        }
    }
    status = SetAudioGroup34Embedding(group34);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::GenerateVpid(VLK4VideoConfiguration* configuration,
                                              VLK4SDITransport* transport)
{
    if (transport == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Insertion is switched off explicitly, since an earlier HD or 3G configuration may have left
    // it on.
    if (transport->IsTransportSD())
    {
        const EKVStatus status = SetPayloadIDInsertionEnable(false, false, false);
        return status < 1 ? status : EKV_STATUS_SUCCESS;
    }
    return WritePayloadIdentifier(configuration, *transport);
}

EKVStatus VLK4SDIOutputV3Widget::SetOuputRaster(VLK4SDITransport* transport)
{
    if (transport == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    const EKVStatus status = transport->GetTransportMap(map);
    if (status < 1)
    {
        return status;
    }
    // SD travels with every sample doubled; a level A 4:4:4 picture carries twice the active words.
    return WriteRaster(*transport, transport->IsTransportSD(), IsLevelAMap(map));
}

EKVStatus VLK4SDIOutputV3Widget::SetTimeCode(unsigned first, unsigned second)
{
    // Two separate register writes, low word first; if the first fails the high word is not
    // touched.
    EKVStatus status = WriteField({cTimeCodeLow, 0, 32}, first);
    if (status > 0)
    {
        status = WriteField({cTimeCodeHigh, 0, 32}, second);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::GetTimeCode(unsigned& first, unsigned& second)
{
    EKVStatus status = ReadField({cTimeCodeLow, 0, 32}, first);
    if (status > 0)
    {
        status = ReadField({cTimeCodeHigh, 0, 32}, second);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::SetAudioGroup34Embedding(bool embed)
{
    // SetTransmitControl writes the same bit, so a choice made here lasts only until the next
    // configuration.
    return WriteBool(cGroup34, embed);
}

EKVStatus VLK4SDIOutputV3Widget::GetAudioGroup34Embedding(bool& embed)
{
    return ReadBool(cGroup34, embed);
}

EKVStatus VLK4SDIOutputV3Widget::PrepareSequence(bool, bool syncRead, unsigned, bool)
{
    // A request that includes reading is refused even when it also asks for writing.
    return syncRead ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::ReleaseSequence(bool, bool, unsigned, bool)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::GetSequencePipelineDepth(bool, bool, unsigned, unsigned advance,
                                                          unsigned& depth)
{
    // Matches the stage used in WriteSequenceTasks: an advance of 2 puts the tasks at stage 3 and
    // needs a depth of 3.
    depth = advance + 1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::GetSequenceNumTasks(bool, bool, unsigned, unsigned& count)
{
    count = cTaskCount;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV3Widget::WriteSequenceTasks(bool syncWrite, bool, unsigned, unsigned,
                                                    unsigned advance, _VLK4RegSequenceTask* tasks,
                                                    VLK4RegisterTrackData* data)
{
    // Without a synchronised write the task array is left as it was; otherwise it must have room
    // for two entries.
    if (!syncWrite || tasks == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    uint32_t first = 0;
    uint32_t second = 0;
    // The cast gives null for missing data or for another kind of track data, and both words are
    // then written as zero.
    if (const auto* timeCode = dynamic_cast<const VLK4TimeCodeWriteTrackData*>(data))
    {
        first = timeCode->mTimeCodeLow;
        second = timeCode->mTimeCodeHigh;
    }
    const int32_t stage = static_cast<int32_t>(advance) + 1;
    // Tasks carry the full register number, so the base that WriteField would add has to be added
    // here.
    tasks[0] = {cTaskWrite, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeLow,
                first,      0xFFFFFFFF, 0};
    tasks[1] = {cTaskWrite, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeHigh,
                second,     0xFFFFFFFF, 0};
    return EKV_STATUS_SUCCESS;
}
