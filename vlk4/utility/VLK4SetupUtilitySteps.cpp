/*
 * Carries out the single steps from which a video path is set up: opening the device, locking the
 * sync generator, routing SDI links, inserting a scaler, and placing frame buffers and audio rings
 * in card memory. The caller holds the state, such as the device, the widgets and the list of
 * taken memory addresses, and passes it to each step. A status below 1 counts as failure. Steps
 * that write many settings gather the results in an Outcome and carry on after a failed write,
 * while missing blocks or memory end a step early. Memory goes into the caller's list when it is
 * acquired and leaves it through ReleaseCardMemory.
 */
#include "vlk4/utility/VLK4SetupUtilitySteps.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/common/VLK4BufferMemoryMgr.h"
#include "vlk4/common/VLK4RingBufferConfiguration.h"
#include "vlk4/common/VLK4Text.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4ExpansionSlotWidget.h"
#include "vlk4/widgets/VLK4SDIInputStatus.h"
#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <cstdio>

namespace
{
// The generator is given 40 looks, 100 ms apart, to lock before the path goes on without it.
constexpr int cLockPasses = 40;
// With 40 passes this gives the generator about 4 seconds (40 x 100 ms) before LockReference goes
// on.
constexpr int cLockPassMilliseconds = 100;
// The pause between two looks at the input in WaitForInput; it is also roughly how far that wait
// can run past its limit.
constexpr int cInputPollMilliseconds = 50;
} // namespace

// Each row pairs a source value with the label for it. The labels are not always the enum's
// wording: the FrameBuffer sources read "Playout Frame Buffer".
const VLK4SetupUtilitySteps::SourceRow VLK4SetupUtilitySteps::cSources[] = {
    {VLK4_VideoSource_BayerFramer1OutA, "Bayer Framer 1 Out A"},
    {VLK4_VideoSource_BayerFramer1OutB, "Bayer Framer 1 Out B"},
    {VLK4_VideoSource_BayerFramer2OutA, "Bayer Framer 2 Out A"},
    {VLK4_VideoSource_BayerFramer2OutB, "Bayer Framer 2 Out B"},
    {VLK4_VideoSource_Black, "Black"},
    {VLK4_VideoSource_ColorLUT1, "Color LUT 1"},
    {VLK4_VideoSource_ColorLUT2, "Color LUT 2"},
    {VLK4_VideoSource_ColorLUT3, "Color LUT 3"},
    {VLK4_VideoSource_ColorLUT4, "Color LUT 4"},
    {VLK4_VideoSource_ColorSpaceConverter1, "Color Space Converter 1"},
    {VLK4_VideoSource_ColorSpaceConverter2, "Color Space Converter 2"},
    {VLK4_VideoSource_ColorSpaceConverter3, "Color Space Converter 3"},
    {VLK4_VideoSource_ColorSpaceConverter4, "Color Space Converter 4"},
    {VLK4_VideoSource_ColorSpaceConverter5, "Color Space Converter 5"},
    {VLK4_VideoSource_ColorSpaceConverter6, "Color Space Converter 6"},
    {VLK4_VideoSource_ColorSpaceConverter7, "Color Space Converter 7"},
    {VLK4_VideoSource_ColorSpaceConverter8, "Color Space Converter 8"},
    {VLK4_VideoSource_DeBayer1, "DeBayer 1"},
    {VLK4_VideoSource_DeBayer2, "DeBayer 2"},
    {VLK4_VideoSource_DeBayer3, "DeBayer 3"},
    {VLK4_VideoSource_DeBayer4, "DeBayer 4"},
    {VLK4_VideoSource_DLIn1, "DL In 1"},
    {VLK4_VideoSource_DLIn2, "DL In 2"},
    {VLK4_VideoSource_DLIn3, "DL In 3"},
    {VLK4_VideoSource_DLIn4, "DL In 4"},
    {VLK4_VideoSource_DLOut1LinkA, "DL Out 1 Link A"},
    {VLK4_VideoSource_DLOut1LinkB, "DL Out 1 Link B"},
    {VLK4_VideoSource_DLOut2LinkA, "DL Out 2 Link A"},
    {VLK4_VideoSource_DLOut2LinkB, "DL Out 2 Link B"},
    {VLK4_VideoSource_DLOut3LinkA, "DL Out 3 Link A"},
    {VLK4_VideoSource_DLOut3LinkB, "DL Out 3 Link B"},
    {VLK4_VideoSource_DLOut4LinkA, "DL Out 4 Link A"},
    {VLK4_VideoSource_DLOut4LinkB, "DL Out 4 Link B"},
    {VLK4_VideoSource_ExpansionCard1A, "Expansion Card 1 A"},
    {VLK4_VideoSource_ExpansionCard1B, "Expansion Card 1 B"},
    {VLK4_VideoSource_ExpansionCard1C, "Expansion Card 1 C"},
    {VLK4_VideoSource_ExpansionCard1D, "Expansion Card 1 D"},
    {VLK4_VideoSource_ExpansionCard2A, "Expansion Card 2 A"},
    {VLK4_VideoSource_ExpansionCard2B, "Expansion Card 2 B"},
    {VLK4_VideoSource_FrameBuffer1, "Playout Frame Buffer 1"},
    {VLK4_VideoSource_FrameBuffer2, "Playout Frame Buffer 2"},
    {VLK4_VideoSource_FrameBuffer3, "Playout Frame Buffer 3"},
    {VLK4_VideoSource_FrameBuffer4, "Playout Frame Buffer 4"},
    {VLK4_VideoSource_PixelMuxIn1, "Pixel Mux In 1"},
    {VLK4_VideoSource_PixelMuxIn2, "Pixel Mux In 2"},
    {VLK4_VideoSource_SDIIn1A, "SDI In 1A"},
    {VLK4_VideoSource_SDIIn1B, "SDI In 1B"},
    {VLK4_VideoSource_SDIIn2A, "SDI In 2A"},
    {VLK4_VideoSource_SDIIn2B, "SDI In 2B"},
    {VLK4_VideoSource_SDIIn3A, "SDI In 3A"},
    {VLK4_VideoSource_SDIIn3B, "SDI In 3B"},
    {VLK4_VideoSource_SDIIn4A, "SDI In 4A"},
    {VLK4_VideoSource_SDIIn4B, "SDI In 4B"},
};
// Taken from the array itself, so a row added to or removed from the table needs no change here.
const size_t VLK4SetupUtilitySteps::cSourceCount = std::size(VLK4SetupUtilitySteps::cSources);

