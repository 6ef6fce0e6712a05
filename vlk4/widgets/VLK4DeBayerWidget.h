#pragma once

#include "vlk4/common/VLK4FrameBufferConfiguration.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4DeBayerColorPhase.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"

// Demosaics one channel of a RAW picture in a frame buffer into RGB video: it must know the Bayer phase,
// its channel's active size, the sensor's edge pixels and which of its sides lie on the outer edge of the
// whole picture, which are blanked rather than interpolated across. The first generation of the block.
class VLK4DeBayerWidget : public VLK4FeatureWidget
{
public:
    VLK4DeBayerWidget();

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetConfiguration(VLK4FrameBufferConfiguration* configuration, bool crop);
    virtual EKVStatus GetOutputConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetColorPhase(VLK4DeBayerColorPhase phase);
    virtual EKVStatus GetColorPhase(VLK4DeBayerColorPhase& phase);
    virtual EKVStatus SetHorizontalBlankCrop(unsigned count);
    virtual EKVStatus GetHorizontalBlankCrop(unsigned& count);
    virtual EKVStatus SetHorizontalEdgeWidth(unsigned width);
    virtual EKVStatus GetHorizontalEdgeWidth(unsigned& width);
    virtual EKVStatus SetVerticalEdgeHeight(unsigned height);
    virtual EKVStatus GetVerticalEdgeHeight(unsigned& height);
    virtual EKVStatus SetActiveWidth(unsigned width);
    virtual EKVStatus GetActiveWidth(unsigned& width);
    virtual EKVStatus SetActiveHeight(unsigned height);
    virtual EKVStatus GetActiveHeight(unsigned& height);
    virtual EKVStatus SetEdgeBlanking(bool left, bool right, bool top, bool bottom);
    virtual EKVStatus GetEdgeBlanking(bool& left, bool& right, bool& top, bool& bottom);
    virtual EKVStatus SetEdgeBlankValue(unsigned value);
    virtual EKVStatus GetEdgeBlankValue(unsigned& value);
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);

    // The demosaiced format of a RAW format, its cropped form when crop is asked for.
    VLK4VideoFormat GetDeBayerFormat(VLK4VideoFormat bayerFormat, bool crop);

protected:
    // What a configuration asks of the block, worked out before anything is written.
    struct Geometry
    {
        VLK4VideoFormat videoFormat;
        VLK4VideoFormat outputFormat;
        VLK4VideoChannel channel;
        bool crop;
        unsigned minEdgeWidth;
        unsigned minEdgeHeight;
        unsigned leftFill;
        unsigned cadence;
        unsigned blank;
        unsigned croppedBlank;
        unsigned horizontalEdge;
        unsigned verticalEdge;
        bool flagW;
        bool flagH;
        unsigned activeWidth;
        unsigned activeHeight;
    };

    EKVStatus ComputeGeometry(VLK4FrameBufferConfiguration* configuration, bool crop, Geometry& geometry);
    // Keeps an accepted configuration for GetOutputConfiguration.
    void Remember(const VLK4FrameBufferConfiguration& configuration, bool crop);
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    // A count the hardware holds as count + 2.
    EKVStatus WriteBiased(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadBiased(const VLK4RegisterField& field, unsigned& value);

    VLK4FrameBufferConfiguration mConfiguration;
    bool mCrop;
};
