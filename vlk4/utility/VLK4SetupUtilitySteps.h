#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/device/VLK4WidgetType.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

class VLK4AudioBufferWidget;
class VLK4BufferMemoryMgr;
class VLK4CSCWidget;
class VLK4Device;
class VLK4DeviceFactory;
class VLK4DualLinkInWidget;
class VLK4DualLinkOutWidget;
class VLK4ExpansionSlotWidget;
class VLK4FrameBufferConfiguration;
class VLK4SDIInputStatus;
class VLK4SDIInputWidget;
class VLK4SDIOutputWidget;
class VLK4SyncGeneratorWidget;
class VLK4Widget;

// What the Trivak Ultra and Zefra Quad setup utilities share: opening a device by index, locking the sync
// generator to a reference, the routing of SDI links through the dual-link blocks, the audio ring, and the
// display names. A path keeps applying its steps after one fails, so that as much of it as can be set is
// set, and reports the first failure.
class VLK4SetupUtilitySteps
{
public:
    // The first failing status (0 or less) of a run of steps; 2 while every step succeeded.
    class Outcome
    {
    public:
        void Add(EKVStatus status)
        {
            if (mStatus > 0 && status < 1)
            {
                mStatus = status;
            }
        }
        EKVStatus Status() const { return mStatus; }

    private:
        EKVStatus mStatus = 2;
    };

    // How the SDI links are routed into the dual-link inputs beyond what the transport decides.
    struct InputLinkRules
    {
        // A dual-link input takes itself out of bypass.
        bool dualLinkLeavesBypass;
        // A two-channel 3G level B picture takes the second input too.
        bool levelBPairs;
        // A single-link input is bypassed and given no raster.
        bool singleLinkBypasses;
    };
    static constexpr InputLinkRules cTrivakUltraEtoE = {true, false, false};
    static constexpr InputLinkRules cTrivakUltraCapture = {false, true, false};
    static constexpr InputLinkRules cZefraQuadEtoE = {true, false, true};
    static constexpr InputLinkRules cZefraQuadCapture = {false, false, true};

    struct InputLinkRow
    {
        VLK4VideoSource linkA;
        VLK4VideoSource linkB;
    };

    // 3G level B, input n of four: the A and B links of SDI input n.
    static constexpr InputLinkRow cLevelBInputLinks[4] = {
        {VLK4_VideoSource_SDIIn1A, VLK4_VideoSource_SDIIn1B},
        {VLK4_VideoSource_SDIIn2A, VLK4_VideoSource_SDIIn2B},
        {VLK4_VideoSource_SDIIn3A, VLK4_VideoSource_SDIIn3B},
        {VLK4_VideoSource_SDIIn4A, VLK4_VideoSource_SDIIn4B},
    };
    // Single link, input n of four: link A of SDI input n, black on link B.
    static constexpr InputLinkRow cSingleInputLinks[4] = {
        {VLK4_VideoSource_SDIIn1A, VLK4_VideoSource_Black},
        {VLK4_VideoSource_SDIIn2A, VLK4_VideoSource_Black},
        {VLK4_VideoSource_SDIIn3A, VLK4_VideoSource_Black},
        {VLK4_VideoSource_SDIIn4A, VLK4_VideoSource_Black},
    };
    // Dual link into input 0, by the transport's link: the first link's picture arrives on SDI input 1.
    static constexpr InputLinkRow cDualInputLinks[2] = {
        {VLK4_VideoSource_SDIIn1A, VLK4_VideoSource_SDIIn2A},
        {VLK4_VideoSource_SDIIn2A, VLK4_VideoSource_SDIIn1A},
    };
    // The SDI outputs' links A and B (3G level B) from dual-link output n.
    static constexpr InputLinkRow cOutputLinks[4] = {
        {VLK4_VideoSource_DLOut1LinkA, VLK4_VideoSource_DLOut1LinkB},
        {VLK4_VideoSource_DLOut2LinkA, VLK4_VideoSource_DLOut2LinkB},
        {VLK4_VideoSource_DLOut3LinkA, VLK4_VideoSource_DLOut3LinkB},
        {VLK4_VideoSource_DLOut4LinkA, VLK4_VideoSource_DLOut4LinkB},
    };
    // The four pictures of a quad path at each stage.
    static constexpr VLK4VideoSource cDualLinkInputs[4] = {VLK4_VideoSource_DLIn1, VLK4_VideoSource_DLIn2,
                                                           VLK4_VideoSource_DLIn3, VLK4_VideoSource_DLIn4};
    static constexpr VLK4VideoSource cPlayChannels[4] = {
        VLK4_VideoSource_FrameBuffer1, VLK4_VideoSource_FrameBuffer2, VLK4_VideoSource_FrameBuffer3,
        VLK4_VideoSource_FrameBuffer4};
    static constexpr VLK4VideoSource cOutputConverters[4] = {
        VLK4_VideoSource_ColorSpaceConverter1, VLK4_VideoSource_ColorSpaceConverter2,
        VLK4_VideoSource_ColorSpaceConverter3, VLK4_VideoSource_ColorSpaceConverter4};
    static constexpr VLK4VideoSource cInputConverters[4] = {
        VLK4_VideoSource_ColorSpaceConverter5, VLK4_VideoSource_ColorSpaceConverter6,
        VLK4_VideoSource_ColorSpaceConverter7, VLK4_VideoSource_ColorSpaceConverter8};
    static constexpr VLK4VideoSource cExpansionCard1[4] = {
        VLK4_VideoSource_ExpansionCard1A, VLK4_VideoSource_ExpansionCard1B, VLK4_VideoSource_ExpansionCard1C,
        VLK4_VideoSource_ExpansionCard1D};
    // Expansion card 2 returns two pictures, which take the third and fourth places.
    static constexpr VLK4VideoSource cExpansionCard2[2] = {VLK4_VideoSource_ExpansionCard2A,
                                                           VLK4_VideoSource_ExpansionCard2B};

