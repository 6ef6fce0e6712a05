#include "vlk4/utility/VLK4TrivakUltraSetupUtility.h"

#include "vlk4/device/VLK4Device.h"

VLK4TrivakUltraSetupUtility::VLK4TrivakUltraSetupUtility()
    : mpDevice(nullptr), mpCaptureChannels{}, mpPlayChannels{},
      mpAudioBuffer(nullptr), mpExpansionSlots{}, mpScalers{}, mpSyncGenerator(nullptr), mpConverters{},
      mpSDIInputs{}, mpSDIOutputs{}, mpDualLinkInputs{}, mpDualLinkOutputs{}, mpLUTs{},
      mpDeinterlacer(nullptr), mpHDMIOutput(nullptr), mpAncInserter(nullptr), mpAncExtractor(nullptr),
      mpAESControl(nullptr), mpLTC(nullptr), mpRegisterIO(nullptr), mpInterruptIO{},
      mpDmaIO(nullptr), mpBayerFramers{}, mpDeBayers{}, mInputFlags{}, mQuadInput(false), mInitialized(false)
{
}

VLK4TrivakUltraSetupUtility::~VLK4TrivakUltraSetupUtility()
{
    releaseDevice();
}

void VLK4TrivakUltraSetupUtility::releaseDevice()
{
    if (mpDevice != nullptr)
    {
        mpDevice->Close();
        mFactory.ReleaseDevice(mpDevice);
        mpDevice = nullptr;
    }
    mInitialized = false;
}
