#pragma once

#include <cstdint>

// The device-independent interrupt sources by which blocks name the interrupts they wait for. The
// numbers are fixed: they index every device's interrupt table, and each device's interrupt vector
// turns them into bits of the device's interrupt status word.
enum VLK4InterruptSource : int32_t
{
    VLK4_InterruptSource_None = 0,
    VLK4_InterruptSource_AncExtDone = 1,
    VLK4_InterruptSource_AudioWrap = 2,
    VLK4_InterruptSource_ButtonChange = 3,
    VLK4_InterruptSource_DisplayFifoNotFull = 4,
    VLK4_InterruptSource_DriveChange = 5,
    VLK4_InterruptSource_IpxFrameDone = 6,
    VLK4_InterruptSource_P2PComm1 = 7,
    VLK4_InterruptSource_P2PComm2 = 8,
    VLK4_InterruptSource_PowerChange = 9,
    VLK4_InterruptSource_SDIInput1 = 10,
    VLK4_InterruptSource_SDIInput1Frame = 11,
    VLK4_InterruptSource_SDIInput2 = 12,
    VLK4_InterruptSource_SDIInput2Frame = 13,
    VLK4_InterruptSource_SDIInput3 = 14,
    VLK4_InterruptSource_SDIInput3Frame = 15,
    VLK4_InterruptSource_SDIInput4 = 16,
    VLK4_InterruptSource_SDIInput4Frame = 17,
    VLK4_InterruptSource_SensorDone = 18,
    VLK4_InterruptSource_Temp1High = 19,
    VLK4_InterruptSource_Temp2High = 20,
    VLK4_InterruptSource_VP1AncExtractDone_Field0 = 21,
    VLK4_InterruptSource_VP1AncExtractDone_Field1 = 22,
    VLK4_InterruptSource_VP1InputVBI_Field0 = 23,
    VLK4_InterruptSource_VP1InputVBI_Field1 = 24,
    VLK4_InterruptSource_VP1OutputVBI_Field0 = 25,
    VLK4_InterruptSource_VP1OutputVBI_Field1 = 26,
    VLK4_InterruptSource_VP2AncExtractDone_Field0 = 27,
    VLK4_InterruptSource_VP2AncExtractDone_Field1 = 28,
    VLK4_InterruptSource_VP2InputVBI_Field0 = 29,
    VLK4_InterruptSource_VP2InputVBI_Field1 = 30,
    VLK4_InterruptSource_VP2OutputVBI_Field0 = 31,
    VLK4_InterruptSource_VP2OutputVBI_Field1 = 32,
    VLK4_InterruptSource_VideoOutput = 33,
    VLK4_InterruptSource_VideoOutputFrame = 34,
    VLK4_InterruptSource_VideoOutputFrame2 = 35,
    VLK4_InterruptSource_VideoOutputFrame4 = 36,
    // Every interrupt table carries this source on the video output interrupt, as source 33.
    VLK4_InterruptSource_VideoOutputFramePulse = 37,
};

// Rows of every interrupt table, one per source.
inline constexpr uint32_t cVLK4InterruptTableRowCount = 38;