    // Every source the utilities route, with the description the Trivak Ultra's source table gives it.
    struct SourceRow
    {
        VLK4VideoSource source;
        const char* description;
    };
    static const SourceRow cSources[];
    static const size_t cSourceCount;

    // Finds the local devices, creates the one at the index and opens it, printing what failed. The device
    // is left in device only once it is open (a device that failed to open is released).
    static EKVStatus OpenDevice(VLK4DeviceFactory& factory, unsigned index, VLK4Device*& device);
    // Card memory for count blocks of size bytes, remembered in taken; -2 when it cannot be had.
    static EKVStatus AcquireCardMemory(VLK4Device* device, unsigned size, unsigned count, unsigned& address,
                                       std::vector<unsigned>& taken);
    // Gives back what taken holds and empties it.
    static void ReleaseCardMemory(VLK4Device* device, std::vector<unsigned>& taken);
    // The receiver locked, format recognised, VPID A present and VPID agreed flags of a status.
    static void StoreFlags(bool flags[4], const VLK4SDIInputStatus& status);
    // Polls the input every 50 ms until it is locked with a recognised format, keeping its flags; -3 once
    // the time is up.
    static EKVStatus WaitForInput(VLK4SDIInputWidget* input, unsigned milliseconds, bool flags[4]);
    // SetEnable on the first count channels.
    template <class Channel>
    static EKVStatus SetEnables(Channel* const* channels, unsigned count, bool enable)
    {
        Outcome outcome;
        for (unsigned n = 0; n < count; n++)
        {
            outcome.Add(channels[n]->SetEnable(enable));
        }
        return outcome.Status();
    }
    // The device's block of that type and instance as the class, or null.
    template <class Block>
    static Block* Find(VLK4Device* device, VLK4WidgetType type, unsigned long instance);

    // Sets the generator's configuration and reference, then waits up to 40 x 100 ms for its lock; a
    // generator that does not lock is warned of, once, and is no failure. -107 for a utility not
    // initialised.
    static EKVStatus LockReference(bool initialised, VLK4SyncGeneratorWidget* generator,
                                   VLK4VideoConfiguration& configuration, VLK4SDITransport* transport,
                                   bool eToE, unsigned reference);

    // "Unknown" past the bound, else the registered short name.
    static std::string FormatName(VLK4VideoFormat format, unsigned bound = cLastNamedFormat);
    static std::string RateName(VLK4VideoRate rate, unsigned bound = cLastNamedRate);
    // The last format and rate the utilities name.
    static constexpr unsigned cLastNamedFormat = 232;
    static constexpr unsigned cLastNamedRate = 18;

    // The given transport, or one made for the configuration's format when it has no map or link.
    static VLK4SDITransport WorkingTransport(const VLK4SDITransport& detected,
                                             VLK4VideoConfiguration& configuration);
    static unsigned Channels(const VLK4VideoConfiguration& configuration);
    // Exactly one of the two is RGB.
    static bool RGBDiffers(const VLK4VideoConfiguration& a, const VLK4VideoConfiguration& b);
    static bool IsRGB(const VLK4VideoConfiguration& configuration);

