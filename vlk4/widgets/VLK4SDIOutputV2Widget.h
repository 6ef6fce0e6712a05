#pragma once

#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4VideoCropMode.h"

// The second SDI transmitter: the first one with raster registers, a 2K crop (a 2048-wide picture sent
// as a 1920-wide one), timecode insertion and an output enable. It keeps the last configuration and
// transport in virtual registers and gives them back from there unchanged.
class VLK4SDIOutputV2Widget : public VLK4SDIOutputWidget
{
public:
    VLK4SDIOutputV2Widget();
    ~VLK4SDIOutputV2Widget() override;

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // -6 without a configuration. The control word and payload describe the cropped picture while a
    // crop applies; the raster is always the configuration's own.
    EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                    VLK4SDITransport* transport) override;
    // What was last set, from the virtual registers; either pointer may be null.
    EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                    VLK4SDITransport* transport) override;

    virtual EKVStatus Set2kVideoCropMode(VLK4VideoCropMode mode);
    // A stored value outside 2 to 4 reads as 1.
    virtual EKVStatus Get2kVideoCropMode(VLK4VideoCropMode& mode);
    virtual EKVStatus SetTimeCodeEnable(bool enable);
    virtual EKVStatus GetTimeCodeEnable(bool& enable);
    virtual EKVStatus SetTimeCodeData(unsigned low, unsigned high);
    virtual EKVStatus GetTimeCodeData(unsigned& low, unsigned& high);
    virtual EKVStatus SetTimeCodeDBB(unsigned dbb1, unsigned dbb2);
    virtual EKVStatus GetTimeCodeDBB(unsigned& dbb1, unsigned& dbb2);
    virtual EKVStatus SetOutputEnable(bool enable);
    virtual EKVStatus GetOutputEnable(bool& enable);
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

protected:
    static constexpr unsigned cConfigurationVirtual = 0;
    static constexpr unsigned cTransportVirtual = 16;
    static constexpr unsigned cCropModeVirtual = 32;
    static constexpr VLK4RegisterField cTimeCodeDBB1 = {32, 0, 8};
    static constexpr VLK4RegisterField cTimeCodeDBB2 = {32, 8, 8};
    static constexpr VLK4RegisterField cTimeCodeOutput = {32, 28, 1};
    static constexpr unsigned cTimeCodeLowWord = 33;
    static constexpr unsigned cTimeCodeHighWord = 34;

    // The first of the seven raster words: phase, mode, horizontal, vertical, blank start, blank end and
    // field identification, in that order.
    VLK4RegisterField RasterField(unsigned index, unsigned shift, unsigned width) const
    {
        return {mRasterWord + index, shift, width};
    }
    EKVStatus WriteLine(const VLK4RegisterField& field, unsigned line);
    EKVStatus ReadLine(const VLK4RegisterField& field, unsigned& line);
    // The raster of a transport into the block, lines by the relative rule, cadence 0.
    EKVStatus WriteRaster(const VLK4SDITransport& transport, bool doubleWidths, bool doubleActive);

    VLK4VideoConfiguration mCurrentConfiguration;
    VLK4SDITransport mCurrentTransport;
    VLK4VideoCropMode mCropMode;
    uint32_t mCropFormatMap[cVLK4VideoFormatCount];
    uint32_t mCropStandardMap[cVLK4VideoStandardCount];
    unsigned mRasterWord;
    unsigned mCropControlWord;
};
