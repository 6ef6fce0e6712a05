/*
 * Drives a 4K HDMI transmitter: it takes the wanted video, audio and names, resolves them against
 * the sink's EDID and sends the result as I2C programs through mLink. Setters store a pending
 * value and a changed flag; ConfigureHardware takes these, programs video, audio, names and
 * termination in that order, and saves what it applied in virtual registers. UpdateConfiguration
 * does this in one blocking call or, in dynamic mode, moves a state machine on as far as it can go
 * without waiting. Locks nest in the order dynamic, hardware, state; taking the hardware lock
 * under the state lock would invert it.
 */
#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HDMI4kProgram.h"

#include <array>

namespace
{
constexpr int32_t cGroup = 72;
constexpr int32_t cEDIDGroup = 74;
constexpr int32_t cError = 3;
constexpr int32_t cWarning = 4;
constexpr int32_t cProgress = 6;
// As a timeout this value makes ConfigureHardware skip its wait for the queue, while ReadSinkData
// replaces it with a finite limit.
constexpr unsigned cForever = 0xFFFFFFFFu;

constexpr VLK4RegisterField cVideoSetup = VLK4WholeRegister(2);
constexpr VLK4RegisterField cVideoMode = {2, 0, 2};
constexpr VLK4RegisterField cChipReset = {2, 2, 1};
constexpr VLK4RegisterField cInputSelect = {63, 0, 8};
// Covers the mode (bits 0-1), standard (8-11), frame rate (16-19), center cut (23), sample map
// (28-29) and quad bits (30-31). The chip reset in bit 2 lies outside the mask, so writing a new
// setup does not touch the reset.
constexpr uint32_t cVideoSetupMask = 0xF08F0F03u;

// Virtual words.
constexpr unsigned cVSource = 0;
constexpr unsigned cVSink = 16;
constexpr unsigned cVDisplayID = 32;
constexpr unsigned cVAudioFormat = 48;
// Six single words start at 48 and end at 53, so the count follows directly at 54. Another saved
// word needs a place after it, not between.
constexpr unsigned cVHotPlugCount = 54;

// Indexed by the enumeration value of the frame rate: entry 3 gives code 7, entry 11 gives 2. An
// index past the end is turned into code 0 where the table is used.
constexpr std::array<uint8_t, 18> cFrameRateToRegister = {0, 0, 0, 7, 6, 5, 4, 3, 10, 9, 8, 2, 1, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 31> cVideoStdToRegister = {0, 2, 0, 3, 0, 1, 0, 4, 7, 6, 0, 0, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0};

struct Timing
{
    uint8_t rate;
    uint16_t pixels;
    uint16_t lines;
};

// Codes for the picture InfoFrame. Only formats 4 and 8 have a non-zero pr, and only formats 157
// to 163 have an hdmiVic, which also decides whether the vendor InfoFrame is sent.
struct AVI
{
    uint8_t vic;
    uint8_t vic4x3; // the VIC of a 4:3 source where the raster has one
    uint8_t pr;
    uint8_t hdmiVic;
};

// Rows by video format; a format without a row has rate 0 (timing) or is absent (picture codes).
constexpr std::array<Timing, 167> MakeTimings()
{
    // Pixels and lines are totals with blanking, not the visible size: 4400 x 2250 at 30 frames
    // makes 297 million pixels a second.
    std::array<Timing, 167> t{};
    t[4] = {30, 1716, 525};
    t[8] = {25, 1728, 625};
    t[12] = {25, 3960, 750};
    t[13] = t[14] = {30, 3300, 750};
    t[15] = {50, 1980, 750};
    t[16] = t[17] = {60, 1650, 750};
    for (int f : {18, 23, 33, 36, 41, 51})
        t[f] = {50, 2640, 1125};
    for (int f : {19, 20, 24, 25, 34, 35, 37, 38, 42, 43, 52, 53})
        t[f] = {60, 2200, 1125};
    for (int f : {26, 27, 44, 45})
        t[f] = {24, 2750, 1125};
    t[28] = t[46] = {25, 2640, 1125};
    for (int f : {29, 30, 47, 48})
        t[f] = {30, 2200, 1125};
    for (int f : {157, 158, 162, 163})
        t[f] = {24, 5500, 2250};
    t[159] = {25, 5280, 2250};
    t[160] = t[161] = {30, 4400, 2250};
    return t;
}
constexpr std::array<Timing, 167> cTimings = MakeTimings();

constexpr std::array<bool, 167> MakePictureRows()
{
    // Kept apart from the codes because a valid row may consist of zeros: formats 36 and 46 are
    // accepted although their VIC is 0, which a test of the codes alone could not tell from a
    // format without a row.
    std::array<bool, 167> r{};
    for (int f : {4, 8, 12, 13, 14, 15, 16, 17, 18, 23, 19, 20, 24, 25, 26, 27, 28, 29, 30, 33, 34, 35, 36, 37,
                  38, 41, 42, 43, 44, 45, 46, 47, 48, 51, 52, 53, 157, 158, 159, 160, 161, 162, 163})
        r[f] = true;
    return r;
}
constexpr std::array<bool, 167> cPictureRows = MakePictureRows();

constexpr std::array<AVI, 167> MakePictureCodes()
{
    std::array<AVI, 167> a{};
    a[4] = {7, 6, 1, 0};
    a[8] = {22, 21, 1, 0};
    a[12] = {61, 61, 0, 0};
    a[13] = a[14] = {62, 62, 0, 0};
    a[15] = {19, 19, 0, 0};
    a[16] = a[17] = {4, 4, 0, 0};
    a[18] = a[23] = {20, 20, 0, 0};
    for (int f : {19, 20, 24, 25})
        a[f] = {5, 5, 0, 0};
    a[26] = a[27] = {32, 32, 0, 0};
    a[28] = {33, 33, 0, 0};
    a[29] = a[30] = {34, 34, 0, 0};
    a[33] = {31, 31, 0, 0};
    a[34] = a[35] = {16, 16, 0, 0};
    a[157] = a[158] = {93, 93, 0, 3};
    a[159] = {94, 94, 0, 2};
    a[160] = a[161] = {95, 95, 0, 1};
    a[162] = a[163] = {98, 98, 0, 4};
    return a;
}
constexpr std::array<AVI, 167> cPictureCodes = MakePictureCodes();

bool Is444(VLK4VideoSampling s)
{
    return s == VLK4_VideoSampling_444 || s == VLK4_VideoSampling_4444;
}

bool Is422(VLK4VideoSampling s)
{
    return s == VLK4_VideoSampling_422 || s == VLK4_VideoSampling_4224;
}

const char* NewOld(bool changed)
{
    return changed ? "new" : "old";
}
} // namespace

VLK4HDMI4kOutV2Widget::VLK4HDMI4kOutV2Widget()
    : VLK4FeatureWidget(VLK4_Feature_HDMI4kOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_HDMI4kOutVirtual),
      mRegisterBase(0), mVirtualBase(0), mTransmitterAddress(0), mEDIDAddress(0),
      mSourceAudio(VLK4_AudioFormat_Unknown), mSinkAudio(VLK4_HDMI4kAudioMode_NotSet), mCenterCut(false),
      mAudioMute(false), mSinkFixed(false), mSinkAudioFixed(false), mPendingSourceAudio(VLK4_AudioFormat_Unknown),
      mPendingSinkAudio(VLK4_HDMI4kAudioMode_NotSet), mPendingCenterCut(false), mPendingAudioMute(false),
      mPendingSinkFixed(false), mPendingSinkAudioFixed(false), mSourceChanged(false), mSinkChanged(false),
      mSourceAudioChanged(false), mSinkAudioChanged(false), mCenterCutChanged(false), mAudioMuteChanged(false),
      mSinkStatusChanged(false), mIgnoreEDID(false), mForceReconfiguration(false), mDynamicState(0)
{
    // The parser fetches its bytes through this callback and holds the plain object pointer, so
    // the widget has to stay at one address for as long as mDisplayID is used.
    mDisplayID.SetRegisterCallback(&VLK4HDMI4kOutV2Widget::ReadEDIDRegister, this);
}

VLK4HDMI4kOutV2Widget::~VLK4HDMI4kOutV2Widget() = default;

EKVStatus VLK4HDMI4kOutV2Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    unsigned long virtualBase = 0;
    status = FindVirtualRegisterBase(VLK4_Feature_HDMI4kOutVirtual, virtualBase);
    if (status <= 0)
    {
        // Whatever the lookup answered, the caller sees the block as absent: without virtual
        // registers there is no place for the saved state.
        return EKV_STATUS_ABSENT;
    }
    // The base Initialize has found the registers and the cache by now. The link is attached to
    // the same base, and the names get their storage before a program can ask for them.
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    mVirtualBase = static_cast<uint32_t>(virtualBase);
    mTransmitterAddress = VLK4HDMI4kTransmitterLink::cTransmitterAddress;
    mEDIDAddress = VLK4HDMI4kTransmitterLink::cEDIDAddress;
    mLink.Attach(mpRegisterCache, mRegisterBase);
    mNames.Allocate();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMI4kOutV2RegisterIndex);
}

uint64_t VLK4HDMI4kOutV2Widget::StepClockMilliseconds()
{
    return EKVTime::GetSystemMilliseconds();
}

void VLK4HDMI4kOutV2Widget::Pause(int milliseconds)
{
    EKVTime::Sleep(milliseconds);
}

// ---- virtual state ----

