#pragma once

#include "vlk4/widgets/VLK4ZefraQuadControlWidget.h"

// The Pemto camera body's control block: the Zefra Quad's (die temperature in whole degrees with its
// alarm, the two memory PHYs, the frame aperture's base address, no supply readings), with the LANC
// record control of an attached camera and a persistent register in driver-held memory that outlives
// the program.
class VLK4PemtoControlWidget : public VLK4ZefraQuadControlWidget
{
public:
    VLK4PemtoControlWidget();

    EKVStatus BuildRegisterIndex() override;

    // Also finds the persistent register (PersistRegisterBase plus PemtoControlPersist).
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // Both LANC record lines on or off.
    EKVStatus SetLANCRecordingState(bool on);
    // True when the read returns exactly 2 and either line is on; the flag is always written.
    EKVStatus GetLANCRecordingState(bool& on);
    // Writes both start/stop flags (bits 0 and 8), which clears them.
    EKVStatus ResetLANCStartStopState();
    // True when the read returns exactly 2 and the camera set either flag; the flag is always written.
    EKVStatus GetLANCStartStopState(bool& set);
    EKVStatus SetLANCRecordingStateDiag(bool first, bool second);
    // Both false unless the read returns exactly 2.
    EKVStatus GetLANCRecordingStateDiag(bool& first, bool& second);
    EKVStatus GetLANCStartStopStateDiag(bool& start, bool& stop);
    // The persistent register as a whole word; any value but 0 reads as true.
    EKVStatus SetLANCLastStartState(bool started);
    EKVStatus GetLANCLastStartState(bool& started);

private:
    unsigned mPersistRegister;
};
