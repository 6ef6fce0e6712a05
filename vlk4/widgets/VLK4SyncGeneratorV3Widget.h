#pragma once

#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"

#include <cstdint>
#include <memory>

class VLK4InterruptControlWidget;

// The third generation of the sync generator: the output delay is given as lines and pixels and turned
// into 148.5 MHz clocks for the video output delay, E-to-E timing adds the pass-through's fixed delay, and
// a line interrupt of its own fires a fixed number of lines into each output frame. Every change of
// reference, configuration, E-to-E mode or delay recomputes the output timing.
class VLK4SyncGeneratorV3Widget : public VLK4SyncGeneratorWidget
{
public:
    VLK4SyncGeneratorV3Widget();
    ~VLK4SyncGeneratorV3Widget() override;

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus InitializeHardware() override;
    EKVStatus SetReferenceSource(VLK4SyncGeneratorReferenceSource source) override;
    EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration, VLK4SDITransport* transport,
                               bool eToETiming) override;
    EKVStatus SetEtoEModeTiming(bool enable) override;
    EKVStatus GetEtoEModeTiming(bool& enable) override;
    EKVStatus SetOutputDelay(int lines, int pixels) override;
    EKVStatus GetOutputDelay(int& lines, int& pixels) override;

    // -2 without an interrupt block.
    virtual EKVStatus GetInterruptControlIndex(unsigned long& index);
    // A configuration the interrupt block cannot time is timed as 1080i 29.97 instead; the saved
    // configuration stays.
    virtual EKVStatus SetupInterrupt();
    virtual EKVStatus SetupOutputTiming();
    // The saved line and pixel delay in clocks within one frame; 0 for no delay or a transport without a
    // rate or raster. A delay of a whole frame or more early wraps by whole frames.
    virtual EKVStatus CalculateOutputDelay(unsigned& clocks);

private:
    // Virtual words after the saved configuration and transport.
    static constexpr unsigned cEtoEWord = 32;
    static constexpr unsigned cLinesWord = 33;
    static constexpr unsigned cPixelsWord = 34;

    uint32_t mOutputLineDelays;
    bool mInterruptEnable;
    std::unique_ptr<VLK4InterruptControlWidget> mpInterruptControl;
    uint32_t mInterruptOffset;
};
