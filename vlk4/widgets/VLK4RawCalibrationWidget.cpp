/*
 * Sets the two levels of a raw calibration block and collects the statistics measured against
 * them. The levels share the control word, while the readout fetches eight whole registers into a
 * local array indexed by word number and unpacks them from there. The sums are put together only
 * after the last read, because the top bits of all four sit in one shared word that is read last.
 */
#include "vlk4/widgets/VLK4RawCalibrationWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// Both levels are 12 bits wide, so they range from 0 to 4095. A control word of 0x0FFF0040 holds a
// black level of 64 and a saturation level of 4095.
constexpr VLK4RegisterField cBlackLevel = {0, 0, 12};
constexpr VLK4RegisterField cSaturationLevel = {0, 16, 12};
constexpr unsigned cControlWord = 0;
constexpr unsigned cGreen1Word = 1;
constexpr unsigned cGreen2Word = 2;
constexpr unsigned cRedWord = 3;
constexpr unsigned cBlueWord = 4;
constexpr unsigned cHighWord = 5;
constexpr unsigned cBlackCountWord = 6;
constexpr unsigned cSaturationCountWord = 7;

// The order the readout takes.
constexpr unsigned cReadOrder[] = {cControlWord, cBlackCountWord, cSaturationCountWord, cGreen1Word,
                                   cGreen2Word,  cRedWord,        cBlueWord,            cHighWord};
static_assert(sizeof(cReadOrder) / sizeof(cReadOrder[0]) == 8, "every word of the statistics");

// Bits 32-33 of a sum, at the byte of its colour in the shared high word.
uint64_t Sum(unsigned low, unsigned high, unsigned byte)
{
    // The high part is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // With low 5, high 0x0300 and byte 1 the two bits are 3 and the sum is 0x300000005.
    return static_cast<uint64_t>(low) | (static_cast<uint64_t>((high >> (8 * byte)) & 0x3) << 32);
}

} // namespace

VLK4RawCalibrationWidget::VLK4RawCalibrationWidget()
    : VLK4FeatureWidget(VLK4_Feature_RawCalibrationWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4RawCalibrationWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4RawCalibrationRegisterIndex);
}

EKVStatus VLK4RawCalibrationWidget::SetBlackLevel(unsigned level)
{
    return cBlackLevel.Write(mpRegisterCache, mRegisterOffset, level);
}

EKVStatus VLK4RawCalibrationWidget::GetBlackLevel(unsigned& level)
{
    return cBlackLevel.Read(mpRegisterCache, mRegisterOffset, level);
}

EKVStatus VLK4RawCalibrationWidget::SetSaturationLevel(unsigned level)
{
    return cSaturationLevel.Write(mpRegisterCache, mRegisterOffset, level);
}

EKVStatus VLK4RawCalibrationWidget::GetSaturationLevel(unsigned& level)
{
    return cSaturationLevel.Read(mpRegisterCache, mRegisterOffset, level);
}

// Levels and counts reach the caller's structure as soon as their word is read, the sums only at
// the end. A read failure therefore can leave new levels and counts beside the previous sums.
EKVStatus VLK4RawCalibrationWidget::GetRawCalibrationData(VLK4RawCalibrationData& data)
{
    unsigned words[8] = {};
    for (unsigned word : cReadOrder)
    {
        const EKVStatus status = VLK4WholeRegister(word).Read(mpRegisterCache, mRegisterOffset, words[word]);
        if (status <= 0)
        {
            return status;
        }
        switch (word)
        {
        case cControlWord:
            // Both levels come from this single read of the control word, so they belong to the
            // same moment.
            data.blackLevel = (words[word] & cBlackLevel.Mask()) >> cBlackLevel.shift;
            data.saturationLevel = (words[word] & cSaturationLevel.Mask()) >> cSaturationLevel.shift;
            break;
        case cBlackCountWord:
            data.blackLevelCount = words[word];
            break;
        case cSaturationCountWord:
            data.saturationLevelCount = words[word];
            break;
        default:
            break;
        }
    }
    // The last argument is the colour's byte in the high word: green 1 lowest, then green 2, red
    // and blue.
    data.green1Sum = Sum(words[cGreen1Word], words[cHighWord], 0);
    data.green2Sum = Sum(words[cGreen2Word], words[cHighWord], 1);
    data.redSum = Sum(words[cRedWord], words[cHighWord], 2);
    data.blueSum = Sum(words[cBlueWord], words[cHighWord], 3);
    return EKV_STATUS_SUCCESS;
}
