/*
 * Controls a block that makes a preview picture from Bayer data. The colour phase and the green
 * averaging go to two fields of the block's first register, while the video configuration is kept
 * in virtual registers, with mConfiguration as its copy in memory. Initialize has to succeed
 * first, since it finds both register bases that the other methods use.
 */
#include "vlk4/widgets/VLK4FastPreviewWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstdint>

namespace
{

constexpr VLK4RegisterField cBayerPhase = {0, 0, 2};
constexpr VLK4RegisterField cGreenAverage = {0, 2, 1};

// The register code of each phase, by the phase's value less one.
constexpr unsigned cPhaseCodes[] = {3, 2, 1, 0};
// SetColorPhase indexes the table by phase and GetColorPhase loops to 4, so the table has to keep
// four entries.
static_assert(sizeof(cPhaseCodes) / sizeof(cPhaseCodes[0]) == 4, "four phases of a Bayer quad");

} // namespace

VLK4FastPreviewWidget::VLK4FastPreviewWidget()
    : VLK4FeatureWidget(VLK4_Feature_FastPreviewWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_FastPreviewVirtual)
{
}

EKVStatus VLK4FastPreviewWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The base class accepts a device without these virtual registers and leaves the offset alone.
    // Here the configuration lives in them, so their absence is an error.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        instance >= mpDeviceFeatures->QueryNumValues(VLK4_Feature_FastPreviewVirtual))
    {
        return EKV_STATUS_ABSENT;
    }
    mVirtualRegisterOffset = mpDeviceFeatures->QueryInteger(VLK4_Feature_VirtualRegisterBase, 0) +
                             mpDeviceFeatures->QueryInteger(VLK4_Feature_FastPreviewVirtual,
                                                            static_cast<uint32_t>(instance));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FastPreviewWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4FastPreviewRegisterIndex);
}

EKVStatus VLK4FastPreviewWidget::SetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = WriteVirtualState(configuration, static_cast<unsigned>(mVirtualRegisterOffset));
    if (status <= 0)
    {
        return status;
    }
    // The copy in memory follows only after the write has succeeded, so the two do not part on a
    // failure.
    mConfiguration = *configuration;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FastPreviewWidget::GetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The read goes into the member; the caller's record is filled only when it succeeds.
    const EKVStatus status = ReadVirtualState(&mConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
    if (status <= 0)
    {
        return status;
    }
    *configuration = mConfiguration;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FastPreviewWidget::SetColorPhase(VLK4BayerColorPhase phase)
{
    // The check keeps the index below within the table: phase 1 writes code 3 and phase 4 writes
    // code 0.
    if (phase < VLK4_BayerColorPhase_RedGreen || phase > VLK4_BayerColorPhase_GreenBlue)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cBayerPhase.Write(mpRegisterCache, mRegisterOffset, cPhaseCodes[phase - 1]);
}

EKVStatus VLK4FastPreviewWidget::GetColorPhase(VLK4BayerColorPhase& phase)
{
    unsigned code = 0;
    const EKVStatus status = cBayerPhase.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        // The four codes differ and fill the two-bit field, so one entry matches after a
        // successful read.
        for (unsigned i = 0; i < 4; i++)
        {
            if (cPhaseCodes[i] == code)
            {
                phase = static_cast<VLK4BayerColorPhase>(i + 1);
            }
        }
    }
    return status;
}

EKVStatus VLK4FastPreviewWidget::SetGreenAverage(bool average)
{
    return cGreenAverage.Write(mpRegisterCache, mRegisterOffset, average ? 1u : 0u);
}

EKVStatus VLK4FastPreviewWidget::GetGreenAverage(bool& average)
{
    unsigned bit = 0;
    const EKVStatus status = cGreenAverage.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status > 0)
    {
        average = bit != 0;
    }
    return status;
}
