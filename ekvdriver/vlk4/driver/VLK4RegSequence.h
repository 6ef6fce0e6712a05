#pragma once

// The register-sequence engine: frame-accurate register tasks clocked by a device interrupt. A program
// opens a sequence with a clock-source mask and a ring of slots, fills the slots with register tasks,
// queues them with repeat counts and sets a start and a stop time in clock ticks. On every tick of the
// clock the deferred pass moves the slots through a pipeline of stages and runs, at each stage, the tasks
// that name it and match the sequence's state; it mirrors each sequence's progress into the sequence's
// control block of virtual registers.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

// Sequence states: single bits, so that a task's masks select states.
enum : uint32_t
{
    VLK4_RegSequence_Open = 0x01,
    VLK4_RegSequence_Start = 0x02,
    VLK4_RegSequence_Fill = 0x04,
    VLK4_RegSequence_Run = 0x08,
    VLK4_RegSequence_Flush = 0x10,
    VLK4_RegSequence_Stop = 0x20,
    VLK4_RegSequence_Drop = 0x40,
    VLK4_RegSequence_Dead = 0x80000000,
};

// Commands of a sequence control message (type 14).
enum : uint64_t
{
    VLK4_RegSequence_SetStartTime = 0x10,
    VLK4_RegSequence_SetStopTime = 0x20,
    VLK4_RegSequence_WriteTasks = 0x1000,
    VLK4_RegSequence_ReadTasks = 0x2000,
    VLK4_RegSequence_ClearTasks = 0x4000,
    VLK4_RegSequence_SetFillSlot = 0x8000,
    VLK4_RegSequence_Unqueue = 0x100000,
    VLK4_RegSequence_QueueAdvance = 0x200000,
    VLK4_RegSequence_Queue = 0x400000,
    VLK4_RegSequence_SetRepeat = 0x800000,
    VLK4_RegSequence_SetCurrentSlot = 0x1000000,
    VLK4_RegSequence_SetDepth = 0x10000000,
};

// Task flags.
enum : uint32_t
{
    VLK4_RegSequenceTask_Write = 0x1,
    VLK4_RegSequenceTask_Read = 0x2,
    VLK4_RegSequenceTask_OneShot = 0x4,
    VLK4_RegSequenceTask_Toggle = 0x8,
};

// Sequences per device, numbered 1 to 15; stage records per sequence (depth at most 15); the most slots.
inline constexpr uint32_t cVLK4RegSequenceCount = 15;
inline constexpr uint32_t cVLK4RegSequenceStages = 16;
inline constexpr uint32_t cVLK4RegSequenceMaxSlots = 256;
// A slot or stage word that names no slot.
inline constexpr uint32_t cVLK4RegSequenceNoSlot = 256;
// Registers of a sequence's control block.
inline constexpr uint32_t cVLK4RegSequenceControlBlockSize = 20;

// What a clock tick's state transition reads and changes of a sequence.
struct VLK4RegSequenceClock
{
    uint32_t state;
    uint32_t fillCounter; // stages filled so far; counts down during a flush
    int64_t startTime;    // 0: not armed
    int64_t stopTime;     // 0: none
    uint64_t runStartCount;
    uint64_t stopCount;
};

// One tick's transition at clock count now for a pipeline of the depth: true when the tick executes (runs
// the pipeline's tasks and, in fill, run and drop, advances it), false for an idle tick.
bool VLK4RegSequenceTransition(VLK4RegSequenceClock* clock, uint32_t depth, uint64_t now);

// The control block's code of a state: 1 to 8, 0 for a value that is no state.
uint32_t VLK4RegSequenceStateCode(uint32_t state);
// Five characters for the state: "open ", ..., "dead ", and "none " for anything else.
const char* VLK4RegSequenceStateString(uint32_t state);

EKVStatus VLK4RegSequenceInitialize(VLK4Root* root);
