/*
 * Controls an audio ring buffer and builds the register tasks that move its positions from one
 * frame slot to the next. Callers work in bytes, while the offset and size registers count bursts,
 * so most of the ring methods convert by the burst size that Initialize reads; until then it is 0
 * and they refuse to run. SetConfiguration checks a record and programs the whole ring from it.
 * For a sequence, PrepareSequence stops the direction and saves its offsets and ring size,
 * WriteSequenceTasks places each slot relative to those, ReadSequenceTasks measures how far the
 * hardware strayed, and ReleaseSequence puts the saved offsets back.
 */
#include "vlk4/widgets/VLK4AudioBufferWidget.h"

#include "vlk4/common/VLK4AudioFormatInfo.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4AudioSourceMap.h"
#include "vlk4/device/VLK4AudioStreamMap.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// "Control" and its bits.
constexpr VLK4RegisterField cCaptureEnable{0, 0, 1};
constexpr VLK4RegisterField cPlaybackEnable{0, 1, 1};
constexpr VLK4RegisterField cEraseEnable{0, 2, 1};
constexpr VLK4RegisterField cWrapTimer{0, 3, 1};
constexpr VLK4RegisterField cCaptureTone{0, 4, 1};
constexpr VLK4RegisterField cPassThrough{0, 6, 1};
constexpr VLK4RegisterField cPlaybackMute{0, 7, 1};
constexpr VLK4RegisterField cUseSDIClock{0, 8, 1};
constexpr VLK4RegisterField cHDMIGroup{0, 9, 1};
constexpr VLK4RegisterField cTimeStamp{0, 10, 1};
constexpr VLK4RegisterField cEmbedReset{0, 11, 1};
constexpr VLK4RegisterField cSampleEndian{0, 12, 1};
constexpr VLK4RegisterField cMute3To16{0, 13, 1};
constexpr VLK4RegisterField cMute9To16{0, 14, 1};
constexpr VLK4RegisterField cCaptureBaseAddress = VLK4WholeRegister(1);
constexpr VLK4RegisterField cCaptureWriteOffset = VLK4WholeRegister(2);
constexpr VLK4RegisterField cBurstWrapCount = VLK4WholeRegister(3);
constexpr VLK4RegisterField cPlaybackBaseAddress = VLK4WholeRegister(4);
// Seven stream registers fill words 5 to 11, just below the erase offset at 12. The read heads
// repeat the pattern at 17 to 23, below the erase head at 24.
constexpr unsigned cFirstStreamReadOffset = 5;
constexpr VLK4RegisterField cEraseWriteOffset = VLK4WholeRegister(12);
constexpr VLK4RegisterField cCaptureWriteHead = VLK4WholeRegister(16);
constexpr unsigned cFirstStreamReadHead = 17;
constexpr VLK4RegisterField cEraseWriteHead = VLK4WholeRegister(24);
constexpr VLK4RegisterField cAudioClockLow = VLK4WholeRegister(25);
constexpr VLK4RegisterField cAudioClockHigh = VLK4WholeRegister(26);
constexpr VLK4RegisterField cEmbeddedStatus = VLK4WholeRegister(27);
constexpr VLK4RegisterField cVolumeControl = VLK4WholeRegister(28);
constexpr unsigned cFirstChannelLevel = 29;
// Two channels share a word, so eight words carry all sixteen levels.
constexpr unsigned cChannelLevelWords = 8;
// "CrossPoint": one bit per monitor output, headphone first.
constexpr unsigned cCrossPoint = 48;
constexpr VLK4RegisterField cAnalogControl = VLK4WholeRegister(62);
constexpr VLK4RegisterField cHeadphoneGain{62, 0, 6};
// Both input gains, written together in their place: left at bit 8, right at bit 16.
constexpr uint32_t cInputGainsMask = 0x3F3F00;
constexpr VLK4RegisterField cAudioSourceCode{63, 0, 8};
constexpr VLK4RegisterField cHeadphoneSourceCode{63, 8, 3};
constexpr VLK4RegisterField cAnalogInputGainCode{63, 12, 2};
constexpr VLK4RegisterField cAnalogEE{63, 16, 1};

// The control bits a slot's playback tasks switch: playback, erase, wrap timer, pause and pass-through.
constexpr uint32_t cPlaybackTaskMask = 0x6E;
constexpr uint32_t cCaptureTaskMask = 0x1;
constexpr uint32_t cPlaybackOn = 0x2;
constexpr uint32_t cAll = 0xFFFFFFFFu;
// The states a slot's tasks run in unless it resynchronises, and the phases of the stop and of the
// offset writes and restart.
constexpr uint32_t cNormalStates = 0x63;
constexpr uint32_t cStopPhases = 0x63;
// The two phase masks share no bit (0x63 & 0x0C = 0), so no phase both stops the block and
// restarts it.
constexpr uint32_t cRestartPhases = 0x0C;
constexpr uint32_t cTaskWrite = 1;
constexpr uint32_t cTaskRead = 2;

constexpr uint32_t cLevelMaximum = 255;
constexpr uint32_t cInputLevelMaximum = 0x7FFF;
constexpr uint32_t cGainMaximum = 63;

// The format features by format index; cNoFeature for the indexes no block supports.
constexpr _VLK4Feature cAudioFormatFeatures[cVLK4AudioFormatCount] = {
    VLK4FeatureWidget::cNoFeature,
    VLK4FeatureWidget::cNoFeature,
    VLK4FeatureWidget::cNoFeature,
    VLK4_Feature_AudioBufferWidget_VLK4_AudioFormat_8Channel_48kHz,
    VLK4_Feature_AudioBufferWidget_VLK4_AudioFormat_16Channel_48kHz,
    VLK4FeatureWidget::cNoFeature,
    VLK4FeatureWidget::cNoFeature,
    VLK4_Feature_AudioBufferWidget_VLK4_AudioFormat_8Channel_96kHz,
    VLK4_Feature_AudioBufferWidget_VLK4_AudioFormat_16Channel_96kHz,
};
// A feature's position is the format's number, because ReadFormats uses the index as the format.
// Entries must therefore stay in the order of the enumeration.
constexpr _VLK4Feature cSampleFormatFeatures[cVLK4SampleFormatCount] = {
    VLK4FeatureWidget::cNoFeature,
    VLK4_Feature_AudioBufferWidget_SampleFormat_1Sample_32Bit,
    VLK4_Feature_AudioBufferWidget_SampleFormat_4Sample_24Bit,
};

