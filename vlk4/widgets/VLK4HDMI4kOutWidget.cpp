/*
 * Programs a 4K HDMI output: the block's raster and set-up registers, and an HDMI transmitter
 * reached through the block's I2C queue. A setter reloads the shared state from the virtual
 * registers, stores its value, flags the change and saves it; outside dynamic mode
 * UpdateConfiguration then takes the flags, programs the hardware and saves the result. The sink
 * path runs in a fixed order: ReadSinkData requests the EDID, ParseSinkData turns it into a sink
 * status, and UpdateSinkData chooses and sends a matching output. In dynamic mode
 * UpdateDynamicConfiguration walks the same calls as a step machine. Locks nest in the order
 * dynamic, hardware, state, so code holding the state lock must release it before it programs the
 * transmitter. Initialize has to succeed first, because it finds both register bases and attaches
 * the link.
 */
#include "vlk4/widgets/VLK4HDMI4kOutWidget.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HDMI4kProgram.h"

#include <array>
#include <cstring>

namespace
{
// As a timeout this makes UpdateConfiguration skip its wait for the queue altogether; it does not
// mean an endless wait there.
constexpr unsigned cForever = 0xFFFFFFFFu;
// SetVideoConfiguration takes just the word number from this field and limits the write with
// cVideoSetupMask.
constexpr VLK4RegisterField cVideoSetup = VLK4WholeRegister(2);
constexpr VLK4RegisterField cCenterCutBit = {2, 23, 1};
constexpr VLK4RegisterField cSourceA = {63, 0, 8};
// The bits SetVideoConfiguration owns in the set-up word: 0 to 1 mode, 8 to 10 standard, 16 to 19
// frame rate, 23 centre cut, 24 to 25, and 28 to 29 sample map. Bit 25 is in the mask but not set
// in the value, so the write clears it. A new field in that word needs its bits added here, or the
// write drops it.
constexpr uint32_t cVideoSetupMask = 0x338F0703u;
// The raster takes 13 words from here, so words 3 to 15.
constexpr unsigned cFirstRasterWord = 3;

// Virtual words. The sink reader's record takes 16 words from 32, so the scalars live after it.
constexpr unsigned cVSource = 0;
// The gap from cVSource leaves the source configuration 16 words, 0 to 15; a larger record would
// run into the sink's.
constexpr unsigned cVSink = 16;
constexpr unsigned cVDisplayID = 32;
// Four scalars follow one another from here: source audio 48, sink audio 49, mute 50, centre cut
// 51. ReadState and WriteState must keep the same order.
constexpr unsigned cVAudioFormat = 48;
// Kept out of ReadState and WriteState: IsNewHotPlugEvent reads and updates this word by itself,
// so saving a configuration cannot bring back an old count.
constexpr unsigned cVHotPlugCount = 52;

// Indexed by the numeric frame rate; for example index 10 gives code 8. SetVideoConfiguration uses
// 0 for a rate beyond the table, the same code as the unused entries.
constexpr std::array<uint8_t, 18> cFrameRateToRegister = {0, 0, 0, 7, 6, 5, 4, 3, 10, 9, 8, 2, 1, 0, 0, 0, 0, 0};
// Indexed by the numeric video standard. The codes must fit in three bits; the largest here is 7,
// for standard 8.
constexpr std::array<uint8_t, 10> cVideoStdToRegister = {0, 2, 0, 3, 0, 1, 0, 4, 7, 6};

// HFP, HS, HBP, HA, HT, VFP1, VFP2, VS1, VBP, VB1, VB2, VA, VT, F2.
typedef std::array<uint32_t, 14> Raster;
// Rows are indexed by the numeric format. Most rows are left at zero, and SetVideoConfiguration
// takes a total line length (HT) of 0 as "no raster for this format".
constexpr unsigned cRasterRows = 232;

// Horizontal values count samples within a line, while the vertical ones are also in samples, that
// is lines multiplied by HT. The tables are built at compile time, so a format is added by filling
// its row here and, for the transmitter, in MakeHDTimings.
constexpr std::array<Raster, cRasterRows> MakeRasters()
{
    std::array<Raster, cRasterRows> r{};
    r[4] = {38, 124, 114, 1440, 1716, 5148, 3432, 5148, 25740, 32604, 32604, 823680, 900900, 858};
    r[6] = {32, 124, 114, 1440, 1716, 15444, 0, 10296, 51480, 77220, 0, 823680, 900900, 0};
    r[8] = {24, 126, 138, 1440, 1728, 3456, 3456, 5184, 32832, 41472, 43200, 995328, 1080000, 864};
    r[9] = {24, 128, 138, 1440, 1728, 8640, 0, 8640, 67392, 84672, 0, 995328, 1080000, 0};
    r[10] = r[13] = r[14] = {110, 40, 220, 1280, 1650, 16500, 0, 16500, 66000, 99000, 0, 2376000, 2475000, 0};
    r[11] = {440, 40, 220, 1280, 1980, 16500, 0, 16500, 66000, 99000, 0, 2376000, 2475000, 0};
    r[12] = {440, 40, 220, 1280, 1980, 19800, 0, 19800, 79200, 118800, 0, 2851200, 2970000, 0};
    r[15] = {440, 40, 220, 1280, 1980, 9900, 0, 9900, 39600, 59400, 0, 1425600, 1485000, 0};
    r[16] = r[17] = {110, 40, 220, 1280, 1650, 8250, 0, 8250, 33000, 49500, 0, 1188000, 1237500, 0};
    // An interlaced row has a second front porch and a second blanking. With 2640 samples a line,
    // VB1 58080 is 22 lines and VB2 60720 is 23, which with 1080 active lines makes 1125. F2 is
    // 1320, half a line.
    r[18] = r[23] = {528, 44, 148, 1920, 2640, 5280, 5280, 13200, 39600, 58080, 60720, 2851200, 2970000, 1320};
    for (int f : {19, 20, 24, 25})
        r[f] = {88, 44, 148, 1920, 2200, 4400, 4400, 11000, 33000, 48400, 50600, 2376000, 2475000, 1100};
    r[21] = r[22] = {638, 44, 148, 1920, 2750, 5500, 5500, 13750, 41250, 60500, 63250, 2970000, 3093750, 1375};
    r[26] = r[27] = {638, 44, 148, 1920, 2750, 11000, 0, 13750, 99000, 123750, 0, 2970000, 3093750, 0};
    // A progressive row leaves VFP2, VB2 and F2 at 0. Here VFP1 is 4 lines, VS1 5 and VBP 36,
    // which add up to VB1 at 45 lines (118800 / 2640); with 1080 active lines VT is 1125 lines, or
    // 2970000.
    r[28] = r[33] = {528, 44, 148, 1920, 2640, 10560, 0, 13200, 95040, 118800, 0, 2851200, 2970000, 0};
    for (int f : {29, 30, 34, 35})
        r[f] = {88, 44, 148, 1920, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0};
    r[36] = {528, 44, 20, 2048, 2640, 5280, 5280, 13200, 39600, 58080, 60720, 2851200, 2970000, 1320};
    r[37] = r[38] = {88, 44, 20, 2048, 2200, 4400, 4400, 11000, 33000, 48400, 50600, 2376000, 2475000, 1100};
    r[39] = r[40] = {638, 44, 20, 2048, 2750, 5500, 5500, 13750, 41250, 60500, 63250, 2970000, 3093750, 1375};
    r[41] = {528, 44, 0, 2048, 2640, 5280, 5280, 13200, 39600, 58080, 60720, 2851200, 2970000, 1320};
    r[42] = r[43] = {88, 44, 0, 2048, 2200, 4400, 4400, 11000, 33000, 48400, 50600, 2376000, 2475000, 1100};
    r[44] = r[45] = {638, 44, 20, 2048, 2750, 11000, 0, 13750, 99000, 123750, 0, 2970000, 3093750, 0};
    r[46] = r[51] = {528, 44, 20, 2048, 2640, 10560, 0, 13200, 95040, 118800, 0, 2851200, 2970000, 0};
    for (int f : {47, 48, 52, 53})
        r[f] = {88, 44, 20, 2048, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0};
    return r;
}
constexpr std::array<Raster, cRasterRows> cRasters = MakeRasters();

// Transmitter timing and AVI picture code by format; rate 0 marks a format without a program.
struct HDTiming
{
    // Sent as a single command byte, as is vic, whereas pixels and lines are split into a low and
    // a high byte.
    uint8_t rate;
    uint16_t pixels;
    uint16_t lines;
    // Goes into the picture code register and also into the checksum in ConfigureHDMIVideo, so a
    // change here is carried into both.
    uint8_t vic;
};

// The product of pixels and lines equals VT in the raster row of the same format, and must stay so
// for the block and the transmitter to agree on the frame length. Format 54 and above have no
// entry.
constexpr std::array<HDTiming, 54> MakeHDTimings()
{
    std::array<HDTiming, 54> t{};
    // Pixels and lines need not match the raster's own split: this format has 3960 by 750, while
    // its raster row has 1980 samples by 1500 lines. Both come to 2970000.
    t[12] = {25, 3960, 750, 61};
    t[13] = t[14] = {30, 3300, 750, 62};
    t[15] = {50, 1980, 750, 19};
    t[16] = t[17] = {60, 1650, 750, 4};
    for (int f : {18, 23, 36, 41})
        t[f] = {50, 2640, 1125, 20};
    t[33] = t[51] = {50, 2640, 1125, 31};
    for (int f : {19, 20, 24, 25, 37, 38, 42, 43})
        t[f] = {60, 2200, 1125, 5};
    for (int f : {34, 35, 52, 53})
        t[f] = {60, 2200, 1125, 16};
    for (int f : {26, 27, 44, 45})
        t[f] = {24, 2750, 1125, 32};
    t[28] = t[46] = {25, 2640, 1125, 33};
    for (int f : {29, 30, 47, 48})
        t[f] = {30, 2200, 1125, 34};
    return t;
}
constexpr std::array<HDTiming, 54> cHDTimings = MakeHDTimings();

// The block has rasters for more formats than the transmitter has programs for (1080psf 23.98 among
// them): a source is refused before anything is written when the transmitter could not follow it.
constexpr bool HasTransmitterProgram(VLK4VideoFormat format)
{
    // The size test must come first: the raster table reaches format 231 but this one ends at 53,
    // and the index is read just after it.
    const unsigned f = static_cast<unsigned>(format);
    return f < cHDTimings.size() && cHDTimings[f].rate != 0;
}

// Is444 and Is422 can both be false for a sampling outside these four values, so callers need a
// result for that case as well.
bool Is444(VLK4VideoSampling s)
{
    return s == VLK4_VideoSampling_444 || s == VLK4_VideoSampling_4444;
}

bool Is422(VLK4VideoSampling s)
{
    return s == VLK4_VideoSampling_422 || s == VLK4_VideoSampling_4224;
}
} // namespace

