#pragma once

#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4VideoCropMode.h"

// The second SDI receiver: the first one with raster registers (line lengths, blanking and field
// identification lines, timing phase and cadence, vertical blanking sizes) and a 2K crop that cuts a
// 2048-wide input to a 1920-wide window, reported as the matching 1920-wide format. Every status read
// programs the raster, crop and blanking for what it found.
class VLK4SDIInputV2Widget : public VLK4SDIInputWidget
{
public:
    VLK4SDIInputV2Widget();
    ~VLK4SDIInputV2Widget() override;

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus GetInputStatus(VLK4SDIInputStatus& status) override;

    // Without a transport, the configuration's own (automatic map, link 1). -2 for a standard without
    // vertical blanking sizes, after the raster and crop are written.
    virtual EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                            VLK4SDITransport* transport);
    virtual EKVStatus Set2kVideoCropMode(VLK4VideoCropMode mode);
    // A stored value outside 2 to 4 reads as 1.
    virtual EKVStatus Get2kVideoCropMode(VLK4VideoCropMode& mode);
    // The status (or, without one, a fresh one) with a 2048-wide format replaced by its cropped twin
    // while a crop is on. -6 without the output.
    virtual EKVStatus GetCropStatus(VLK4SDIInputStatus* cropped, VLK4SDIInputStatus* status);
    virtual EKVStatus SetVideoHeight(unsigned height);
    virtual EKVStatus GetVideoHeight(unsigned& height);
    virtual EKVStatus SetVideoWidth(unsigned width);
    virtual EKVStatus GetVideoWidth(unsigned& width);
    virtual EKVStatus SetActiveWidth(unsigned width);
    virtual EKVStatus GetActiveWidth(unsigned& width);
    // Not a register: the line every line register counts from.
    virtual EKVStatus SetField1BlankLineStart(unsigned line);
    virtual EKVStatus GetField1BlankLineStart(unsigned& line);
    virtual EKVStatus SetField2BlankLineStart(unsigned line);
    virtual EKVStatus GetField2BlankLineStart(unsigned& line);
    virtual EKVStatus SetField1BlankLineEnd(unsigned line);
    virtual EKVStatus GetField1BlankLineEnd(unsigned& line);
    virtual EKVStatus SetField2BlankLineEnd(unsigned line);
    virtual EKVStatus GetField2BlankLineEnd(unsigned& line);
    virtual EKVStatus SetFIDTransitionLineLow(unsigned line);
    virtual EKVStatus GetFIDTransitionLineLow(unsigned& line);
    virtual EKVStatus SetFIDTransitionLineHigh(unsigned line);
    virtual EKVStatus GetFIDTransitionLineHigh(unsigned& line);
    virtual EKVStatus SetVideoHCadence(unsigned cadence);
    virtual EKVStatus GetVideoHCadence(unsigned& cadence);
    virtual EKVStatus SetVideoTimingVPhase(unsigned phase);
    virtual EKVStatus GetVideoTimingVPhase(unsigned& phase);
    virtual EKVStatus SetVideoTimingHPhase(unsigned phase);
    virtual EKVStatus GetVideoTimingHPhase(unsigned& phase);
    virtual EKVStatus SetVBlankSize(unsigned field1, unsigned field2);
    virtual EKVStatus GetVBlankSize(unsigned& field1, unsigned& field2);

protected:
    // The crop control word of a mode: enable, first and last pixel of the window; 0 for no crop.
    static unsigned CropControl(VLK4VideoCropMode mode);
    EKVStatus WriteLine(const VLK4RegisterField& field, unsigned line);
    EKVStatus ReadLine(const VLK4RegisterField& field, unsigned& line);

    VLK4VideoConfiguration mCurrentConfiguration;
    VLK4SDITransport mCurrentTransport;
    VLK4VideoCropMode mCropMode;
    uint32_t mCropFormatMap[cVLK4VideoFormatCount];
    uint32_t mCropStandardMap[cVLK4VideoStandardCount];
};