EKVStatus VLK4HDMI4kOutV2Widget::ReadState()
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // The records are loaded straight into the members, so the state lock has to be held by the
    // caller. A failure part way leaves the records read so far in place.
    EKVStatus status = ReadVirtualState(&mSource, mVirtualBase + cVSource);
    if (status > 0)
    {
        status = ReadVirtualState(&mSink, mVirtualBase + cVSink);
    }
    if (status > 0)
    {
        status = ReadVirtualState(&mDisplayID, mVirtualBase + cVDisplayID);
    }
    unsigned words[6] = {};
    for (unsigned i = 0; i < 6 && status > 0; i++)
    {
        status = mpRegisterCache->RegisterRead(mVirtualBase + cVAudioFormat + i, &words[i], 0xFFFFFFFFu, 0);
    }
    if (status <= 0)
    {
        return status;
    }
    // The single words are taken over only when all six have been read. Their order is that of the
    // array in WriteState; a change in one place needs the same change in the other.
    mSourceAudio = static_cast<VLK4AudioFormat>(words[0]);
    mSinkAudio = static_cast<VLK4HDMI4kAudioMode>(words[1]);
    mAudioMute = words[2] != 0;
    mCenterCut = words[3] != 0;
    mSinkFixed = words[4] != 0;
    mSinkAudioFixed = words[5] != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::WriteState()
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    EKVStatus status = WriteVirtualState(&mSource, mVirtualBase + cVSource);
    if (status > 0)
    {
        status = WriteVirtualState(&mSink, mVirtualBase + cVSink);
    }
    if (status > 0)
    {
        status = WriteVirtualState(&mDisplayID, mVirtualBase + cVDisplayID);
    }
    // Source audio goes to offset 48, sink audio to 49, mute to 50, center cut to 51 and the two
    // fixed flags to 52 and 53. Flags are stored as 0 or 1 and read back as non-zero.
    const unsigned words[6] = {static_cast<unsigned>(mSourceAudio), static_cast<unsigned>(mSinkAudio),
                               mAudioMute ? 1u : 0u,
                               mCenterCut ? 1u : 0u,
                               mSinkFixed ? 1u : 0u,
                               mSinkAudioFixed ? 1u : 0u};
    // The status doubles as the loop condition: after a failed record or word nothing more is
    // written and that status is returned.
    for (unsigned i = 0; i < 6 && status > 0; i++)
    {
        status = mpRegisterCache->RegisterWrite(mVirtualBase + cVAudioFormat + i, words[i], 0xFFFFFFFFu, 0);
    }
    return status;
}

// ---- setters and getters ----

namespace
{
// The setters' common end: apply at once unless the machine is on.
template <class F> EKVStatus StoreAndApply(VLK4HDMI4kOutV2Widget& w, EKVLock& lock, bool& flag, int dynamicState,
                                           F store)
{
    {
        // The lock lives only in this inner block. UpdateConfiguration below takes the hardware
        // lock, and then the state lock under it, so it must not be entered with the state lock
        // held.
        EKVAutoLock hold(&lock);
        const EKVStatus status = store();
        if (status <= 0)
        {
            return status;
        }
    }
    // A flag left over from a failed run also counts, so setting an unchanged value tries the
    // pending one again. With the machine on the value just waits for the next
    // UpdateConfiguration.
    if (flag && dynamicState == 0)
    {
        return w.UpdateConfiguration(cForever);
    }
    return EKV_STATUS_SUCCESS;
}
} // namespace

EKVStatus VLK4HDMI4kOutV2Widget::SetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return StoreAndApply(*this, mStateLock, mSourceChanged, mDynamicState,
                         [&]() -> EKVStatus
                         {
                             // The saved state is reloaded before the comparison, since the
                             // virtual registers and not the members are the reference. If the
                             // read fails, no change is recorded.
                             const EKVStatus status = ReadState();
                             if (status <= 0)
                             {
                                 return status;
                             }
                             if (*configuration != mSource)
                             {
                                 mPendingSource = *configuration;
                                 mSourceChanged = true;
                             }
                             return EKV_STATUS_SUCCESS;
                         });
}

EKVStatus VLK4HDMI4kOutV2Widget::SetSourceAudioMode(VLK4AudioFormat format)
{
    return StoreAndApply(*this, mStateLock, mSourceAudioChanged, mDynamicState,
                         [&]() -> EKVStatus
                         {
                             const EKVStatus status = ReadState();
                             // Only a value that differs from the applied one is recorded, so
                             // repeating a setting does not reprogram the output.
                             if (status > 0 && format != mSourceAudio)
                             {
                                 mPendingSourceAudio = format;
                                 mSourceAudioChanged = true;
                             }
                             return status;
                         });
}

EKVStatus VLK4HDMI4kOutV2Widget::SetCenterCut(bool centerCut)
{
    return StoreAndApply(*this, mStateLock, mCenterCutChanged, mDynamicState,
                         [&]() -> EKVStatus
                         {
                             const EKVStatus status = ReadState();
                             if (status > 0 && centerCut != mCenterCut)
                             {
                                 mPendingCenterCut = centerCut;
                                 mCenterCutChanged = true;
                             }
                             return status;
                         });
}

EKVStatus VLK4HDMI4kOutV2Widget::SetAudioMute(bool mute)
{
    return StoreAndApply(*this, mStateLock, mAudioMuteChanged, mDynamicState,
                         [&]() -> EKVStatus
                         {
                             const EKVStatus status = ReadState();
                             if (status > 0 && mute != mAudioMute)
                             {
                                 // A mute change has its own flag because it is cheaper than the
                                 // others: it leads to a new audio program without a new video
                                 // program, and the machine skips the EDID read and the reset for
                                 // it.
                                 mPendingAudioMute = mute;
                                 mAudioMuteChanged = true;
                             }
                             return status;
                         });
}

EKVStatus VLK4HDMI4kOutV2Widget::SetSinkAudioMode(VLK4HDMI4kAudioMode mode)
{
    return StoreAndApply(*this, mStateLock, mSinkAudioChanged, mDynamicState,
                         [&]() -> EKVStatus
                         {
                             const EKVStatus status = ReadState();
                             if (status <= 0)
                             {
                                 return status;
                             }
                             // NotSet hands the choice back to the EDID; another mode fixes it.
                             const bool fixed = mode != VLK4_HDMI4kAudioMode_NotSet;
                             // The second test catches a change of ownership with an equal value:
                             // if the EDID had led to 8 channels and the client now fixes 8
                             // channels, the mode is the same but the fixed flag still has to be
                             // saved.
                             if ((fixed && mode != mSinkAudio) || fixed != mSinkAudioFixed)
                             {
                                 mPendingSinkAudio = mode;
                                 mPendingSinkAudioFixed = fixed;
                                 mSinkAudioChanged = true;
                             }
                             return status;
                         });
}

EKVStatus VLK4HDMI4kOutV2Widget::SetSinkConfiguration(VLK4HDMIConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return StoreAndApply(*this, mStateLock, mSinkChanged, mDynamicState,
                         [&]() -> EKVStatus
                         {
                             EKVStatus status = ReadState();
                             if (status <= 0)
                             {
                                 return status;
                             }
                             VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
                             status = configuration->GetVideoFormat(format);
                             if (status <= 0)
                             {
                                 return status;
                             }
                             // A configuration without a format means that the sink is to be
                             // resolved from the EDID again. Its other fields are then not
                             // compared; only the step from fixed to automatic counts as a change.
                             const bool fixed = format != VLK4_VideoFormat_Unknown;
                             if ((fixed && *configuration != mSink) || fixed != mSinkFixed)
                             {
                                 mPendingSink = *configuration;
                                 mPendingSinkFixed = fixed;
                                 mSinkChanged = true;
                             }
                             return EKV_STATUS_SUCCESS;
                         });
}

