/*
 * Numbers the choices that the mixer widget's methods take; the layer and select values start at 1
 * and are lowered by 1 before use.
 */
#pragma once

#include <cstdint>

// The values must stay consecutive from 1, since the widget indexes its field table with the layer
// less 1.
enum VLK4MixerKeyerLayer : uint32_t
{
    VLK4_MixerKeyerLayer_Top = 1,
    VLK4_MixerKeyerLayer_Middle = 2,
    VLK4_MixerKeyerLayer_Bottom = 3,
};

// What a layer shows; the register code is the value less 1.
enum VLK4MixerKeyerLayerSelect : uint32_t
{
    VLK4_MixerKeyerLayerSelect_LayerOff = 1,
    VLK4_MixerKeyerLayerSelect_ThisChannel = 2,
    VLK4_MixerKeyerLayerSelect_AlternateChannel = 3,
    VLK4_MixerKeyerLayerSelect_StillStore = 4,
    VLK4_MixerKeyerLayerSelect_Black = 5,
    VLK4_MixerKeyerLayerSelect_ThisChannelBlack = 6,
    VLK4_MixerKeyerLayerSelect_AlternateChannelBlack = 7,
    VLK4_MixerKeyerLayerSelect_StillStoreBlack = 8,
};

enum VLK4MixerKeyerPixelFormat : uint32_t
{
    VLK4_MixerKeyerPixelFormat_422 = 0,
    VLK4_MixerKeyerPixelFormat_444 = 1,
};

enum VLK4MixerKeyerKeySourceBus : uint32_t
{
    VLK4_MixerKeyerKeySourceBus_KA = 0,
    VLK4_MixerKeyerKeySourceBus_YG = 1,
};