    // The SDI links into the dual-link inputs (which must all be present for the inputs the path uses).
    static EKVStatus RouteInputLinks(VLK4DualLinkInWidget* const inputs[4],
                                     VLK4VideoConfiguration& configuration, VLK4SDITransport& transport,
                                     unsigned channels, const InputLinkRules& rules);
    // The dual-link outputs into the SDI outputs over outputs 0..count-1; with passTransport false the last
    // row hands the blocks no transport.
    static EKVStatus RouteOutputLinks(VLK4DualLinkOutWidget* const outputs[4],
                                      VLK4SDIOutputWidget* const sdi[4],
                                      VLK4VideoConfiguration& configuration, VLK4SDITransport* transport,
                                      unsigned count, bool passTransport);
    // Link A audio from the first audio processor, neither suppressed nor muted, on outputs 0..count-1.
    static EKVStatus EnableOutputAudio(VLK4SDIOutputWidget* const sdi[4], unsigned count);

    // The audio buffer stopped, the rings in taken given back, its source SDI input 1, and capture and
    // playback rings of frames frames taken from the device's card memory and added to taken (nothing is
    // configured, and a first ring is given back, when the memory cannot be had).
    static EKVStatus SetupAudioRing(VLK4Device* device, VLK4AudioBufferWidget* buffer, VLK4VideoFormat format,
                                    unsigned frames, unsigned& bytesPerFrame, std::vector<unsigned>& taken);
    // Stops capture, playback, erase, tone and pass-through.
    static EKVStatus StopAudio(bool initialised, VLK4AudioBufferWidget* buffer);

    // How a colour-space converter is set for a picture: the boards program their converters differently.
    typedef EKVStatus (*Convert)(VLK4CSCWidget* converter, VLK4VideoConfiguration* configuration);
    // Where the playback pictures go through converters before the scaler when the output is RGB and the
    // source YCbCr: the first of the four converters, and the sources of the scaler's buses.
    struct ScalerOutputRules
    {
        unsigned firstConverter;
        const VLK4VideoSource* buses;
        // The RGB picture made of a YCbCr output also takes the SMPTE range.
        bool rgbTakesRange;
    };
    // The scaler on an expansion card between playback and the dual-link outputs, by the colour spaces of
    // the output and the source. The blocks must all be present and the slot 0 or 1.
    static EKVStatus InsertScalerInOutput(VLK4ExpansionSlotWidget* expansion, unsigned slot,
                                          VLK4CSCWidget* const converters[8],
                                          VLK4DualLinkOutWidget* const outputs[4],
                                          VLK4VideoConfiguration& output, VLK4VideoConfiguration& source,
                                          const ScalerOutputRules& rules, Convert convert);
    // The scaler between the dual-link inputs and capture: an RGB input straight, a YCbCr one through the
    // input converters.
    static EKVStatus InsertScalerInInput(VLK4ExpansionSlotWidget* expansion,
                                         VLK4CSCWidget* const converters[8], VLK4VideoConfiguration& input,
                                         Convert convert);
    static EKVStatus SetBuses(VLK4ExpansionSlotWidget* expansion, const VLK4VideoSource* sources);

    // Moves the block to the bus on which the device's routing data places the source, so that the block
    // can select it there; a source the data does not place leaves the block where it was.
    static void TakeSourceBus(VLK4Device* device, VLK4Widget* block, VLK4VideoSource source);
    // The HDMI output's source, selected on the source's own bus: the output shows the main bus's pictures
    // as well as the first dual-link output's link A, which the board carries only on the SDI outputs'
    // bus C.
    template <class HDMI>
    static EKVStatus SelectHDMISource(VLK4Device* device, HDMI* hdmi, VLK4VideoSource source)
    {
        TakeSourceBus(device, hdmi, source);
        return hdmi->SetVideoSourceA(source);
    }

    // The 4K HDMI format of a quad format, or its half-rate one; 0 when there is neither.
    static VLK4VideoFormat HDMIQuadFormat(VLK4VideoFormat format);

    // Initialises the board when asked, printing a failure.
    static EKVStatus InitialiseHardware(VLK4Device* device, bool initialise);
    // The buffer configuration set for the format and placed at the start of frames frames of card memory
    // taken for it (added to taken); the configuration's refusals go to outcome. Without the memory
    // nothing is placed and the memory's failure is returned.
    static EKVStatus PlaceBuffer(VLK4Device* device, std::vector<unsigned>& taken,
                                 VLK4FrameBufferConfiguration& buffer, VLK4VideoFormat format,
                                 VLK4PixelFormat pixelFormat, unsigned frames, unsigned& frameSize,
                                 unsigned& address, Outcome& outcome);
    // Video channels from firstVideoChannel on to count channels from channels[0] on, each with the
    // buffer as it is otherwise.
    template <class Channel>
    static EKVStatus SpreadChannels(VLK4FrameBufferConfiguration& buffer, Channel* const* channels,
                                    unsigned count, unsigned firstVideoChannel);