// Touches no hardware: the register bases stay 0 and the link unattached until Initialize.
VLK4HDMI4kOutWidget::VLK4HDMI4kOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMI4kOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_HDMI4kOutVirtual),
      mRegisterBase(0), mVirtualBase(0), mTransmitterAddress(0), mEDIDAddress(0), mCenterCut(false),
      mAudioMute(false), mSourceAudio(VLK4_AudioFormat_Unknown), mSinkAudio(VLK4_HDMI4kAudioMode_NotSet),
      mSourceChanged(false), mSinkChanged(false), mSourceAudioChanged(false), mSinkAudioChanged(false),
      mSinkGiven(false), mSinkAudioGiven(false), mDynamicState(0)
{
    // The parser keeps this object as the context for fetching EDID bytes, so the widget must stay
    // at the same address for as long as mDisplayID is used.
    mDisplayID.SetRegisterCallback(&VLK4HDMI4kOutWidget::ReadEDIDRegister, this);
}

VLK4HDMI4kOutWidget::~VLK4HDMI4kOutWidget() = default;

// Needs both the block's own registers and the virtual ones for the instance. A missing virtual
// block is a failure, since getters and setters go through the saved state. Status values above 0
// mean success throughout.
EKVStatus VLK4HDMI4kOutWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    unsigned long virtualBase = 0;
    if (FindVirtualRegisterBase(VLK4_Feature_HDMI4kOutVirtual, virtualBase) <= 0)
    {
        return EKV_STATUS_ABSENT;
    }
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    mVirtualBase = static_cast<uint32_t>(virtualBase);
    mTransmitterAddress = VLK4HDMI4kTransmitterLink::cTransmitterAddress;
    mEDIDAddress = VLK4HDMI4kTransmitterLink::cEDIDAddress;
    // Attached once both bases are known; the queue, hot-plug and EDID calls further down go
    // through this link.
    mLink.Attach(mpRegisterCache, mRegisterBase);
    // Without allocated names Copy fails, and SetAudioMute, SetAudioConfiguration and
    // UpdateSinkData then refuse to run.
    mNames.Allocate();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMI4kOutRegisterIndex);
}

// RestartStep and StepWaiting take their time from here alone, so replacing this clock is enough
// to drive the step machine without real waits.
uint64_t VLK4HDMI4kOutWidget::StepClockMilliseconds()
{
    return EKVTime::GetSystemMilliseconds();
}

int VLK4HDMI4kOutWidget::GetDynamicState() const
{
    return mDynamicState;
}

// Replaces the members with the values saved in the virtual registers, which other clients may
// have changed. Anything changed in a member but not yet written by WriteState is lost. The
// changed flags are local to this object and are not reloaded.
EKVStatus VLK4HDMI4kOutWidget::ReadState()
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // Setters and getters already hold this lock when they call in, so it has to be re-entrant.
    EKVAutoLock hold(&mStateLock);
    EKVStatus status = ReadVirtualState(&mSource, mVirtualBase + cVSource);
    if (status > 0)
    {
        status = ReadVirtualState(&mSink, mVirtualBase + cVSink);
    }
    if (status > 0)
    {
        status = ReadVirtualState(&mDisplayID, mVirtualBase + cVDisplayID);
    }
    unsigned words[4] = {};
    for (unsigned i = 0; i < 4 && status > 0; i++)
    {
        status = mpRegisterCache->RegisterRead(mVirtualBase + cVAudioFormat + i, &words[i], 0xFFFFFFFFu, 0);
    }
    // The scalars are assigned only after all four words were read, but on a failure here the
    // source, sink and sink status may already hold the reloaded values.
    if (status <= 0)
    {
        return status;
    }
    mSourceAudio = static_cast<VLK4AudioFormat>(words[0]);
    mSinkAudio = static_cast<VLK4HDMI4kAudioMode>(words[1]);
    mAudioMute = words[2] != 0;
    mCenterCut = words[3] != 0;
    return EKV_STATUS_SUCCESS;
}

// Saves the whole state, not just the value a caller changed. Whatever the other members hold at
// that moment becomes the shared state too, which is why setters call ReadState first under the
// same hold of the lock.
EKVStatus VLK4HDMI4kOutWidget::WriteState()
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    EKVAutoLock hold(&mStateLock);
    EKVStatus status = WriteVirtualState(&mSource, mVirtualBase + cVSource);
    if (status > 0)
    {
        status = WriteVirtualState(&mSink, mVirtualBase + cVSink);
    }
    if (status > 0)
    {
        status = WriteVirtualState(&mDisplayID, mVirtualBase + cVDisplayID);
    }
    const unsigned words[4] = {static_cast<unsigned>(mSourceAudio), static_cast<unsigned>(mSinkAudio),
                               mAudioMute ? 1u : 0u, mCenterCut ? 1u : 0u};
    for (unsigned i = 0; i < 4 && status > 0; i++)
    {
        status = mpRegisterCache->RegisterWrite(mVirtualBase + cVAudioFormat + i, words[i], 0xFFFFFFFFu, 0);
    }
    return status;
}

