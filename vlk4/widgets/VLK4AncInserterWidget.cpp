/*
 * Programs the inserter's raster timing, raster lines and payload identifier from a video format,
 * and recovers a format or transport by computing what each candidate would have written and
 * comparing that with the registers. No copy of the configuration is kept here, so the registers
 * are the only state. SetVideoFormat and GetVideoFormat are thin layers over the source
 * configuration pair, and GetPayloadIDConfiguration first needs the raster read back before it can
 * try transports. Statuses of zero or below end a read-back at once.
 */
#include "vlk4/widgets/VLK4AncInserterWidget.h"

#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4AncInserterRegisters.h"

using namespace VLK4AncInserterRegisters;

namespace
{

// The formats the read-backs try, in order.
constexpr unsigned cFirstFormat = VLK4_VideoFormat_720x486psf_2398;
// The search loops step through the enumeration by number and cast back, so both bounds are pinned
// below: a renumbered enumeration stops the build instead of quietly changing which formats are
// tried.
constexpr unsigned cLastFormat = VLK4_VideoFormat_2048x1080p_6000;
static_assert(cFirstFormat == 1 && cLastFormat == 53);
constexpr unsigned cFirstMap = VLK4_TransportMap_SingleLink;
constexpr unsigned cLastMap = VLK4_TransportMap_3GB_5;

constexpr unsigned cHancFrontPorchSD = 4;
constexpr unsigned cHancFrontPorchHD = 8;

} // namespace

VLK4AncInserterWidget::VLK4AncInserterWidget() : VLK4AncInserterBaseWidget(VLK4FeatureWidget::cNoFeature) {}

EKVStatus VLK4AncInserterWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AncInserterRegisterIndex);
}

EKVStatus VLK4AncInserterWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                        VLK4SDITransport* transport)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The timing is taken from the automatic map and an unknown link, so the caller's transport
    // affects only the payload identifier built further down.
    const VLK4SDITransport raster(configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    EKVStatus status = WriteRasterTiming(raster, true);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    VLK4SDIPayload payload;
    status = payload.ConfigurePayload(configuration, transport != nullptr ? transport : &raster, false);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    uint32_t id = 0;
    payload.GetPayloadID(id);
    status = WritePayloadBytes(id);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The lines are written last. A failure at any step returns without undoing the earlier
    // writes, so after an error the registers may hold a mixture of old and new settings.
    status = WriteRasterLines(raster, true);
    return status != EKV_STATUS_SUCCESS ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncInserterWidget::GetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Only a success status gives the format in the configuration a meaning: the loop below tries
    // formats in the caller's own object, and a return from inside it leaves the candidate there.
    configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    unsigned vancPorch = 0;
    EKVStatus status = ReadField(cVancFP, vancPorch);
    if (status <= 0)
    {
        return status;
    }
    // The comparisons below have no row for a nonzero porch, so such a raster is turned away
    // before the search starts.
    if (vancPorch != 0)
    {
        return EKV_STATUS_FAILED;
    }
    for (unsigned format = cFirstFormat; format <= cLastFormat; format++)
    {
        configuration->SetDefaultFormat(static_cast<VLK4VideoFormat>(format));
        const VLK4SDITransport transport(configuration, VLK4_TransportMap_Automatic,
                                         VLK4_TransportLink_Unknown);
        const bool progressive = transport.IsProgressive();
        uint32_t totalWidth = 0;
        uint32_t total = 0;
        uint32_t activeWidth = 0;
        uint32_t activeStart1 = 0;
        uint32_t activeStart2 = 0;
        uint32_t payloadLine1 = 0;
        transport.GetVideoWidth(totalWidth);
        transport.GetVideoHeight(total);
        transport.GetActiveWidth(activeWidth);
        transport.GetField1ActiveLineStart(activeStart1);
        transport.GetField2ActiveLineStart(activeStart2);
        transport.GetField1PayloadIDLine(payloadLine1);
        // Progressive formats have no field transition, and both field lines are expected to be 1.
        uint32_t fidHigh = 1;
        uint32_t fidLow = 1;
        if (!progressive)
        {
            uint32_t transitionHigh = 0;
            uint32_t transitionLow = 0;
            transport.GetFIDTransitionLineHigh(transitionHigh);
            transport.GetFIDTransitionLineLow(transitionLow);
            // The registers hold the line before each transition. The low one wraps to the end of
            // the frame: with 525 lines, transition 4 gives (4 + 523) % 525 + 1 = 3, and
            // transition 1 gives 524 + 1 = 525. A total of 0 would divide by zero and takes 1
            // instead.
            fidHigh = transitionHigh - 1;
            fidLow = total == 0 ? 1 : ((transitionLow + total - 2) % total) + 1;
        }
        const VLK4SDITransport ownTransport(static_cast<VLK4VideoFormat>(format), VLK4_TransportMap_Automatic,
                                            VLK4_TransportLink_Unknown);

        // The field-1 payload line ends the search: the lines before it already fit this format.
        enum Rule
        {
            cNext,
            cEnd,
            cReadOnly,
        };
        // Row order is part of the search: a mismatch above the cEnd row moves on to the next
        // format, while the cEnd row gives up altogether, so moving it changes which formats can
        // be found. The cReadOnly row accepts whatever value it reads, yet a failed read of it
        // still ends the search.
        const struct
        {
            VLK4AncRegisterField field;
            unsigned expected;
            Rule rule;
        } compares[] = {
            {cHancFP, transport.IsVideoPixelRateSD() ? cHancFrontPorchSD : cHancFrontPorchHD, cNext},
            {cF1ActiveStart, activeStart1, cNext},
            {cF2ActiveStart, activeStart2, cNext},
            {cHActive, activeWidth, cNext},
            {cHTotal, totalWidth, cNext},
            {cTotalLines, total, cNext},
            {cPyldIDf1Line, payloadLine1, cEnd},
            {cFidHigh, fidHigh, cNext},
            {cFidLow, fidLow, cNext},
            {cPyldIDf2Line, 0, cReadOnly},
            {cProgressive, progressive ? 1u : 0u, cNext},
            {cPayloadIDC, ownTransport.IsTransport3Ga() ? 1u : 0u, cNext},
        };
        bool match = true;
        // The registers are read anew for each candidate, and the first mismatch saves the
        // remaining reads.
        for (const auto& compare : compares)
        {
            unsigned value = 0;
            status = ReadField(compare.field, value);
            if (status <= 0)
            {
                return status;
            }
            if (compare.rule == cReadOnly || value == compare.expected)
            {
                continue;
            }
            if (compare.rule == cEnd)
            {
                return EKV_STATUS_FAILED;
            }
            match = false;
            break;
        }
        if (match)
        {
            // The configuration already holds the matching format, set at the top of this pass.
            return EKV_STATUS_SUCCESS;
        }
    }
    configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    return EKV_STATUS_FAILED;
}