// Writes device only after the device has been created and opened, so on any failure the caller's
// pointer keeps its old value. The index has to fit in an unsigned short, to which it is narrowed.
EKVStatus VLK4SetupUtilitySteps::OpenDevice(VLK4DeviceFactory& factory, unsigned index, VLK4Device*& device)
{
    // The search comes before the creation, and a failed search ends the step with no device made.
    EKVStatus status = factory.FindLocalDevices();
    if (status < 1)
    {
        std::printf("FindLocalDevices: FAILED\n");
        return status;
    }
    VLK4Device* created = nullptr;
    status = factory.CreateLocalDevice(static_cast<unsigned short>(index), created);
    if (status < 1)
    {
        std::printf("CreateLocalDevice: FAILED\n");
        return status;
    }
    status = created->Open();
    if (status < 1)
    {
        std::printf("Device Open: FAILED\n");
        // The caller never sees a device that failed to open, so it has to be given back to the
        // factory here or it would be lost.
        factory.ReleaseDevice(created);
        return status;
    }
    device = created;
    return EKV_STATUS_SUCCESS;
}

// Configures the generator, picks its reference and waits for lock. A failed setting ends the
// step, but a missing lock does not: after the wait it prints a warning and returns success, so
// the status alone does not tell the caller whether the generator is locked.
EKVStatus VLK4SetupUtilitySteps::LockReference(bool initialised, VLK4SyncGeneratorWidget* generator,
                                               VLK4VideoConfiguration& configuration,
                                               VLK4SDITransport* transport, bool eToE, unsigned reference)
{
    if (!initialised)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (generator == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    EKVStatus status = generator->SetConfiguration(&configuration, transport, eToE);
    if (status < 1)
    {
        std::printf("Syncgen: SetConfiguration: FAILED\n");
        return status;
    }
    // Free run is the fallback: 0 selects the external reference, 2 selects SDI In 1, and 1 or any
    // number above 2 stays in free run.
    VLK4SyncGeneratorReferenceSource source = VLK4_SyncGeneratorReferenceSource_FreeRun;
    if (reference == 0)
    {
        source = VLK4_SyncGeneratorReferenceSource_External;
    }
    else if (reference == 2)
    {
        source = VLK4_SyncGeneratorReferenceSource_SDIIn1;
    }
    status = generator->SetReferenceSource(source);
    if (status < 1)
    {
        std::printf("SetReferenceSource: FAILED\n");
        return status;
    }
    // Looked at once before the loop, so a generator that is already locked costs no 100 ms sleep.
    if (generator->IsLocked())
    {
        return EKV_STATUS_SUCCESS;
    }
    for (int pass = 0; pass < cLockPasses; pass++)
    {
        // The sleep comes before the look, so the last look is made after the full waiting time
        // and no sleep is wasted after it.
        EKVTime::Sleep(cLockPassMilliseconds);
        if (generator->IsLocked())
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    std::printf("Warning: continuing without syngcgen genlock\n");
    return EKV_STATUS_SUCCESS;
}

// The bound is inclusive: with a bound of 10, format 10 is looked up and format 11 gives
// "Unknown". A format within the bound that has no entry gives an empty string instead, so callers
// can meet both results.
std::string VLK4SetupUtilitySteps::FormatName(VLK4VideoFormat format, unsigned bound)
{
    if (static_cast<unsigned>(format) > bound)
    {
        return "Unknown";
    }
    const auto& names = VLK4Text::GetInstance()->mVideoFormatNames;
    const auto found = names.find(format);
    return found != names.end() ? found->second : std::string();
}

// Follows the same rule as FormatName: "Unknown" above the inclusive bound, an empty string for a
// rate within it that has no name.
std::string VLK4SetupUtilitySteps::RateName(VLK4VideoRate rate, unsigned bound)
{
    if (static_cast<unsigned>(rate) > bound)
    {
        return "Unknown";
    }
    const auto& names = VLK4Text::GetInstance()->mVideoRateNames;
    const auto found = names.find(rate);
    return found != names.end() ? found->second : std::string();
}

// Uses the detected transport only when both its map and its link are known. If either is still
// automatic or unknown, a new transport is built from the configuration's video format, and
// nothing of the detected one is carried over.
VLK4SDITransport VLK4SetupUtilitySteps::WorkingTransport(const VLK4SDITransport& detected,
                                                         VLK4VideoConfiguration& configuration)
{
    // The getters' results are not looked at. These starting values stand for "not known", so a
    // getter that writes nothing leads to the fallback below.
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    VLK4TransportLink link = VLK4_TransportLink_Unknown;
    detected.GetTransportMap(map);
    detected.GetTransportLink(link);
    if (map != VLK4_TransportMap_Automatic && link != VLK4_TransportLink_Unknown)
    {
        return detected;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    VLK4SDITransport transport;
    transport.SetDefaultFormat(format, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    return transport;
}

// The count starts at 1, so a configuration that yields no number is treated as a single channel.
unsigned VLK4SetupUtilitySteps::Channels(const VLK4VideoConfiguration& configuration)
{
    unsigned channels = 1;
    configuration.GetNumberOfVideoChannels(channels);
    return channels;
}

// Only the exact RGB value counts; an unknown color space is treated as not RGB.
bool VLK4SetupUtilitySteps::IsRGB(const VLK4VideoConfiguration& configuration)
{
    VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
    configuration.GetVideoColorSpace(space);
    return space == VLK4_VideoColorSpace_RGB;
}

// True when exactly one of the two is RGB. Two different color spaces that are both not RGB do not
// differ in this sense.
bool VLK4SetupUtilitySteps::RGBDiffers(const VLK4VideoConfiguration& a, const VLK4VideoConfiguration& b)
{
    return IsRGB(a) != IsRGB(b);
}

// Connects the SDI inputs to the dual-link input blocks in one of three ways: one block fed by two
// links for dual link, or one block per channel for 3G level B and for single link. The blocks
// needed are checked before the first write, so a missing one leaves the routing untouched.
EKVStatus VLK4SetupUtilitySteps::RouteInputLinks(VLK4DualLinkInWidget* const inputs[4],
                                                 VLK4VideoConfiguration& configuration,
                                                 VLK4SDITransport& transport, unsigned channels,
                                                 const InputLinkRules& rules)
{
    Outcome outcome;
    if (transport.IsTransportDualLink())
    {
        if (!Present(inputs[0]))
        {
            return EKV_STATUS_NOTHING_FITS;
        }
        VLK4TransportLink link = VLK4_TransportLink_Unknown;
        transport.GetTransportLink(link);
        // Link 1 takes the first row; any other value, the unknown link included, takes the
        // second.
        const InputLinkRow& row = cDualInputLinks[link == VLK4_TransportLink_1 ? 0 : 1];
        outcome.Add(inputs[0]->SetConfiguration(&configuration, &transport));
        // Without this rule the block's bypass is not written at all and keeps the state it had.
        if (rules.dualLinkLeavesBypass)
        {
            outcome.Add(inputs[0]->SetBypass(false));
        }
        outcome.Add(inputs[0]->SetVideoSourceLinkA(row.linkA));
        outcome.Add(inputs[0]->SetVideoSourceLinkB(row.linkB));
        return outcome.Status();
    }
    const bool levelB = transport.IsTransport3Gb();
    // Four channels need four blocks and any other number needs one. Two channels get two blocks
    // only under level B with levelBPairs set, so two single-link channels still use one.
    unsigned count = channels == 4 ? 4 : 1;
    if (levelB && rules.levelBPairs && channels == 2)
    {
        count = 2;
    }
    if (!AllPresent(inputs, count))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    for (unsigned n = 0; n < count; n++)
    {
        const InputLinkRow& row = levelB ? cLevelBInputLinks[n] : cSingleInputLinks[n];
        // A bypassed block is given its two sources but no configuration, which is why this branch
        // skips the rest of the pass.
        if (!levelB && rules.singleLinkBypasses)
        {
            outcome.Add(inputs[n]->SetBypass(true));
            outcome.Add(inputs[n]->SetVideoSourceLinkA(row.linkA));
            outcome.Add(inputs[n]->SetVideoSourceLinkB(row.linkB));
            continue;
        }
        outcome.Add(inputs[n]->SetConfiguration(&configuration, &transport));
        outcome.Add(inputs[n]->SetVideoSourceLinkA(row.linkA));
        outcome.Add(inputs[n]->SetVideoSourceLinkB(row.linkB));
        // Level B needs the block at work, so its bypass is turned off. A single link that reaches
        // this point has its bypass left as it was.
        if (levelB)
        {
            outcome.Add(inputs[n]->SetBypass(false));
        }
    }
    return outcome.Status();
}

// Configures the dual-link output blocks and the SDI outputs behind them. Dual link spreads one
// block over two SDI outputs and ignores count; otherwise block n feeds SDI output n. The arrays
// hold four entries, so count must not exceed 4.
EKVStatus VLK4SetupUtilitySteps::RouteOutputLinks(VLK4DualLinkOutWidget* const outputs[4],
                                                  VLK4SDIOutputWidget* const sdi[4],
                                                  VLK4VideoConfiguration& configuration,
                                                  VLK4SDITransport* transport, unsigned count,
                                                  bool passTransport)
{
    Outcome outcome;
    if (transport != nullptr && transport->IsTransportDualLink())
    {
        if (!Present(outputs[0], sdi[0], sdi[1]))
        {
            return EKV_STATUS_NOTHING_FITS;
        }
        outcome.Add(outputs[0]->SetConfiguration(&configuration, transport));
        // One transport object serves both outputs, so its link has to be set just before each
        // call that uses it. It is the caller's object and is left at link 2 on return.
        transport->SetTransportLink(VLK4_TransportLink_1);
        outcome.Add(sdi[0]->SetVideoConfiguration(&configuration, transport));
        transport->SetTransportLink(VLK4_TransportLink_2);
        outcome.Add(sdi[1]->SetVideoConfiguration(&configuration, transport));
        outcome.Add(sdi[0]->SetVideoSourceLinkA(VLK4_VideoSource_DLOut1LinkA));
        outcome.Add(sdi[1]->SetVideoSourceLinkA(VLK4_VideoSource_DLOut1LinkB));
        // Each SDI output carries one link here, so the second link of both is fed black.
        outcome.Add(sdi[0]->SetVideoSourceLinkB(VLK4_VideoSource_Black));
        outcome.Add(sdi[1]->SetVideoSourceLinkB(VLK4_VideoSource_Black));
        return outcome.Status();
    }
    if (!AllPresent(outputs, count) || !AllPresent(sdi, count))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    const bool levelB = transport != nullptr && transport->IsTransport3Gb();
    // The condition covers both terms: the transport is handed on under level B or when
    // passTransport is set, and otherwise the widgets get null, even if the caller gave a
    // transport.
    VLK4SDITransport* handed = levelB || passTransport ? transport : nullptr;
    for (unsigned n = 0; n < count; n++)
    {
        outcome.Add(outputs[n]->SetConfiguration(&configuration, handed));
        outcome.Add(sdi[n]->SetVideoConfiguration(&configuration, handed));
        outcome.Add(sdi[n]->SetVideoSourceLinkA(cOutputLinks[n].linkA));
        // Only level B carries a second stream on the same output; otherwise link B is set to
        // black so that no earlier source stays on it.
        outcome.Add(sdi[n]->SetVideoSourceLinkB(levelB ? cOutputLinks[n].linkB : VLK4_VideoSource_Black));
    }
    return outcome.Status();
}

// Gives link A of the first count outputs the same audio processor and lifts both suppress and
// mute, since either one left on would keep the audio from being heard. Link B is not touched.
EKVStatus VLK4SetupUtilitySteps::EnableOutputAudio(VLK4SDIOutputWidget* const sdi[4], unsigned count)
{
    if (!AllPresent(sdi, count))
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    Outcome outcome;
    for (unsigned n = 0; n < count; n++)
    {
        outcome.Add(sdi[n]->SetAudioSourceLinkA(VLK4_AudioProcessor_1));
        outcome.Add(sdi[n]->SetAudioSuppressLinkA(false));
        outcome.Add(sdi[n]->SetAudioMuteLinkA(false));
    }
    return outcome.Status();
}

// Turns off capture, playback, erase, tone and pass-through. A failed write does not stop the
// later ones, so as much as possible is switched off.
EKVStatus VLK4SetupUtilitySteps::StopAudio(bool initialised, VLK4AudioBufferWidget* buffer)
{
    if (!initialised)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (buffer == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4AudioBufferWidget& audio = *buffer;
    Outcome outcome;
    outcome.Add(audio.SetCaptureEnable(false));
    outcome.Add(audio.SetPlaybackEnable(false));
    outcome.Add(audio.SetEraseEnable(false));
    outcome.Add(audio.SetCaptureTone(false));
    outcome.Add(audio.SetPassThroughEnable(false));
    return outcome.Status();
}

// Stops the audio, frees the old rings, then acquires and configures a capture and a playback ring
// of equal size. The stop has to come first, because the block may still be using the memory being
// freed. If a later step fails, the audio stays stopped and the old rings are gone.
EKVStatus VLK4SetupUtilitySteps::SetupAudioRing(VLK4Device* device, VLK4AudioBufferWidget* buffer,
                                                VLK4VideoFormat format, unsigned frames,
                                                unsigned& bytesPerFrame, std::vector<unsigned>& taken)
{
    VLK4BufferMemoryMgr* memory = device != nullptr ? device->GetMemoryMapper() : nullptr;
    if (buffer == nullptr || memory == nullptr)
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    VLK4AudioBufferWidget& audio = *buffer;
    Outcome outcome;
    outcome.Add(StopAudio(true, buffer));
    // The block no longer uses the rings it was given last.
    ReleaseCardMemory(device, taken);
    outcome.Add(audio.SetAudioSource(VLK4_AudioSource_SDIIn1));
    const VLK4VideoRate rate = VLK4VideoFormatInfo::GetFrameRate(format);
    VLK4RingBufferConfiguration ring(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
    unsigned bytes = 0;
    EKVStatus status = ring.GetMaxBytesPerCadenceFrame(rate, bytes);
    if (status < 1)
    {
        return status;
    }
    // Written before the size check and the acquisition, so the caller's value can change even
    // when the step then fails.
    bytesPerFrame = bytes;
    // Each ring gets twice the room of the frames asked for: 10 frames of 20000 bytes give 400000
    // bytes. The product is formed in 64 bits because 100000 frames of 30000 bytes would give
    // 6000000000, which does not fit the 32-bit size and is refused, as is zero.
    const uint64_t size = static_cast<uint64_t>(frames) * bytes * 2;
    if (size == 0 || size > 0xFFFFFFFFu)
    {
        return EKV_STATUS_FAILED;
    }
    // Without both rings nothing is configured: an address that was never given must not become a ring.
    unsigned capture = 0;
    status = memory->acquireBlock(static_cast<unsigned>(size), 1, capture);
    if (status < 1)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned playback = 0;
    status = memory->acquireBlock(static_cast<unsigned>(size), 1, playback);
    if (status < 1)
    {
        // The capture block is not in taken yet, so a later ReleaseCardMemory would not find it;
        // it has to be freed here.
        memory->releaseBlock(capture);
        return EKV_STATUS_FAILED;
    }
    // Both addresses are listed before the configuration is written, so the rings can still be
    // released if that write fails.
    taken.push_back(capture);
    taken.push_back(playback);
    ring.SetRingBufferSize(static_cast<uint32_t>(size));
    ring.SetCaptureBufferAddress(capture);
    ring.SetPlaybackBufferAddress(playback);
    outcome.Add(audio.SetConfiguration(&ring));
    return outcome.Status();
}

// Puts the block on the bus that the device's source map gives for the source. It reports nothing:
// if the device, its control, the map, the block or the entry is missing, the block keeps its
// present bus.
void VLK4SetupUtilitySteps::TakeSourceBus(VLK4Device* device, VLK4Widget* block, VLK4VideoSource source)
{
    VLK4DeviceControl* control = device != nullptr ? device->GetDeviceControl() : nullptr;
    VLK4VideoSourceMap* map = control != nullptr ? control->GetVideoSourceMap() : nullptr;
    std::string bus;
    if (block != nullptr && map != nullptr && map->GetVideoSourceBus(source, bus) > 0)
    {
        block->SetBus(bus);
    }
}

// The full HDMI format is preferred; the half format is asked for only when there is no full one,
// and its answer is returned as it is, even if unknown.
VLK4VideoFormat VLK4SetupUtilitySteps::HDMIQuadFormat(VLK4VideoFormat format)
{
    const VLK4VideoFormat full = VLK4VideoFormatInfo::Get4KHDMIFormat(format);
    return full != VLK4_VideoFormat_Unknown ? full : VLK4VideoFormatInfo::Get4KHDMIHalfFormat(format);
}

// Reads exactly four entries, for buses A to D in order, so sources must point to at least four.
// The expansion pointer is used unchecked.
EKVStatus VLK4SetupUtilitySteps::SetBuses(VLK4ExpansionSlotWidget* expansion, const VLK4VideoSource* sources)
{
    Outcome outcome;
    outcome.Add(expansion->SetBusAVideoSource(sources[0]));
    outcome.Add(expansion->SetBusBVideoSource(sources[1]));
    outcome.Add(expansion->SetBusCVideoSource(sources[2]));
    outcome.Add(expansion->SetBusDVideoSource(sources[3]));
    return outcome.Status();
}

// Routes the played picture through the scaler and on to the outputs, with color converters where
// they are needed. The path depends on whether the source and the output are RGB, which gives four
// cases. The widgets are used without null checks, so the caller has to make sure of them first.
EKVStatus VLK4SetupUtilitySteps::InsertScalerInOutput(VLK4ExpansionSlotWidget* expansion, unsigned slot,
                                                      VLK4CSCWidget* const converters[8],
                                                      VLK4DualLinkOutWidget* const outputs[4],
                                                      VLK4VideoConfiguration& output,
                                                      VLK4VideoConfiguration& source,
                                                      const ScalerOutputRules& rules, Convert convert)
{
    const bool outputRGB = IsRGB(output);
    const bool sourceRGB = IsRGB(source);
    Outcome outcome;
    // The scaler's pictures come back on the slot's card sources straight to the dual-link outputs.
    auto scaledToOutputs = [&]()
    {
        if (slot == 0)
        {
            for (unsigned n = 0; n < 4; n++)
            {
                outcome.Add(outputs[n]->SetVideoSource(cExpansionCard1[n]));
            }
            return;
        }
        // On the second slot only outputs 2 and 3 are redirected, from two card sources; outputs 0
        // and 1 keep theirs.
        outcome.Add(outputs[2]->SetVideoSource(cExpansionCard2[0]));
        outcome.Add(outputs[3]->SetVideoSource(cExpansionCard2[1]));
    };
    if (!outputRGB && !sourceRGB)
    {
        // A copy, so the caller's output configuration stays as it is while converters 0 to 3 are
        // set up with the RGB 4:4:4 variant.
        VLK4VideoConfiguration rgb = output;
        outcome.Add(rgb.SetVideoColorSpace(VLK4_VideoColorSpace_RGB));
        outcome.Add(rgb.SetVideoSampling(VLK4_VideoSampling_444));
        if (rules.rgbTakesRange)
        {
            outcome.Add(rgb.SetVideoColorRange(VLK4_VideoColorRange_SMPTE));
        }
        for (unsigned n = 0; n < 4; n++)
        {
            // Neither side is RGB, so the picture is converted twice: play channel n goes through
            // converter 4 + n to the scaler, and card source n comes back through converter n to
            // output n.
            outcome.Add(converters[4 + n]->SetCSC_InputSelect(cPlayChannels[n]));
        }
        outcome.Add(SetBuses(expansion, cInputConverters));
        for (unsigned n = 0; n < 4; n++)
        {
            outcome.Add(converters[n]->SetCSC_InputSelect(cExpansionCard1[n]));
        }
        for (unsigned n = 0; n < 4; n++)
        {
            outcome.Add(convert(converters[n], &rgb));
            outcome.Add(outputs[n]->SetVideoSource(cOutputConverters[n]));
        }
        for (unsigned n = 0; n < 4; n++)
        {
            outcome.Add(convert(converters[4 + n], &source));
        }
    }
    else if (!outputRGB && sourceRGB)
    {
        // An RGB source can feed the scaler directly. Only the inputs of the converters behind it
        // are moved to the card's sources; their conversion and the outputs' sources are not
        // written here.
        outcome.Add(SetBuses(expansion, cPlayChannels));
        if (slot == 0)
        {
            for (unsigned n = 0; n < 4; n++)
            {
                outcome.Add(converters[n]->SetCSC_InputSelect(cExpansionCard1[n]));
            }
        }
        else
        {
            // The second slot brings back two pictures, which go to converters 2 and 3.
            outcome.Add(converters[2]->SetCSC_InputSelect(cExpansionCard2[0]));
            outcome.Add(converters[3]->SetCSC_InputSelect(cExpansionCard2[1]));
        }
    }
    else if (outputRGB && sourceRGB)
    {
        scaledToOutputs();
    }
    else
    {
        for (unsigned n = 0; n < 4; n++)
        {
            // Only the source needs converting. firstConverter picks the group of four, so 4 means
            // converters 4 to 7; it must not exceed 4, and rules.buses has to belong to the same
            // group.
            outcome.Add(converters[rules.firstConverter + n]->SetCSC_InputSelect(cPlayChannels[n]));
        }
        for (unsigned n = 0; n < 4; n++)
        {
            outcome.Add(convert(converters[rules.firstConverter + n], &source));
        }
        outcome.Add(SetBuses(expansion, rules.buses));
        scaledToOutputs();
    }
    return outcome.Status();
}

// Puts the scaler behind the dual-link inputs. An RGB input goes straight to the four buses; any
// other passes through converters 4 to 7 first, input n through converter 4 + n.
EKVStatus VLK4SetupUtilitySteps::InsertScalerInInput(VLK4ExpansionSlotWidget* expansion,
                                                     VLK4CSCWidget* const converters[8],
                                                     VLK4VideoConfiguration& input, Convert convert)
{
    if (IsRGB(input))
    {
        return SetBuses(expansion, cDualLinkInputs);
    }
    Outcome outcome;
    outcome.Add(SetBuses(expansion, cInputConverters));
    for (unsigned n = 0; n < 4; n++)
    {
        outcome.Add(convert(converters[4 + n], &input));
    }
    for (unsigned n = 0; n < 4; n++)
    {
        outcome.Add(converters[4 + n]->SetCSC_InputSelect(cDualLinkInputs[n]));
    }
    return outcome.Status();
}

// Acquires room for count items of the given size and records its start in taken for a later
// release. On failure neither address nor taken is changed.
EKVStatus VLK4SetupUtilitySteps::AcquireCardMemory(VLK4Device* device, unsigned size, unsigned count,
                                                   unsigned& address, std::vector<unsigned>& taken)
{
    VLK4BufferMemoryMgr* memory = device != nullptr ? device->GetMemoryMapper() : nullptr;
    unsigned start = 0;
    if (memory == nullptr || memory->acquireBlock(size, count, start) < 1)
    {
        return EKV_STATUS_FAILED;
    }
    taken.push_back(start);
    address = start;
    return EKV_STATUS_SUCCESS;
}

// Gives back the listed blocks and empties the list, so a second call releases nothing twice. The
// list is also emptied when there is no device or memory mapper to give the blocks back to.
void VLK4SetupUtilitySteps::ReleaseCardMemory(VLK4Device* device, std::vector<unsigned>& taken)
{
    VLK4BufferMemoryMgr* memory = device != nullptr ? device->GetMemoryMapper() : nullptr;
    for (unsigned address : taken)
    {
        if (memory != nullptr)
        {
            memory->releaseBlock(address);
        }
    }
    taken.clear();
}

// The order is fixed and callers read the flags by index: locked, hardware format found, VPID
// found, VPID used.
void VLK4SetupUtilitySteps::StoreFlags(bool flags[4], const VLK4SDIInputStatus& status)
{
    flags[0] = status.mInputLocked;
    flags[1] = status.mHardwareFormatFound;
    flags[2] = status.mVpidFound;
    flags[3] = status.mVpidUsed;
}

// Polls until the input is locked and its hardware format is found. The VPID flags are reported
// but not waited for. After a timeout the flags hold the last look, which shows what was missing.
EKVStatus VLK4SetupUtilitySteps::WaitForInput(VLK4SDIInputWidget* input, unsigned milliseconds, bool flags[4])
{
    std::printf("waiting for valid video input...\n");
    EKVTimer timer;
    timer.Start();
    for (;;)
    {
        // Tested before the look, so if the time is already up on the first pass, flags is left
        // unwritten.
        if (timer.Timeout(milliseconds))
        {
            return EKV_STATUS_TIMEOUT;
        }
        VLK4SDIInputStatus status;
        input->GetInputStatus(status);
        StoreFlags(flags, status);
        if (status.mInputLocked && status.mHardwareFormatFound)
        {
            return EKV_STATUS_SUCCESS;
        }
        EKVTime::Sleep(cInputPollMilliseconds);
    }
}

// With initialise false the device is not touched and the step counts as a success; otherwise
// device must not be null.
EKVStatus VLK4SetupUtilitySteps::InitialiseHardware(VLK4Device* device, bool initialise)
{
    if (!initialise)
    {
        return EKV_STATUS_SUCCESS;
    }
    const EKVStatus status = device->InitializeHardware();
    if (status < 1)
    {
        std::printf("Device Initialize Hardware: FAILED\n");
    }
    return status;
}

// Sets the format, takes the picture size that follows from it and acquires room for that many
// frames. Failure is reported in two ways: a failed acquisition is returned, while failed settings
// go only into outcome, so the caller has to look at both.
EKVStatus VLK4SetupUtilitySteps::PlaceBuffer(VLK4Device* device, std::vector<unsigned>& taken,
                                             VLK4FrameBufferConfiguration& buffer, VLK4VideoFormat format,
                                             VLK4PixelFormat pixelFormat, unsigned frames,
                                             unsigned& frameSize, unsigned& address, Outcome& outcome)
{
    outcome.Add(buffer.SetDefaultFormat(format, pixelFormat));
    unsigned size = 0;
    buffer.GetPictureSize(size);
    // Written before the acquisition, so it is set even when no memory can be had.
    frameSize = size;
    const EKVStatus status = AcquireCardMemory(device, size, frames, address, taken);
    if (status < 1)
    {
        return status;
    }
    // The buffer is based at the start of the whole block and begins with frame 0.
    outcome.Add(buffer.SetFrameBufferBaseAddress(address));
    outcome.Add(buffer.SetFrameBufferNumber(0));
    return EKV_STATUS_SUCCESS;
}

// Checks before a path is built, in a fixed order: an uninitialised state is reported ahead of a
// missing configuration, and that ahead of missing blocks. The caller works out present
// beforehand, so it must be able to do so even when the earlier checks would fail.
EKVStatus VLK4SetupUtilitySteps::CheckPath(bool initialised, const VLK4VideoConfiguration* first,
                                           const VLK4VideoConfiguration* second, bool present)
{
    if (!initialised)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (first == nullptr || second == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return present ? EKV_STATUS_SUCCESS : EKV_STATUS_NOTHING_FITS;
}
