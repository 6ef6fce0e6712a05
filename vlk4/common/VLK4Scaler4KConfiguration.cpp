/*
 * Turns a video format and two rectangles into the set-up of four scaler elements and a block of
 * virtual words. SetImageRaster prepares the elements and resets both rectangles to the full
 * picture, the rectangle setters only store, and Compute passes the stored values on. The order is
 * therefore format, rectangles, Compute: a later SetImageRaster discards the rectangles set before
 * it.
 */
#include "vlk4/common/VLK4Scaler4KConfiguration.h"

#include "vlk4/common/VLK4InternalTransport.h"

#include <cstring>

namespace
{

// Elements by the direction they scale.
constexpr unsigned cVertical[] = {0, 1};
constexpr unsigned cHorizontal[] = {2, 3};

// The raster machine's line-sync blank of each direction.
constexpr unsigned cVerticalLSBlank = 5;
constexpr unsigned cHorizontalLSBlank = 45;

constexpr unsigned cSumWord = 16;

} // namespace

// The virtual words have their offsets but zero data until the first Compute.
VLK4Scaler4KConfiguration::VLK4Scaler4KConfiguration(VLK4VideoFormat format)
    : mElements{ScalerElementDvr(0), ScalerElementDvr(0), ScalerElementDvr(0), ScalerElementDvr(0)},
      mVirtualRegs{}
{
    SetImageRaster(format);
    InitVirtualRegAddresses();
}

VLK4Scaler4KConfiguration::~VLK4Scaler4KConfiguration() = default;

EKVStatus VLK4Scaler4KConfiguration::SetImageRaster(VLK4VideoFormat format)
{
    mRaster.SetVideoFormat(format);
    const VLK4InternalTransport transport(format);
    uint32_t internalWidth = 0;
    uint32_t activeWidth = 0;
    uint32_t videoHeight = 0;
    uint32_t activeHeight = 0;
    transport.GetInternalWidth(internalWidth);
    transport.GetActiveWidth(activeWidth);
    transport.GetVideoHeight(videoHeight);
    transport.GetActiveHeight(activeHeight);
    const VLK4ScalerCrop picture = {0, static_cast<double>(activeWidth), 0,
                                    static_cast<double>(activeHeight)};
    mInputRect = picture;
    mOutputRect = picture;
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned element : cVertical)
    {
        const EKVStatus result = mElements[element].RasterSetup(internalWidth, activeWidth, videoHeight,
                                                                activeHeight, cVerticalLSBlank);
        // The first result that is not positive is kept, yet the remaining elements are still set
        // up.
        status = status > 0 ? result : status;
    }
    for (unsigned element : cHorizontal)
    {
        // Height and width trade places against the vertical call, so that the scaled direction
        // comes second in both.
        const EKVStatus result = mElements[element].RasterSetup(videoHeight, activeHeight, internalWidth,
                                                                activeWidth, cHorizontalLSBlank);
        status = status > 0 ? result : status;
    }
    return status;
}

// The vertical elements and the stored raster keep the format of the last SetImageRaster.
EKVStatus VLK4Scaler4KConfiguration::ModifyImageRasterOutputs(VLK4VideoFormat format)
{
    for (unsigned element : cHorizontal)
    {
        mElements[element].ModifyRasterOutputs(format);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4KConfiguration::SetInputRect(VLK4ScalerCrop rect)
{
    mInputRect = rect;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler4KConfiguration::SetOutputRect(VLK4ScalerCrop rect)
{
    mOutputRect = rect;
    return EKV_STATUS_SUCCESS;
}

// Offsets stay fixed after this; SetVirtualRegData rewrites only the data.
void VLK4Scaler4KConfiguration::InitVirtualRegAddresses()
{
    for (unsigned i = 0; i < cVirtualCount; i++)
    {
        mVirtualRegs[i].offset = i;
    }
}

EKVStatus VLK4Scaler4KConfiguration::Compute()
{
    for (unsigned element : cVertical)
    {
        mElements[element].SetBoxMapping(mInputRect.top, mInputRect.bottom, mOutputRect.top,
                                         mOutputRect.bottom);
    }
    for (unsigned element : cHorizontal)
    {
        mElements[element].SetBoxMapping(mInputRect.left, mInputRect.right, mOutputRect.left,
                                         mOutputRect.right);
    }
    SetVirtualRegData();
    return EKV_STATUS_SUCCESS;
}

void VLK4Scaler4KConfiguration::SetVirtualRegData()
{
    const double values[] = {mInputRect.left,  mInputRect.right,  mInputRect.top,  mInputRect.bottom,
                             mOutputRect.left, mOutputRect.right, mOutputRect.top, mOutputRect.bottom};
    uint32_t sum = 0;
    for (unsigned i = 0; i < 8; i++)
    {
        uint64_t bits = 0;
        // Copies the bit pattern, not the number: 1920.0 is 0x409E000000000000, which gives a low
        // word of 0 and a high word of 0x409E0000.
        std::memcpy(&bits, &values[i], sizeof(bits));
        // Value i fills words 2i and 2i + 1, so the input bottom (i = 3) lands in words 6 and 7.
        mVirtualRegs[2 * i].data = static_cast<uint32_t>(bits);
        mVirtualRegs[2 * i + 1].data = static_cast<uint32_t>(bits >> 32);
        sum += mVirtualRegs[2 * i].data + mVirtualRegs[2 * i + 1].data;
    }
    // Stored after the loop, so the sum covers the sixteen halves and not itself; it wraps modulo
    // 2^32.
    mVirtualRegs[cSumWord].data = sum;
}

const VLK4ScalerCrop& VLK4Scaler4KConfiguration::GetInputRect() const
{
    return mInputRect;
}

const VLK4ScalerCrop& VLK4Scaler4KConfiguration::GetOutputRect() const
{
    return mOutputRect;
}

const VLK4VideoConfiguration& VLK4Scaler4KConfiguration::GetRaster() const
{
    return mRaster;
}

const ScalerElementDvr& VLK4Scaler4KConfiguration::GetElement(unsigned index) const
{
    return mElements[index < cElementCount ? index : 0];
}

// Points into this object, so it lasts only as long as the object, and the next Compute changes
// the words in place.
const virtualBlockRegs* VLK4Scaler4KConfiguration::GetVirtualRegs() const
{
    return mVirtualRegs;
}