// Analog input gain 1 to 4 by hardware code, and back.
constexpr uint32_t cAnalogGainCodes[4] = {0, 1, 3, 2};
// This is the inverse of the table above and must change with it: gain 4 has code 2 and gain 3 has
// code 3, so entry 2 here is gain 4.
constexpr VLK4AudioAnalogInputGain cAnalogGainsByCode[4] = {
    VLK4_AudioAnalogInputGain_1, VLK4_AudioAnalogInputGain_2, VLK4_AudioAnalogInputGain_4,
    VLK4_AudioAnalogInputGain_3};

// Flags over format indexes from their features: a value other than 0 supports the format, one above 1
// makes it the default, the highest index winning. False when no default was named.
template <size_t Count>
bool ReadFormats(VLK4DeviceFeatures* features, const _VLK4Feature (&byIndex)[Count], unsigned long instance,
                 bool (&supported)[Count], uint32_t& fallback)
{
    // When no value exceeds 1 the fallback is left as the caller set it, and the false result is
    // what tells the caller not to use it.
    bool found = false;
    for (uint32_t index = 0; index < Count; index++)
    {
        supported[index] = false;
        if (byIndex[index] == VLK4FeatureWidget::cNoFeature)
        {
            continue;
        }
        const int64_t value = features->QueryInteger(byIndex[index], static_cast<uint32_t>(instance));
        // With value 1 at index 4 and value 2 at index 8, both formats are supported and 8 becomes
        // the default.
        supported[index] = value != 0;
        if (value > 1)
        {
            fallback = index;
            found = true;
        }
    }
    return found;
}

} // namespace

// The zeroes serve as markers: a burst size of 0 means not initialised and a ring size of 0 means
// no sequence prepared. Methods test for them before dividing.
VLK4AudioBufferWidget::VLK4AudioBufferWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioBufferWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_AudioBufferVirtual),
      mRegisterBase(0), mVirtualRegisterBase(0), mBurstSize(0), mNumPlayStreams(0), mAudioFormats{},
      mSampleFormats{}, mStreamRegisters{}, mCaptureWriteOffset(0), mEraseWriteOffset(0), mEraseDistance(0),
      mCaptureBufferAddress(0), mPlaybackBufferAddress(0), mRingSize(0), mVideoRate(VLK4_VideoRate_Unknown),
      mStreamReadOffsets{}
{
    // A usable format until Initialize puts the device's own default in its place.
    mRingConfiguration.SetDefaultFormat(VLK4_AudioFormat_16Channel_48kHz, VLK4_SampleFormat_1Sample_32Bit);
}

VLK4AudioBufferWidget::~VLK4AudioBufferWidget() = default;

// Reads the block's properties from the device features and fails when one that later arithmetic
// depends on is missing. The base class runs first because it supplies the feature list and the
// register offsets used here.
EKVStatus VLK4AudioBufferWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The counts must exceed the instance number, so instance 1 needs at least two values in each
    // list.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_AudioBufferVirtual) <= instance ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_AudioBufferWidget_BurstSize) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    mVirtualRegisterBase = static_cast<uint32_t>(mVirtualRegisterOffset);
    mBurstSize = static_cast<uint32_t>(mpDeviceFeatures->QueryInteger(VLK4_Feature_AudioBufferWidget_BurstSize, 0));
    // Byte counts are divided by the burst size throughout, so zero cannot be accepted.
    if (mBurstSize == 0)
    {
        return EKV_STATUS_FAILED;
    }
    uint32_t audioFormat = 0;
    // A block that names no default format is refused, as there would be nothing to configure the
    // ring with.
    if (!ReadFormats(mpDeviceFeatures, cAudioFormatFeatures, instance, mAudioFormats, audioFormat))
    {
        return EKV_STATUS_FAILED;
    }
    uint32_t sampleFormat = 0;
    if (!ReadFormats(mpDeviceFeatures, cSampleFormatFeatures, instance, mSampleFormats, sampleFormat))
    {
        return EKV_STATUS_FAILED;
    }
    mRingConfiguration.SetDefaultFormat(static_cast<VLK4AudioFormat>(audioFormat),
                                        static_cast<VLK4SampleFormat>(sampleFormat));
    mNumPlayStreams =
        static_cast<uint32_t>(mpDeviceFeatures->QueryInteger(VLK4_Feature_AudioBufferWidget_NumPlayStreams, 0));
    if (mNumPlayStreams == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // One table holds absolute register numbers, offsets in the first half and heads in the
    // second. Stream index 2 has its offset at base + 7 in entry 2 and its head at base + 19 in
    // entry 9.
    for (unsigned i = 0; i < cStreamRegisters; i++)
    {
        mStreamRegisters[i] = mRegisterBase + cFirstStreamReadOffset + i;
        mStreamRegisters[cStreamRegisters + i] = mRegisterBase + cFirstStreamReadHead + i;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioBufferRegisterIndex);
}

EKVStatus VLK4AudioBufferWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Read(mpRegisterCache, mRegisterBase, value);
}

EKVStatus VLK4AudioBufferWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Write(mpRegisterCache, mRegisterBase, value);
}

// The flag is assigned only after a successful read, so on failure the caller's value stands.
EKVStatus VLK4AudioBufferWidget::ReadFlag(const VLK4RegisterField& field, bool& value)
{
    unsigned bit = 0;
    const EKVStatus status = ReadField(field, bit);
    if (status > 0)
    {
        value = bit != 0;
    }
    return status;
}

// Takes an absolute register number, unlike WriteField, which adds the block's base. The entries
// of mStreamRegisters already include the base and must come through here.
EKVStatus VLK4AudioBufferWidget::WriteRegister(uint32_t reg, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpRegisterCache->RegisterWrite(reg, value, cAll, 0);
}

