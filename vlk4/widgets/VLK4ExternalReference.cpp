/*
 * Turns the status word of an external reference input into a video format. ReadFormat calls Read,
 * which fetches the word through the register cache and hands it to Decode; Decode looks up the
 * rate and the line count by their codes and tries the formats in turn until one agrees. The
 * caller's configuration is also the working record of that search, so its earlier settings are
 * lost.
 */
#include "vlk4/widgets/VLK4ExternalReference.h"

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

constexpr VLK4RegisterField cStatusWord = VLK4WholeRegister(4);
constexpr uint32_t cLinesMask = 0x7;
constexpr uint32_t cRateShift = 4;
constexpr uint32_t cRateMask = 0xF;
constexpr uint32_t cProgressive = 1u << 12;

constexpr std::array<VLK4VideoRate, 16> MakeRates()
{
    std::array<VLK4VideoRate, 16> rates{};
    for (unsigned code = 0; code < rates.size(); code++)
    {
        rates[code] = VLK4HardwareRateCode::ToRate(code);
    }
    return rates;
}

constexpr std::array<VLK4VideoRate, 16> cRates = MakeRates();
static_assert(cRates[1] == VLK4_VideoRate_6000 && cRates[7] == VLK4_VideoRate_2398 &&
              cRates[8] == VLK4_VideoRate_5000 && cRates[9] == VLK4_VideoRate_Unknown);

constexpr std::array<uint32_t, 8> cLines = {0, 486, 576, 720, 1080, 0, 0, 0};

} // namespace

const std::array<VLK4VideoRate, 16> VLK4ExternalReference::ExternalRefRegToFrameRate = cRates;
const std::array<uint32_t, 8> VLK4ExternalReference::ExternalRefRegToLinesPerFrame = cLines;

EKVStatus VLK4ExternalReference::Decode(uint32_t status, VLK4VideoConfiguration& configuration)
{
    // The masks keep the indexes within the 16 and 8 table entries. For example 0x1074 gives rate
    // code 7 (23.98), line code 4 (1080 lines) and progressive.
    const VLK4VideoRate rate = cRates[(status >> cRateShift) & cRateMask];
    const uint32_t lines = cLines[status & cLinesMask];
    const bool progressive = (status & cProgressive) != 0;
    if (rate == VLK4_VideoRate_Unknown || lines == 0)
    {
        configuration.SetVideoFormat(VLK4_VideoFormat_Unknown);
        return EKV_STATUS_SUCCESS;
    }
    // Format 0 is the unknown one, so the search begins at 1; where several formats agree, the
    // lowest number wins.
    for (uint32_t format = 1; format < cVLK4VideoFormatCount; format++)
    {
        configuration.SetDefaultFormat(static_cast<VLK4VideoFormat>(format));
        VLK4VideoRate formatRate = VLK4_VideoRate_Unknown;
        unsigned height = 0;
        if (configuration.GetVideoFrameRate(formatRate) == EKV_STATUS_SUCCESS && formatRate == rate &&
            configuration.GetPictureHeight(height) == EKV_STATUS_SUCCESS && height == lines &&
            configuration.IsProgressive() == progressive)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    // The loop leaves the last format it tried in the configuration, so that is cleared before the
    // failure is returned.
    configuration.SetVideoFormat(VLK4_VideoFormat_Unknown);
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4ExternalReference::Read(VLK4RegisterCache* cache, unsigned long base,
                                      VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (cache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned word = 0;
    const EKVStatus status = cStatusWord.Read(cache, base, word);
    if (status < 1)
    {
        return status;
    }
    return Decode(word, *configuration);
}

EKVStatus VLK4ExternalReference::ReadFormat(VLK4RegisterCache* cache, unsigned long base,
                                            VLK4VideoFormat& format)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = Read(cache, base, &configuration);
    // Decode reports success when there is no reference, so the unknown format is stored here too.
    if (status > 0)
    {
        configuration.GetVideoFormat(format);
    }
    return status;
}