// Call this without the state lock: the update takes the hardware lock, which comes before it in
// the order. In dynamic mode nothing is sent here and the flag stays set for the step machine.
EKVStatus VLK4HDMI4kOutWidget::ApplyIfChanged(bool changed)
{
    if (changed && mDynamicState == 0)
    {
        return UpdateConfiguration(cForever);
    }
    return EKV_STATUS_SUCCESS;
}

// Each setter saves what it stored, under the state lock, so that the next ReadState (of any client)
// does not put the old value back before an update has applied it.
EKVStatus VLK4HDMI4kOutWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    bool changed;
    {
        // This inner block ends the hold before ApplyIfChanged runs. Holding on would take the
        // state lock before the hardware lock and could deadlock against an update, which takes
        // them the other way round.
        EKVAutoLock hold(&mStateLock);
        EKVStatus status = ReadState();
        if (status <= 0)
        {
            return status;
        }
        // The comparison is with the value just reloaded, so setting what is already saved raises
        // no new flag and writes nothing.
        if (*configuration != mSource)
        {
            mSource = *configuration;
            mSourceChanged = true;
            status = WriteState();
            if (status <= 0)
            {
                return status;
            }
        }
        // Takes the flag, not the result of the comparison: if an earlier update failed and gave
        // its change back, repeating the call with the same value tries the update again.
        changed = mSourceChanged;
    }
    return ApplyIfChanged(changed);
}

// Works as SetSourceConfiguration does, and also marks the sink configuration as chosen by the
// caller.
EKVStatus VLK4HDMI4kOutWidget::SetSinkConfiguration(VLK4HDMIConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    bool changed;
    {
        EKVAutoLock hold(&mStateLock);
        EKVStatus status = ReadState();
        if (status <= 0)
        {
            return status;
        }
        // Set even when the value is unchanged, because it alters where the value comes from: from
        // now on SetVideoConfiguration sends mSink as it stands instead of working one out from
        // the sink status. It follows ReadState so that a failed reload leaves the mark alone.
        mSinkGiven = true;
        if (*configuration != mSink)
        {
            mSink = *configuration;
            mSinkChanged = true;
            status = WriteState();
            if (status <= 0)
            {
                return status;
            }
        }
        changed = mSinkChanged;
    }
    return ApplyIfChanged(changed);
}

// An Unknown format is saved like any other, but the update then sends no audio program for it.
EKVStatus VLK4HDMI4kOutWidget::SetSourceAudioMode(VLK4AudioFormat format)
{
    bool changed;
    {
        EKVAutoLock hold(&mStateLock);
        EKVStatus status = ReadState();
        if (status <= 0)
        {
            return status;
        }
        if (format != mSourceAudio)
        {
            mSourceAudio = format;
            mSourceAudioChanged = true;
            status = WriteState();
            if (status <= 0)
            {
                return status;
            }
        }
        changed = mSourceAudioChanged;
    }
    return ApplyIfChanged(changed);
}

EKVStatus VLK4HDMI4kOutWidget::SetSinkAudioMode(VLK4HDMI4kAudioMode mode)
{
    bool changed;
    {
        EKVAutoLock hold(&mStateLock);
        EKVStatus status = ReadState();
        if (status <= 0)
        {
            return status;
        }
        // Makes SetAudioConfiguration send the stored mode in place of one worked out from the
        // sink's audio status.
        mSinkAudioGiven = true;
        if (mode != mSinkAudio)
        {
            mSinkAudio = mode;
            mSinkAudioChanged = true;
            status = WriteState();
            if (status <= 0)
            {
                return status;
            }
        }
        changed = mSinkAudioChanged;
    }
    return ApplyIfChanged(changed);
}

EKVStatus VLK4HDMI4kOutWidget::Set2kCenterCut(bool centerCut)
{
    bool changed;
    {
        EKVAutoLock hold(&mStateLock);
        EKVStatus status = ReadState();
        if (status <= 0)
        {
            return status;
        }
        if (centerCut != mCenterCut)
        {
            mCenterCut = centerCut;
            // Centre cut shares the source's flag because its bit sits in the set-up word that
            // SetVideoConfiguration writes; a change therefore runs the whole video programming
            // again.
            mSourceChanged = true;
            status = WriteState();
            if (status <= 0)
            {
                return status;
            }
        }
        changed = mSourceChanged;
    }
    return ApplyIfChanged(changed);
}

// Getters reload the saved state first, so they see what other clients stored, and they leave the
// output argument untouched when the reload fails.
EKVStatus VLK4HDMI4kOutWidget::GetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        *configuration = mSource;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutWidget::GetSinkConfiguration(VLK4HDMIConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        *configuration = mSink;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutWidget::GetSourceAudioMode(VLK4AudioFormat& format)
{
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        format = mSourceAudio;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutWidget::GetSinkAudioMode(VLK4HDMI4kAudioMode& mode)
{
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        mode = mSinkAudio;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutWidget::Get2kCenterCut(bool& centerCut)
{
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        centerCut = mCenterCut;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutWidget::GetAudioMute(bool& mute)
{
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        mute = mAudioMute;
    }
    return status;
}

// Programs the transmitter at once in either mode, without changed flags. It works in three
// phases: copy what is needed under the state lock, send under the hardware lock, then save under
// the state lock again.
EKVStatus VLK4HDMI4kOutWidget::SetAudioMute(bool mute)
{
    VLK4HDMI4kAudioMode mode;
    char vendor[VLK4HDMI4kTransmitterLink::cVendorNameSize];
    char product[VLK4HDMI4kTransmitterLink::cProductNameSize];
    {
        EKVAutoLock hold(&mStateLock);
        const EKVStatus status = ReadState();
        if (status <= 0)
        {
            return status;
        }
        // The audio program is not sent again for a mute state that is already saved.
        if (mute == mAudioMute)
        {
            return EKV_STATUS_SUCCESS;
        }
        if (mNames.Copy(vendor, product) <= 0)
        {
            return EKV_STATUS_NOT_INITIALISED;
        }
        // With no mode set yet, 8 channels are assumed, the same default SetAudioConfiguration
        // uses without a sink status. The assumption is used for this program only and does not
        // reach mSinkAudio.
        mode = mSinkAudio == VLK4_HDMI4kAudioMode_NotSet ? VLK4_HDMI4kAudioMode_8Channel : mSinkAudio;
    }
    {
        EKVAutoLock hold(&mHardwareLock);
        EKVStatus status = ConfigureHDMIAudio(mode, mute);
        if (status > 0)
        {
            status = ConfigureHDMIName(vendor, product);
        }
        if (status <= 0)
        {
            return status;
        }
    }
    EKVAutoLock hold(&mStateLock);
    // Stored only after both programs were accepted. After a failure the old value stays, so the
    // same call is not taken as already done and sends again.
    mAudioMute = mute;
    return WriteState();
}

// Writes the routing register directly: no state is saved, no flag is set, and no update is needed
// for it to take effect. The code depends on the bus as well as on the source.
EKVStatus VLK4HDMI4kOutWidget::SetVideoSourceA(VLK4VideoSource source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    uint32_t code = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status <= 0)
    {
        return status;
    }
    return cSourceA.Write(mpRegisterCache, mRegisterBase, code);
}

EKVStatus VLK4HDMI4kOutWidget::GetVideoSourceA(VLK4VideoSource& source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    unsigned code = 0;
    // The answer comes from the register itself, so it reflects whoever wrote the route last.
    const EKVStatus status = cSourceA.Read(mpRegisterCache, mRegisterBase, code);
    if (status <= 0)
    {
        return status;
    }
    return mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), source);
}

int VLK4HDMI4kOutWidget::VendorNameSize()
{
    return VLK4HDMI4kTransmitterLink::cVendorNameSize;
}