EKVStatus VLK4AudioBufferWidget::ReadRegister(uint32_t reg, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(reg, &read, cAll, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// The division drops a partial burst without an error: with 128-byte bursts, 1000 bytes are stored
// as 7 and GetBursts returns 896.
EKVStatus VLK4AudioBufferWidget::SetBursts(const VLK4RegisterField& field, unsigned bytes)
{
    if (mBurstSize == 0)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    return WriteField(field, bytes / mBurstSize);
}

// The output is assigned only when the read succeeds.
EKVStatus VLK4AudioBufferWidget::GetBursts(const VLK4RegisterField& field, unsigned& bytes)
{
    if (mBurstSize == 0)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    unsigned bursts = 0;
    const EKVStatus status = ReadField(field, bursts);
    if (status < 1)
    {
        return status;
    }
    bytes = bursts * mBurstSize;
    return EKV_STATUS_SUCCESS;
}

// Translates a stream to its position in the register table. The limit is the number of registers,
// not of streams the device plays, so callers that care about the latter must also compare with
// PlayStreams, as WriteState does.
EKVStatus VLK4AudioBufferWidget::StreamIndex(VLK4AudioStream stream, unsigned& index)
{
    if (mpAudioStreamMap == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    uint32_t value = 0;
    const EKVStatus status = mpAudioStreamMap->MapAudioStream(stream, value);
    if (status < 1)
    {
        return status;
    }
    // A larger index would run from the offsets into the heads, or past the end of the table.
    if (value >= cStreamRegisters)
    {
        return EKV_STATUS_FAILED;
    }
    index = value;
    return EKV_STATUS_SUCCESS;
}

// Bounds the stream loops of the sequence methods and fixes the layout of the playback tasks, so
// writing and reading tasks agree on the positions.
unsigned VLK4AudioBufferWidget::PlayStreams() const
{
    // Seven stream registers exist; a larger count names nothing more.
    return std::min<unsigned>(mNumPlayStreams, cStreamRegisters);
}

// All checks come before the record is stored, so a rejected configuration changes neither the
// member nor the registers. Once stored it stays, even when WriteState then fails part way.
EKVStatus VLK4AudioBufferWidget::SetConfiguration(VLK4RingBufferConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4AudioFormat audioFormat = VLK4_AudioFormat_Unknown;
    EKVStatus status = configuration->GetAudioFormat(audioFormat);
    if (status < 1)
    {
        return status;
    }
    VLK4SampleFormat sampleFormat = VLK4_SampleFormat_Unknown;
    status = configuration->GetSampleFormat(sampleFormat);
    if (status < 1)
    {
        return status;
    }
    // The range tests must come first, since the values index the support tables.
    if (audioFormat >= cVLK4AudioFormatCount || !mAudioFormats[audioFormat] ||
        sampleFormat >= cVLK4SampleFormatCount || !mSampleFormats[sampleFormat])
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    unsigned burst = 0;
    status = configuration->GetAudioBurstSize(burst);
    if (status < 1)
    {
        return status;
    }
    // Offsets are divided by the device's burst size, so a record laid out for another size would
    // land on wrong positions.
    if (burst != mBurstSize)
    {
        return EKV_STATUS_FAILED;
    }
    mRingConfiguration = *configuration;
    return WriteState();
}

// The state is refreshed before the null test: a call with null still updates mRingConfiguration,
// and a failed read is reported ahead of the missing pointer.
EKVStatus VLK4AudioBufferWidget::GetConfiguration(VLK4RingBufferConfiguration* configuration)
{
    const EKVStatus status = ReadState();
    if (status < 1)
    {
        return status;
    }
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    *configuration = mRingConfiguration;
    return EKV_STATUS_SUCCESS;
}

// Programs the hardware registers first and the virtual ones last, so the stored record is
// replaced only after the hardware writes have gone through. An error on the way leaves the
// registers written so far as they are.
EKVStatus VLK4AudioBufferWidget::WriteState()
{
    if (mBurstSize == 0)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    unsigned alignSize = 0;
    EKVStatus status = mRingConfiguration.GetRingAlignSize(alignSize);
    if (status < 1)
    {
        return status;
    }
    // A size of 0 would become 0 - 1 in the wrap count, which is the largest unsigned value.
    if (alignSize == 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The register holds the number of bursts less one: 65536 bytes in 128-byte bursts are 512
    // bursts, written as 511. GetRingBufferSize adds the one back.
    status = WriteField(cBurstWrapCount, alignSize / mBurstSize - 1);
    if (status < 1)
    {
        return status;
    }
    uint32_t address = 0;
    mRingConfiguration.GetCaptureBufferAddress(address);
    status = WriteField(cCaptureBaseAddress, address);
    if (status < 1)
    {
        return status;
    }
    unsigned offset = 0;
    status = mRingConfiguration.GetCaptureAlignOffset(offset);
    if (status < 1)
    {
        return status;
    }
    status = WriteField(cCaptureWriteOffset, offset / mBurstSize);
    if (status < 1)
    {
        return status;
    }
    mRingConfiguration.GetPlaybackBufferAddress(address);
    status = WriteField(cPlaybackBaseAddress, address);
    if (status < 1)
    {
        return status;
    }
    // Counting starts at 1, so stream value 0 is left out.
    for (uint32_t value = 1; value < cVLK4AudioStreamCount; value++)
    {
        const auto stream = static_cast<VLK4AudioStream>(value);
        unsigned index = 0;
        // A stream the device does not map or play is passed over rather than treated as an error,
        // so one record can serve devices with different stream counts.
        if (StreamIndex(stream, index) < 1 || index >= PlayStreams())
        {
            continue;
        }
        status = mRingConfiguration.GetStreamAlignOffset(stream, offset);
        if (status < 1)
        {
            return status;
        }
        status = WriteRegister(mStreamRegisters[index], offset / mBurstSize);
        if (status < 1)
        {
            return status;
        }
    }
    return WriteVirtualState(&mRingConfiguration, mVirtualRegisterBase);
}

// The record comes from the virtual registers alone. Changes made through single setters such as
// SetRingBufferSize write only the hardware and do not appear in it.
EKVStatus VLK4AudioBufferWidget::ReadState()
{
    return ReadVirtualState(&mRingConfiguration, mVirtualRegisterBase);
}

// Sequence tasks switch this same bit through cCaptureTaskMask, so a call during a running
// sequence competes with them.
EKVStatus VLK4AudioBufferWidget::SetCaptureEnable(bool enable)
{
    return WriteField(cCaptureEnable, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetCaptureEnable(bool& enable)
{
    return ReadFlag(cCaptureEnable, enable);
}

// This bit is also switched by the playback tasks, which clear it in the stop phases and set it
// again in the restart phases.
EKVStatus VLK4AudioBufferWidget::SetPlaybackEnable(bool enable)
{
    return WriteField(cPlaybackEnable, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetPlaybackEnable(bool& enable)
{
    return ReadFlag(cPlaybackEnable, enable);
}

// The bit lies inside cPlaybackTaskMask, and both the stop and the restart task write it as 0, so
// pass-through does not last through a playback sequence. The same holds for the erase and wrap
// counter switches.
EKVStatus VLK4AudioBufferWidget::SetPassThroughEnable(bool enable)
{
    return WriteField(cPassThrough, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetPassThroughEnable(bool& enable)
{
    return ReadFlag(cPassThrough, enable);
}

EKVStatus VLK4AudioBufferWidget::SetOutputMute(bool mute)
{
    return WriteField(cPlaybackMute, mute ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetOutputMute(bool& mute)
{
    return ReadFlag(cPlaybackMute, mute);
}

EKVStatus VLK4AudioBufferWidget::SetCaptureTone(bool enable)
{
    return WriteField(cCaptureTone, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetCaptureTone(bool& enable)
{
    return ReadFlag(cCaptureTone, enable);
}

EKVStatus VLK4AudioBufferWidget::SetCaptureSDIClock(bool enable)
{
    return WriteField(cUseSDIClock, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetCaptureSDIClock(bool& enable)
{
    return ReadFlag(cUseSDIClock, enable);
}

// Heads are returned as the register holds them, without the burst conversion the offsets need.
// Drift relies on that when it compares a head with a byte position.
EKVStatus VLK4AudioBufferWidget::GetCaptureWriteHead(unsigned& bytes)
{
    return ReadField(cCaptureWriteHead, bytes);
}

EKVStatus VLK4AudioBufferWidget::SetAudioSource(VLK4AudioSource source)
{
    if (mpAudioSourceMap == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    uint32_t code = 0;
    // The source field is written only after the mapping succeeds, so an unmapped source leaves
    // the current selection in place.
    const EKVStatus status = mpAudioSourceMap->MapAudioSource(source, code);
    if (status < 1)
    {
        return status;
    }
    return WriteField(cAudioSourceCode, code);
}

EKVStatus VLK4AudioBufferWidget::GetAudioSource(VLK4AudioSource& source)
{
    if (mpAudioSourceMap == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned code = 0;
    EKVStatus status = ReadField(cAudioSourceCode, code);
    if (status < 1)
    {
        return status;
    }
    VLK4AudioSource mapped = VLK4_AudioSource_Unused;
    // The argument type picks the direction of the lookup: an integer code yields a source here,
    // while SetAudioSource passes a source and gets a code. The local keeps the caller's value
    // intact on failure.
    status = mpAudioSourceMap->MapAudioSource(static_cast<uint32_t>(code), mapped);
    if (status < 1)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferWidget::GetEmbeddedChannelStatus(unsigned& status)
{
    return ReadField(cEmbeddedStatus, status);
}

EKVStatus VLK4AudioBufferWidget::GetStreamReadHead(VLK4AudioStream stream, unsigned& bytes)
{
    unsigned index = 0;
    const EKVStatus status = StreamIndex(stream, index);
    if (status < 1)
    {
        return status;
    }
    // The heads occupy the second half of the table, hence the added cStreamRegisters.
    return ReadRegister(mStreamRegisters[cStreamRegisters + index], bytes);
}

EKVStatus VLK4AudioBufferWidget::SetEraseWriteOffset(unsigned bytes)
{
    return SetBursts(cEraseWriteOffset, bytes);
}

EKVStatus VLK4AudioBufferWidget::GetEraseWriteOffset(unsigned& bytes)
{
    return GetBursts(cEraseWriteOffset, bytes);
}

EKVStatus VLK4AudioBufferWidget::GetEraseWriteHead(unsigned& bytes)
{
    return ReadField(cEraseWriteHead, bytes);
}

EKVStatus VLK4AudioBufferWidget::GetAudioTime(long long& time)
{
    // The clock counts while it is read: high, low and high again, so that a carry between the two reads
    // of the low word is seen and the low word read again under the new high word. Reading the low word
    // once after a high word that did not yet carry would put the clock 2^32 samples back.
    unsigned high = 0;
    EKVStatus status = ReadField(cAudioClockHigh, high);
    if (status < 1)
    {
        return status;
    }
    unsigned low = 0;
    status = ReadField(cAudioClockLow, low);
    if (status < 1)
    {
        return status;
    }
    unsigned again = 0;
    status = ReadField(cAudioClockHigh, again);
    if (status < 1)
    {
        return status;
    }
    // Suppose the clock passes 0xFFFFFFFF after the first read: high is 0, low comes back as 2,
    // and the second high is 1. Reading low again, say 5, gives 0x100000005 rather than 2. One
    // repeat is enough, as the next carry is 2^32 counts away.
    if (again != high)
    {
        high = again;
        status = ReadField(cAudioClockLow, low);
        if (status < 1)
        {
            return status;
        }
    }
    // Widening before the shift matters: shifting a 32-bit value by 32 is undefined.
    time = static_cast<long long>((static_cast<uint64_t>(high) << 32) | low);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferWidget::SetEraseEnable(bool enable)
{
    return WriteField(cEraseEnable, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetEraseEnable(bool& enable)
{
    return ReadFlag(cEraseEnable, enable);
}

EKVStatus VLK4AudioBufferWidget::SetWrapCounterEnable(bool enable)
{
    return WriteField(cWrapTimer, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetWrapCounterEnable(bool& enable)
{
    return ReadFlag(cWrapTimer, enable);
}

EKVStatus VLK4AudioBufferWidget::SetRingBufferSize(unsigned bytes)
{
    if (mBurstSize == 0)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    // Less than one burst would count -1 bursts: the hardware would take the whole address space.
    if (bytes < mBurstSize)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // A partial burst is dropped: 1000 bytes in 128-byte bursts are 7 bursts, written as 6, and
    // read back as 896.
    return WriteField(cBurstWrapCount, bytes / mBurstSize - 1);
}

EKVStatus VLK4AudioBufferWidget::GetRingBufferSize(unsigned& bytes)
{
    if (mBurstSize == 0)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    unsigned count = 0;
    const EKVStatus status = ReadField(cBurstWrapCount, count);
    if (status < 1)
    {
        return status;
    }
    // The register stores one burst less than the ring has, so a count of 0 still means a ring of
    // one burst.
    bytes = (count + 1) * mBurstSize;
    return EKV_STATUS_SUCCESS;
}

// Buffer addresses go to the register as given, not divided by the burst size as offsets are.
EKVStatus VLK4AudioBufferWidget::SetCaptureBufferAddress(unsigned address)
{
    return WriteField(cCaptureBaseAddress, address);
}

EKVStatus VLK4AudioBufferWidget::GetCaptureBufferAddress(unsigned& address)
{
    return ReadField(cCaptureBaseAddress, address);
}

// PrepareSequence takes this offset as the distance the capture position keeps from each slot, so
// it must be set beforehand. A later change does not reach the tasks, and ReleaseSequence
// overwrites it with the saved one.
EKVStatus VLK4AudioBufferWidget::SetCaptureWriteOffset(unsigned bytes)
{
    return SetBursts(cCaptureWriteOffset, bytes);
}

EKVStatus VLK4AudioBufferWidget::GetCaptureWriteOffset(unsigned& bytes)
{
    return GetBursts(cCaptureWriteOffset, bytes);
}

EKVStatus VLK4AudioBufferWidget::SetPlaybackBufferAddress(unsigned address)
{
    return WriteField(cPlaybackBaseAddress, address);
}

EKVStatus VLK4AudioBufferWidget::GetPlaybackBufferAddress(unsigned& address)
{
    return ReadField(cPlaybackBaseAddress, address);
}

// The offset is what PrepareSequence saves as this stream's distance from the slot position, so it
// takes effect in a sequence only when set before the preparation. The division is done here and
// not in SetBursts because the stream table holds register numbers rather than fields.
EKVStatus VLK4AudioBufferWidget::SetStreamReadOffset(VLK4AudioStream stream, unsigned bytes)
{
    unsigned index = 0;
    const EKVStatus status = StreamIndex(stream, index);
    if (status < 1)
    {
        return status;
    }
    if (mBurstSize == 0)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    return WriteRegister(mStreamRegisters[index], bytes / mBurstSize);
}

EKVStatus VLK4AudioBufferWidget::GetStreamReadOffset(VLK4AudioStream stream, unsigned& bytes)
{
    unsigned index = 0;
    EKVStatus status = StreamIndex(stream, index);
    if (status < 1)
    {
        return status;
    }
    // Checked after the mapping, so an unknown stream is reported ahead of a missing burst size.
    if (mBurstSize == 0)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    unsigned bursts = 0;
    status = ReadRegister(mStreamRegisters[index], bursts);
    if (status < 1)
    {
        return status;
    }
    bytes = bursts * mBurstSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferWidget::SetTimeStampEnable(bool enable)
{
    return WriteField(cTimeStamp, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetTimeStampEnable(bool& enable)
{
    return ReadFlag(cTimeStamp, enable);
}

EKVStatus VLK4AudioBufferWidget::SetEmbedResetEnable(bool enable)
{
    return WriteField(cEmbedReset, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetEmbedResetEnable(bool& enable)
{
    return ReadFlag(cEmbedReset, enable);
}

EKVStatus VLK4AudioBufferWidget::SetSampleEndian(bool big)
{
    return WriteField(cSampleEndian, big ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetSampleEndian(bool& big)
{
    return ReadFlag(cSampleEndian, big);
}

EKVStatus VLK4AudioBufferWidget::SetMuteChannel3to16(bool mute)
{
    return WriteField(cMute3To16, mute ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetMuteChannel3to16(bool& mute)
{
    return ReadFlag(cMute3To16, mute);
}

EKVStatus VLK4AudioBufferWidget::SetMuteChannel9to16(bool mute)
{
    return WriteField(cMute9To16, mute ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetMuteChannel9to16(bool& mute)
{
    return ReadFlag(cMute9To16, mute);
}

// The ranges are filled in before the register is read, so after a failed read the record holds
// zero levels with valid limits.
EKVStatus VLK4AudioBufferWidget::GetVolumeLevel(VLK4AudioVolumeLevel* level)
{
    if (level == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    *level = {{0, 0, cLevelMaximum}, {0, 0, cLevelMaximum}, {0, 0, cLevelMaximum}};
    unsigned word = 0;
    const EKVStatus status = ReadField(cVolumeControl, word);
    if (status < 1)
    {
        return status;
    }
    // One read supplies all three levels. A word of 0x40302010 gives headphone 0x40, left
    // microphone 0x30 and right microphone 0x20; the lowest byte is not used.
    level->micLeft.value = (word >> 16) & 0xFF;
    level->micRight.value = (word >> 8) & 0xFF;
    level->headphone.value = (word >> 24) & 0xFF;
    return EKV_STATUS_SUCCESS;
}

// Fills the record word by word, so a read that fails part way leaves the channels before it
// updated and the later ones as they were.
EKVStatus VLK4AudioBufferWidget::GetInputLevel(VLK4AudioInputLevel* level)
{
    if (level == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    level->minimum = 0;
    level->maximum = cInputLevelMaximum;
    for (unsigned k = 0; k < cChannelLevelWords; k++)
    {
        unsigned word = 0;
        const EKVStatus status = ReadField(VLK4WholeRegister(cFirstChannelLevel + k), word);
        if (status < 1)
        {
            return status;
        }
        // The lower half belongs to the earlier channel. For k = 3, word 32 fills entries 6 and 7,
        // which are channels 7 and 8.
        level->channel[2 * k] = word & 0xFFFF;
        level->channel[2 * k + 1] = word >> 16;
    }
    return EKV_STATUS_SUCCESS;
}

// Gains and switches are taken from one read and so belong to the same moment. The record is
// untouched when that read fails.
EKVStatus VLK4AudioBufferWidget::GetInputGain(VLK4AudioInputGain* gain)
{
    if (gain == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned word = 0;
    const EKVStatus status = ReadField(cAnalogControl, word);
    if (status < 1)
    {
        return status;
    }
    // Each gain has six bits, which is where the maximum of 63 comes from.
    gain->left = {(word >> 8) & 0x3F, 0, cGainMaximum};
    gain->right = {(word >> 16) & 0x3F, 0, cGainMaximum};
    gain->micLeft = (word & (1u << 24)) != 0;
    gain->micRight = (word & (1u << 25)) != 0;
    gain->phantomLeft = (word & (1u << 26)) != 0;
    gain->phantomRight = (word & (1u << 27)) != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferWidget::SetInputGain(unsigned left, unsigned right)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Both gains go out in one write. Left 10 and right 20 make 0x140A00, and the mask keeps the
    // headphone gain in bits 0 to 5 and the microphone and phantom bits 24 to 27 unchanged. Values
    // above 63 lose their upper bits, so 64 is written as 0.
    return mpRegisterCache->RegisterWrite(mRegisterBase + cAnalogControl.word,
                                          (right & 0x3F) << 16 | (left & 0x3F) << 8, cInputGainsMask, 0);
}

EKVStatus VLK4AudioBufferWidget::SetHeadphoneSource(VLK4AudioHeadphoneSource source)
{
    if (source < VLK4_AudioHeadphoneSource_1 || source > VLK4_AudioHeadphoneSource_8)
    {
        return EKV_STATUS_FAILED;
    }
    // Sources count from 1 and codes from 0; the range test above keeps the result within the
    // three-bit field.
    return WriteField(cHeadphoneSourceCode, source - 1);
}

EKVStatus VLK4AudioBufferWidget::GetHeadphoneSource(VLK4AudioHeadphoneSource& source)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cHeadphoneSourceCode, code);
    if (status > 0)
    {
        // A three-bit code plus one lies between 1 and 8, so the cast yields a named source.
        source = static_cast<VLK4AudioHeadphoneSource>(code + 1);
    }
    return status;
}

// The limits are set before the read and remain in the record even when it fails.
EKVStatus VLK4AudioBufferWidget::GetHeadphoneGain(VLK4AudioHeadphoneGain* gain)
{
    if (gain == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    gain->gain.minimum = 0;
    gain->gain.maximum = cGainMaximum;
    return ReadField(cHeadphoneGain, gain->gain.value);
}

EKVStatus VLK4AudioBufferWidget::SetHeadphoneGain(unsigned gain)
{
    // Only the lowest six bits are kept, so 64 turns into 0 instead of being rejected.
    return WriteField(cHeadphoneGain, gain & 0x3F);
}

EKVStatus VLK4AudioBufferWidget::SetHDMIOutputChannels(VLK4AudioHDMIOutputChannels channels)
{
    // The value is tested by name because the write below would otherwise treat anything that is
    // not High8 as the lower eight channels.
    if (channels != VLK4_AudioHDMIOutputChannels_Low8 && channels != VLK4_AudioHDMIOutputChannels_High8)
    {
        return EKV_STATUS_FAILED;
    }
    return WriteField(cHDMIGroup, channels == VLK4_AudioHDMIOutputChannels_High8 ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetHDMIOutputChannels(VLK4AudioHDMIOutputChannels& channels)
{
    unsigned bit = 0;
    const EKVStatus status = ReadField(cHDMIGroup, bit);
    if (status > 0)
    {
        channels = bit != 0 ? VLK4_AudioHDMIOutputChannels_High8 : VLK4_AudioHDMIOutputChannels_Low8;
    }
    return status;
}

EKVStatus VLK4AudioBufferWidget::SetAnalogInputGain(VLK4AudioAnalogInputGain gain)
{
    // The gain indexes a table of four after subtracting one, so values outside 1 to 4 must be
    // stopped here.
    if (gain < VLK4_AudioAnalogInputGain_1 || gain > VLK4_AudioAnalogInputGain_4)
    {
        return EKV_STATUS_FAILED;
    }
    return WriteField(cAnalogInputGainCode, cAnalogGainCodes[gain - 1]);
}

EKVStatus VLK4AudioBufferWidget::GetAnalogInputGain(VLK4AudioAnalogInputGain& gain)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cAnalogInputGainCode, code);
    if (status > 0)
    {
        // The codes do not follow the gain order, so the inverse table is needed; the mask keeps
        // the index inside its four entries.
        gain = cAnalogGainsByCode[code & 3];
    }
    return status;
}

EKVStatus VLK4AudioBufferWidget::SetAnalogEE(bool enable)
{
    return WriteField(cAnalogEE, enable ? 1 : 0);
}

EKVStatus VLK4AudioBufferWidget::GetAnalogEE(bool& enable)
{
    return ReadFlag(cAnalogEE, enable);
}

EKVStatus VLK4AudioBufferWidget::SetCrossPointSource(VLK4AudioCrossPointOutput output,
                                                     VLK4AudioCrossPointInput input)
{
    if (output < VLK4_AudioCrossPointOutput_Headphone || output > VLK4_AudioCrossPointOutput_HDMI2)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    // The headphone offers the input signal for code 0, the HDMI outputs stream 1; both stream 2 for 1.
    const VLK4AudioCrossPointInput zero = output == VLK4_AudioCrossPointOutput_Headphone
                                              ? VLK4_AudioCrossPointInput_Signal
                                              : VLK4_AudioCrossPointInput_Stream1;
    // An input the chosen output does not offer is refused: stream 1 for the headphone, and the
    // direct signal for either HDMI output.
    if (input != zero && input != VLK4_AudioCrossPointInput_Stream2)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    // Outputs count from 1, so the headphone uses bit 0, HDMI1 bit 1 and HDMI2 bit 2 of the same
    // word.
    const VLK4RegisterField bit{cCrossPoint, output - 1, 1};
    return WriteField(bit, input == zero ? 0 : 1);
}

EKVStatus VLK4AudioBufferWidget::GetCrossPointSource(VLK4AudioCrossPointOutput output,
                                                     VLK4AudioCrossPointInput& input)
{
    if (output < VLK4_AudioCrossPointOutput_Headphone || output > VLK4_AudioCrossPointOutput_HDMI2)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    const VLK4RegisterField bit{cCrossPoint, output - 1, 1};
    unsigned code = 0;
    const EKVStatus status = ReadField(bit, code);
    if (status < 1)
    {
        return status;
    }
    // A set bit means stream 2 for all three outputs; only the meaning of a clear bit depends on
    // which output is asked about.
    if (code != 0)
    {
        input = VLK4_AudioCrossPointInput_Stream2;
    }
    else
    {
        input = output == VLK4_AudioCrossPointOutput_Headphone ? VLK4_AudioCrossPointInput_Signal
                                                               : VLK4_AudioCrossPointInput_Stream1;
    }
    return EKV_STATUS_SUCCESS;
}

// Stops the chosen direction and takes its register offsets as the baseline for the slots' tasks
// and for the later release. The caller's four outputs are assigned only after the reads have
// succeeded. The ring size and frame rate members are shared by capture and playback, so the
// latest preparation sets them for both.
EKVStatus VLK4AudioBufferWidget::PrepareSequence(bool capture, int64_t rateNumerator, int64_t rateDenominator,
                                                 unsigned& ringAddress, unsigned& ringSize,
                                                 unsigned& sampleSize, unsigned& numStreams)
{
    VLK4AudioFormat format = VLK4_AudioFormat_Unknown;
    EKVStatus status = mRingConfiguration.GetAudioFormat(format);
    if (status < 1)
    {
        return status;
    }
    unsigned bytes = 0;
    mRingConfiguration.GetBytesPerBufferSample(bytes);
    // The time base serves GetSequenceSamples when the frame rate is not one of the known video
    // rates.
    mTimeBase.SetFrameRate(rateNumerator, rateDenominator);
    mTimeBase.SetAudioRate(VLK4AudioFormatInfo::GetSamplesPerSecond(VLK4AudioFormatInfo::GetAudioRate(format)));
    mVideoRate = VLK4_VideoRate_Unknown;
    // The rate is narrowed to 32 bits for the lookup, so negative or very large terms skip it and
    // leave the rate unknown rather than being cut to a different value.
    if (rateNumerator >= 0 && rateNumerator <= 0x0FFFFFFF && rateDenominator >= 0 &&
        rateDenominator <= 0x0FFFFFFF)
    {
        mVideoRate = VLK4VideoFormatInfo::GetVideoRate(static_cast<uint32_t>(rateNumerator),
                                                       static_cast<uint32_t>(rateDenominator));
    }
    unsigned size = 0;
    if (capture)
    {
        // Capture is stopped before the offset is read. Each later step runs only while the status
        // is positive, so the first failure is the one returned.
        status = SetCaptureEnable(false);
        if (status > 0)
        {
            status = GetCaptureWriteOffset(mCaptureWriteOffset);
        }
        if (status > 0)
        {
            status = GetCaptureBufferAddress(mCaptureBufferAddress);
        }
        if (status > 0)
        {
            status = GetRingBufferSize(size);
        }
        if (status < 1)
        {
            return status;
        }
        mRingSize = size;
        ringAddress = mCaptureBufferAddress;
        numStreams = 1;
    }
    else
    {
        status = SetPlaybackEnable(false);
        if (status < 1)
        {
            return status;
        }
        if (mBurstSize == 0)
        {
            return EKV_STATUS_NOT_OPEN;
        }
        // These byte offsets are the distances each stream keeps from the slot position, and also
        // what ReleaseSequence writes back.
        for (unsigned i = 0; i < PlayStreams(); i++)
        {
            unsigned bursts = 0;
            status = ReadRegister(mStreamRegisters[i], bursts);
            if (status < 1)
            {
                return status;
            }
            mStreamReadOffsets[i] = bursts * mBurstSize;
        }
        // Saved only for the release. During the sequence the erase position follows
        // mEraseDistance instead.
        status = GetEraseWriteOffset(mEraseWriteOffset);
        if (status > 0)
        {
            status = GetPlaybackBufferAddress(mPlaybackBufferAddress);
        }
        if (status > 0)
        {
            status = GetRingBufferSize(size);
        }
        if (status < 1)
        {
            return status;
        }
        SetEraseEnable(false);
        SetPlaybackEnable(false);
        mRingSize = size;
        // The erase position is kept half a ring from the slot position, as far as it can be from
        // it in both directions: 32768 bytes in a ring of 65536.
        mEraseDistance = size / 2;
        ringAddress = mPlaybackBufferAddress;
        numStreams = mNumPlayStreams;
    }
    ringSize = mRingSize;
    sampleSize = bytes;
    return EKV_STATUS_SUCCESS;
}

// Stops the direction before restoring its offsets, so they do not move under a running stream.
// PrepareSequence must have run for the same direction, otherwise the initial zeroes are written
// as offsets.
EKVStatus VLK4AudioBufferWidget::ReleaseSequence(bool capture)
{
    if (capture)
    {
        const EKVStatus status = SetCaptureEnable(false);
        if (status < 1)
        {
            return status;
        }
        return SetCaptureWriteOffset(mCaptureWriteOffset);
    }
    EKVStatus status = SetPlaybackEnable(false);
    if (status < 1)
    {
        return status;
    }
    if (mBurstSize == 0)
    {
        return EKV_STATUS_NOT_OPEN;
    }
    for (unsigned i = 0; i < PlayStreams(); i++)
    {
        // The saved offset was a whole number of bursts, so this division returns exactly the
        // register value that was read.
        status = WriteRegister(mStreamRegisters[i], mStreamReadOffsets[i] / mBurstSize);
        if (status < 1)
        {
            return status;
        }
    }
    return SetEraseWriteOffset(mEraseWriteOffset);
}

// Capture needs a stop, an offset, a restart and one head read. Playback has an offset and a head
// read per stream plus four more: stop, erase offset, restart and erase head, so two streams make
// 8 tasks and seven make 18. The layout in WriteSequenceTasks must keep to this count.
EKVStatus VLK4AudioBufferWidget::GetSequenceNumTasks(bool capture, unsigned& count)
{
    count = capture ? 4 : 2 * PlayStreams() + 4;
    return EKV_STATUS_SUCCESS;
}

// The widget adds no delay of its own: the depth is the track's advance, which is also the stage
// its tasks are given.
EKVStatus VLK4AudioBufferWidget::GetSequencePipelineDepth(bool /*capture*/, unsigned trackAdvance,
                                                          unsigned& depth)
{
    depth = trackAdvance;
    return EKV_STATUS_SUCCESS;
}

// A known video rate takes the count from the format's cadence for that frame number; other rates
// go through the time base.
EKVStatus VLK4AudioBufferWidget::GetSequenceSamples(bool /*capture*/, unsigned bufferNumber, unsigned& samples)
{
    if (mVideoRate != VLK4_VideoRate_Unknown)
    {
        return mRingConfiguration.GetSamplesPerCadenceFrame(mVideoRate, bufferNumber, samples);
    }
    const int64_t frame = bufferNumber;
    // The count is the difference of two aligned positions and not a rounded length per frame. One
    // frame's end is computed exactly as the next one's start, so rounding errors do not build up
    // over a long sequence.
    const int64_t end = mRingConfiguration.SampleAlign(mTimeBase.FramesToSamples(frame + 1, false));
    const int64_t start = mRingConfiguration.SampleAlign(mTimeBase.FramesToSamples(frame, false));
    samples = static_cast<unsigned>(end - start);
    return EKV_STATUS_SUCCESS;
}

// Turns a slot position and an offset into a burst number inside the ring. With a ring of 65536
// and 128-byte bursts, position 61440 plus offset 8192 wraps to 4096, which is burst 32. Ring and
// burst size must not be 0; WriteSequenceTasks tests both before calling.
uint32_t VLK4AudioBufferWidget::Target(unsigned position, uint32_t offset) const
{
    return mRingConfiguration.BurstAlign((position + offset + mRingSize) % mRingSize) / mBurstSize;
}

// Gives the signed distance in bytes from the head to where it was expected, taking the shorter
// way round the ring. A positive result means the head is behind. Signed 64-bit arithmetic lets
// the difference go below zero before it is folded back.
int VLK4AudioBufferWidget::Drift(unsigned position, uint32_t saved, uint32_t head) const
{
    const int64_t ring = mRingSize;
    int64_t expected = static_cast<int64_t>(position) + saved;
    // One subtraction is enough while position and offset each lie within the ring. A sum equal to
    // the ring stays as it is, and the folding below brings it to 0 against a head at 0.
    if (expected > ring)
    {
        expected -= ring;
    }
    int64_t difference = expected - head;
    // In a ring of 65536, an expected 4096 and a head at 64000 differ by -59904. That is beyond
    // half the ring, so adding 65536 gives 5632, the true lag across the wrap.
    if (difference > ring / 2)
    {
        difference -= ring;
    }
    else if (difference < -(ring / 2))
    {
        difference += ring;
    }
    return static_cast<int>(difference);
}

// Fills one slot's tasks in a fixed order: stop, offsets, restart, head reads. ReadSequenceTasks
// finds the heads by these positions, so both methods must change together. The caller's array
// needs room for the number GetSequenceNumTasks reports.
EKVStatus VLK4AudioBufferWidget::WriteSequenceTasks(bool capture, unsigned ringOffset, unsigned trackAdvance,
                                                    bool resync, _VLK4RegSequenceTask* tasks)
{
    unsigned count = 0;
    GetSequenceNumTasks(capture, count);
    // A null array is accepted as nothing to do, not reported as an error.
    if (tasks == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    // Before a preparation found a ring there is no position to place: the tasks do nothing.
    if (mRingSize == 0 || mBurstSize == 0)
    {
        // Cleared flags contain neither the write nor the read bit. The whole count is cleared so
        // that no task from an earlier use stays active.
        std::fill(tasks, tasks + count, _VLK4RegSequenceTask{});
        return EKV_STATUS_SUCCESS;
    }
    const auto stage = static_cast<int32_t>(trackAdvance);
    // A resynchronising slot places its offsets in all states; otherwise they are placed only in
    // the normal ones. Stop, restart and head reads are not limited by state.
    const uint32_t states = resync ? cAll : cNormalStates;
    const uint32_t control = mRegisterBase;
    auto task = [stage](uint32_t flags, uint32_t stateMask, uint32_t phaseMask, uint32_t reg, uint32_t value,
                        uint32_t mask)
    { return _VLK4RegSequenceTask{flags, stateMask, phaseMask, stage, reg, value, mask, 0}; };
    if (capture)
    {
        // The mask confines the write to the capture bit, so playback and the other switches in
        // the same control word are not disturbed.
        tasks[0] = task(cTaskWrite, cAll, cStopPhases, control, 0, cCaptureTaskMask);
        tasks[1] = task(cTaskWrite, states, cRestartPhases, mRegisterBase + cCaptureWriteOffset.word,
                        Target(ringOffset, mCaptureWriteOffset), cAll);
        tasks[2] = task(cTaskWrite, cAll, cRestartPhases, control, 1, cCaptureTaskMask);
        // Entry 3 is where ReadSequenceTasks looks for the capture head.
        tasks[3] = task(cTaskRead, cAll, cAll, mRegisterBase + cCaptureWriteHead.word, 0, 0);
        return EKV_STATUS_SUCCESS;
    }
    const unsigned streams = PlayStreams();
    // Writing 0 under the playback mask clears playback together with erase, wrap timer, pause and
    // pass-through, and leaves the capture bit alone.
    tasks[0] = task(cTaskWrite, cAll, cStopPhases, control, 0, cPlaybackTaskMask);
    for (unsigned i = 0; i < streams; i++)
    {
        // The streams share the slot's ring offset, and each adds its own saved distance, so their
        // spacing from before the sequence is preserved.
        tasks[1 + i] =
            task(cTaskWrite, states, cRestartPhases, mStreamRegisters[i], Target(ringOffset, mStreamReadOffsets[i]), cAll);
    }
    tasks[streams + 1] = task(cTaskWrite, states, cRestartPhases, mRegisterBase + cEraseWriteOffset.word,
                              Target(ringOffset, mEraseDistance), cAll);
    // Value 0x2 under mask 0x6E sets playback and holds the other four switches at 0.
    tasks[streams + 2] = task(cTaskWrite, cAll, cRestartPhases, control, cPlaybackOn, cPlaybackTaskMask);
    for (unsigned i = 0; i < streams; i++)
    {
        // With two streams, the stop is entry 0, the offsets 1 and 2, the erase offset 3, the
        // restart 4, the heads 5 and 6, and the erase head 7.
        tasks[streams + 3 + i] = task(cTaskRead, cAll, cAll, mStreamRegisters[cStreamRegisters + i], 0, 0);
    }
    // The erase head is read back with the others but takes no part in the drift ReadSequenceTasks
    // reports.
    tasks[2 * streams + 3] = task(cTaskRead, cAll, cAll, mRegisterBase + cEraseWriteHead.word, 0, 0);
    return EKV_STATUS_SUCCESS;
}

// Compares the heads the tasks read back with the positions they were meant to have. The ring
// offset must be the one given to WriteSequenceTasks for this slot, otherwise the difference
// between the two shows up as drift.
EKVStatus VLK4AudioBufferWidget::ReadSequenceTasks(bool capture, unsigned ringOffset, _VLK4RegSequenceTask* tasks,
                                                   int& drift)
{
    drift = 0;
    // Without tasks or a prepared ring there is nothing to measure, and a drift of 0 is reported
    // as success.
    if (tasks == nullptr || mRingSize == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    if (capture)
    {
        drift = Drift(ringOffset, mCaptureWriteOffset, tasks[3].readBack);
        return EKV_STATUS_SUCCESS;
    }
    const unsigned streams = PlayStreams();
    // The stream that strayed furthest decides, and its sign is kept: drifts of 200 and -300 give
    // -300.
    for (unsigned i = 0; i < streams; i++)
    {
        const int difference = Drift(ringOffset, mStreamReadOffsets[i], tasks[streams + 3 + i].readBack);
        // The first of equal magnitudes stays.
        if (std::abs(difference) > std::abs(drift))
        {
            drift = difference;
        }
    }
    return EKV_STATUS_SUCCESS;
}