EKVStatus VLK4HDMI4kOutV2Widget::GetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVAutoLock hold(&mStateLock);
    // Returns what was last applied and saved, not a value still pending. The caller's object is
    // left alone when the state cannot be read.
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        *configuration = mSource;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutV2Widget::GetSinkConfiguration(VLK4HDMIConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVAutoLock hold(&mStateLock);
    // For an automatic sink this is the configuration ConfigureHardware resolved and saved, not
    // something a client has set.
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        *configuration = mSink;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutV2Widget::GetSourceAudioMode(VLK4AudioFormat& format)
{
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        format = mSourceAudio;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutV2Widget::GetSinkAudioMode(VLK4HDMI4kAudioMode& mode)
{
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        mode = mSinkAudio;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutV2Widget::GetCenterCut(bool& centerCut)
{
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        centerCut = mCenterCut;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutV2Widget::GetAudioMute(bool& mute)
{
    EKVAutoLock hold(&mStateLock);
    const EKVStatus status = ReadState();
    if (status > 0)
    {
        mute = mAudioMute;
    }
    return status;
}

EKVStatus VLK4HDMI4kOutV2Widget::SetIgnoreEDID(bool ignore)
{
    // Takes effect with the next update and does not start one. The flag belongs to this object
    // only and is not part of the saved virtual state.
    mIgnoreEDID = ignore;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::GetIgnoreEDID(bool& ignore)
{
    ignore = mIgnoreEDID;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::SetVideoSourceA(VLK4VideoSource source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    uint32_t code = 0;
    // The bus is passed along because the code is looked up for a source on this widget's bus. An
    // unmappable source leaves the input select as it was.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status <= 0)
    {
        return status;
    }
    return cInputSelect.Write(mpRegisterCache, mRegisterBase, code);
}

EKVStatus VLK4HDMI4kOutV2Widget::GetVideoSource(VLK4VideoSource& source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    unsigned code = 0;
    const EKVStatus status = cInputSelect.Read(mpRegisterCache, mRegisterBase, code);
    if (status <= 0)
    {
        return status;
    }
    return mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), source);
}

int VLK4HDMI4kOutV2Widget::VendorNameSize()
{
    return VLK4HDMI4kTransmitterLink::cVendorNameSize;
}

int VLK4HDMI4kOutV2Widget::ProductNameSize()
{
    return VLK4HDMI4kTransmitterLink::cProductNameSize;
}

EKVStatus VLK4HDMI4kOutV2Widget::SetVendorName(const char* name)
{
    EKVAutoLock hold(&mStateLock);
    return mNames.SetVendor(name);
}

EKVStatus VLK4HDMI4kOutV2Widget::SetProductName(const char* name)
{
    EKVAutoLock hold(&mStateLock);
    return mNames.SetProduct(name);
}

EKVStatus VLK4HDMI4kOutV2Widget::GetVendorName(char* name)
{
    EKVAutoLock hold(&mStateLock);
    return mNames.GetVendor(name);
}

EKVStatus VLK4HDMI4kOutV2Widget::GetProductName(char* name)
{
    EKVAutoLock hold(&mStateLock);
    return mNames.GetProduct(name);
}

EKVStatus VLK4HDMI4kOutV2Widget::GetVideoSinkStatus(VLK4DisplayIDSinkVideoStatus& status)
{
    EKVAutoLock hold(&mStateLock);
    // Answers from the EDID parsed or loaded last; no read of the sink is started here.
    mDisplayID.GetVideoStatus(status);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::GetAudioSinkStatus(VLK4DisplayIDSinkAudioStatus& status)
{
    EKVAutoLock hold(&mStateLock);
    mDisplayID.GetAudioStatus(status);
    return EKV_STATUS_SUCCESS;
}

// ---- sink and queue ----

bool VLK4HDMI4kOutV2Widget::IsSinkPresent()
{
    return mLink.IsSinkPresent();
}

bool VLK4HDMI4kOutV2Widget::IsSinkReadActive()
{
    return mLink.IsSinkReadActive();
}

bool VLK4HDMI4kOutV2Widget::IsConfigWriteActive()
{
    return mLink.IsConfigWriteActive();
}

EKVStatus VLK4HDMI4kOutV2Widget::WaitForSinkRead(unsigned timeout_ms)
{
    return mLink.WaitForSinkRead(timeout_ms);
}

EKVStatus VLK4HDMI4kOutV2Widget::WaitForI2CWrite(unsigned level, unsigned timeout_ms)
{
    return mLink.WaitForI2CWrite(level, timeout_ms);
}

EKVStatus VLK4HDMI4kOutV2Widget::WriteI2C(unsigned short, unsigned short* program)
{
    // The first argument is ignored. The program has to carry its own end word, cProgramEnd, like
    // the arrays built in this code.
    return mLink.WriteProgram(program, true);
}

EKVStatus VLK4HDMI4kOutV2Widget::ReadEDIDRegister(void* context, unsigned char block, unsigned char offset,
                                                  unsigned char& byte)
{
    if (context == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The context is the this pointer registered in the constructor; the static function only
    // leads back to that object's link.
    return static_cast<VLK4HDMI4kOutV2Widget*>(context)->mLink.ReadEDIDByte(block, offset, byte);
}

bool VLK4HDMI4kOutV2Widget::IsQuadFormat(VLK4VideoFormat format)
{
    const VLK4VideoStandard standard = VLK4VideoFormatInfo::GetVideoStandard(format);
    // Both HDMI 4K standards count as quad, the 3840 and the 4096 one. This answer selects video
    // mode 3, the depth limits and the input clock words, so the callers have to ask it for the
    // same picture.
    return standard == VLK4_VideoStandard_3840x1080p_HDMI || standard == VLK4_VideoStandard_4096x1080p_HDMI;
}

bool VLK4HDMI4kOutV2Widget::IsQuadConfiguration()
{
    EKVAutoLock hold(&mStateLock);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // Judged by the saved source, so a pending one does not count yet. A failed read answers
    // false.
    return ReadState() > 0 && mSource.GetVideoFormat(format) > 0 && IsQuadFormat(format);
}

bool VLK4HDMI4kOutV2Widget::CanDoSourceConfiguration(VLK4VideoConfiguration* configuration, bool centerCut)
{
    if (configuration == nullptr)
    {
        return false;
    }
    EKVAutoLock hold(&mStateLock);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4DisplayIDSinkVideoStatus sink;
    if (configuration->GetVideoFormat(format) <= 0 || mDisplayID.GetVideoStatus(sink) <= 0)
    {
        return false;
    }
    const int f = static_cast<int>(format);
    // These formats are accepted without asking the sink. The 4K formats below depend on what its
    // EDID listed.
    if (f == 4 || f == 8 || (f >= 15 && f <= 20) || (f >= 26 && f <= 30) || (f >= 33 && f <= 38) ||
        (f >= 44 && f <= 48) || (f >= 51 && f <= 53))
    {
        return true;
    }
    // The four entries are in the order of the HDMI VIC codes 1 to 4 in the picture table: 30, 25
    // and 24 frames at 3840, then 24 frames at 4096.
    const bool vic30 = sink.format4k[0];
    const bool vic25 = sink.format4k[1];
    const bool vic24 = sink.format4k[2];
    const bool vic4k24 = sink.format4k[3];
    switch (f)
    {
    case 157:
    case 158:
        return vic24;
    case 159:
        return vic25;
    case 160:
    case 161:
        return vic30;
    case 162:
    case 163:
        // A 4096 source at 24 frames fits a sink that takes it directly, or one that takes 3840 at
        // 24 when the sides are cut off. Formats 164 to 166 have no direct way and need the cut.
        return vic4k24 || (vic24 && centerCut);
    case 164:
        return vic25 && centerCut;
    case 165:
    case 166:
        return vic30 && centerCut;
    default:
        return false;
    }
}

bool VLK4HDMI4kOutV2Widget::HasSinkStatusChanged()
{
    EKVAutoLock hold(&mStateLock);
    // Reading clears the flag, so one change is reported to one caller only.
    const bool changed = mSinkStatusChanged;
    mSinkStatusChanged = false;
    return changed;
}

bool VLK4HDMI4kOutV2Widget::IsNewHotPlugEvent()
{
    if (mpRegisterCache == nullptr)
    {
        return false;
    }
    unsigned last = 0;
    uint32_t word = 0;
    // The last count seen is kept in a virtual register rather than in the object, so it outlives
    // this widget's members. A failed read counts as no event and leaves the stored count alone.
    if (mpRegisterCache->RegisterRead(mVirtualBase + cVHotPlugCount, &last, 0xFFFFFFFFu, 0) <= 0 ||
        mLink.ReadStatusWord(word) <= 0)
    {
        return false;
    }
    const unsigned count = VLK4HDMI4kTransmitterLink::HotPlugCount(word);
    // The test is for a difference, not for a larger number, so a counter that wraps still shows
    // an event. Several plugs between two calls are seen as one.
    if (count == last)
    {
        return false;
    }
    // The event is consumed here: the next call answers false until the counter moves again.
    // Callers must therefore act on a true answer.
    mpRegisterCache->RegisterWrite(mVirtualBase + cVHotPlugCount, count, 0xFFFFFFFFu, 0);
    return true;
}

EKVStatus VLK4HDMI4kOutV2Widget::ReadSinkData(unsigned timeout_ms)
{
    // Without a sink there is nothing to fetch, and that is not an error.
    if (!IsSinkPresent())
    {
        return EKV_STATUS_SUCCESS;
    }
    {
        EKVAutoLock hold(&mHardwareLock);
        // No wait is without end: the setters' "no queue wait" holds the hardware lock, and a queue
        // that never drains must not keep their caller for ever.
        EKVStatus status = mLink.WaitForI2CWrite(0, timeout_ms == cForever ? cQueueDrainLimit : timeout_ms);
        if (status <= 0)
        {
            return status;
        }
        // Each word has the device address above bit 16 and the register and value below it. The
        // request to the EDID address is framed by two writes to transmitter register 0x1A, so the
        // order of the three matters.
        const uint32_t words[3] = {(static_cast<uint32_t>(mTransmitterAddress) << 16) | 0x1A07u,
                                   (static_cast<uint32_t>(mEDIDAddress) << 16) |
                                       VLK4HDMI4kTransmitterLink::cEDIDRequest,
                                   (static_cast<uint32_t>(mTransmitterAddress) << 16) | 0x1A01u};
        // The words go straight to the write register; room for them is certain because the queue
        // was drained above and the hardware lock is held.
        for (const uint32_t word : words)
        {
            status = VLK4HDMI4kTransmitterLink::cI2CWrite.Write(mpRegisterCache, mRegisterBase, word);
            if (status <= 0)
            {
                return status;
            }
        }
        EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ReadSinkData - read edid");
    }
    // A zero timeout is the machine's call: it may not sleep, so its states 5 and 6 let the same
    // 100 ms pass between steps.
    if (timeout_ms != 0)
    {
        Pause(100);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::ParseSinkData(unsigned fetchWait_ms)
{
    // The fetch the last request started must be over before its bytes mean anything.
    EKVStatus status = mLink.WaitForSinkRead(fetchWait_ms);
    if (status <= 0)
    {
        return status;
    }
    // Dumps 256 bytes, two EDID blocks of 128, as 16 lines. It is done only with the EDID debug
    // group active, as each byte is a separate register access.
    if (EKVDebug::IsActive(cEDIDGroup))
    {
        for (unsigned line = 0; line < 16; line++)
        {
            unsigned char b[16] = {};
            for (unsigned i = 0; i < 16; i++)
            {
                const unsigned at = line * 16 + i;
                ReadEDIDRegister(this, static_cast<unsigned char>(at / 128), static_cast<unsigned char>(at % 128),
                                 b[i]);
            }
            EKV_REPORT(cEDIDGroup, cProgress,
                       "VLK4HDMI4kOutV2Widget::ParseSinkData - %02x %02x %02x %02x %02x %02x %02x %02x %02x %02x "
                       "%02x %02x %02x %02x %02x %02x",
                       b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                       b[14], b[15]);
        }
    }
    EKVAutoLock hold(&mStateLock);
    VLK4DisplayIDSinkVideoStatus before;
    VLK4DisplayIDSinkAudioStatus beforeAudio;
    // The status before the parse is kept for the comparison below; UpdateStatus changes
    // mDisplayID in place.
    mDisplayID.GetVideoStatus(before);
    mDisplayID.GetAudioStatus(beforeAudio);
    // This fetches the EDID bytes through ReadEDIDRegister. If it fails, no change is flagged and
    // nothing is saved.
    status = mDisplayID.UpdateStatus();
    if (status <= 0)
    {
        return status;
    }
    VLK4DisplayIDSinkVideoStatus after;
    VLK4DisplayIDSinkAudioStatus afterAudio;
    mDisplayID.GetVideoStatus(after);
    mDisplayID.GetAudioStatus(afterAudio);
    // Field by field: the record's padding says nothing of the sink.
    if (!(before == after) || beforeAudio.protocol != afterAudio.protocol ||
        beforeAudio.basicAudio != afterAudio.basicAudio ||
        beforeAudio.maxLPCMChannels != afterAudio.maxLPCMChannels)
    {
        mSinkStatusChanged = true;
    }
    // Saved at once: every getter and setter reloads the saved state, and the sink just parsed is the
    // one the configuration that follows must use, whatever a client reads meanwhile.
    return WriteVirtualState(&mDisplayID, mVirtualBase + cVDisplayID);
}

EKVStatus VLK4HDMI4kOutV2Widget::UpdateSinkStatus(unsigned timeout_ms)
{
    const EKVStatus status = ReadSinkData(timeout_ms);
    if (status <= 0)
    {
        return status;
    }
    return ParseSinkData();
}

// ---- resolution ----

EKVStatus VLK4HDMI4kOutV2Widget::ResolveHDMIVideo(VLK4VideoConfiguration* source, VLK4DisplayIDSinkVideoStatus* sink,
                                                  VLK4HDMIConfiguration* result, bool centerCut)
{
    if (source == nullptr || sink == nullptr || result == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    VLK4VideoBitDepth depth = VLK4_VideoBitDepth_Unknown;
    source->GetVideoColorSpace(space);
    source->GetVideoSampling(sampling);
    source->GetVideoBitDepth(depth);
    const bool src444 = Is444(sampling);
    const bool src422 = Is422(sampling);
    const bool src12 = depth == VLK4_VideoBitDepth_12Bit;
    const bool src10 = depth == VLK4_VideoBitDepth_10Bit;
    auto say = [](const char* phrase) {
        EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ResolveHDMIVideo - %s", phrase);
    };
    // The defaults are RGB 4:4:4 at 8 bit, and they stay for a DVI sink and for a YUV source whose
    // sampling the sink does not take.
    VLK4VideoColorSpace outSpace = VLK4_VideoColorSpace_RGB;
    VLK4VideoSampling outSampling = VLK4_VideoSampling_444;
    VLK4VideoBitDepth outDepth = VLK4_VideoBitDepth_8Bit;
    bool dvi = false;
    // Picks the deepest colour that both sides have: a 12-bit source on a sink with only
    // deepColor30 goes out at 10 bit, and without either flag at 8 bit.
    auto deep = [&](const char* p12, const char* p10, const char* p8) {
        if (src12 && sink->deepColor36)
        {
            outDepth = VLK4_VideoBitDepth_12Bit;
            say(p12);
        }
        else if ((src12 || src10) && sink->deepColor30)
        {
            outDepth = VLK4_VideoBitDepth_10Bit;
            say(p10);
        }
        else
        {
            outDepth = VLK4_VideoBitDepth_8Bit;
            say(p8);
        }
    };
    if (sink->protocol == VLK4_DisplayIDProtocol_HDMI)
    {
        say("protocol hdmi");
        if (space == VLK4_VideoColorSpace_RGB)
        {
            deep("rgb 444 12", "rgb 444 10", "rgb 444 8");
        }
        else if (src444 && sink->ycbcr444)
        {
            outSpace = VLK4_VideoColorSpace_YUV709;
            deep("yuv 444 12", "yuv 444 10", "yuv 444 8");
        }
        else if (src422 && sink->ycbcr422)
        {
            outSpace = VLK4_VideoColorSpace_YUV709;
            outSampling = VLK4_VideoSampling_422;
            // 4:2:2 follows the source depth without asking for deep colour, because HDMI carries
            // 4:2:2 of up to 12 bits in the normal 24-bit pixel.
            outDepth = src12 ? VLK4_VideoBitDepth_12Bit : src10 ? VLK4_VideoBitDepth_10Bit : VLK4_VideoBitDepth_8Bit;
            say(src12 ? "yuv 422 12" : src10 ? "yuv 422 10" : "yuv 422 8");
        }
        else
        {
            say("rgb 444 8");
        }
        EKV_REPORT(cGroup, cProgress,
                   "VLK4HDMI4kOutV2Widget::ResolveHDMIVideo - quad24[%s]  quad25[%s]  quad30[%s]  4k24[%s]",
                   sink->format4k[2] ? "y" : "n", sink->format4k[1] ? "y" : "n", sink->format4k[0] ? "y" : "n",
                   sink->format4k[3] ? "y" : "n");
    }
    else
    {
        say("protocol dvi");
        // Every protocol other than HDMI ends here, also an unknown one.
        dvi = true;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    const EKVStatus status = source->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    if (IsQuadFormat(format))
    {
        // The limits come after the choice above and override it: a 4K RGB source at 12 bit ends
        // at 8 bit even if the sink has deepColor36, and 12-bit 4:2:2 ends at 10 bit.
        if (Is444(outSampling))
        {
            outDepth = VLK4_VideoBitDepth_8Bit;
            say("limit 4k 444 to 8 bit");
        }
        else if (outDepth == VLK4_VideoBitDepth_12Bit)
        {
            outDepth = VLK4_VideoBitDepth_10Bit;
            say("limit 4k 422 to 10 bit");
        }
    }
    if (centerCut)
    {
        // The cut changes only the format sent to the sink. A format without a crop partner goes
        // out unchanged.
        const VLK4VideoFormat crop = VLK4VideoFormatInfo::GetCropFormat(format);
        if (crop != VLK4_VideoFormat_Unknown)
        {
            format = crop;
        }
    }
    result->SetVideoFormat(format);
    result->SetVideoColorSpace(outSpace);
    result->SetVideoSampling(outSampling);
    result->SetVideoBitDepth(outDepth);
    result->SetDVIMode(dvi);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::ResolveHDMIAudio(VLK4AudioFormat, VLK4DisplayIDSinkAudioStatus* sink,
                                                  VLK4HDMI4kAudioMode& mode)
{
    if (sink == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const char* what = "audio disable";
    mode = VLK4_HDMI4kAudioMode_Disabled;
    if (sink->protocol == VLK4_DisplayIDProtocol_HDMI)
    {
        EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ResolveHDMIAudio - protocol hdmi");
        if (sink->basicAudio)
        {
            // The sink's channel count is reduced to two choices: 6 channels give the 2-channel
            // mode, 8 or more the 8-channel mode. A sink without basic audio or with another
            // protocol keeps audio disabled.
            mode = sink->maxLPCMChannels >= 8 ? VLK4_HDMI4kAudioMode_8Channel : VLK4_HDMI4kAudioMode_2Channel;
            what = sink->maxLPCMChannels >= 8 ? "audio 8 channel" : "audio 2 channel";
        }
    }
    else
    {
        EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ResolveHDMIAudio - protocol dvi");
    }
    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ResolveHDMIAudio - %s", what);
    return EKV_STATUS_SUCCESS;
}

// ---- programs ----

EKVStatus VLK4HDMI4kOutV2Widget::SetVideoConfiguration(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink,
                                                       bool centerCut)
{
    if (source == nullptr || sink == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    VLK4VideoBitDepth depth = VLK4_VideoBitDepth_Unknown;
    EKVStatus status = source->GetVideoFormat(format);
    if (status > 0)
    {
        status = source->GetVideoSampling(sampling);
    }
    if (status > 0)
    {
        status = source->GetVideoBitDepth(depth);
    }
    if (status <= 0)
    {
        return status;
    }
    // A configuration without a format cannot be turned into a setup word, and it is refused
    // before the first register write.
    if (format == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    bool cut = false;
    if (centerCut)
    {
        const VLK4VideoFormat crop = VLK4VideoFormatInfo::GetCropFormat(format);
        // cut is set only when the crop really leads to another format, so the center cut bit
        // stays 0 for a source that needs no cut.
        if (crop != VLK4_VideoFormat_Unknown && crop != format)
        {
            format = crop;
            cut = true;
        }
    }
    const bool quad = IsQuadFormat(format);
    const VLK4PixelRate pixelRate = VLK4VideoFormatInfo::GetPixelRate(format);
    // Mode 1 is the default, 0 the two standard-definition pixel rates, 2 the 148.5 rates and 3
    // quad. Quad is tested first, since it overrides the pixel rate.
    unsigned mode = 1;
    if (quad)
    {
        mode = 3;
    }
    else if (pixelRate == VLK4_PixelRate_13_5 || pixelRate == VLK4_PixelRate_27)
    {
        mode = 0;
    }
    else if (pixelRate == VLK4_PixelRate_148_5_1001 || pixelRate == VLK4_PixelRate_148_5)
    {
        mode = 2;
    }
    const unsigned standard = static_cast<unsigned>(VLK4VideoFormatInfo::GetVideoStandard(format));
    const unsigned rate = static_cast<unsigned>(VLK4VideoFormatInfo::GetFrameRate(format));
    // Both enumeration values are checked against the table size, so a value added later gives
    // code 0 instead of a read past the end.
    const unsigned standardCode = standard < cVideoStdToRegister.size() ? cVideoStdToRegister[standard] : 0;
    const unsigned rateCode = rate < cFrameRateToRegister.size() ? cFrameRateToRegister[rate] : 0;
    // Codes for the incoming samples: 0 is 4:2:2 and 3 its 12-bit form, 1 is 4:4:4 and 2 its
    // 12-bit form. An 8-bit source uses the same code as a 10-bit one.
    unsigned map = depth == VLK4_VideoBitDepth_12Bit ? 3 : 0;
    if (Is444(sampling))
    {
        map = depth == VLK4_VideoBitDepth_12Bit ? 2 : 1;
    }
    // Quad 12-bit 4:4:4, for example, gives 3 + 0x20000000 + 0x80000000 = 0xA0000003 before the
    // standard and rate codes are added. Each part stays within its field of cVideoSetupMask.
    const uint32_t word = mode | (standardCode << 8) | (rateCode << 16) | ((cut ? 1u : 0u) << 23) | (map << 28) |
                          ((quad ? 2u : 0u) << 30);
    status = mpRegisterCache->RegisterWrite(mRegisterBase + cVideoSetup.word, word, cVideoSetupMask, 0);
    if (status <= 0)
    {
        return status;
    }
    // Copies, because the format may have become the cropped one and the caller's configurations
    // must keep theirs. Both copies get the same format.
    VLK4VideoConfiguration sourceCopy = *source;
    VLK4HDMIConfiguration sinkCopy = *sink;
    sourceCopy.SetVideoFormat(format);
    sinkCopy.SetVideoFormat(format);
    // ConfigureHDMIVideo is virtual, so a derived output adds its own steps at this point, after
    // the setup word is in place.
    return ConfigureHDMIVideo(&sourceCopy, &sinkCopy);
}

EKVStatus VLK4HDMI4kOutV2Widget::ConfigureHDMIVideo(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink)
{
    if (source == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat sourceFormat = VLK4_VideoFormat_Unknown;
    EKVStatus status = source->GetVideoFormat(sourceFormat);
    if (status <= 0)
    {
        return status;
    }
    if (sourceFormat == VLK4_VideoFormat_Unknown)
    {
        // No source is a success with nothing sent, and the test comes before that of the sink, so
        // a null sink passes in this case.
        return EKV_STATUS_SUCCESS;
    }
    VLK4VideoColorSpace srcSpace{};
    VLK4VideoSampling srcSampling{};
    VLK4VideoBitDepth srcDepth{};
    VLK4VideoAspectRatio aspect{};
    VLK4VideoColorRange range{};
    source->GetVideoColorSpace(srcSpace);
    source->GetVideoSampling(srcSampling);
    source->GetVideoBitDepth(srcDepth);
    source->GetVideoAspectRatio(aspect);
    source->GetVideoColorRange(range);
    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHDMIVideo - src color: %s  sample: %s  depth: %s  aspect: %s",
               srcSpace == VLK4_VideoColorSpace_RGB ? "RGB" : "YUV", Is422(srcSampling) ? "422" : "444",
               srcDepth == VLK4_VideoBitDepth_8Bit ? "8" : "10", aspect == VLK4_VideoAspectRatio_4x3 ? "4x3" : "16x9");
    if (sink == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format{};
    VLK4VideoColorSpace space{};
    VLK4VideoSampling sampling{};
    VLK4VideoBitDepth depth{};
    bool dvi = false;
    sink->GetVideoFormat(format);
    sink->GetVideoColorSpace(space);
    sink->GetVideoSampling(sampling);
    sink->GetVideoBitDepth(depth);
    sink->GetDVIMode(dvi);
    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHDMIVideo - dst color: %s  sample: %s  depth: %s",
               space == VLK4_VideoColorSpace_RGB ? "RGB" : "YUV", Is422(sampling) ? "422" : "444",
               depth == VLK4_VideoBitDepth_8Bit ? "8" : "10");
    const int f = static_cast<int>(format);
    // Formats 164 to 166 have no row in the tables. Instead of a program they get the single write
    // 0x1A10, the same one DisableOutput uses, and count as done.
    if (f >= 164 && f <= 166)
    {
        uint16_t disable[] = {0x1A10, VLK4HDMI4kTransmitterLink::cProgramEnd};
        status = mLink.WriteProgram(disable, true);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::ConfigureHDMIVideo - write disable I2C error");
            return status;
        }
        return EKV_STATUS_SUCCESS;
    }
    const bool quad = IsQuadFormat(sourceFormat);
    const bool deepSink = depth == VLK4_VideoBitDepth_10Bit || depth == VLK4_VideoBitDepth_12Bit;
    // The whole program is collected first and sent in one piece near the end. An unsupported
    // format found half way therefore leaves the transmitter untouched.
    VLK4HDMI4kProgram p;
    p.Add(0xC713);
    // The program starts with the disable value of register 0x1A and ends by writing 0x1A00 or
    // 0x1A01, so the output is off while the words between them are changed.
    p.Add(0x1A10);
    p.Add(0x6004);
    // Only the 4:4:4 and RGB outputs with 10 or 12 bits get 0x4004. 4:2:2 needs no deep colour,
    // and quad is left out as it is in the output byte further down.
    p.Add(deepSink && !Is422(sampling) && !quad ? 0x4004 : 0x4000);
    if (quad)
    {
        // Registers 0x00 and 0x01 take one of four pairs. The order of the tests matters: quad
        // wins over 4:4:4 sampling, and so do formats 4 and 8.
        p.Add(0x00, 0x04);
        p.Add(0x01, 0x74);
    }
    else if (f == 4 || f == 8)
    {
        p.Add(0x00, 0x8C);
        p.Add(0x01, 0x0A);
    }
    else if (Is444(sampling) || f == 33 || f == 34 || f == 35 || f == 51 || f == 52 || f == 53)
    {
        p.Add(0x00, 0x02);
        p.Add(0x01, 0x3A);
    }
    else
    {
        p.Add(0x00, 0x01);
        p.Add(0x01, 0x1D);
    }
    // The format came from outside: only rows of the tables are used.
    if (f < 0 || static_cast<size_t>(f) >= cTimings.size() || cTimings[static_cast<size_t>(f)].rate == 0)
    {
        EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::ConfigureHDMIVideo - Unsupport hdmi video format (switch 1): %d", f);
        return EKV_STATUS_FAILED;
    }
    const Timing& t = cTimings[static_cast<size_t>(f)];
    p.Add(0x02, t.rate);
    p.Add(0x03, 0);
    // The totals go out low byte first: 2200 pixels are 0x0898, so register 0x04 gets 0x98 and
    // 0x05 gets 0x08; 1125 lines are 0x0465 and give 0x65 and 0x04.
    p.Add(0x04, t.pixels & 0xFF);
    p.Add(0x05, t.pixels >> 8);
    p.Add(0x06, t.lines & 0xFF);
    p.Add(0x07, t.lines >> 8);
    p.Add(0x0870);
    // Describes the incoming signal, with the depth in the top bits and the sampling below: 10-bit
    // YUV 4:2:2 gives 0x80 + 2 = 0x82, 8-bit RGB gives 0.
    unsigned input = srcDepth == VLK4_VideoBitDepth_12Bit ? 0xC0 : srcDepth == VLK4_VideoBitDepth_10Bit ? 0x80 : 0x00;
    input += srcSpace == VLK4_VideoColorSpace_RGB ? 0 : Is422(srcSampling) ? 2 : 1;
    p.Add(0x09, input);
    p.Add(0x0A40);
    // Describes the outgoing signal from the sink's side. The depth counts only for non-quad 4:4:4
    // or RGB: 10-bit YUV 4:4:4 gives 0x91, while 4:2:2 gives 0x12 at every depth.
    unsigned output = 0x10;
    if (!quad && !Is422(sampling))
    {
        output = depth == VLK4_VideoBitDepth_10Bit ? 0x90 : depth == VLK4_VideoBitDepth_12Bit ? 0xD0 : 0x10;
    }
    output += space == VLK4_VideoColorSpace_RGB ? 0 : Is422(sampling) ? 2 : 1;
    p.Add(0x0A, output);
    // The two tables have rows for the same formats, so this catches a format that is later added
    // to the timings only.
    if (!cPictureRows[static_cast<size_t>(f)])
    {
        EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::ConfigureHDMIVideo - Unsupport hdmi video format (switch 2): %d", f);
        return EKV_STATUS_FAILED;
    }
    const AVI& a = cPictureCodes[static_cast<size_t>(f)];
    const bool is4x3 = aspect == VLK4_VideoAspectRatio_4x3;
    const unsigned y = space == VLK4_VideoColorSpace_RGB ? 0x00 : Is422(sampling) ? 0x20 : 0x40;
    // m depends on the aspect ratio only for rows with a pr value, formats 4 and 8; the others
    // have the same byte for both ratios.
    unsigned m = 0xA8;
    if (a.pr != 0)
    {
        m = is4x3 ? 0x58 : 0x68;
    }
    // The two VICs differ only for formats 4 and 8: format 4 sends 6 for a 4:3 source and 7 for
    // 16:9.
    const unsigned vic = is4x3 ? a.vic4x3 : a.vic;
    // The checksum brings the sum of 0x91 and the payload bytes to zero modulo 256. For YUV 4:2:2
    // with VIC 16 the sum is 0x91 + 0x20 + 0xA8 + 0x10 = 0x169, and the checksum becomes 0x97. A
    // further non-zero payload byte would have to be added to it.
    const unsigned checksum = (0x100u - (0x91u + y + m + vic + a.pr)) & 0xFF;
    p.Add(0x0C, checksum);
    p.Add(0x0D, y);
    p.Add(0x0E, m);
    p.Add(0x0F, 0x00);
    p.Add(0x10, vic);
    p.Add(0x11, a.pr);
    // The rest of the InfoFrame is written as zeros, so nothing of an earlier one stays behind and
    // the checksum remains right.
    for (unsigned r = 0x12; r <= 0x19; r++)
    {
        p.Add(r, 0x00);
    }
    if (a.hdmiVic != 0)
    {
        for (const unsigned c : {0xBFC6u, 0xC081u, 0xC101u, 0xC205u})
        {
            p.Add(c);
        }
        // The low bytes of the fixed words, 0x81, 0x01, 0x05, 0x03, 0x0C, 0x00 and 0x20, add up to
        // 0xB6. Together with 0x4A that is 0x100, so the checksum for hdmiVic 1 is 0x49. A changed
        // header or payload word needs a new constant.
        p.Add(0xC3, (0x4Au - a.hdmiVic) & 0xFF);
        for (const unsigned c : {0xC403u, 0xC50Cu, 0xC600u, 0xC720u})
        {
            p.Add(c);
        }
        p.Add(0xC8, a.hdmiVic);
        p.Add(0xDE00);
    }
    else
    {
        p.Add(0xBF06);
    }
    p.Add(dvi ? 0x1A00 : 0x1A01);
    // Checked once after the last word instead of at each Add. A program that did not fit is
    // dropped before it can be sent without its end.
    if (p.overflow)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned videoMode = 0;
    // The mode is read back from the register because the caller may have set it to quad just
    // before. Quad mode is lowered to 0 while the program is written and set to 3 again
    // afterwards; other modes are left as they are.
    status = cVideoMode.Read(mpRegisterCache, mRegisterBase, videoMode);
    if (status <= 0)
    {
        return status;
    }
    if (videoMode == 3)
    {
        status = cVideoMode.Write(mpRegisterCache, mRegisterBase, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    status = mLink.WriteProgram(p.words, true);
    if (status <= 0)
    {
        EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::ConfigureHDMIVideo - write config I2C error");
        return status;
    }
    if (videoMode == 3)
    {
        status = cVideoMode.Write(mpRegisterCache, mRegisterBase, 3);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::ConfigureHDMIAudio(VLK4AudioFormat format, VLK4HDMI4kAudioMode mode, bool mute)
{
    static const char* const cFormats[] = {"unknown", "2 channel", "4 channel", "8 channel", "16 channel"};
    static const char* const cModes[] = {"disable", "disable", "2 channel", "8 channel"};
    const unsigned fi = static_cast<unsigned>(format);
    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHDMIAudio - src format: %s", fi <= 4 ? cFormats[fi] : "unknown");
    // Without a known source format audio is turned off, whatever mode was asked for.
    if (format == VLK4_AudioFormat_Unknown)
    {
        mode = VLK4_HDMI4kAudioMode_Disabled;
    }
    const unsigned mi = static_cast<unsigned>(mode);
    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHDMIAudio - dst mode: %s  mute: %s",
               mi <= 3 ? cModes[mi] : "unknown", mute ? "true" : "false");
    VLK4HDMI4kProgram p;
    if (mode == VLK4_HDMI4kAudioMode_NotSet || mode == VLK4_HDMI4kAudioMode_Disabled)
    {
        // The short program for no audio: two words and no audio InfoFrame.
        p.Add(0x2600);
        p.Add(0xBF02);
    }
    else
    {
        // Eight channels need both the mode and a source with at least eight. A 2- or 4-channel
        // source in the 8-channel mode is sent as 2-channel audio.
        const bool e = mode == VLK4_HDMI4kAudioMode_8Channel &&
                       (format == VLK4_AudioFormat_8Channel_48kHz || format == VLK4_AudioFormat_16Channel_48kHz);
        const unsigned cc = e ? 7 : 1;
        const unsigned ca = e ? 0x13 : 0;
        const unsigned extra = e ? 0x20 : 0;
        // Register 0x26 is written first in its muted form and last in the wanted one, so a new
        // layout is not heard half set up. With eight channels the values are 0x26B0 first and
        // 0x26A0 at the end when not muted.
        p.Add(0x2690 + extra);
        for (const unsigned c : {0x2099u, 0x1F80u, 0x1F95u, 0x1FA2u, 0x1FB3u, 0x27D8u, 0x2402u, 0x250Bu, 0xBFC2u,
                                 0xC084u, 0xC101u, 0xC20Au})
        {
            p.Add(c);
        }
        // The fixed low bytes 0x84, 0x01 and 0x0A add up to 0x8F, and 0x71 fills that to 0x100.
        // Two channels give 0x71 - 1 = 0x70, eight give 0x71 - 7 - 0x13 = 0x57.
        p.Add(0xC3, (0x71u - cc - ca) & 0xFF);
        p.Add(0xC4, cc);
        p.Add(0xC500);
        p.Add(0xC600);
        p.Add(0xC7, ca);
        for (const unsigned c : {0xC800u, 0xC900u, 0xCA00u, 0xCB00u, 0xCC00u, 0xCD00u})
        {
            p.Add(c);
        }
        p.Add((mute ? 0x2690u : 0x2680u) + extra);
    }
    return mLink.WriteProgram(p.words, true);
}

EKVStatus VLK4HDMI4kOutV2Widget::SetAudioConfiguration(VLK4AudioFormat format, VLK4HDMI4kAudioMode& mode, bool mute)
{
    return ConfigureHDMIAudio(format, mode, mute);
}

EKVStatus VLK4HDMI4kOutV2Widget::ConfigureHDMIName(char* vendor, char* product)
{
    return mLink.SendName(vendor, product, true);
}

EKVStatus VLK4HDMI4kOutV2Widget::DisableOutput()
{
    uint16_t disable[] = {0x1A10, VLK4HDMI4kTransmitterLink::cProgramEnd};
    EKVStatus status = mLink.WriteProgram(disable, true);
    if (status > 0)
    {
        // The disable words have to leave the queue, for which 1000 ms are allowed, before the
        // configuration is forgotten. If they do not, the saved state stays as it was.
        status = mLink.WaitForI2CWrite(0, 1000);
    }
    if (status <= 0)
    {
        return status;
    }
    return ResetConfiguration();
}

EKVStatus VLK4HDMI4kOutV2Widget::ResetConfiguration()
{
    EKVAutoLock hold(&mStateLock);
    mSource = VLK4VideoConfiguration();
    mPendingSource = VLK4VideoConfiguration();
    mSink = VLK4HDMIConfiguration();
    mPendingSink = VLK4HDMIConfiguration();
    // Pending values and their flags go together with the applied ones, so an old request cannot
    // bring the output back. Center cut and audio mute keep their values.
    mSourceAudio = mPendingSourceAudio = VLK4_AudioFormat_Unknown;
    mSinkAudio = mPendingSinkAudio = VLK4_HDMI4kAudioMode_NotSet;
    mSourceChanged = mSinkChanged = mSourceAudioChanged = mSinkAudioChanged = false;
    mDisplayID.ClearStatus();
    return WriteState();
}

// ---- reset, termination, clock ----

EKVStatus VLK4HDMI4kOutV2Widget::ResetHDMI(bool pulse, bool level)
{
    // Without pulse the bit is just set to level, which lets the machine put its own waits between
    // the two writes. With pulse the level is ignored.
    if (!pulse)
    {
        return cChipReset.Write(mpRegisterCache, mRegisterBase, level ? 1 : 0);
    }
    EKVStatus status = cChipReset.Write(mpRegisterCache, mRegisterBase, 1);
    if (status <= 0)
    {
        return status;
    }
    // The reset is held for 5 ms, and the chip gets another 5 ms after its release before the
    // caller programs it.
    Pause(5);
    status = cChipReset.Write(mpRegisterCache, mRegisterBase, 0);
    if (status <= 0)
    {
        return status;
    }
    Pause(5);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::ConfigureTermination(bool full, bool begin)
{
    EKVAutoLock hold(&mHardwareLock);
    // Three ways in: full does the whole sequence with its pauses; begin alone only requests the
    // read of register 0xBE; neither finishes with the value read. The machine uses the last two,
    // 100 ms apart.
    if (full)
    {
        Pause(100);
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    if (full || begin)
    {
        uint16_t select[] = {0xBC01, 0xBD82, VLK4HDMI4kTransmitterLink::cProgramEnd};
        status = mLink.WriteProgram(select, true);
        if (status <= 0)
        {
            EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::ConfigureHDMITermination - write config I2C error");
            return status;
        }
        // Only the register number is written here. Its value shows up later in the status word,
        // hence the pause or the separate second call.
        status = VLK4HDMI4kTransmitterLink::cReadSubAddr.Write(mpRegisterCache, mRegisterBase, 0xBE);
        if (status <= 0)
        {
            return status;
        }
        if (!full)
        {
            return EKV_STATUS_SUCCESS;
        }
        Pause(100);
    }
    uint32_t word = 0;
    status = mLink.ReadStatusWord(word);
    if (status <= 0)
    {
        return status;
    }
    if (VLK4HDMI4kTransmitterLink::SubAddr(word) != 0xBE)
    {
        // A read-back of another register means the termination was never set: not a success.
        EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::ConfigureHDMITermination - I2C read bad address 0x%08x", word);
        return EKV_STATUS_FAILED;
    }
    // Sets bit 0 and keeps the other seven bits as read: 0x24 is written back as 0x25.
    uint16_t set[] = {static_cast<uint16_t>(0xBE01u | (VLK4HDMI4kTransmitterLink::I2CData(word) & 0xFEu)),
                      VLK4HDMI4kTransmitterLink::cProgramEnd};
    status = mLink.WriteProgram(set, true);
    if (status <= 0)
    {
        EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::ConfigureHDMITermination - write config I2C error");
        return status;
    }
    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHDMITermination - configure hardware termination complete");
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::CheckOutputClock(bool full, bool begin)
{
    EKVAutoLock hold(&mHardwareLock);
    if (full)
    {
        Pause(100);
    }
    EKVStatus status;
    if (full || begin)
    {
        // Uses the same read address as ConfigureTermination, so a check must not be started
        // between the two halves of a termination.
        status = VLK4HDMI4kTransmitterLink::cReadSubAddr.Write(mpRegisterCache, mRegisterBase, 0x40);
        if (status <= 0)
        {
            return status;
        }
        if (!full)
        {
            // This 1 says only that the read was requested. The clock is judged by the second
            // call, with begin false.
            return 1;
        }
        Pause(100);
    }
    uint32_t word = 0;
    status = mLink.ReadStatusWord(word);
    if (status <= 0)
    {
        return status;
    }
    if (VLK4HDMI4kTransmitterLink::SubAddr(word) != 0x40)
    {
        EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::CheckOutputClock - I2C read bad address 0x%08x", word);
        return EKV_STATUS_FAILED;
    }
    // Both top bits must be set: 0xC3 passes, 0x80 does not. The result has three kinds: 1 for a
    // valid clock, 0 for a missing one and a negative status when the check itself failed.
    const unsigned data = VLK4HDMI4kTransmitterLink::I2CData(word);
    if ((data & 0xC0) == 0xC0)
    {
        EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::CheckOutputClock - output clock valid 0x%02x", data);
        return 1;
    }
    EKV_REPORT(cGroup, cError, "VLK4HDMI4kOutV2Widget::CheckOutputClock - output clock check failed 0x%08x", data);
    return 0;
}

// ---- the update ----

EKVStatus VLK4HDMI4kOutV2Widget::UpdateConfiguration(unsigned timeout_ms)
{
    if (mDynamicState != 0)
    {
        const EKVStatus status = UpdateDynamicConfiguration();
        return status <= 0 ? status : EKV_STATUS_SUCCESS;
    }
    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::UpdateConfiguration - synchronous");
    VLK4DisplayIDSinkVideoStatus video;
    EKVStatus status = mDisplayID.GetVideoStatus(video);
    if (status <= 0)
    {
        return status;
    }
    // The EDID is read again after a hot plug or when no protocol is known yet. With the EDID
    // ignored the event is not even asked for, so it stays unconsumed and is seen once ignoring
    // ends.
    if (!mIgnoreEDID && (IsNewHotPlugEvent() || video.protocol == VLK4_DisplayIDProtocol_None))
    {
        // A sink that does not answer as HDMI is read a second time before the answer is accepted.
        // The machine does the same with states 3 to 6.
        for (int pass = 0; pass < 2; pass++)
        {
            status = ReadSinkData(timeout_ms);
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cWarning, "VLK4HDMI4kOutV2Widget::UpdateConfiguration - read sink data failed");
                return status;
            }
            status = ParseSinkData();
            if (status <= 0)
            {
                EKV_REPORT(cGroup, cWarning, "VLK4HDMI4kOutV2Widget::UpdateConfiguration - parse sink data failed");
                return status;
            }
            status = GetVideoSinkStatus(video);
            if (status <= 0)
            {
                return status;
            }
            if (video.protocol == VLK4_DisplayIDProtocol_HDMI)
            {
                break;
            }
        }
        EKVAutoLock hold(&mStateLock);
        // The new EDID may lead to another signal although no setter was called, so
        // ConfigureHardware must not stop at its test for changes.
        mForceReconfiguration = true;
    }
    status = ConfigureHardware(timeout_ms);
    if (status <= 0)
    {
        return status;
    }
    status = CheckOutputClock(true, true);
    // A missing clock comes back as 0, which callers that test for a positive status see as not
    // successful.
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::ConfigureHardware(unsigned timeout_ms)
{
    VLK4VideoConfiguration source;
    VLK4HDMIConfiguration sink;
    VLK4AudioFormat audio{};
    VLK4HDMI4kAudioMode sinkAudio{};
    bool sinkFixed = false, sinkAudioFixed = false, centerCut = false, mute = false;
    bool sourceChanged, sinkChanged, audioChanged, sinkAudioChanged, cutChanged, muteChanged, force;
    VLK4DisplayIDSinkVideoStatus videoStatus;
    VLK4DisplayIDSinkAudioStatus audioStatus;
    bool ignore;
    // One byte more than the names and all zero, so the unterminated copies can be printed as
    // strings.
    char vendor[VLK4HDMI4kTransmitterLink::cVendorNameSize + 1] = {};
    char product[VLK4HDMI4kTransmitterLink::cProductNameSize + 1] = {};
    {
        EKVAutoLock hold(&mStateLock);
        if (!mSourceChanged && !mSinkChanged && !mSourceAudioChanged && !mSinkAudioChanged && !mCenterCutChanged &&
            !mAudioMuteChanged && !mForceReconfiguration)
        {
            EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHardware - no changes");
            return EKV_STATUS_SUCCESS;
        }
        // Everything the run needs is copied under the lock, a pending value where its flag is set
        // and the applied one otherwise. After that the slow hardware work runs without blocking
        // setters and getters.
        sourceChanged = mSourceChanged;
        sinkChanged = mSinkChanged;
        audioChanged = mSourceAudioChanged;
        sinkAudioChanged = mSinkAudioChanged;
        cutChanged = mCenterCutChanged;
        muteChanged = mAudioMuteChanged;
        force = mForceReconfiguration;
        source = sourceChanged ? mPendingSource : mSource;
        sink = sinkChanged ? mPendingSink : mSink;
        sinkFixed = sinkChanged ? mPendingSinkFixed : mSinkFixed;
        audio = audioChanged ? mPendingSourceAudio : mSourceAudio;
        sinkAudio = sinkAudioChanged ? mPendingSinkAudio : mSinkAudio;
        sinkAudioFixed = sinkAudioChanged ? mPendingSinkAudioFixed : mSinkAudioFixed;
        centerCut = cutChanged ? mPendingCenterCut : mCenterCut;
        mute = muteChanged ? mPendingAudioMute : mAudioMute;
        // The flags are cleared now and not at the end, so a setter called during the run marks a
        // new change that the next run picks up.
        mSourceChanged = mSinkChanged = mSourceAudioChanged = mSinkAudioChanged = false;
        mCenterCutChanged = mAudioMuteChanged = mForceReconfiguration = false;
        mDisplayID.GetVideoStatus(videoStatus);
        mDisplayID.GetAudioStatus(audioStatus);
        ignore = mIgnoreEDID;
        // Before the first Initialize there are no names: the program then carries none.
        mNames.Copy(vendor, product);
    }
    // A run that does not reach the save gives the taken changes back, so the values a setter stored
    // are applied by the next run instead of being lost.
    auto giveBack = [&](EKVStatus status) -> EKVStatus
    {
        EKVAutoLock hold(&mStateLock);
        // If a setter has stored a newer value meanwhile, that one wins and the taken one is
        // dropped. For the others restoring the flag is enough, as their pending fields were not
        // cleared.
        if (sourceChanged && !mSourceChanged)
        {
            mSourceChanged = true;
            mPendingSource = source;
        }
        if (sinkChanged && !mSinkChanged)
        {
            mSinkChanged = true;
        }
        if (audioChanged && !mSourceAudioChanged)
        {
            mSourceAudioChanged = true;
        }
        if (sinkAudioChanged && !mSinkAudioChanged)
        {
            mSinkAudioChanged = true;
        }
        if (cutChanged && !mCenterCutChanged)
        {
            mCenterCutChanged = true;
        }
        if (muteChanged && !mAudioMuteChanged)
        {
            mAudioMuteChanged = true;
        }
        // force is captured by reference, so a failure after the video program asks the next run
        // to program the video again.
        mForceReconfiguration = mForceReconfiguration || force;
        return status;
    };
    EKVAutoLock hardware(&mHardwareLock);
    EKVStatus status;
    // The machine passes 0 and gets a timeout at once when the queue is still busy; the changes
    // are given back and the step is repeated later.
    if (timeout_ms != cForever)
    {
        status = mLink.WaitForI2CWrite(0, timeout_ms);
        if (status <= 0)
        {
            return giveBack(status);
        }
    }
    bool videoDone = false;
    if (sourceChanged || sinkChanged || cutChanged || force)
    {
        EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHardware - video source: %s  sink: %s  center cut: %s",
                   NewOld(sourceChanged), NewOld(sinkChanged), NewOld(cutChanged));
        VLK4VideoFormat format{};
        status = source.GetVideoFormat(format);
        if (status <= 0)
        {
            return giveBack(status);
        }
        if (format != VLK4_VideoFormat_Unknown)
        {
            // With a timeout of 0 the reset has already been done by states 7 and 8, which do not
            // sleep.
            if (timeout_ms != 0)
            {
                status = ResetHDMI(true, false);
                if (status <= 0)
                {
                    return giveBack(status);
                }
            }
            // A sink fixed by the client is used as it is. Otherwise the EDID decides, unless it
            // is ignored.
            if (!sinkFixed && !ignore)
            {
                status = ResolveHDMIVideo(&source, &videoStatus, &sink, centerCut);
                if (status <= 0)
                {
                    return giveBack(status);
                }
            }
            VLK4VideoFormat sinkFormat{};
            sink.GetVideoFormat(sinkFormat);
            // Reached, for example, with the EDID ignored and no sink stored. The sink then
            // follows the source's format, colour space and sampling, but at 8 bit, which needs no
            // deep colour from an unknown display.
            if (sinkFormat == VLK4_VideoFormat_Unknown)
            {
                EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHardware - using default sink video config");
                VLK4VideoFormat out = format;
                const VLK4VideoFormat crop = VLK4VideoFormatInfo::GetCropFormat(format);
                if (centerCut && crop != VLK4_VideoFormat_Unknown)
                {
                    out = crop;
                }
                VLK4VideoColorSpace space{};
                VLK4VideoSampling sampling{};
                source.GetVideoColorSpace(space);
                source.GetVideoSampling(sampling);
                sink.SetVideoFormat(out);
                sink.SetVideoColorSpace(space);
                sink.SetVideoSampling(sampling);
                sink.SetVideoBitDepth(VLK4_VideoBitDepth_8Bit);
                sink.SetDVIMode(false);
            }
            status = SetVideoConfiguration(&source, &sink, centerCut);
            if (status <= 0)
            {
                return giveBack(status);
            }
            videoDone = true;
            // After a video program audio and names are sent again even if neither has changed.
            force = true;
        }
    }
    bool audioDone = false;
    if (audioChanged || sinkAudioChanged || muteChanged || force)
    {
        EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHardware - audio source: %s  sink: %s  audio mute: %s",
                   NewOld(audioChanged), NewOld(sinkAudioChanged), NewOld(muteChanged));
        // An unknown source format sends no audio program here, but names and termination still
        // follow when force is set.
        if (audio != VLK4_AudioFormat_Unknown)
        {
            if (!sinkAudioFixed && !ignore)
            {
                status = ResolveHDMIAudio(audio, &audioStatus, sinkAudio);
                if (status <= 0)
                {
                    return giveBack(status);
                }
            }
            if (sinkAudio == VLK4_HDMI4kAudioMode_NotSet)
            {
                EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHardware - using default sink audio config");
                // Eight channels is only the upper limit: ConfigureHDMIAudio goes down to two for
                // a source with fewer.
                sinkAudio = VLK4_HDMI4kAudioMode_8Channel;
            }
            status = ConfigureHDMIAudio(audio, sinkAudio, mute);
            if (status <= 0)
            {
                return giveBack(status);
            }
            audioDone = true;
        }
    }
    (void)videoDone;
    if (audioDone || force)
    {
        EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::ConfigureHardware - vendor name: %s  product name: %s", vendor,
                   product);
        status = ConfigureHDMIName(vendor, product);
        if (status <= 0)
        {
            return giveBack(status);
        }
        // The termination sequence sleeps, so with a timeout of 0 it is left to states 10 and 11.
        if (timeout_ms != 0)
        {
            status = ConfigureTermination(true, false);
            if (status <= 0)
            {
                return giveBack(status);
            }
        }
    }
    // Reached only when the needed programs were accepted. The state lock is taken inside the
    // hardware lock, so no second run can save between this run's last write and its record.
    // Pending values and flags set meanwhile are left alone.
    EKVAutoLock state(&mStateLock);
    mSource = source;
    mSink = sink;
    mSinkFixed = sinkFixed;
    mSourceAudio = audio;
    mSinkAudio = sinkAudio;
    mSinkAudioFixed = sinkAudioFixed;
    mCenterCut = centerCut;
    mAudioMute = mute;
    return WriteState();
}

// ---- the dynamic machine ----

EKVStatus VLK4HDMI4kOutV2Widget::SetDynamicMode(bool on)
{
    // The lock makes a mode change wait for a running step. Switching on starts at state 1, also
    // when the machine was in the middle of a sequence.
    EKVAutoLock hold(&mDynamicLock);
    mDynamicState = on ? 1 : 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutV2Widget::GetDynamicMode(bool& on)
{
    on = mDynamicState != 0;
    return EKV_STATUS_SUCCESS;
}

int VLK4HDMI4kOutV2Widget::GetDynamicState() const
{
    return mDynamicState;
}

void VLK4HDMI4kOutV2Widget::RestartStep()
{
    mStepRunning = true;
    mStepStart = StepClockMilliseconds();
}

void VLK4HDMI4kOutV2Widget::StopStep()
{
    mStepRunning = false;
}

bool VLK4HDMI4kOutV2Widget::StepWaiting(uint64_t t)
{
    // False when no wait was started, so a state entered without RestartStep goes on at once.
    return mStepRunning && StepClockMilliseconds() - mStepStart < t;
}

EKVStatus VLK4HDMI4kOutV2Widget::FailStep(EKVStatus status, const char* what)
{
    EKV_REPORT(cGroup, cWarning, "VLK4HDMI4kOutV2Widget::UpdateDynamicConfiguration - %s", what);
    // Each failed step returns to the idle state; the status still goes to the caller.
    mDynamicState = 1;
    return status;
}

EKVStatus VLK4HDMI4kOutV2Widget::UpdateDynamicConfiguration()
{
    EKVAutoLock dynamic(&mDynamicLock);
    {
        EKVAutoLock hold(&mStateLock);
        VLK4VideoFormat current{};
        VLK4VideoFormat pending{};
        mSource.GetVideoFormat(current);
        mPendingSource.GetVideoFormat(pending);
        // Nothing is done until there is a source format, either applied or pending. The pending
        // one counts only with its flag set.
        if (current == VLK4_VideoFormat_Unknown && !(mSourceChanged && pending != VLK4_VideoFormat_Unknown))
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    // A continue enters the next state within the same call; a return ends the step where time has
    // to pass or there is nothing to do.
    for (;;)
    {
        EKVStatus status;
        switch (mDynamicState)
        {
        case 1:
        {
            VLK4DisplayIDSinkVideoStatus video;
            status = GetVideoSinkStatus(video);
            if (status <= 0)
            {
                return status;
            }
            // An ignored EDID skips both tests, so only setters can start a sequence then.
            if (!mIgnoreEDID)
            {
                if (video.protocol == VLK4_DisplayIDProtocol_None)
                {
                    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::UpdateDynamicConfiguration - protocol unknown");
                    mDynamicState = 3;
                    continue;
                }
                if (IsNewHotPlugEvent())
                {
                    EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::UpdateDynamicConfiguration - detected hot plug");
                    // The wait starts with the event. A plug that happens in a later state is not
                    // lost, because the stored count still differs when the machine is idle again.
                    RestartStep();
                    mDynamicState = 2;
                    return EKV_STATUS_SUCCESS;
                }
            }
            bool parameter, mute;
            {
                EKVAutoLock hold(&mStateLock);
                // These changes start the full sequence with EDID read and reset. Mute is tested
                // after them, so it rides along when both are set.
                parameter = mSourceChanged || mSinkChanged || mSourceAudioChanged || mSinkAudioChanged || mCenterCutChanged;
                mute = mAudioMuteChanged;
            }
            if (parameter)
            {
                EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::UpdateDynamicConfiguration - detected parameter change");
                mDynamicState = 3;
                continue;
            }
            if (mute)
            {
                EKV_REPORT(cGroup, cProgress, "VLK4HDMI4kOutV2Widget::UpdateDynamicConfiguration - detected audio mute change");
                // Goes directly to the programming state. No wait is running then, so state 9 does
                // not delay it.
                mDynamicState = 9;
                continue;
            }
            return EKV_STATUS_SUCCESS;
        }
        case 2:
            // Each further event restarts the 100 ms, so the EDID is read only after the plug has
            // been quiet for that long.
            if (IsNewHotPlugEvent())
            {
                RestartStep();
                return EKV_STATUS_SUCCESS;
            }
            if (StepWaiting(100))
            {
                return EKV_STATUS_SUCCESS;
            }
            StopStep();
            mDynamicState = 3;
            continue;
        case 3:
        case 4:
            status = ReadSinkData(0);
            // The queue was still busy. The state is kept, and the next call tries the same read
            // again.
            if (status == EKV_STATUS_TIMEOUT)
            {
                EKV_REPORT(cGroup, cWarning, "VLK4HDMI4kOutV2Widget::UpdateDynamicConfiguration - read sink data timeout");
                return EKV_STATUS_SUCCESS;
            }
            if (status <= 0)
            {
                return FailStep(status, "read sink data failed");
            }
            RestartStep();
            // State 5 belongs to the first read and 6 to the second, so the parse knows whether
            // another try is left.
            mDynamicState = mDynamicState == 3 ? 5 : 6;
            return EKV_STATUS_SUCCESS;
        case 5:
        case 6:
        {
            if (StepWaiting(100))
            {
                return EKV_STATUS_SUCCESS;
            }
            // A fetch still running is waited for across steps, not within one: the step returns and the
            // next one looks again, up to the bound a synchronous parse would wait.
            status = ParseSinkData(0);
            if (status == EKV_STATUS_TIMEOUT && StepWaiting(100 + cSinkReadTimeout))
            {
                return EKV_STATUS_SUCCESS;
            }
            StopStep();
            if (status <= 0)
            {
                return FailStep(status, "parse sink data failed");
            }
            VLK4DisplayIDSinkVideoStatus video;
            status = GetVideoSinkStatus(video);
            if (status <= 0)
            {
                return FailStep(status, "get video status failed");
            }
            // An HDMI answer goes on at once; another answer after the first read goes to state 4
            // for the second. After that one the sink is taken as it is, so the loop ends.
            mDynamicState = (mDynamicState == 6 || video.protocol == VLK4_DisplayIDProtocol_HDMI) ? 7 : 4;
            continue;
        }
        case 7:
            // Sets the reset and returns; state 8 releases it after at least 5 ms. Together they
            // replace the sleeping pulse of the synchronous way.
            status = ResetHDMI(false, true);
            if (status <= 0)
            {
                return FailStep(status, "reset hdmi failed");
            }
            RestartStep();
            mDynamicState = 8;
            return EKV_STATUS_SUCCESS;
        case 8:
            if (StepWaiting(5))
            {
                return EKV_STATUS_SUCCESS;
            }
            status = ResetHDMI(false, false);
            if (status <= 0)
            {
                return FailStep(status, "reset hdmi failed");
            }
            RestartStep();
            {
                EKVAutoLock hold(&mStateLock);
                // The chip has just been reset and needs its full program, even if no setting
                // differs from the applied one.
                mForceReconfiguration = true;
            }
            mDynamicState = 9;
            return EKV_STATUS_SUCCESS;
        case 9:
            if (StepWaiting(5))
            {
                return EKV_STATUS_SUCCESS;
            }
            StopStep();
            status = ConfigureHardware(0);
            // The queue has not drained yet. The state stays 9 and the wait is stopped, so the
            // next call tries again at once with the changes that were given back.
            if (status == EKV_STATUS_TIMEOUT)
            {
                return EKV_STATUS_SUCCESS;
            }
            if (status <= 0)
            {
                return FailStep(status, "configure hardware failed");
            }
            RestartStep();
            mDynamicState = 10;
            return EKV_STATUS_SUCCESS;
        case 10:
        case 11:
            if (StepWaiting(100))
            {
                return EKV_STATUS_SUCCESS;
            }
            StopStep();
            // State 10 requests the register read, and state 11, 100 ms later, writes the value
            // back with the termination bit set.
            status = ConfigureTermination(false, mDynamicState == 10);
            if (status <= 0)
            {
                return FailStep(status, "configure termination failed");
            }
            RestartStep();
            mDynamicState++;
            return EKV_STATUS_SUCCESS;
        case 12:
            if (StepWaiting(100))
            {
                return EKV_STATUS_SUCCESS;
            }
            StopStep();
            // Only requests the clock register; state 13 looks at the answer.
            status = CheckOutputClock(false, true);
            if (status <= 0)
            {
                return FailStep(status, "check output failed");
            }
            RestartStep();
            mDynamicState = 13;
            return EKV_STATUS_SUCCESS;
        case 13:
            if (StepWaiting(100))
            {
                return EKV_STATUS_SUCCESS;
            }
            StopStep();
            status = CheckOutputClock(false, false);
            // The three results part here: 1 ends the sequence, 0 starts again with the EDID read,
            // and a negative status is reported and returns to idle.
            if (status == 1)
            {
                mDynamicState = 1;
                return EKV_STATUS_SUCCESS;
            }
            if (status == 0)
            {
                mDynamicState = 3;
                return EKV_STATUS_SUCCESS;
            }
            return FailStep(status, "check output failed");
        default:
            return EKV_STATUS_SUCCESS;
        }
    }
}