int VLK4HDMI4kOutWidget::ProductNameSize()
{
    return VLK4HDMI4kTransmitterLink::cProductNameSize;
}

// The names are filled under the state lock, so an update never sends half of a new name.
EKVStatus VLK4HDMI4kOutWidget::SetVendorName(const char* name)
{
    char vendor[VLK4HDMI4kNames::cVendorSize];
    char product[VLK4HDMI4kNames::cProductSize];
    {
        EKVAutoLock hold(&mStateLock);
        const EKVStatus status = mNames.SetVendor(name);
        if (status <= 0)
        {
            return status;
        }
        // Both names are copied, though one changed, because they are sent together. Copying under
        // the same hold gives a matching pair, and the sending then runs without the state lock.
        mNames.Copy(vendor, product);
    }
    return ConfigureHDMIName(vendor, product);
}

EKVStatus VLK4HDMI4kOutWidget::SetProductName(const char* name)
{
    char vendor[VLK4HDMI4kNames::cVendorSize];
    char product[VLK4HDMI4kNames::cProductSize];
    {
        EKVAutoLock hold(&mStateLock);
        const EKVStatus status = mNames.SetProduct(name);
        if (status <= 0)
        {
            return status;
        }
        mNames.Copy(vendor, product);
    }
    return ConfigureHDMIName(vendor, product);
}

EKVStatus VLK4HDMI4kOutWidget::GetVendorName(char* name)
{
    EKVAutoLock hold(&mStateLock);
    return mNames.GetVendor(name);
}

EKVStatus VLK4HDMI4kOutWidget::GetProductName(char* name)
{
    EKVAutoLock hold(&mStateLock);
    return mNames.GetProduct(name);
}

