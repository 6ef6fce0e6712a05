#pragma once

#include <cstdint>

// The choices of the Dravine's and Oskel's audio blocks: input crosspoints, output routing, global
// control, the codec and the embedded inputs. The processor choice shared with the SDI outputs is
// VLK4AudioProcessor (VLK4SDIOutEnums.h).

// The destination of an input crosspoint table; processor 1 at word 0, processor 2 at 16, the Dolby
// modules at 32.
enum VLK4_AudioInProcID : uint32_t
{
    VLK4_AudioInProc_1 = 0,
    VLK4_AudioInProc_2 = 1,
    VLK4_AudioInProc_DolbyModules = 2,
};

// SDI and fibre live on the main FPGA, the others on the expansion FPGA.
enum VLK4_AudioInSourceID : uint32_t
{
    VLK4_AudioInSource_SDI1 = 0,
    VLK4_AudioInSource_SDI2 = 1,
    VLK4_AudioInSource_Fiber1 = 2,
    VLK4_AudioInSource_Fiber2 = 3,
    VLK4_AudioInSource_AES = 4,
    VLK4_AudioInSource_Analog = 5,
    VLK4_AudioInSource_HDMI = 6,
    VLK4_AudioInSource_DolbyModule1 = 7,
    VLK4_AudioInSource_DolbyModule2 = 8,
};

enum VLK4_AudioInSubWidgetSelector : uint32_t
{
    VLK4_AudioInSubWidget_Expansion = 0,
    VLK4_AudioInSubWidget_Main = 1,
};

// The output groups of the expansion FPGA; group g is controlled by word g.
enum VLK4_AudioOutExpansionGroup : uint32_t
{
    VLK4_AudioOutExpansionGroup_AES = 0,
    VLK4_AudioOutExpansionGroup_Analog = 1,
    VLK4_AudioOutExpansionGroup_HDMI = 2,
    VLK4_AudioOutExpansionGroup_Module1 = 3,
    VLK4_AudioOutExpansionGroup_Module2 = 4,
};

// The output groups as the facade numbers them: 0-3 on the main FPGA, 4-8 the expansion groups 0-4.
enum VLK4_AudioOutGroup : int32_t
{
    VLK4_AudioOutGroup_Main0 = 0,
    VLK4_AudioOutGroup_Main1 = 1,
    VLK4_AudioOutGroup_Main2 = 2,
    VLK4_AudioOutGroup_Main3 = 3,
    VLK4_AudioOutGroup_AES = 4,
    VLK4_AudioOutGroup_Analog = 5,
    VLK4_AudioOutGroup_HDMI = 6,
    VLK4_AudioOutGroup_Module1 = 7,
    VLK4_AudioOutGroup_Module2 = 8,
};

enum VLK4_AudioOutSubWidgetSelector : uint32_t
{
    VLK4_AudioOutSubWidget_Expansion = 0,
    VLK4_AudioOutSubWidget_Main = 1,
};

enum VLK4GlobalAudioProcessorSelect : uint32_t
{
    VLK4_GlobalAudioProcessor_1 = 0,
    VLK4_GlobalAudioProcessor_2 = 1,
};

enum VLK4GlobalAudioToneFrequencySelect : uint32_t
{
    VLK4_GlobalAudioToneFrequency_0 = 0,
    VLK4_GlobalAudioToneFrequency_1 = 1,
};

enum VLK4GlobalAudioDelayMode : uint32_t
{
    VLK4_GlobalAudioDelayMode_TrackOutput = 0,
    VLK4_GlobalAudioDelayMode_TrackVP1 = 1,
    VLK4_GlobalAudioDelayMode_TrackVP2 = 2,
};

enum VLK4AudioUFCTrackingMode : uint32_t
{
    VLK4_AudioUFCTrackingMode_Off = 0,
    VLK4_AudioUFCTrackingMode_Dolby = 1,
    VLK4_AudioUFCTrackingMode_PCM = 2,
};

// Channel pair p stands for channels 2p+1 and 2p+2.
enum VLK4AudioOutChPair : uint32_t
{
    VLK4_AudioOutChPair_1_2 = 0,
    VLK4_AudioOutChPair_3_4 = 1,
    VLK4_AudioOutChPair_5_6 = 2,
    VLK4_AudioOutChPair_7_8 = 3,
    VLK4_AudioOutChPair_9_10 = 4,
    VLK4_AudioOutChPair_11_12 = 5,
    VLK4_AudioOutChPair_13_14 = 6,
    VLK4_AudioOutChPair_15_16 = 7,
};

enum VLK4ADAV801AnalogLevelSelect : uint32_t
{
    VLK4_ADAV801AnalogLevel_24dBu = 0,
    VLK4_ADAV801AnalogLevel_18dBu = 1,
    VLK4_ADAV801AnalogLevel_12dBu = 2,
    VLK4_ADAV801AnalogLevel_15dBu = 3,
};

// Link B carries the audio of a dual-link input for 1; any other value is link A.
enum VLK4EmbeddedAudioInLinkSelector : uint32_t
{
    VLK4_EmbeddedAudioInLink_A = 0,
    VLK4_EmbeddedAudioInLink_B = 1,
};

// The parameter groups of the Dolby decoder module.
enum eDolbyParameterAccess_t : uint32_t
{
    eDolbyParameterAccess_0 = 0,
    eDolbyParameterAccess_1 = 1,
    eDolbyParameterAccess_2 = 2,
    eDolbyParameterAccess_3 = 3,
    eDolbyParameterAccess_4 = 4,
    eDolbyParameterAccess_5 = 5,
    eDolbyParameterAccess_6 = 6,
    eDolbyParameterAccess_7 = 7,
};
