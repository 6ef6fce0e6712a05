/*
 * Sets up a block that turns progressive 1080-line video into interlaced, by filling the register
 * fields listed below through the shared register cache. SetConfiguration drives it: it looks up
 * the interlaced format for the input, asks a transport object for that format's raster numbers,
 * writes them through the single-field setters, and stores the input and output configurations
 * only once every write has worked. The setters and getters can also be called on their own, and
 * each one maps to one field or a pair. A status above zero means success throughout, and the
 * enable bit is left to EnableInterlacer.
 */
#include "vlk4/widgets/VLK4PtoIConverterWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstdint>

namespace
{

// Each field is given as register word, lowest bit and width in bits, with words counted from the
// widget's mRegisterOffset. Words 0, 2, 5 and 6 hold two fields each, so a setter must touch only
// its own bits.
constexpr VLK4RegisterField cHPhase = {0, 0, 14};
constexpr VLK4RegisterField cVPhase = {0, 16, 11};
constexpr VLK4RegisterField cHCadence = {1, 0, 3};
constexpr VLK4RegisterField cHTotalClocks = {2, 0, 14};
constexpr VLK4RegisterField cHActivePixels = {2, 16, 14};
constexpr VLK4RegisterField cLinesPerFrame = {3, 0, 11};
constexpr VLK4RegisterField cVBlankF2StartLine = {4, 0, 11};
constexpr VLK4RegisterField cF2EndLine = {5, 0, 11};
constexpr VLK4RegisterField cF1EndLine = {5, 16, 11};
constexpr VLK4RegisterField cF2StartLine = {6, 0, 11};
constexpr VLK4RegisterField cF1StartLine = {6, 16, 11};
// The enable has word 7 to itself among these fields, so writing the raster does not switch the
// block on or off.
constexpr VLK4RegisterField cInterlacerEnable = {7, 0, 1};

// The block's fixed phase for every raster it makes.
constexpr unsigned cHorizontalPhase = 4126;
// Both phases fit their fields: 14 bits reach 16383 and 11 bits reach 2047.
constexpr unsigned cVerticalPhase = 1125;

// One lookup row: a progressive input format and the interlaced format made from it.
struct InterlacedFormat
{
    VLK4VideoFormat progressive;
    VLK4VideoFormat interlaced;
};

// Two progressive rates share each interlaced format. For example 1920x1080p_2500 and
// 1920x1080p_5000 both give 1920x1080i_2500, so the input rate cannot be worked out from the
// output alone. A format that has no row here is refused by SetConfiguration.
constexpr InterlacedFormat cInterlacedFormats[] = {
    {VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoFormat_1920x1080i_2500},
    {VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080i_2500},
    {VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoFormat_1920x1080i_2997},
    {VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_1920x1080i_2997},
    {VLK4_VideoFormat_1920x1080p_3000, VLK4_VideoFormat_1920x1080i_3000},
    {VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoFormat_1920x1080i_3000},
    {VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoFormat_2048x1080i_2500},
    {VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoFormat_2048x1080i_2500},
    {VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoFormat_2048x1080i_2997},
    {VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoFormat_2048x1080i_2997},
    {VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoFormat_2048x1080i_3000},
    {VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoFormat_2048x1080i_3000},
};
// Catches a row added or dropped by accident; a deliberate change to the table must change this
// count too.
static_assert(sizeof(cInterlacedFormats) / sizeof(cInterlacedFormats[0]) == 12,
              "two widths, three rates, single and double");

// Searches the table from the top and returns Unknown when no row matches. SetConfiguration relies
// on that value to answer EKV_STATUS_UNSUPPORTED before it touches a register.
VLK4VideoFormat InterlacedFormatOf(VLK4VideoFormat progressive)
{
    for (const InterlacedFormat& row : cInterlacedFormats)
    {
        if (row.progressive == progressive)
        {
            return row.interlaced;
        }
    }
    return VLK4_VideoFormat_Unknown;
}

// Two fields written or read in turn: the first failure, else the second access's status.
EKVStatus WritePair(VLK4RegisterCache* cache, unsigned long base, const VLK4RegisterField& first,
                    unsigned firstValue, const VLK4RegisterField& second, unsigned secondValue)
{
    // The second field is not tried after a failure, and the first is not rolled back if the
    // second fails, so a failed pair may be half written.
    const EKVStatus status = first.Write(cache, base, firstValue);
    if (status <= 0)
    {
        return status;
    }
    return second.Write(cache, base, secondValue);
}

// A failure on the second read can leave firstValue already updated, so callers should use neither
// output unless the status is above zero.
EKVStatus ReadPair(VLK4RegisterCache* cache, unsigned long base, const VLK4RegisterField& first,
                   unsigned& firstValue, const VLK4RegisterField& second, unsigned& secondValue)
{
    const EKVStatus status = first.Read(cache, base, firstValue);
    if (status <= 0)
    {
        return status;
    }
    return second.Read(cache, base, secondValue);
}

} // namespace

