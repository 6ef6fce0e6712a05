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
class VLK4SDIInputStatus;
class VLK4SDIInputWidget;
class VLK4SDIOutputWidget;
class VLK4SyncGeneratorWidget;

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
    // generator that does not lock is warned of, once, and is no failure.
    static EKVStatus LockReference(VLK4SyncGeneratorWidget* generator, VLK4VideoConfiguration& configuration,
                                   VLK4SDITransport* transport, bool eToE, unsigned reference);

    // "Unknown" past the bound, else the registered short name.
    static std::string FormatName(VLK4VideoFormat format, unsigned bound);
    static std::string RateName(VLK4VideoRate rate, unsigned bound);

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

    // The audio buffer stopped, its source SDI input 1, and capture and playback rings of frames frames
    // taken from the device's card memory and added to taken (nothing is configured, and a first ring is
    // given back, when the memory cannot be had).
    static EKVStatus SetupAudioRing(VLK4Device* device, VLK4AudioBufferWidget* buffer, VLK4VideoFormat format,
                                    unsigned frames, unsigned& bytesPerFrame, std::vector<unsigned>& taken);
    // Stops capture, playback, erase, tone and pass-through.
    static EKVStatus StopAudio(VLK4Device* device, VLK4AudioBufferWidget* buffer);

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

    // The 4K HDMI format of a quad format, or its half-rate one; 0 when there is neither.
    static VLK4VideoFormat HDMIQuadFormat(VLK4VideoFormat format);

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
};

#include "vlk4/device/VLK4Device.h"

template <class Block>
Block* VLK4SetupUtilitySteps::Find(VLK4Device* device, VLK4WidgetType type, unsigned long instance)
{
    return device != nullptr ? dynamic_cast<Block*>(device->GetWidget(type, instance)) : nullptr;
}