    // What both utilities do alike with the handles they name alike (the utilities make this class their
    // friend for it).

    // The device's blocks that both boards have.
    template <class Utility> static void FindCommonBlocks(Utility& utility);
    // With the hardware initialised (when asked), the utility is initialised and, after an initialisation,
    // every buffer stopped.
    template <class Utility> static EKVStatus FinishOpening(Utility& utility, bool initialiseHardware);
    // Gives back the card memory, closes and releases the device and forgets the common blocks.
    template <class Utility> static void CloseDevice(Utility& utility);
    // Sets the handles and arrays of handles given to null.
    template <class... Handles> static void Forget(Handles&... handles) { (ForgetOne(handles), ...); }
    // SetEnable on the first count channels of an initialised utility; -4 past the channels there are.
    template <class Channel, size_t N>
    static EKVStatus SwitchChannels(bool initialised, Channel* const (&channels)[N], unsigned count,
                                    bool enable);
    template <class Utility> static EKVStatus WaitForVideoInput(Utility& utility, unsigned milliseconds);
    // Reads the four inputs into the utility's per-input records, input 0's status into first and the
    // others' into rest (when given); -19 when input 0 gives no status or an unknown format (result then
    // holds its configuration). Four identical inputs carry one quad picture, whose format every input
    // configuration and the result take; quad tells whether they did.
    template <class Utility>
    static EKVStatus DetectInputs(Utility& utility, VLK4SDIInputStatus& first, VLK4SDIInputStatus* rest,
                                  VLK4VideoConfiguration& result, bool& quad);
    // Whether input 0 no longer carries what it did when last was read.
    template <class Utility> static bool VideoHasChanged(Utility& utility, const VLK4SDIInputStatus& last);
    // End-to-end pass-through: the input detected, the generator locked to it by lock(configuration)
    // (either failing ends it), the picture through the dual-link blocks to the SDI outputs (four of them
    // for a quad picture) and to the HDMI output where there is one, then the board's own steps
    // (board(configuration)) and the outputs' embedded audio. present: the board's own blocks are there.
    template <class Utility, class Lock, class Board>
    static EKVStatus PassThrough(Utility& utility, bool present, const InputLinkRules& rules,
                                 bool passTransport, Lock lock, Board board);
    // The capture buffers in card memory, in place of the ones the last set-up took: video channel 1 to
    // capture channel 0, and the further channels of a quad picture (or, with pairs, of a pair) to the
    // capture channels after it.
    template <class Utility>
    static EKVStatus SetupCaptureBuffers(Utility& utility, VLK4VideoConfiguration& configuration,
                                         VLK4PixelFormat pixelFormat, unsigned frames,
                                         VLK4VideoConfiguration& captureConfiguration, unsigned& frameSize,
                                         bool pairs);
    // The playback buffers in card memory, in place of the ones the last set-up took: playback channel 0
    // with the whole picture, and a quad picture's four channels to playback channels 0..3, after which
    // quad(address) adds what the board plays besides. levelB, when given, is the buffer's level-B switch.
    template <class Utility, class Quad>
    static EKVStatus SetupPlayBuffers(Utility& utility, VLK4VideoFormat format, VLK4PixelFormat pixelFormat,
                                      unsigned frames, const bool* levelB,
                                      VLK4VideoConfiguration& outputConfiguration, unsigned& frameSize,
                                      Quad quad);
    // -107 for a utility not initialised, -6 when a configuration is missing, -16 without the blocks.
    static EKVStatus CheckPath(bool initialised, const VLK4VideoConfiguration* first,
                               const VLK4VideoConfiguration* second, bool present);
    template <class Utility>
    static EKVStatus SetupAudioBuffers(Utility& utility, VLK4VideoFormat format, unsigned frames,
                                       unsigned& bytesPerFrame);
    // The capture channels' sources for count pictures: the dual-link inputs, or with convert their
    // conversion by the input converters, each set by configure for the input.
    template <class Utility>
    static EKVStatus RouteCaptureSources(Utility& utility, VLK4VideoConfiguration& input, unsigned count,
                                         bool convert, Convert configure);
    // The dual-link outputs' sources for count pictures: the playback channels, or with convert their
    // conversion by the output converters, each set by configure for the source.
    template <class Utility>
    static EKVStatus RoutePlaybackSources(Utility& utility, VLK4VideoConfiguration& source, unsigned count,
                                          bool convert, Convert configure);
    // What a scaler insertion needs before it can begin: an initialised utility, both configurations, a
    // slot of the two with its block, the eight converters and the four dual-link outputs.
    template <class Utility>
    static EKVStatus CheckScalerPath(Utility& utility, const VLK4VideoConfiguration* first,
                                     const VLK4VideoConfiguration* second, unsigned slot, bool allConverters);
    template <class Utility>
    static EKVStatus InsertScalerInInputPath(Utility& utility, VLK4VideoConfiguration* input, unsigned slot,
                                             Convert configure);