VLK4PtoIConverterWidget::VLK4PtoIConverterWidget()
    : VLK4FeatureWidget(VLK4_Feature_PtoIConverterWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4PtoIConverterWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4PtoIConverterRegisterIndex);
}

// Refuses a null pointer, a configuration whose format cannot be read and a format without an
// interlaced partner before any write. After that the steps form a chain in which each runs only
// if the one before succeeded, so the first failure is what the caller gets. Fields written before
// a failure keep their new values.
EKVStatus VLK4PtoIConverterWidget::SetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat input = VLK4_VideoFormat_Unknown;
    EKVStatus status = configuration->GetVideoFormat(input);
    if (status <= 0)
    {
        return status;
    }
    const VLK4VideoFormat output = InterlacedFormatOf(input);
    if (output == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_UNSUPPORTED;
    }

    // The raster is taken from the interlaced output format, not from the progressive input.
    const VLK4InternalTransport transport(output);
    uint32_t totalLines = 0;
    uint32_t clocks = 0;
    uint32_t active = 0;
    status = transport.GetVideoHeight(totalLines);
    if (status > 0)
    {
        status = transport.GetInternalWidth(clocks);
    }
    if (status > 0)
    {
        status = transport.GetActiveWidth(active);
    }
    if (status > 0)
    {
        status = SetVideoPhase(cHorizontalPhase, cVerticalPhase);
    }
    if (status > 0)
    {
        status = SetHorizontalCadence(0);
    }
    if (status > 0)
    {
        status = SetHorizontalTotalClocks(clocks);
    }
    if (status > 0)
    {
        status = SetHorizontalActivePixels(active);
    }
    if (status > 0)
    {
        status = SetLinesPerFrame(totalLines);
    }
    uint32_t line = 0;
    if (status > 0)
    {
        status = transport.GetField2BlankLineStart(line);
    }
    if (status > 0)
    {
        // The register takes the transport's line plus 3; a transport value of 560 would be
        // written as 563.
        status = SetField2VerticalBlankingStartLine(line + 3);
    }
    uint32_t secondLine = 0;
    if (status > 0)
    {
        status = transport.GetField1BlankLineEnd(line);
    }
    if (status > 0)
    {
        status = transport.GetField2BlankLineEnd(secondLine);
    }
    if (status > 0)
    {
        // Both field ends are moved by the same 2 lines. The variable line holds the first field's
        // value here and is reused for other lines before and after, so the order of these steps
        // matters.
        status = SetEndOfLines(line + 2, secondLine + 2);
    }
    if (status > 0)
    {
        status = transport.GetFIDTransitionLineLow(line);
    }
    if (status > 0)
    {
        status = transport.GetFIDTransitionLineHigh(secondLine);
    }
    if (status > 0)
    {
        // The starts are not moved alike: the low transition line gets 2 for the first field, the
        // high one gets 3 for the second.
        status = SetStartOfLines(line + 2, secondLine + 3);
    }
    if (status <= 0)
    {
        return status;
    }
    // Reached only when the whole raster was written, so a failed call leaves the previously
    // stored pair in place. The output is the input with just its format replaced.
    mInputConfiguration = *configuration;
    mOutputConfiguration = *configuration;
    mOutputConfiguration.SetVideoFormat(output);
    return EKV_STATUS_SUCCESS;
}

// Answers from the copy kept by the last successful SetConfiguration and reads no register, so
// changes made through the single setters do not show up here.
EKVStatus VLK4PtoIConverterWidget::GetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    *configuration = mInputConfiguration;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PtoIConverterWidget::GetOutputConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    *configuration = mOutputConfiguration;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PtoIConverterWidget::SetVideoPhase(unsigned horizontal, unsigned vertical)
{
    return WritePair(mpRegisterCache, mRegisterOffset, cHPhase, horizontal, cVPhase, vertical);
}