// Answers from the sink status held in memory and asks the sink nothing. Call UpdateSinkStatus
// first when a fresh answer is needed.
EKVStatus VLK4HDMI4kOutWidget::GetVideoSinkStatus(VLK4DisplayIDSinkVideoStatus& status)
{
    EKVAutoLock hold(&mStateLock);
    mDisplayID.GetVideoStatus(status);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutWidget::GetAudioSinkStatus(VLK4DisplayIDSinkAudioStatus& status)
{
    EKVAutoLock hold(&mStateLock);
    mDisplayID.GetAudioStatus(status);
    return EKV_STATUS_SUCCESS;
}

// Requests the EDID, then collects and parses it. Each half is given the full timeout, so with 100
// the two waits may add up to about 200 ms. Nothing is programmed for the new sink; that is
// UpdateSinkData's work.
EKVStatus VLK4HDMI4kOutWidget::UpdateSinkStatus(unsigned timeout_ms)
{
    const EKVStatus status = ReadSinkData(timeout_ms);
    return status <= 0 ? status : ParseSinkData(timeout_ms);
}

// Compares the transmitter's hot-plug count with the one saved in the virtual registers, and
// asking uses the event up: a second call returns false until the count moves again. Since the
// saved count is shared, an event taken by one client is no longer new to the others. Several
// events between two calls count as one.
bool VLK4HDMI4kOutWidget::IsNewHotPlugEvent()
{
    if (mpRegisterCache == nullptr)
    {
        return false;
    }
    unsigned last = 0;
    uint32_t word = 0;
    // A failed read gives false and leaves the saved count alone, so the event is still there for
    // a later call.
    if (mpRegisterCache->RegisterRead(mVirtualBase + cVHotPlugCount, &last, 0xFFFFFFFFu, 0) <= 0 ||
        mLink.ReadStatusWord(word) <= 0)
    {
        return false;
    }
    const unsigned count = VLK4HDMI4kTransmitterLink::HotPlugCount(word);
    // A test for difference rather than for greater keeps working when the counter wraps round to
    // a smaller number.
    if (count == last)
    {
        return false;
    }
    mpRegisterCache->RegisterWrite(mVirtualBase + cVHotPlugCount, count, 0xFFFFFFFFu, 0);
    return true;
}

bool VLK4HDMI4kOutWidget::IsSinkPresent()
{
    return mLink.IsSinkPresent();
}

bool VLK4HDMI4kOutWidget::IsConfigWriteActive()
{
    return mLink.IsConfigWriteActive();
}

bool VLK4HDMI4kOutWidget::IsSinkReadActive()
{
    return mLink.IsSinkReadActive();
}

EKVStatus VLK4HDMI4kOutWidget::WriteI2C(unsigned short, unsigned short* program)
{
    return mLink.WriteProgram(program, false);
}

EKVStatus VLK4HDMI4kOutWidget::WaitForI2CWrite(unsigned level, unsigned timeout_ms)
{
    return mLink.WaitForI2CWrite(level, timeout_ms);
}

EKVStatus VLK4HDMI4kOutWidget::WaitForSinkRead(unsigned timeout_ms)
{
    return mLink.WaitForSinkRead(timeout_ms);
}

// Static so that it can be passed as a plain function pointer; the context is the widget that the
// constructor registered.
EKVStatus VLK4HDMI4kOutWidget::ReadEDIDRegister(void* context, unsigned char block, unsigned char offset,
                                                unsigned char& byte)
{
    if (context == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return static_cast<VLK4HDMI4kOutWidget*>(context)->mLink.ReadEDIDByte(block, offset, byte);
}

EKVStatus VLK4HDMI4kOutWidget::ConfigureHDMIName(char* vendor, char* product)
{
    return mLink.SendName(vendor, product, false);
}

// Resets the saved state and drops pending changes, but sends nothing: the transmitter keeps
// running its present program. With the flags cleared, an update that follows finds no change to
// apply. Mute and centre cut keep their values.
EKVStatus VLK4HDMI4kOutWidget::ResetConfiguration()
{
    EKVAutoLock hold(&mStateLock);
    mSource = VLK4VideoConfiguration();
    mSink = VLK4HDMIConfiguration();
    mSourceChanged = mSinkChanged = mSourceAudioChanged = mSinkAudioChanged = false;
    mSourceAudio = VLK4_AudioFormat_Unknown;
    mSinkAudio = VLK4_HDMI4kAudioMode_NotSet;
    return WriteState();
}

EKVStatus VLK4HDMI4kOutWidget::DisableOutput()
{
    // The end mark is required, as WriteProgram is given no length.
    uint16_t disable[] = {0x1A10, VLK4HDMI4kTransmitterLink::cProgramEnd};
    EKVAutoLock hold(&mHardwareLock);
    const EKVStatus status = mLink.WriteProgram(disable, false);
    // Waits until the queue is empty while still holding the hardware lock, so success means that
    // the command has left the queue and not merely entered it.
    return status <= 0 ? status : mLink.WaitForI2CWrite(0, 1000);
}

// Turning the mode off stops the machine wherever it is; changes it had not applied stay flagged
// for a synchronous update. Turning it on twice keeps the current step.
EKVStatus VLK4HDMI4kOutWidget::SetDynamicMode(bool on)
{
    EKVAutoLock hold(&mDynamicLock);
    if (!on)
    {
        mDynamicState = 0;
        return EKV_STATUS_SUCCESS;
    }
    if (mDynamicState != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4HDMI4kAudioMode mode;
    {
        EKVAutoLock state(&mStateLock);
        // A failure returns before mDynamicState is set, so the mode stays off.
        const EKVStatus status = mSink.GetVideoFormat(format);
        if (status <= 0)
        {
            return status;
        }
        mode = mSinkAudio;
    }
    // Without a sink configuration the sink is read first.
    mDynamicState = format != VLK4_VideoFormat_Unknown && mode != VLK4_HDMI4kAudioMode_NotSet ? 1 : 2;
    // State 2 measures 100 ms from the last RestartStep, so entering it needs a fresh timer. State
    // 1 has no wait.
    if (mDynamicState == 2)
    {
        RestartStep();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutWidget::GetDynamicMode(bool& on)
{
    on = mDynamicState != 0;
    return EKV_STATUS_SUCCESS;
}

// Applies pending changes first, then reads the sink and programs the output again to suit it. The
// sink steps run even when nothing was pending. The first failure ends the chain.
EKVStatus VLK4HDMI4kOutWidget::UpdateConfiguration()
{
    if (mDynamicState != 0)
    {
        // In dynamic mode a call is a single step with a timeout of 0, so the client's own polling
        // provides the waiting.
        return UpdateDynamicConfiguration(0);
    }
    EKVStatus status = UpdateConfiguration(100);
    if (status > 0)
    {
        status = ReadSinkData(100);
    }
    if (status > 0)
    {
        status = ParseSinkData(100);
    }
    if (status > 0)
    {
        status = UpdateSinkData(100);
    }
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// Runs in three phases: take a copy of the state and its flags, program from the copies under the
// hardware lock, then save what was used. Getters can therefore answer while the hardware is being
// written.
EKVStatus VLK4HDMI4kOutWidget::UpdateConfiguration(unsigned timeout_ms)
{
    VLK4VideoConfiguration source;
    VLK4HDMIConfiguration sink;
    VLK4AudioFormat audio;
    VLK4HDMI4kAudioMode mode;
    VLK4DisplayIDSinkVideoStatus video;
    VLK4DisplayIDSinkAudioStatus audioStatus;
    bool sourceChanged, sinkChanged, audioChanged, modeChanged;
    {
        EKVAutoLock hold(&mStateLock);
        if (!mSourceChanged && !mSinkChanged && !mSourceAudioChanged && !mSinkAudioChanged)
        {
            return EKV_STATUS_SUCCESS;
        }
        source = mSource;
        sink = mSink;
        audio = mSourceAudio;
        mode = mSinkAudio;
        mDisplayID.GetVideoStatus(video);
        mDisplayID.GetAudioStatus(audioStatus);
        sourceChanged = mSourceChanged;
        sinkChanged = mSinkChanged;
        audioChanged = mSourceAudioChanged;
        modeChanged = mSinkAudioChanged;
        // Cleared as they are taken, before any programming: a setter that runs meanwhile raises
        // its flag again and its change is not mistaken for one already done.
        mSourceChanged = mSinkChanged = mSourceAudioChanged = mSinkAudioChanged = false;
    }
    // A run that fails anywhere gives the taken changes back: the setters saved the values, and the next
    // run must find them still to do rather than leave the transmitter half-programmed.
    auto giveBack = [&](EKVStatus status) -> EKVStatus
    {
        EKVAutoLock hold(&mStateLock);
        // Merged with "or", so that a flag raised by a setter during the run is kept even where
        // this run had taken none.
        mSourceChanged = mSourceChanged || sourceChanged;
        mSinkChanged = mSinkChanged || sinkChanged;
        mSourceAudioChanged = mSourceAudioChanged || audioChanged;
        mSinkAudioChanged = mSinkAudioChanged || modeChanged;
        return status;
    };
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    source.GetVideoFormat(format);
    // A change on either side programs the video again, because the transmitter's program depends
    // on both source and sink. With no source format set there is nothing to program.
    const bool videoToDo = (sourceChanged || sinkChanged) && format != VLK4_VideoFormat_Unknown;
    if (videoToDo && !HasTransmitterProgram(format))
    {
        // No retry could program it: the video change is taken as done (the setter saved the value), so
        // that the step machine does not rewrite the block for ever; an audio change waits for the next run.
        EKVAutoLock hold(&mStateLock);
        mSourceAudioChanged = mSourceAudioChanged || audioChanged;
        mSinkAudioChanged = mSinkAudioChanged || modeChanged;
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hardware(&mHardwareLock);
    // Waits with the hardware lock already held, so no other holder of it can fill the queue again
    // between the wait and the programming.
    if (timeout_ms != cForever)
    {
        const EKVStatus status = mLink.WaitForI2CWrite(0, timeout_ms);
        if (status <= 0)
        {
            return giveBack(status);
        }
    }
    bool ran = false;
    if (videoToDo)
    {
        const EKVStatus status = SetVideoConfiguration(&source, &video, &sink);
        if (status <= 0)
        {
            return giveBack(status);
        }
        ran = true;
    }
    // Either audio change sends the full audio program. Without a source audio format a new sink
    // mode is only kept in the saved state.
    if ((audioChanged || modeChanged) && audio != VLK4_AudioFormat_Unknown)
    {
        const EKVStatus status = SetAudioConfiguration(audio, &audioStatus, mode);
        if (status <= 0)
        {
            return giveBack(status);
        }
        ran = true;
    }
    // Flags were set but there was no format to act on. They stay cleared, and the values remain
    // where the setters saved them.
    if (!ran)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVAutoLock hold(&mStateLock);
    // The programming calls may have replaced sink and mode with what they worked out, so from
    // here on the getters report what was really sent.
    mSource = source;
    mSink = sink;
    mSourceAudio = audio;
    mSinkAudio = mode;
    return WriteState();
}

// Only starts the fetch; ParseSinkData waits for it and collects the bytes. Without a sink it
// succeeds and requests nothing, so callers go on to the parse step.
EKVStatus VLK4HDMI4kOutWidget::ReadSinkData(unsigned timeout_ms)
{
    if (!IsSinkPresent())
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVAutoLock hold(&mHardwareLock);
    // A timeout here is not fatal in dynamic mode: the machine stays in its state and asks again
    // at the next step.
    EKVStatus status = mLink.WaitForI2CWrite(0, timeout_ms);
    if (status <= 0)
    {
        return status;
    }
    // Each word holds a device address in the upper half and a command in the lower. The EDID
    // request goes to the EDID address and must stay between the two transmitter commands. Because
    // the device changes within the sequence, the words go straight to the queue register and not
    // through WriteProgram.
    const uint32_t words[3] = {(static_cast<uint32_t>(mTransmitterAddress) << 16) | 0x1A07u,
                               (static_cast<uint32_t>(mEDIDAddress) << 16) | VLK4HDMI4kTransmitterLink::cEDIDRequest,
                               (static_cast<uint32_t>(mTransmitterAddress) << 16) | 0x1A01u};
    for (const uint32_t word : words)
    {
        status = VLK4HDMI4kTransmitterLink::cI2CWrite.Write(mpRegisterCache, mRegisterBase, word);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutWidget::ParseSinkData(unsigned timeout_ms)
{
    // Waits before taking the state lock, so getters and setters are not held up while the fetch
    // runs.
    const EKVStatus status = mLink.WaitForSinkRead(timeout_ms);
    if (status <= 0)
    {
        return status;
    }
    EKVAutoLock hold(&mStateLock);
    const EKVStatus parsed = mDisplayID.UpdateStatus();
    if (parsed <= 0)
    {
        return parsed;
    }
    // Saved at once: every getter and setter reloads the saved state, and the sink just parsed is the one
    // the configure step that follows must use, even when that step waits for the queue meanwhile.
    return WriteVirtualState(&mDisplayID, mVirtualBase + cVDisplayID);
}

// Programs the transmitter again for the sink just parsed, with the current source; the block's
// raster is left as it is. It does not look at or clear the changed flags, so a pending source
// change is still applied by UpdateConfiguration.
EKVStatus VLK4HDMI4kOutWidget::UpdateSinkData(unsigned timeout_ms)
{
    VLK4VideoConfiguration source;
    VLK4AudioFormat audio;
    VLK4DisplayIDSinkVideoStatus video;
    VLK4DisplayIDSinkAudioStatus audioStatus;
    bool mute;
    char vendor[VLK4HDMI4kTransmitterLink::cVendorNameSize];
    char product[VLK4HDMI4kTransmitterLink::cProductNameSize];
    {
        EKVAutoLock hold(&mStateLock);
        if (mNames.Copy(vendor, product) <= 0)
        {
            return EKV_STATUS_NOT_INITIALISED;
        }
        source = mSource;
        audio = mSourceAudio;
        mute = mAudioMute;
        mDisplayID.GetVideoStatus(video);
        mDisplayID.GetAudioStatus(audioStatus);
    }
    // Results are built in locals. The members are replaced only after video, audio and names were
    // all sent, so a failure part way leaves the saved sink configuration as it was.
    VLK4HDMIConfiguration sink;
    VLK4HDMI4kAudioMode mode = VLK4_HDMI4kAudioMode_NotSet;
    {
        EKVAutoLock hardware(&mHardwareLock);
        EKVStatus status = mLink.WaitForI2CWrite(0, timeout_ms);
        if (status > 0)
        {
            // The chain from here runs under a single hold of the hardware lock, which keeps
            // another update's program from landing between video and audio.
            status = OpineHDMIVideo(&source, &video, &sink);
        }
        if (status > 0)
        {
            status = ConfigureHDMIVideo(&source, &sink);
        }
        if (status > 0)
        {
            status = OpineHDMIAudio(audio, &audioStatus, mode);
        }
        if (status > 0)
        {
            status = ConfigureHDMIAudio(mode, mute);
        }
        if (status > 0)
        {
            status = ConfigureHDMIName(vendor, product);
        }
        if (status <= 0)
        {
            return status;
        }
    }
    EKVAutoLock hold(&mStateLock);
    mSink = sink;
    mSinkAudio = mode;
    return WriteState();
}

// Called with the hardware lock held; it takes the state lock only briefly for copies. It writes
// the block's set-up word and raster first and the transmitter last. On success *sink holds a
// configuration worked out here, or is unchanged when the caller had set one.
EKVStatus VLK4HDMI4kOutWidget::SetVideoConfiguration(VLK4VideoConfiguration* source,
                                                     VLK4DisplayIDSinkVideoStatus* status, VLK4HDMIConfiguration* sink)
{
    if (source == nullptr || status == nullptr || sink == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format{};
    VLK4VideoSampling sampling{};
    VLK4VideoBitDepth depth{};
    EKVStatus result = source->GetVideoFormat(format);
    if (result > 0)
    {
        result = source->GetVideoSampling(sampling);
    }
    if (result > 0)
    {
        result = source->GetVideoBitDepth(depth);
    }
    if (result <= 0)
    {
        return result;
    }
    const unsigned f = static_cast<unsigned>(format);
    // Only formats with a raster row and a transmitter program are programmed: the format comes from a
    // caller, and a raster written for a format the transmitter then refuses would be left half-done.
    if (f == 0 || f >= cRasterRows || cRasters[f][4] == 0 || !HasTransmitterProgram(format))
    {
        return EKV_STATUS_FAILED;
    }
    const VLK4PixelRate pixelRate = VLK4VideoFormatInfo::GetPixelRate(format);
    const unsigned standard = static_cast<unsigned>(VLK4VideoFormatInfo::GetVideoStandard(format));
    const unsigned rate = static_cast<unsigned>(VLK4VideoFormatInfo::GetFrameRate(format));
    bool centerCut;
    {
        EKVAutoLock hold(&mStateLock);
        centerCut = mCenterCut;
    }
    // Centre cut takes effect for these two standards only; for others the stored wish is kept but
    // the bit is written as 0.
    const bool cut = centerCut && (standard == 8 || standard == 9);
    if (!cut)
    {
        result = cCenterCutBit.Write(mpRegisterCache, mRegisterBase, 0);
        if (result <= 0)
        {
            return result;
        }
    }
    // Pixel rates not named below keep mode 0.
    unsigned mode = 0;
    if (pixelRate == VLK4_PixelRate_13_5 || pixelRate == VLK4_PixelRate_27)
    {
        mode = 1;
    }
    else if (pixelRate == VLK4_PixelRate_148_5_1001 || pixelRate == VLK4_PixelRate_148_5)
    {
        mode = 2;
    }
    // The map depends on sampling and on whether the depth is 12 bits: 4:2:2 gives 3 at 12 bits
    // and 0 otherwise, any other sampling gives 2 at 12 bits and 1 otherwise. So 10-bit 4:2:2 is 0
    // and 10-bit 4:4:4 is 1.
    unsigned map = depth == VLK4_VideoBitDepth_12Bit ? 3 : 0;
    if (!Is422(sampling))
    {
        map = depth == VLK4_VideoBitDepth_12Bit ? 2 : 1;
    }
    const unsigned standardCode = standard < cVideoStdToRegister.size() ? cVideoStdToRegister[standard] : 0;
    const unsigned rateCode = rate < cFrameRateToRegister.size() ? cFrameRateToRegister[rate] : 0;
    // For example mode 2, standard code 4, rate code 8, no cut and map 0 give 0x01080402: 2,
    // 0x400, 0x80000 and the fixed bit 24.
    const uint32_t word = mode | ((standardCode & 7) << 8) | (rateCode << 16) | ((cut ? 1u : 0u) << 23) |
                          (1u << 24) | (map << 28);
    result = mpRegisterCache->RegisterWrite(mRegisterBase + cVideoSetup.word, word, cVideoSetupMask, 0);
    if (result <= 0)
    {
        return result;
    }
    const Raster& r = cRasters[f];
    // Fourteen values go into thirteen words because the two front porches share one: row 18 has
    // 5280 twice, which packs to 0x14A014A0. Both must stay below 65536; the largest in the table
    // is 19800.
    const uint32_t words[13] = {r[0], r[1], r[2], r[3], r[4], r[5] | (r[6] << 16), r[7], r[8], r[9], r[10], r[11],
                                r[12], r[13]};
    for (unsigned i = 0; i < 13; i++)
    {
        result = VLK4WholeRegister(cFirstRasterWord + i).Write(mpRegisterCache, mRegisterBase, words[i]);
        if (result <= 0)
        {
            return result;
        }
    }
    bool given;
    VLK4HDMIConfiguration member;
    {
        EKVAutoLock hold(&mStateLock);
        given = mSinkGiven;
        member = mSink;
    }
    // A sink configuration set by the caller is sent as it stands, without checking it against the
    // sink status, and *sink is not touched.
    if (given)
    {
        result = ConfigureHDMIVideo(source, &member);
        return result <= 0 ? result : EKV_STATUS_SUCCESS;
    }
    // Work goes on in a copy so that a failure leaves the caller's record as it was.
    VLK4HDMIConfiguration copy = *sink;
    if (status->protocol != VLK4_DisplayIDProtocol_None)
    {
        result = OpineHDMIVideo(source, status, &copy);
        if (result <= 0)
        {
            return result;
        }
    }
    else
    {
        // No sink status has been parsed, so the source's own format, colour space and sampling
        // are used in HDMI mode. Depth is held at 8 bits even for a 10 or 12-bit source.
        VLK4VideoColorSpace space{};
        source->GetVideoColorSpace(space);
        copy.SetVideoFormat(format);
        copy.SetVideoColorSpace(space);
        copy.SetVideoSampling(sampling);
        copy.SetVideoBitDepth(VLK4_VideoBitDepth_8Bit);
        copy.SetDVIMode(false);
    }
    result = ConfigureHDMIVideo(source, &copy);
    if (result <= 0)
    {
        return result;
    }
    *sink = copy;
    return EKV_STATUS_SUCCESS;
}

// Chooses the mode in the same way as the video call: the caller's, else one from the sink status,
// else 8 channels. The output argument changes only when the mode was worked out here and
// accepted.
EKVStatus VLK4HDMI4kOutWidget::SetAudioConfiguration(VLK4AudioFormat format, VLK4DisplayIDSinkAudioStatus* status,
                                                     VLK4HDMI4kAudioMode& mode)
{
    if (status == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    bool given, mute;
    VLK4HDMI4kAudioMode member;
    char vendor[VLK4HDMI4kTransmitterLink::cVendorNameSize];
    char product[VLK4HDMI4kTransmitterLink::cProductNameSize];
    {
        EKVAutoLock hold(&mStateLock);
        if (mNames.Copy(vendor, product) <= 0)
        {
            return EKV_STATUS_NOT_INITIALISED;
        }
        given = mSinkAudioGiven;
        member = mSinkAudio;
        mute = mAudioMute;
    }
    EKVStatus result;
    if (given)
    {
        result = ConfigureHDMIAudio(member, mute);
    }
    else
    {
        VLK4HDMI4kAudioMode resolved = VLK4_HDMI4kAudioMode_8Channel;
        if (status->protocol != VLK4_DisplayIDProtocol_None)
        {
            result = OpineHDMIAudio(format, status, resolved);
            if (result <= 0)
            {
                return result;
            }
        }
        result = ConfigureHDMIAudio(resolved, mute);
        if (result > 0)
        {
            mode = resolved;
        }
    }
    if (result <= 0)
    {
        return result;
    }
    // The names follow the audio program here just as in SetAudioMute and UpdateSinkData.
    result = ConfigureHDMIName(vendor, product);
    return result <= 0 ? result : EKV_STATUS_SUCCESS;
}

// Only decides and touches no hardware. It starts from RGB 4:4:4 at 8 bits and moves away from
// that only where the sink reports support, so a sink that is not HDMI gets exactly that, with DVI
// mode on.
EKVStatus VLK4HDMI4kOutWidget::OpineHDMIVideo(VLK4VideoConfiguration* source, VLK4DisplayIDSinkVideoStatus* status,
                                              VLK4HDMIConfiguration* result)
{
    if (source == nullptr || status == nullptr || result == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format{};
    VLK4VideoColorSpace space{};
    VLK4VideoSampling sampling{};
    VLK4VideoBitDepth depth{};
    source->GetVideoFormat(format);
    source->GetVideoColorSpace(space);
    source->GetVideoSampling(sampling);
    source->GetVideoBitDepth(depth);
    const bool src12 = depth == VLK4_VideoBitDepth_12Bit;
    const bool src10 = depth == VLK4_VideoBitDepth_10Bit;
    VLK4VideoColorSpace outSpace = VLK4_VideoColorSpace_RGB;
    VLK4VideoSampling outSampling = VLK4_VideoSampling_444;
    VLK4VideoBitDepth outDepth = VLK4_VideoBitDepth_8Bit;
    const bool hdmi = status->protocol == VLK4_DisplayIDProtocol_HDMI;
    if (hdmi && space == VLK4_VideoColorSpace_RGB)
    {
        // Depth is raised only on an exact match: a 12-bit source on a sink that takes 30-bit but
        // not 36-bit colour goes out at 8 bits, not 10.
        if (src12 && status->deepColor36)
        {
            outDepth = VLK4_VideoBitDepth_12Bit;
        }
        else if (src10 && status->deepColor30)
        {
            outDepth = VLK4_VideoBitDepth_10Bit;
        }
    }
    else if (hdmi)
    {
        // A 4:2:2 source prefers 4:2:2 and falls back to 4:4:4; if neither is supported the output
        // stays RGB. For example a 10-bit 4:2:2 source stays 10-bit 4:2:2 when the sink reports
        // ycbcr422, deepColorYCbCr444 and deepColor30.
        if (Is444(sampling) && status->ycbcr444)
        {
            outSpace = VLK4_VideoColorSpace_YUV709;
        }
        else if (Is422(sampling) && status->ycbcr422)
        {
            outSpace = VLK4_VideoColorSpace_YUV709;
            outSampling = VLK4_VideoSampling_422;
        }
        else if (Is422(sampling) && status->ycbcr444)
        {
            outSpace = VLK4_VideoColorSpace_YUV709;
        }
        if (status->deepColorYCbCr444)
        {
            if (src12 && status->deepColor36)
            {
                outDepth = VLK4_VideoBitDepth_12Bit;
            }
            else if (src10 && status->deepColor30)
            {
                outDepth = VLK4_VideoBitDepth_10Bit;
            }
        }
    }
    // The format is passed through unchanged and is not compared with what the sink can show.
    result->SetVideoFormat(format);
    result->SetVideoColorSpace(outSpace);
    result->SetVideoSampling(outSampling);
    result->SetVideoBitDepth(outDepth);
    result->SetDVIMode(!hdmi);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutWidget::OpineHDMIAudio(VLK4AudioFormat, VLK4DisplayIDSinkAudioStatus* status,
                                              VLK4HDMI4kAudioMode& mode)
{
    if (status == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Audio stays disabled unless the sink is HDMI and reports basic audio. The channel count is
    // then cut to 8 or 2: a sink with 6 channels gets 2.
    mode = VLK4_HDMI4kAudioMode_Disabled;
    if (status->protocol == VLK4_DisplayIDProtocol_HDMI && status->basicAudio)
    {
        mode = status->maxLPCMChannels >= 8 ? VLK4_HDMI4kAudioMode_8Channel : VLK4_HDMI4kAudioMode_2Channel;
    }
    return EKV_STATUS_SUCCESS;
}

// Builds the transmitter's whole video program in memory and queues it in one call. The caller
// holds the hardware lock.
EKVStatus VLK4HDMI4kOutWidget::ConfigureHDMIVideo(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink)
{
    if (source == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format{};
    EKVStatus status = source->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    // Success with nothing sent, which lets UpdateSinkData carry on before any source has been
    // set. This test comes before the null check, so sink may be null in that case.
    if (format == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4VideoSampling srcSampling{};
    VLK4VideoBitDepth srcDepth{};
    VLK4VideoColorSpace srcSpace{};
    source->GetVideoColorSpace(srcSpace);
    source->GetVideoSampling(srcSampling);
    source->GetVideoBitDepth(srcDepth);
    if (sink == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoColorSpace space{};
    VLK4VideoSampling sampling{};
    VLK4VideoBitDepth depth{};
    bool dvi = false;
    sink->GetVideoColorSpace(space);
    sink->GetVideoSampling(sampling);
    sink->GetVideoBitDepth(depth);
    sink->GetDVIMode(dvi);
    if (!HasTransmitterProgram(format))
    {
        return EKV_STATUS_FAILED;
    }
    const unsigned f = static_cast<unsigned>(format);
    const HDTiming& t = cHDTimings[f];
    VLK4HDMI4kProgram p;
    p.Add(0xC713);
    p.Add(0x1A10);
    p.Add(0x6004);
    p.Add(depth == VLK4_VideoBitDepth_8Bit || depth == VLK4_VideoBitDepth_Unknown ? 0x4000 : 0x4004);
    // These six formats are the ones with 1125 lines and picture codes 16 or 31. They share the
    // first pair of commands with 4:4:4 sources; the rest take the second.
    if (f == 33 || f == 34 || f == 35 || f == 51 || f == 52 || f == 53 || Is444(srcSampling))
    {
        p.Add(0x00, 0x02);
        p.Add(0x01, 0x3A);
    }
    else
    {
        p.Add(0x00, 0x01);
        p.Add(0x01, 0x1D);
    }
    p.Add(0x02, t.rate);
    p.Add(0x03, 0);
    // Low byte first: 2640 is 0x0A50, sent as 0x50 and then 0x0A. The line count follows in the
    // same way, 1125 giving 0x65 and 0x04.
    p.Add(0x04, t.pixels & 0xFF);
    p.Add(0x05, t.pixels >> 8);
    p.Add(0x06, t.lines & 0xFF);
    p.Add(0x07, t.lines >> 8);
    p.Add(0x0860);
    // The top two bits carry the source depth and the low bits its colour layout: 12-bit RGB gives
    // 0xC0, 10-bit 4:2:2 YUV gives 0x82.
    unsigned input = srcDepth == VLK4_VideoBitDepth_12Bit ? 0xC0 : srcDepth == VLK4_VideoBitDepth_10Bit ? 0x80 : 0x00;
    input += srcSpace == VLK4_VideoColorSpace_RGB ? 0 : Is422(srcSampling) ? 2 : 1;
    p.Add(0x09, input);
    p.Add(0x0A40);
    unsigned output = depth == VLK4_VideoBitDepth_10Bit ? 0x90 : depth == VLK4_VideoBitDepth_12Bit ? 0xD0 : 0x10;
    output += space == VLK4_VideoColorSpace_RGB ? 0 : Is422(srcSampling) ? 2 : 1;
    p.Add(0x0A, output);
    const unsigned y = space == VLK4_VideoColorSpace_RGB ? 0x00 : Is422(srcSampling) ? 0x20 : 0x40;
    const unsigned m = space == VLK4_VideoColorSpace_RGB ? 0x28 : 0xA8;
    // A checksum: registers 0x0C to 0x19 plus 0x91 must add up to 0 modulo 256. For RGB and
    // picture code 16 the sum is 0x91 + 0x28 + 0x10 = 0xC9, giving 0x37. A sum above 0x100 wraps
    // in unsigned arithmetic and the mask still leaves the right byte. A change to any of these
    // registers has to enter the sum.
    p.Add(0x0C, (0x100u - (0x91u + y + m + t.vic)) & 0xFF);
    p.Add(0x0D, y);
    p.Add(0x0E, m);
    p.Add(0x0F, 0x00);
    p.Add(0x10, t.vic);
    // Written out as zeros so that values from an earlier program cannot upset the checksum.
    for (unsigned r = 0x11; r <= 0x19; r++)
    {
        p.Add(r, 0x00);
    }
    p.Add(dvi ? 0x1A00 : 0x1A01);
    // Checked before sending, so a program that did not fit is dropped whole and not queued with
    // its end cut off.
    if (p.overflow)
    {
        return EKV_STATUS_FAILED;
    }
    return mLink.WriteProgram(p.words, false);
}

// Disabled sends two commands and ignores mute. The other modes send the full list.
EKVStatus VLK4HDMI4kOutWidget::ConfigureHDMIAudio(VLK4HDMI4kAudioMode mode, bool mute)
{
    VLK4HDMI4kProgram p;
    if (mode == VLK4_HDMI4kAudioMode_Disabled)
    {
        p.Add(0x2600);
        p.Add(0xBF02);
    }
    else
    {
        for (const unsigned c : {0x26B0u, 0x2099u, 0x1F80u, 0x1F95u, 0x1FA2u, 0x1FB3u, 0x27D8u, 0x2402u, 0x250Bu,
                                 0xBFC2u, 0xC084u, 0xC101u, 0xC20Au, 0xC357u, 0xC407u, 0xC500u, 0xC600u, 0xC713u,
                                 0xC800u, 0xC900u, 0xCA00u, 0xCB00u, 0xCC00u, 0xCD00u})
        {
            p.Add(c);
        }
        // The list opens with 0x26B0, the muted value, and this last command releases it when mute
        // is off. Audio is thus held muted while the commands in between take effect, so it must
        // stay last.
        p.Add(mute ? 0x26B0 : 0x26A0);
    }
    return mLink.WriteProgram(p.words, false);
}

void VLK4HDMI4kOutWidget::RestartStep()
{
    mStepRunning = true;
    mStepStart = StepClockMilliseconds();
}

// False as soon as the full time has passed, and also when no timer was started. With a start at
// 1000 and t of 100 it is true at 1099 and false at 1100.
bool VLK4HDMI4kOutWidget::StepWaiting(uint64_t t)
{
    return mStepRunning && StepClockMilliseconds() - mStepStart < t;
}

// Lets the step machine tell a source that can never be programmed from a failure worth trying
// again.
bool VLK4HDMI4kOutWidget::SourceHasProgram()
{
    EKVAutoLock hold(&mStateLock);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    mSource.GetVideoFormat(format);
    return HasTransmitterProgram(format);
}

// After a failed update this shows whether the changes were given back (true) or taken as done
// (false).
bool VLK4HDMI4kOutWidget::ChangesPending()
{
    EKVAutoLock hold(&mStateLock);
    return mSourceChanged || mSinkChanged || mSourceAudioChanged || mSinkAudioChanged;
}

// State 1 idles, 2 lets a hot plug settle, 3 requests the EDID, 4 waits and parses, 5 programs for
// the new sink, 6 applies a changed source. "continue" enters the next state within the same call,
// while "return" ends the step. A hot plug takes at least three calls: one sees it, one 100 ms
// later requests the EDID, and one 100 ms after that parses and programs.
EKVStatus VLK4HDMI4kOutWidget::UpdateDynamicConfiguration(unsigned timeout_ms)
{
    // Held for the whole step, so two threads cannot advance the machine at once or switch the
    // mode off in the middle.
    EKVAutoLock dynamic(&mDynamicLock);
    {
        EKVAutoLock hold(&mStateLock);
        VLK4VideoFormat format{};
        mSource.GetVideoFormat(format);
        // Without a source the machine stands still, and a hot plug is not asked for, so it is
        // still waiting once a source is set.
        if (format == VLK4_VideoFormat_Unknown)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    for (;;)
    {
        EKVStatus status;
        switch (mDynamicState)
        {
        case 1:
        {
            // Looked at before the changes: with a new sink the EDID is read first. A source
            // change stays flagged and is applied after the machine has come back to this state.
            if (IsNewHotPlugEvent())
            {
                mDynamicState = 2;
                RestartStep();
                return EKV_STATUS_SUCCESS;
            }
            bool changed;
            {
                EKVAutoLock hold(&mStateLock);
                changed = mSourceChanged || mSourceAudioChanged;
            }
            if (!changed)
            {
                return EKV_STATUS_SUCCESS;
            }
            mDynamicState = 6;
            continue;
        }
        case 2:
            // A further hot plug starts the 100 ms again, so a connector that bounces is read only
            // after it has been quiet for that long.
            if (IsNewHotPlugEvent())
            {
                RestartStep();
                return EKV_STATUS_SUCCESS;
            }
            if (StepWaiting(100))
            {
                return EKV_STATUS_SUCCESS;
            }
            mDynamicState = 3;
            continue;
        case 3:
            status = ReadSinkData(timeout_ms);
            // A timeout counts as a successful step: the state is kept and the request is made at
            // a later call.
            if (status == EKV_STATUS_TIMEOUT)
            {
                return EKV_STATUS_SUCCESS;
            }
            if (status <= 0)
            {
                return status;
            }
            mDynamicState = 4;
            // Gives the fetch 100 ms before state 4 first looks for its result.
            RestartStep();
            return EKV_STATUS_SUCCESS;
        case 4:
            if (StepWaiting(100))
            {
                return EKV_STATUS_SUCCESS;
            }
            status = ParseSinkData(timeout_ms);
            if (status == EKV_STATUS_TIMEOUT)
            {
                return EKV_STATUS_SUCCESS;
            }
            if (status <= 0)
            {
                return status;
            }
            mDynamicState = 5;
            continue;
        case 5:
        case 6:
            // State 5 resolves the output from the sink just parsed; state 6 works from the
            // changed flags.
            status = mDynamicState == 5 ? UpdateSinkData(timeout_ms) : UpdateConfiguration(timeout_ms);
            if (status == EKV_STATUS_TIMEOUT)
            {
                return EKV_STATUS_SUCCESS;
            }
            if (status <= 0)
            {
                // A failure that can pass is tried again at the next step (the update gave its changes
                // back). A source the transmitter has no program for never passes: the update took its
                // change as done, and the machine goes back to serving hot plugs until another source.
                if (!SourceHasProgram() && (mDynamicState == 5 || !ChangesPending()))
                {
                    mDynamicState = 1;
                }
                return status;
            }
            mDynamicState = 1;
            return EKV_STATUS_SUCCESS;
        // State 0 can arrive here when the mode is switched off after the caller saw it on but
        // before this call got the dynamic lock.
        default:
            return EKV_STATUS_SUCCESS;
        }
    }
}