    // True when every pointer given is set.
    template <class... Blocks> static bool Present(const Blocks*... blocks)
    {
        return ((blocks != nullptr) && ...);
    }
    template <class Block> static bool AllPresent(Block* const* blocks, unsigned count)
    {
        for (unsigned n = 0; n < count; n++)
        {
            if (blocks[n] == nullptr)
            {
                return false;
            }
        }
        return true;
    }

private:
    // For n below count: with convert, converter n set by configure for the picture and given picture n,
    // then select(n, converted n); without, select(n, picture n).
    template <class Converter, class Select>
    static EKVStatus RouteThroughConverters(Converter* const* converters, const VLK4VideoSource* pictures,
                                            const VLK4VideoSource* converted, VLK4VideoConfiguration& picture,
                                            unsigned count, bool convert, Convert configure, Select select);
    template <class Block> static void ForgetOne(Block*& handle) { handle = nullptr; }
    template <class Block, size_t N> static void ForgetOne(Block* (&handles)[N])
    {
        for (auto*& handle : handles)
        {
            handle = nullptr;
        }
    }
    template <class Block>
    static void FindInto(VLK4Device* device, VLK4WidgetType type, Block*& handle, unsigned long instance = 0)
    {
        handle = Find<Block>(device, type, instance);
    }
    template <class Block, size_t N>
    static void FindInto(VLK4Device* device, VLK4WidgetType type, Block* (&handles)[N])
    {
        for (unsigned n = 0; n < N; n++)
        {
            handles[n] = Find<Block>(device, type, n);
        }
    }
};

#include "vlk4/device/VLK4Device.h"

template <class Block>
Block* VLK4SetupUtilitySteps::Find(VLK4Device* device, VLK4WidgetType type, unsigned long instance)
{
    return device != nullptr ? dynamic_cast<Block*>(device->GetWidget(type, instance)) : nullptr;
}

#include "vlk4/common/VLK4FrameBufferConfiguration.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/widgets/VLK4SDIInputStatus.h"

template <class Channel>
EKVStatus VLK4SetupUtilitySteps::SpreadChannels(VLK4FrameBufferConfiguration& buffer,
                                                Channel* const* channels, unsigned count,
                                                unsigned firstVideoChannel)
{
    Outcome outcome;
    for (unsigned n = 0; n < count; n++)
    {
        outcome.Add(buffer.SetVideoChannel(static_cast<VLK4VideoChannel>(firstVideoChannel + n)));
        outcome.Add(channels[n]->SetFrameBufferConfiguration(&buffer));
    }
    return outcome.Status();
}