// Builds the identifier for each candidate and compares it with the register bytes, up to 53
// formats x 2 links x 14 maps = 1484 candidates. The first match wins, so where several transports
// give the same four bytes, the lowest format is reported, then the lowest link, then the lowest
// map.
EKVStatus VLK4AncInserterWidget::GetPayloadIDConfiguration(VLK4SDITransport* transport)
{
    if (transport == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoConfiguration configuration;
    EKVStatus status = GetSourceConfiguration(&configuration);
    if (status <= 0)
    {
        return status;
    }
    for (unsigned format = cFirstFormat; format <= cLastFormat; format++)
    {
        transport->SetDefaultFormat(static_cast<VLK4VideoFormat>(format), VLK4_TransportMap_Automatic,
                                    VLK4_TransportLink_Unknown);
        for (unsigned link = VLK4_TransportLink_1; link <= VLK4_TransportLink_2; link++)
        {
            for (unsigned map = cFirstMap; map <= cLastMap; map++)
            {
                // Link and map are set after the default format, which was given an unknown link
                // and the automatic map.
                transport->SetTransportLink(static_cast<VLK4TransportLink>(link));
                transport->SetTransportMap(static_cast<VLK4TransportMap>(map));
                VLK4SDIPayload payload;
                status = payload.ConfigurePayload(&configuration, transport, false);
                if (status <= 0)
                {
                    return status;
                }
                uint8_t built[4] = {};
                payload.GetPayloadID(built[0], built[1], built[2], built[3]);
                bool match = true;
                // Register bytes are numbered from 1 and the built array from 0. The loop stops at
                // the first difference, so later bytes are not read for a candidate that has
                // already failed.
                for (unsigned byte = 1; byte <= 4 && match; byte++)
                {
                    unsigned value = 0;
                    status = GetPayloadIDByte(byte, value);
                    if (status <= 0)
                    {
                        return status;
                    }
                    match = value == built[byte - 1];
                }
                if (match)
                {
                    return EKV_STATUS_SUCCESS;
                }
            }
        }
    }
    transport->SetDefaultFormat(VLK4_VideoFormat_Unknown, VLK4_TransportMap_Automatic,
                                VLK4_TransportLink_Unknown);
    return EKV_STATUS_FAILED;
}

// Passing no transport makes the payload identifier describe the raster's own transport, which is
// why the result is the same for whatever map is given.
EKVStatus VLK4AncInserterWidget::SetVideoFormat(VLK4VideoFormat format, VLK4VideoChannel channel,
                                                VLK4TransportMap map)
{
    VLK4VideoConfiguration configuration(format);
    configuration.SetVideoChannel(channel);
    return SetSourceConfiguration(&configuration, nullptr);
}

EKVStatus VLK4AncInserterWidget::GetVideoFormat(VLK4VideoFormat& format, VLK4TransportMap& map)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = GetSourceConfiguration(&configuration);
    VLK4VideoFormat found = VLK4_VideoFormat_Unknown;
    // Both outputs are assigned on this path too, so they do not keep what the caller passed in.
    if (status != EKV_STATUS_SUCCESS || configuration.GetVideoFormat(found) <= 0)
    {
        format = VLK4_VideoFormat_Unknown;
        map = VLK4_TransportMap_Automatic;
        return status;
    }
    format = found;
    // The map is derived from the format found and is not read from the registers, so a map chosen
    // through the payload identifier does not show here.
    const VLK4SDITransport transport(found, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    transport.GetTransportMap(map);
    return status;
}

EKVStatus VLK4AncInserterWidget::EnableMemInsertion()
{
    // The bit is inverted: 0 turns memory insertion on and 1 turns it off.
    return WriteField(cMemRead, 0);
}

EKVStatus VLK4AncInserterWidget::DisableMemInsertion()
{
    return WriteField(cMemRead, 1);
}

EKVStatus VLK4AncInserterWidget::SetVideoSource(VLK4VideoSource source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    uint32_t code = 0;
    // The code depends on mBus as well as on the source. The select field is written only once the
    // mapping has succeeded, so an unmapped source leaves the current input selected.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteField(cInputSelect, code);
}

EKVStatus VLK4AncInserterWidget::GetVideoSource(VLK4VideoSource& source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    unsigned code = 0;
    EKVStatus status = ReadField(cInputSelect, code);
    if (status <= 0)
    {
        return status;
    }
    // The lookup goes into a local, so the caller's source keeps its value when the code maps to
    // nothing.
    VLK4VideoSource found = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(code, found);
    if (status > 0)
    {
        source = found;
    }
    return status;
}
