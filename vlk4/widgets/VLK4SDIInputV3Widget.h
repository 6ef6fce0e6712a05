#pragma once

#include "vlk4/common/VLK4VideoTransport.h"
#include "vlk4/sequencer/VLK4RegisterTrackWidget.h"
#include "vlk4/widgets/VLK4SDIInputV2Widget.h"

#include <cstdint>

class VLK4InterruptControlWidget;

// One row of the third receiver's format table; a level or RXm of -1 matches any.
struct VLK4FormatDetectV3
{
    int32_t format;
    int32_t standard;
    int32_t transportMap;
    int32_t linesCode;
    int32_t rateCode;
    int32_t rxMode;
    int32_t levelB;
    int32_t activeWidth;
    int32_t totalWidth;
    int32_t interlaced;
    int32_t rxm;
};

// The third SDI receiver, whose registers lie elsewhere: it knows the arriving format from the measured
// line geometry, refines it with the payload identifiers, programs the expected rate, line count and
// blanking, reads the timecode the receiver extracts (directly, or frame by frame as read tasks of a
// register track) and drives the interrupt control that raises this input's frame interrupt. Operations
// of the earlier receivers whose register this one lacks answer -12 without touching the device.
class VLK4SDIInputV3Widget : public VLK4SDIInputV2Widget, public VLK4RegisterTrackWidget
{
public:
    // Ends with a row of format 0.
    static const VLK4FormatDetectV3* const sHardwareFormat;

    VLK4SDIInputV3Widget();
    ~VLK4SDIInputV3Widget() override;

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // -19 without a locked signal, with a bad field or with a geometry no row knows; the status then has
    // format 0 and mInputLocked tells which.
    EKVStatus GetInputStatus(VLK4SDIInputStatus& status) override;
    EKVStatus GetDetectedMode(VLK4SDIIOMode& mode) override;
    // -6 without a configuration, -11 for a rate the receiver cannot expect.
    EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                    VLK4SDITransport* transport) override;
    // Writes the crop window whatever the format.
    EKVStatus Set2kVideoCropMode(VLK4VideoCropMode mode) override;

    virtual EKVStatus SetTimeCodeSelect(unsigned select);
    virtual EKVStatus GetTimeCodeSelect(unsigned& select);
    virtual EKVStatus GetTimeCodeDetect(bool& presentAny, bool& presentSelect);
    virtual EKVStatus GetTimeCodeData(unsigned& low, unsigned& high);
    virtual EKVStatus GetTimeCodeDBB(unsigned& dbb1, unsigned& dbb2);
    // -2 without an interrupt control.
    virtual EKVStatus GetInterruptControlIndex(unsigned long& index);
    virtual EKVStatus SetVideoStandard(VLK4VideoStandard standard);
    // -11 for a rate outside 23.98 to 60.
    virtual EKVStatus SetVideoRate(VLK4VideoRate rate);
    // A read track only.
    EKVStatus PrepareSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus ReleaseSequence(bool syncWrite, bool syncRead, unsigned setupMode, bool haveSlots) override;
    EKVStatus GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned queueSize, unsigned advance,
                                       unsigned& depth) override;
    EKVStatus GetSequenceNumTasks(bool syncWrite, bool syncRead, unsigned queueSize,
                                  unsigned& count) override;
    EKVStatus InitializeSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                      unsigned advance, _VLK4RegSequenceTask* tasks) override;
    EKVStatus ReadSequenceTasks(bool syncWrite, bool syncRead, unsigned queueSize, unsigned slot,
                                unsigned advance, _VLK4RegSequenceTask* tasks,
                                VLK4RegisterTrackData* data) override;
    virtual EKVStatus ProcessInputStatus(VLK4SDIInputStatus& status);
    virtual EKVStatus DetectInputStatus(VLK4SDIInputStatus& status, unsigned& row);
    virtual EKVStatus ProcessVpid(VLK4SDIInputStatus& status, VLK4VideoFormat format,
                                  VLK4VideoStandard standard);
    virtual EKVStatus SetupConfigFromHardware(const VLK4FormatDetectV3* row, VLK4SDIInputStatus& status);
    virtual EKVStatus SetupInterrupt(VLK4VideoConfiguration* configuration, VLK4VideoTransport* transport);

protected:
    static const Layout cThirdLayout;

    uint32_t mFrameLength;
    bool mProgressive;
    bool mInterruptEnable;
    VLK4InterruptControlWidget* mInterruptControl;
    uint32_t mInterruptOffset;
};
