#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoTransport.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// A line-timed interrupt generator: from a video configuration it programs the sync frame rate, lines per
// frame and scan mode, the 148.5 MHz clocks between interrupts, the interrupts per frame and the clock
// offset of the interrupt within the field, and switches the interrupt on and off. Several instances share
// one register block: each owns a triple of hardware registers and a pair of virtual registers.
class VLK4InterruptControlWidget : public VLK4FeatureWidget
{
public:
    VLK4InterruptControlWidget();

    // -12 without the video or virtual register base, or for an instance the block feature lacks.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // The caller's transport (or, without one, the configuration's own) decides the rate, lines and scan
    // fields; the clocks, interrupts per frame and offset of the line follow the configuration. -6
    // without a configuration, -11 for a transport or configuration without a raster, -13 for a rate or
    // line count the generator cannot take. A failure part way leaves the earlier writes.
    EKVStatus SetConfiguration(VLK4VideoConfiguration* config, VLK4VideoTransport* transport, unsigned line);
    // What SetConfiguration last stored, into each argument given.
    EKVStatus GetConfiguration(VLK4VideoConfiguration* config, VLK4VideoTransport* transport, unsigned* line);

    // -13 for a rate without a hardware code; codes without a rate read back as 0.
    EKVStatus SetSyncFrameRate(VLK4VideoRate rate);
    EKVStatus GetSyncFrameRate(VLK4VideoRate& rate);
    // 525, 625, 750 or 1125 (else -13); other codes read back as 0.
    EKVStatus SetSyncLinesPerFrame(unsigned lines);
    EKVStatus GetSyncLinesPerFrame(unsigned& lines);
    EKVStatus SetSyncProgressive(bool progressive);
    EKVStatus GetSyncProgressive(bool& progressive);
    EKVStatus SetInterruptEnable(bool enable);
    EKVStatus GetInterruptEnable(bool& enable);
    // False also when the register cannot be read.
    bool IsFirstInterrupt();
    EKVStatus SetClocksPerInterrupt(unsigned clocks);
    EKVStatus GetClocksPerInterrupt(unsigned& clocks);
    EKVStatus SetInterruptsPerFrame(unsigned count);
    EKVStatus GetInterruptsPerFrame(unsigned& count);
    EKVStatus SetInterruptClockOffset(unsigned clocks);
    EKVStatus GetInterruptClockOffset(unsigned& clocks);
    // The generator follows the device's sync: no source can be chosen (-13).
    EKVStatus SetSyncSource(unsigned source);
    EKVStatus GetSyncSource(unsigned& source);

private:
    EKVStatus WriteField(unsigned reg, unsigned value, unsigned mask, unsigned shift);
    EKVStatus ReadField(unsigned reg, unsigned& value, unsigned mask, unsigned shift);

    unsigned mConfigRegister;
    unsigned mClocksRegister;
    unsigned mClockOffsetRegister;
    unsigned mInterruptsPerFrameRegister;
    unsigned mInterruptCountRegister;
    VLK4VideoConfiguration mConfiguration;
    VLK4VideoTransport mTransport;
    unsigned mLine;
};
