/*
 * Reaches one register block through the shared register cache by adding the block's own offset to
 * each access, and turns the block's raw temperature word into degrees.
 */
#include "vlk4/widgets/VLK4KelpoControlWidget.h"

#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
// Word 11, from bit 0, 16 bits wide, so a reading runs from 0 to 65535.
constexpr VLK4RegisterField cDieTemp = {11, 0, 16};
} // namespace

VLK4KelpoControlWidget::VLK4KelpoControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_KelpoControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4KelpoControlWidget::RegisterWrite(unsigned offset, unsigned value, unsigned mask,
                                                unsigned shift)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + offset, value, mask,
                                          shift);
}

EKVStatus VLK4KelpoControlWidget::RegisterRead(unsigned offset, unsigned* value, unsigned mask,
                                               unsigned shift)
{
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + offset, value, mask, shift);
}

// A reading of 38912 gives 38912 / 64 = 608, then 608 * 503.975 / 1024 = 299.24 kelvin, returned
// as about 26.1 degrees.
float VLK4KelpoControlWidget::FPGADieTemp()
{
    unsigned raw = 0;
    // With raw back at 0 the formula yields -273.15, which is how a caller can recognise a failed
    // read.
    if (cDieTemp.Read(mpRegisterCache, mRegisterOffset, raw) <= 0)
    {
        raw = 0;
    }
    // The reading's low six bits are a fraction of the converter's ten-bit value, kept here.
    return static_cast<float>(static_cast<double>(raw) / 64.0 * 503.975 / 1024.0 - 273.15);
}

EKVStatus VLK4KelpoControlWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4KelpoControlRegisterIndex);
}