template <class Utility> void VLK4SetupUtilitySteps::FindCommonBlocks(Utility& utility)
{
    VLK4Device* device = utility.mpDevice;
    FindInto(device, VLK4_WidgetType_DmaIO, utility.mpDmaIO);
    FindInto(device, VLK4_WidgetType_SyncGenerator, utility.mpSyncGenerator);
    FindInto(device, VLK4_WidgetType_AudioBuffer, utility.mpAudioBuffer);
    FindInto(device, VLK4_WidgetType_ExpansionSlot, utility.mpExpansionSlots);
    FindInto(device, VLK4_WidgetType_Scaler4k, utility.mpScalers);
    FindInto(device, VLK4_WidgetType_FrameBufferCapture, utility.mpCaptureChannels);
    FindInto(device, VLK4_WidgetType_FrameBufferPlay, utility.mpPlayChannels);
    FindInto(device, VLK4_WidgetType_SDIInput, utility.mpSDIInputs);
    FindInto(device, VLK4_WidgetType_SDIOutput, utility.mpSDIOutputs);
    FindInto(device, VLK4_WidgetType_DualLinkIn, utility.mpDualLinkInputs);
    FindInto(device, VLK4_WidgetType_DualLinkOut, utility.mpDualLinkOutputs);
    FindInto(device, VLK4_WidgetType_LUT1D, utility.mpLUTs);
    FindInto(device, VLK4_WidgetType_CSC, utility.mpConverters);
    FindInto(device, VLK4_WidgetType_RegisterIO, utility.mpRegisterIO);
    FindInto(device, VLK4_WidgetType_AncExtractor, utility.mpAncExtractor);
    FindInto(device, VLK4_WidgetType_AncInserter, utility.mpAncInserter);
    FindInto(device, VLK4_WidgetType_LTCIO, utility.mpLTC);
    FindInto(device, VLK4_WidgetType_AESControl, utility.mpAESControl);
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::FinishOpening(Utility& utility, bool initialiseHardware)
{
    const EKVStatus status = InitialiseHardware(utility.mpDevice, initialiseHardware);
    if (status < 1)
    {
        return status;
    }
    // The utility counts as initialised before the stops, which test for it.
    utility.mInitialized = true;
    if (initialiseHardware)
    {
        utility.disableCaptureBufs();
        utility.disablePlayBufs();
        utility.disableAudioBuf();
    }
    return EKV_STATUS_SUCCESS;
}

template <class Utility> void VLK4SetupUtilitySteps::CloseDevice(Utility& utility)
{
    ReleaseCardMemory(utility.mpDevice, utility.mCaptureMemory);
    ReleaseCardMemory(utility.mpDevice, utility.mPlayMemory);
    ReleaseCardMemory(utility.mpDevice, utility.mAudioMemory);
    if (utility.mpDevice != nullptr)
    {
        utility.mpDevice->Close();
        utility.mFactory.ReleaseDevice(utility.mpDevice);
        utility.mpDevice = nullptr;
    }
    // The blocks went with the device: nothing may reach them through a kept handle.
    Forget(utility.mpDmaIO, utility.mpSyncGenerator, utility.mpAudioBuffer, utility.mpExpansionSlots,
           utility.mpScalers, utility.mpCaptureChannels, utility.mpPlayChannels, utility.mpSDIInputs,
           utility.mpSDIOutputs, utility.mpDualLinkInputs, utility.mpDualLinkOutputs, utility.mpLUTs,
           utility.mpConverters, utility.mpHDMIOutput, utility.mpRegisterIO, utility.mpInterruptIO,
           utility.mpAncExtractor, utility.mpAncInserter, utility.mpLTC, utility.mpAESControl);
    utility.mInitialized = false;
}

template <class Channel, size_t N>
EKVStatus VLK4SetupUtilitySteps::SwitchChannels(bool initialised, Channel* const (&channels)[N],
                                                unsigned count, bool enable)
{
    if (!initialised)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (count > N)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (!AllPresent(channels, count))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return SetEnables(channels, count, enable);
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::WaitForVideoInput(Utility& utility, unsigned milliseconds)
{
    if (!utility.mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (utility.mpSDIInputs[0] == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    for (auto& flags : utility.mInputFlags)
    {
        for (bool& flag : flags)
        {
            flag = false;
        }
    }
    return WaitForInput(utility.mpSDIInputs[0], milliseconds, utility.mInputFlags[0]);
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::DetectInputs(Utility& utility, VLK4SDIInputStatus& first,
                                              VLK4SDIInputStatus* rest, VLK4VideoConfiguration& result,
                                              bool& quad)
{
    if (!utility.mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!AllPresent(utility.mpSDIInputs, 4))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    quad = true;
    for (unsigned n = 0; n < 4; n++)
    {
        // A fresh record for every read: what a failed read leaves is this read's, never an earlier one's.
        VLK4SDIInputStatus status;
        const EKVStatus read = utility.mpSDIInputs[n]->GetInputStatus(status);
        utility.mInputConfigurations[n] = status.mVideoConfiguration;
        utility.mInputTransports[n] = status.mSDITransport;
        StoreFlags(utility.mInputFlags[n], status);
        if (n == 0)
        {
            first = status;
            result = utility.mInputConfigurations[0];
            if (read < 1 || !status.mHardwareFormatFound)
            {
                return EKV_STATUS_NO_INPUT;
            }
            continue;
        }
        if (rest != nullptr)
        {
            rest[n - 1] = status;
        }
        // An input that cannot be read carries no part of the picture.
        quad = quad && read > 0 && first.isSame(status);
    }
    if (quad)
    {
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        utility.mInputConfigurations[0].GetVideoFormat(format);
        format = VLK4VideoFormatInfo::GetQuadFormat(format);
        for (auto& configuration : utility.mInputConfigurations)
        {
            configuration.SetVideoFormat(format);
        }
        result = utility.mInputConfigurations[0];
    }
    return EKV_STATUS_SUCCESS;
}

template <class Utility>
bool VLK4SetupUtilitySteps::VideoHasChanged(Utility& utility, const VLK4SDIInputStatus& last)
{
    if (!utility.mInitialized || utility.mpSDIInputs[0] == nullptr)
    {
        return false;
    }
    VLK4SDIInputStatus fresh;
    utility.mpSDIInputs[0]->GetInputStatus(fresh);
    return !fresh.isSame(last);
}

template <class Utility, class Lock, class Board>
EKVStatus VLK4SetupUtilitySteps::PassThrough(Utility& utility, bool present, const InputLinkRules& rules,
                                             bool passTransport, Lock lock, Board board)
{
    if (!utility.mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!present || utility.mpSyncGenerator == nullptr || !AllPresent(utility.mpSDIInputs, 4) ||
        !AllPresent(utility.mpDualLinkInputs, 4) || !AllPresent(utility.mpDualLinkOutputs, 4) ||
        !AllPresent(utility.mpSDIOutputs, 4))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4VideoConfiguration c;
    EKVStatus status = utility.determineInputConfig(c, false);
    if (status < 1)
    {
        return status;
    }
    status = lock(c);
    if (status < 1)
    {
        return status;
    }
    VLK4SDITransport t = WorkingTransport(utility.mInputTransports[0], c);
    const unsigned k = Channels(c);
    const unsigned outputs = k == 4 ? 4 : 1;
    Outcome outcome;
    outcome.Add(RouteInputLinks(utility.mpDualLinkInputs, c, t, k, rules));
    for (unsigned n = 0; n < outputs; n++)
    {
        outcome.Add(utility.mpDualLinkOutputs[n]->SetVideoSource(cDualLinkInputs[n]));
    }
    outcome.Add(
        RouteOutputLinks(utility.mpDualLinkOutputs, utility.mpSDIOutputs, c, &t, outputs, passTransport));
    if (utility.mpHDMIOutput != nullptr)
    {
        outcome.Add(utility.mpHDMIOutput->SetSourceConfiguration(&c));
        outcome.Add(SelectHDMISource(utility.mpDevice, utility.mpHDMIOutput, VLK4_VideoSource_DLOut1LinkA));
    }
    outcome.Add(board(c));
    outcome.Add(EnableOutputAudio(utility.mpSDIOutputs, outputs));
    return outcome.Status();
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::SetupCaptureBuffers(Utility& utility, VLK4VideoConfiguration& configuration,
                                                     VLK4PixelFormat pixelFormat, unsigned frames,
                                                     VLK4VideoConfiguration& captureConfiguration,
                                                     unsigned& frameSize, bool pairs)
{
    if (!utility.mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!AllPresent(utility.mpCaptureChannels, 4))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    Outcome outcome;
    outcome.Add(utility.disableCaptureBufs());
    // The channels are stopped: what the last set-up took can go back before this one takes its own.
    ReleaseCardMemory(utility.mpDevice, utility.mCaptureMemory);
    VLK4FrameBufferConfiguration& buffer = utility.mCaptureBufferConfiguration;
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    unsigned address = 0;
    const EKVStatus status = PlaceBuffer(utility.mpDevice, utility.mCaptureMemory, buffer, format,
                                         pixelFormat, frames, frameSize, address, outcome);
    if (status < 1)
    {
        return status;
    }
    outcome.Add(buffer.SetVideoChannel(VLK4_VideoChannel_1));
    outcome.Add(utility.mpCaptureChannels[0]->SetFrameBufferConfiguration(&buffer));
    outcome.Add(utility.mpCaptureChannels[0]->GetInputVideoConfiguration(&captureConfiguration));
    const unsigned k = Channels(configuration);
    if (k == 4 || (pairs && k == 2))
    {
        outcome.Add(SpreadChannels(buffer, utility.mpCaptureChannels + 1, k - 1, 2));
    }
    return outcome.Status();
}

template <class Utility, class Quad>
EKVStatus VLK4SetupUtilitySteps::SetupPlayBuffers(Utility& utility, VLK4VideoFormat format,
                                                  VLK4PixelFormat pixelFormat, unsigned frames,
                                                  const bool* levelB,
                                                  VLK4VideoConfiguration& outputConfiguration,
                                                  unsigned& frameSize, Quad quad)
{
    if (!utility.mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (!AllPresent(utility.mpPlayChannels, std::size(utility.mpPlayChannels)))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    Outcome outcome;
    outcome.Add(utility.disablePlayBufs());
    ReleaseCardMemory(utility.mpDevice, utility.mPlayMemory);
    VLK4FrameBufferConfiguration& buffer = utility.mPlayBufferConfiguration;
    unsigned address = 0;
    const EKVStatus status = PlaceBuffer(utility.mpDevice, utility.mPlayMemory, buffer, format, pixelFormat,
                                         frames, frameSize, address, outcome);
    if (status < 1)
    {
        return status;
    }
    if (levelB != nullptr)
    {
        outcome.Add(buffer.SetLevelBOutputEnable(*levelB));
    }
    outcome.Add(utility.mpPlayChannels[0]->SetFrameBufferConfiguration(&buffer));
    outcome.Add(utility.mpPlayChannels[0]->GetOutputVideoConfiguration(&outputConfiguration));
    if (Channels(outputConfiguration) == 4)
    {
        outcome.Add(SpreadChannels(buffer, utility.mpPlayChannels, 4, 1));
        outcome.Add(quad(address));
    }
    return outcome.Status();
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::SetupAudioBuffers(Utility& utility, VLK4VideoFormat format, unsigned frames,
                                                   unsigned& bytesPerFrame)
{
    if (!utility.mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return SetupAudioRing(utility.mpDevice, utility.mpAudioBuffer, format, frames, bytesPerFrame,
                          utility.mAudioMemory);
}

template <class Converter, class Select>
EKVStatus VLK4SetupUtilitySteps::RouteThroughConverters(Converter* const* converters,
                                                        const VLK4VideoSource* pictures,
                                                        const VLK4VideoSource* converted,
                                                        VLK4VideoConfiguration& picture, unsigned count,
                                                        bool convert, Convert configure, Select select)
{
    Outcome outcome;
    for (unsigned n = 0; n < count; n++)
    {
        if (convert)
        {
            outcome.Add(configure(converters[n], &picture));
            outcome.Add(converters[n]->SetCSC_InputSelect(pictures[n]));
        }
        outcome.Add(select(n, convert ? converted[n] : pictures[n]));
    }
    return outcome.Status();
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::RouteCaptureSources(Utility& utility, VLK4VideoConfiguration& input,
                                                     unsigned count, bool convert, Convert configure)
{
    auto select = [&utility](unsigned n, VLK4VideoSource source)
    { return utility.mpCaptureChannels[n]->SetVideoSource(source, true); };
    return RouteThroughConverters(utility.mpConverters + 4, cDualLinkInputs, cInputConverters, input, count,
                                  convert, configure, select);
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::RoutePlaybackSources(Utility& utility, VLK4VideoConfiguration& source,
                                                      unsigned count, bool convert, Convert configure)
{
    auto select = [&utility](unsigned n, VLK4VideoSource picture)
    { return utility.mpDualLinkOutputs[n]->SetVideoSource(picture); };
    return RouteThroughConverters(utility.mpConverters, cPlayChannels, cOutputConverters, source, count,
                                  convert, configure, select);
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::CheckScalerPath(Utility& utility, const VLK4VideoConfiguration* first,
                                                 const VLK4VideoConfiguration* second, unsigned slot,
                                                 bool allConverters)
{
    const EKVStatus status = CheckPath(utility.mInitialized, first, second, true);
    if (status < 1)
    {
        return status;
    }
    if (slot >= 2)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const bool converters =
        allConverters ? AllPresent(utility.mpConverters, 8) : AllPresent(utility.mpConverters + 4, 4);
    if (utility.mpExpansionSlots[slot] == nullptr || !converters ||
        (allConverters && !AllPresent(utility.mpDualLinkOutputs, 4)))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    return EKV_STATUS_SUCCESS;
}

template <class Utility>
EKVStatus VLK4SetupUtilitySteps::InsertScalerInInputPath(Utility& utility, VLK4VideoConfiguration* input,
                                                         unsigned slot, Convert configure)
{
    // The capture configuration is not needed: the input alone decides.
    const EKVStatus status = CheckScalerPath(utility, input, input, slot, false);
    if (status < 1)
    {
        return status;
    }
    return InsertScalerInInput(utility.mpExpansionSlots[slot], utility.mpConverters, *input, configure);
}
