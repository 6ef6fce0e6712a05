/*
 * Keeps two banks of lookup curves in this object and one bank number in a virtual register.
 * WriteLUTData and ReadLUTData move curve data in and out of a bank, GenerateLUTS has the bank
 * construct its tables, and GetLUTPtr hands one of them out. These calls take the bank as an
 * argument and do not consult the write bank register, so changing that register does not redirect
 * them.
 */
#include "vlk4/widgets/VLK4LUT1DMasterWidget.h"

#include "vlk4/common/VLK4VideoLut.h"
#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
constexpr unsigned cAllBits = 0xFFFFFFFF;
// The master write bank's word among the block's virtual registers.
constexpr unsigned cWriteBank = 48;
} // namespace

VLK4LUT1DMasterWidget::VLK4LUT1DMasterWidget()
    : VLK4FeatureWidget(VLK4_Feature_LUT1DMasterWidget, VLK4FeatureWidget::Placement::Virtual,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4LUT1DMasterWidget::InitializeHardware()
{
    return SetWriteBank(0);
}

// Guards the array index into mBanks as well as the channel, so it has to run before a bank is
// touched.
bool VLK4LUT1DMasterWidget::inRange(unsigned bank, unsigned channel)
{
    return bank < cBankCount && channel < VLK4LUTConfiguration::cChannelCount;
}

EKVStatus VLK4LUT1DMasterWidget::SetWriteBank(unsigned bank)
{
    if (bank >= cBankCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The number is stored as a whole word, after the check has limited it to 0 or 1.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cWriteBank, bank, cAllBits,
                                          0);
}

EKVStatus VLK4LUT1DMasterWidget::GetWriteBank(unsigned& bank)
{
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + cWriteBank, &bank, cAllBits,
                                         0);
}

EKVStatus VLK4LUT1DMasterWidget::WriteLUTData(unsigned bank, unsigned channel, VLK4LUTData& data)
{
    if (!inRange(bank, channel))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mBanks[bank].SetChannelData(channel, &data);
}

EKVStatus VLK4LUT1DMasterWidget::ReadLUTData(unsigned bank, unsigned channel, VLK4LUTData& data)
{
    if (!inRange(bank, channel))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mBanks[bank].GetChannelData(channel, data);
}

EKVStatus VLK4LUT1DMasterWidget::GenerateLUTS(unsigned bank, unsigned channel)
{
    if (!inRange(bank, channel))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The channel is only range-checked; construction covers the bank as a whole.
    return mBanks[bank].Construct();
}

EKVStatus VLK4LUT1DMasterWidget::GetLUTPtr(unsigned bank, unsigned channel, VLK4VideoLut& lut)
{
    if (!inRange(bank, channel))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    lut = mBanks[bank].GetLUT(channel);
    return EKV_STATUS_SUCCESS;
}
