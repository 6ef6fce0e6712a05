#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4ScalerCrop.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/widgets/ScalerElementDvr.h"

#include <cstdint>

// One word of the block the 4K scaler keeps in its virtual registers: offset from the block's virtual
// base, and data.
struct virtualBlockRegs
{
    uint32_t offset;
    uint32_t data;
};

// The complete register set of the 4K scaler: the raster of a video format, an input and an output
// rectangle, the four one-dimensional scaler elements that turn them into register values (0 and 1
// scale vertically, 2 and 3 horizontally, in core order LH, RH, TH, BH), and the 17 virtual words that
// carry the rectangles to the driver: the eight rectangle doubles as 32-bit halves (low first; input
// left, right, top, bottom, then the output's), then their 32-bit sum. Rectangles reach the elements
// and the words only on Compute.
class VLK4Scaler4KConfiguration
{
public:
    static constexpr unsigned cElementCount = 4;
    static constexpr unsigned cVirtualCount = 17;

    explicit VLK4Scaler4KConfiguration(VLK4VideoFormat format);
    virtual ~VLK4Scaler4KConfiguration();

    // Takes the format's raster from its internal transport: both rectangles become the active picture
    // (0..active width by 0..active lines) and the elements' rasters are set up. 2.
    virtual EKVStatus SetImageRaster(VLK4VideoFormat format);
    // The fixed output raster on the horizontal elements only. 2.
    virtual EKVStatus ModifyImageRasterOutputs(VLK4VideoFormat format);
    virtual EKVStatus SetInputRect(VLK4ScalerCrop rect);
    virtual EKVStatus SetOutputRect(VLK4ScalerCrop rect);

    void InitVirtualRegAddresses();
    // Maps the rectangles onto the elements and refreshes the virtual words. 2.
    EKVStatus Compute();
    void SetVirtualRegData();

    const VLK4ScalerCrop& GetInputRect() const;
    const VLK4ScalerCrop& GetOutputRect() const;
    const VLK4VideoConfiguration& GetRaster() const;
    // Element 0..3; element 0 for an index beyond.
    const ScalerElementDvr& GetElement(unsigned index) const;
    const virtualBlockRegs* GetVirtualRegs() const;

private:
    VLK4ScalerCrop mInputRect;
    VLK4ScalerCrop mOutputRect;
    VLK4VideoConfiguration mRaster;
    ScalerElementDvr mElements[cElementCount];
    virtualBlockRegs mVirtualRegs[cVirtualCount];
};