EKVStatus VLK4PtoIConverterWidget::GetVideoPhase(unsigned& horizontal, unsigned& vertical)
{
    return ReadPair(mpRegisterCache, mRegisterOffset, cHPhase, horizontal, cVPhase, vertical);
}

EKVStatus VLK4PtoIConverterWidget::SetHorizontalCadence(unsigned cadence)
{
    return cHCadence.Write(mpRegisterCache, mRegisterOffset, cadence);
}

EKVStatus VLK4PtoIConverterWidget::GetHorizontalCadence(unsigned& cadence)
{
    return cHCadence.Read(mpRegisterCache, mRegisterOffset, cadence);
}

EKVStatus VLK4PtoIConverterWidget::SetHorizontalTotalClocks(unsigned clocks)
{
    return cHTotalClocks.Write(mpRegisterCache, mRegisterOffset, clocks);
}

EKVStatus VLK4PtoIConverterWidget::GetHorizontalTotalClocks(unsigned& clocks)
{
    return cHTotalClocks.Read(mpRegisterCache, mRegisterOffset, clocks);
}

EKVStatus VLK4PtoIConverterWidget::SetHorizontalActivePixels(unsigned pixels)
{
    return cHActivePixels.Write(mpRegisterCache, mRegisterOffset, pixels);
}

EKVStatus VLK4PtoIConverterWidget::GetHorizontalActivePixels(unsigned& pixels)
{
    return cHActivePixels.Read(mpRegisterCache, mRegisterOffset, pixels);
}

EKVStatus VLK4PtoIConverterWidget::SetLinesPerFrame(unsigned lines)
{
    return cLinesPerFrame.Write(mpRegisterCache, mRegisterOffset, lines);
}

EKVStatus VLK4PtoIConverterWidget::GetLinesPerFrame(unsigned& lines)
{
    return cLinesPerFrame.Read(mpRegisterCache, mRegisterOffset, lines);
}

EKVStatus VLK4PtoIConverterWidget::SetField2VerticalBlankingStartLine(unsigned line)
{
    return cVBlankF2StartLine.Write(mpRegisterCache, mRegisterOffset, line);
}

EKVStatus VLK4PtoIConverterWidget::GetField2VerticalBlankingStartLine(unsigned& line)
{
    return cVBlankF2StartLine.Read(mpRegisterCache, mRegisterOffset, line);
}

// The second field sits in the low half of word 6 and the first in the high half:
// SetStartOfLines(21, 584) puts 584 in bits 0 to 10 and 21 in bits 16 to 26. The end lines in word
// 5 are laid out the same way.
EKVStatus VLK4PtoIConverterWidget::SetStartOfLines(unsigned firstField, unsigned secondField)
{
    return WritePair(mpRegisterCache, mRegisterOffset, cF1StartLine, firstField, cF2StartLine, secondField);
}

EKVStatus VLK4PtoIConverterWidget::GetStartOfLines(unsigned& firstField, unsigned& secondField)
{
    return ReadPair(mpRegisterCache, mRegisterOffset, cF1StartLine, firstField, cF2StartLine, secondField);
}

EKVStatus VLK4PtoIConverterWidget::SetEndOfLines(unsigned firstField, unsigned secondField)
{
    return WritePair(mpRegisterCache, mRegisterOffset, cF1EndLine, firstField, cF2EndLine, secondField);
}

EKVStatus VLK4PtoIConverterWidget::GetEndOfLines(unsigned& firstField, unsigned& secondField)
{
    return ReadPair(mpRegisterCache, mRegisterOffset, cF1EndLine, firstField, cF2EndLine, secondField);
}

EKVStatus VLK4PtoIConverterWidget::EnableInterlacer(bool enable)
{
    return cInterlacerEnable.Write(mpRegisterCache, mRegisterOffset, enable ? 1u : 0u);
}

// On a failed read enabled keeps whatever the caller had in it.
EKVStatus VLK4PtoIConverterWidget::GetInterlacterEnableState(bool& enabled)
{
    unsigned bit = 0;
    const EKVStatus status = cInterlacerEnable.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status > 0)
    {
        enabled = bit != 0;
    }
    return status;
}
