/*
 * Handles the LANC record lines and start/stop flags through register fields, and keeps one
 * remembered start state in a persistent register. The plain calls treat the two lines, or the two
 * flags, as a unit, while the Diag calls expose them separately on the same fields. Initialize
 * must succeed before the last-start calls are used, because it works out the register number they
 * share.
 */
#include "vlk4/widgets/VLK4PemtoControlWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cLANCStartFlag = 0x001;
constexpr unsigned cLANCStopFlag = 0x100;
// Bit 0 is the first line and bit 1 the second, as the Diag calls split them.
constexpr unsigned cLANCBothLines = 3;
} // namespace

VLK4PemtoControlWidget::VLK4PemtoControlWidget()
    : VLK4ZefraQuadControlWidget(VLK4_Feature_PemtoControlWidget), mPersistRegister(0)
{
}

// The base class runs first, and a status below 1 returns before mPersistRegister is set, leaving
// it at the constructor's 0.
EKVStatus VLK4PemtoControlWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4ZefraQuadControlWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The base is common to the device and taken from index 0; the offset added to it is looked up
    // per instance.
    mPersistRegister = static_cast<unsigned>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_PersistRegisterBase, 0) +
        mpDeviceFeatures->QueryInteger(VLK4_Feature_PemtoControlPersist, static_cast<uint32_t>(instance)));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::SetLANCRecordingState(bool on)
{
    return WriteField(cLANCRecording, on ? cLANCBothLines : 0);
}

EKVStatus VLK4PemtoControlWidget::GetLANCRecordingState(bool& on)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLANCRecording, value);
    // One line on is enough: a field value of 1, 2 or 3 reads as true.
    on = status == EKV_STATUS_SUCCESS && value != 0;
    return status;
}

EKVStatus VLK4PemtoControlWidget::ResetLANCStartStopState()
{
    // Writes 0x001 | 0x100 = 0x101, a one to each flag rather than a zero.
    return WriteField(cLANCStartStop, cLANCStartFlag | cLANCStopFlag);
}

EKVStatus VLK4PemtoControlWidget::GetLANCStartStopState(bool& set)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLANCStartStop, value);
    set = status == EKV_STATUS_SUCCESS && (value & (cLANCStartFlag | cLANCStopFlag)) != 0;
    return status;
}

EKVStatus VLK4PemtoControlWidget::SetLANCRecordingStateDiag(bool first, bool second)
{
    // first = false with second = true writes 2; both true writes 3, the same as
    // SetLANCRecordingState(true).
    return WriteField(cLANCRecording, (second ? 2u : 0u) | (first ? 1u : 0u));
}

EKVStatus VLK4PemtoControlWidget::GetLANCRecordingStateDiag(bool& first, bool& second)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLANCRecording, value);
    // Gates both outputs, so a failed read gives false for each instead of stale values.
    const bool read = status == EKV_STATUS_SUCCESS;
    first = read && (value & 1u) != 0;
    second = read && (value & 2u) != 0;
    return status;
}

EKVStatus VLK4PemtoControlWidget::GetLANCStartStopStateDiag(bool& start, bool& stop)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLANCStartStop, value);
    const bool read = status == EKV_STATUS_SUCCESS;
    start = read && (value & cLANCStartFlag) != 0;
    stop = read && (value & cLANCStopFlag) != 0;
    return status;
}

EKVStatus VLK4PemtoControlWidget::SetLANCLastStartState(bool started)
{
    return mpRegisterCache->RegisterWrite(mPersistRegister, started ? 1u : 0u, cAllBits, 0);
}

EKVStatus VLK4PemtoControlWidget::GetLANCLastStartState(bool& started)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(mPersistRegister, &value, cAllBits, 0);
    // Unlike the LANC getters, this leaves the output untouched on failure, so the caller should
    // initialise it.
    if (status > 0)
    {
        started = value != 0;
    }
    return status;
}

EKVStatus VLK4PemtoControlWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4PemtoControlRegisterIndex);
}
