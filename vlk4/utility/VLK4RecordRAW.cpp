#include "vlk4/utility/VLK4RecordRAW.h"

#include "ekvsse/common/SSECanonRaw.h"
#include "ekvsse/common/SSEDispatch.h"
#include "ekvsse/common/SSEFrame.h"
#include "ekvstuff/common/EKVBuffer.h"
#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVMemory.h"
#include "ekvstuff/system/EKVThread.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/utility/CanonMetaData.h"
#include "vlk4/utility/DavuMetaData.h"
#include "vlk4/utility/VLK4CameraRawUtility.h"
#include "vlk4/utility/VLK4FileWriterDng.h"
#include "vlk4/utility/VLK4FileWriterRmf.h"
#include "vlk4/utility/VLK4TandemRecordMessage.h"
#include "vlk4/utility/VLK4WriteBehindBuffer.h"
#include "vlk4/utility/WriteFilesThread.h"
#include "vlk4/utility/vlk4tandemrecord.pb.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4P2PCommWidget.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>

using ekv::vlk4tandemrecord::BaseMessage;
using ekv::vlk4tandemrecord::NewFrameMessage;

namespace
{

// The frame number of the last frame notice, for the whole process: the first notice after start-up is
// compared with 0.
std::atomic<int> lastFrameNumber{0};
// The preview cadence of the writer loop while recording.
std::atomic<int> frameSkipCount{0};

constexpr uint32_t kVideoBufferSize = 35858592;
constexpr uint32_t kAudioBufferSize = 1000000;
constexpr uint32_t kAncBufferSize = 65536;

constexpr int kOopsDropped = 0;
constexpr int kOopsCreateDevice = 1;
constexpr int kOopsNoDevice = 2;
constexpr int kOopsOpenDevice = 3;
constexpr int kOopsWidgets = 4;
// A device the engine has no writer for fails its set-up as one that lacks the blocks the engine needs:
// the engine cannot record from it.
constexpr int kOopsNoWriter = kOopsWidgets;
constexpr int kOopsRawSize = 5;
constexpr int kOopsConnection = 6;
constexpr int kOopsFailure = 0x10000;

constexpr int kTransportIdle = 0;
constexpr int kTransportRecording = 1;

constexpr unsigned kMailboxWaitMilliseconds = 100;
constexpr unsigned kSystemInfoTimeout = 200;
constexpr VLK4_P2PCommSenderID kHostSender = 1;

constexpr unsigned kPreviewEvery = 10;

// While a recording runs the DMA thread must take each notice before the device's next frame and the
// writer must keep up with the device: at a normal priority they get no more than a fair share beside the
// user's other busy programs, and frames are lost. The writer takes the base services' highest priority
// (nice -10 under the normal policy): it preempts ordinary work as it wakes yet cannot starve the machine.
// The DMA thread, which only waits and moves a frame by DMA, takes a real-time rank where the system
// grants one, and nice -10 where not: even at -10 a crowded machine wakes it late now and then. Its rank
// is the lowest but few, so that the kernel's and the driver's own real-time work stays ahead of it.
// While the engine only previews, both run at the priority they were started with.
constexpr EKVThreadPriority kRecordingThreadPriority = 1;
constexpr int kFrameNoticeRealtimeRank = 5;

// Canon RAW: the recorder's word-aligned frame and the packed frame it becomes.
constexpr uint32_t kCanonAlignedBytes = 11212344;
constexpr uint32_t kCanonPackedBytes = 11209440;
constexpr uint32_t kCanonWideBytes = 11952864;
constexpr int32_t kCanonWidth = 3860;
constexpr int32_t kCanonWideWidth = 4116;
constexpr int32_t kCanonLines = 2178;
constexpr int kCanonPreviewHeight = 1089;
constexpr int kCanonPreviewWidth = 2058;
constexpr uint64_t kSlowPreviewMilliseconds = 41;

// The camera: 4096 x 2160 Bayer samples, 12 bits packed eight to twelve bytes.
constexpr uint32_t kCameraWidth = 4096;
constexpr uint32_t kCameraHeight = 2160;
constexpr size_t kUnpackedAlignment = 4096;

// Interlaced standards on which a progressive format travels as segmented frames.
constexpr std::array<uint32_t, 5> kInterlacedStandards = {1, 3, 6, 8, 10};

// Each camera sample is looked up here before it is cut to 8 bits; the camera's samples are linear.
constexpr std::array<uint16_t, 4096> MakePreviewTable()
{
    std::array<uint16_t, 4096> table{};
    for (size_t i = 0; i < table.size(); ++i)
    {
        table[i] = static_cast<uint16_t>(i);
    }
    return table;
}
constexpr std::array<uint16_t, 4096> kPreviewTable = MakePreviewTable();

constexpr int kNumberedFolderNames = 40;

void PrintLine(const char* format, ...)
{
    // Both engine threads print: the stream is held for the whole line so that lines never interleave.
    flockfile(stdout);
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
    std::fflush(stdout);
    funlockfile(stdout);
}

// The previews run their rows on the dispatch workers: a 4K frame previewed row after row takes most of a
// frame period of the writer thread. Every row only reads the frame and writes its own image row.
struct CanonPreviewJob
{
    uint8_t* image;
    intptr_t imageStride;
    int32_t width;
    int32_t height;
    const void* raw;
    int32_t rawWidth;
};

void CanonPreviewRow(void* context, size_t index)
{
    const auto* job = static_cast<const CanonPreviewJob*>(context);
    const auto row = static_cast<int32_t>(index);
    SSE_Scale_CannonRaw_to_BGRA8_NearestPixel(job->image + static_cast<intptr_t>(index) * job->imageStride,
                                              row, job->width, job->height, job->raw, 0, job->rawWidth,
                                              kCanonLines);
}

struct CameraPreviewJob
{
    const uint16_t* unpacked;
    size_t rowSamples;
    uint8_t* image;
    intptr_t imageStride;
    int width;
};

// Output row y bins unpacked rows 2y and 2y + 1.
void CameraPreviewRow(void* context, size_t index)
{
    const auto* job = static_cast<const CameraPreviewJob*>(context);
    const uint16_t* even = job->unpacked + 2 * index * job->rowSamples;
    const uint16_t* odd = even + job->rowSamples;
    auto* pixel = reinterpret_cast<uint32_t*>(job->image + static_cast<intptr_t>(index) * job->imageStride);
    for (int x = 0; x < job->width; ++x)
    {
        const uint32_t green1 = kPreviewTable[even[2 * x] & 0xFFF] >> 4;
        const uint32_t blue = kPreviewTable[even[2 * x + 1] & 0xFFF] >> 4;
        const uint32_t red = kPreviewTable[odd[2 * x] & 0xFFF] >> 4;
        const uint32_t green2 = kPreviewTable[odd[2 * x + 1] & 0xFFF] >> 4;
        const uint32_t green = (green1 + green2) / 2;
        pixel[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
    }
}

bool IsPathSeparatorOrControl(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
           c.unicode() == 0x7F;
}

} // namespace

VLK4RecordRAW::VLK4RecordRAW(int deviceIndex, QString captureDirectory, bool preview,
                             VandelControlType cameraControl)
    : VLK4Record(preview), mRecord(false), mFileWriter(nullptr), mMetaData(nullptr),
      mDeviceIndex(deviceIndex), mCaptureDirectory(captureDirectory), mDevice(nullptr), mDmaIO(nullptr),
      mP2PComm(nullptr), mVideoFormat(0), mVideoBufferSize(0), mAudioBufferSize(0), mAncBufferSize(0),
      mStop(false), mPreviewImage{}, mPreviewIndex(0), mBoardID(0), mWriteThread(nullptr),
      mCameraControl(cameraControl == VandelControl_Camera ? 1 : 0), mPixelFormat(0), mWidth(0), mHeight(0),
      mUnpackedRowBytes(0), mRowBytes(0), mUnpackedBufferSize(0), mUnPackedBuffer(nullptr),
      mStartTrigger(false), mEndTrigger(false), mPreviousTransportState(kTransportIdle)
{
}

VLK4RecordRAW::~VLK4RecordRAW()
{
    mStop = true;
    wait();
    static_cast<void>(mRunEnded.load(std::memory_order_acquire));
    delete mWriteThread;
    mWriteThread = nullptr;
    DisposeDevice();
    // The buffer writes what it still holds and completes the clips whose ends wait behind their frames,
    // reporting through the writer: it goes first.
    delete mWriteBehind.exchange(nullptr);
    delete mFileWriter.exchange(nullptr);
    delete mMetaData;
    mMetaData = nullptr;
    for (QImage*& image : mPreviewImage)
    {
        delete image;
        image = nullptr;
    }
    FreeUnpackedBuffer();
}

void VLK4RecordRAW::ChooseSlotCapacities()
{
    mVideoBufferSize = kVideoBufferSize;
    mAudioBufferSize = kAudioBufferSize;
    mAncBufferSize = kAncBufferSize;
}

void VLK4RecordRAW::run()
{
    ChooseSlotCapacities();
    if (SetupDevice())
    {
        mFileWriter.load()->SetupVideo();
        SetupWriteBehind();
        SetupCircularBuffer(mVideoBufferSize, mAudioBufferSize, mAncBufferSize);
        DmaThreadLoop();
    }
    DisposeDevice();
    mRunEnded.store(true, std::memory_order_release);
}

bool VLK4RecordRAW::SetupDevice()
{
    VLK4DeviceFactory factory;
    factory.FindLocalDevices();
    if (factory.GetNumberOfLocalDevices() == 0)
    {
        emit oops(kOopsNoDevice, "Zero Local Device");
        return false;
    }
    EKVStatus status = EKV_STATUS_OUT_OF_RANGE;
    if (mDeviceIndex >= 0 && mDeviceIndex <= 0xFFFF)
    {
        status = factory.CreateLocalDevice(static_cast<unsigned short>(mDeviceIndex), mDevice);
    }
    if (status <= 0 || mDevice == nullptr)
    {
        emit oops(kOopsCreateDevice, "Can't Create Local Device");
        return false;
    }
    if (mDevice->Open() <= 0)
    {
        emit oops(kOopsOpenDevice, "Can't Open Local Device");
        return false;
    }
    mP2PComm = dynamic_cast<VLK4P2PCommWidget*>(mDevice->GetWidget(VLK4_WidgetType_P2PComm, 0));
    mDmaIO = dynamic_cast<VLK4DmaIO*>(mDevice->GetWidget(VLK4_WidgetType_DmaIO, 0));
    if (mP2PComm == nullptr || mDmaIO == nullptr)
    {
        emit oops(kOopsWidgets, "Can't Get needed Widgets");
        return false;
    }
    mBoardID = DeviceBoardID();
    if (mBoardID == kCanonRecorderBoardID)
    {
        mFileWriter = new VLK4FileWriterRmf(true, 16);
        mMetaData = new CanonMetaData();
    }
    else if (mBoardID == kCameraBoardID)
    {
        mFileWriter = new VLK4FileWriterDng(true, 16);
        mMetaData = new DavuMetaData();
        mPixelFormat = VLK4_PixelFormat_Bayer12_PACK_HS;
        mWidth = kCameraWidth;
        mHeight = kCameraHeight;
        mUnpackedRowBytes = 8192;
        mRowBytes = 6144;
        mUnpackedBufferSize = 17694720;
        if (!AllocateUnpackedBuffer())
        {
            PrintLine("Cannot allocate mUnPackedBuffer");
        }
    }
    else
    {
        // Without a writer there is nothing to record with: the engine stops here rather than run loops
        // that could only throw the frames away.
        emit oops(kOopsNoWriter,
                  QString("No File Writer For Board ID 0x%1").arg(mBoardID, 8, 16, QLatin1Char('0')));
        return false;
    }
    mFileWriter.load()->SetStageObserver(mStageObserver);
    return true;
}

uint32_t VLK4RecordRAW::DeviceBoardID()
{
    return mDevice->GetBoardID();
}

uint64_t VLK4RecordRAW::WriteBehindCapacity(uint32_t boardID, const char* megabytes)
{
    // The largest frame file of each device: the camera's DNG strip with room for its header and
    // directory, the recorder's RMF header and its widest Canon frame.
    constexpr uint64_t kCameraFileBytes = 13271040 + 65536;
    constexpr uint64_t kRecorderFileBytes = 65536 + 11952864;
    // Two seconds at 30 frames a second, and one file more for the end of the buffer left unused when the
    // files wrap round to its start.
    constexpr uint64_t kFiles = 2 * 30 + 1;
    constexpr uint64_t kMegabyte = 1000000;
    const uint64_t file = boardID == kCameraBoardID          ? kCameraFileBytes
                          : boardID == kCanonRecorderBoardID ? kRecorderFileBytes
                                                             : 0;
    if (file == 0)
    {
        return 0;
    }
    uint64_t capacity = kFiles * file;
    if (megabytes != nullptr && *megabytes != '\0')
    {
        char* end = nullptr;
        const unsigned long long asked = std::strtoull(megabytes, &end, 10);
        if (end != megabytes && *end == '\0' && asked <= UINT64_MAX / kMegabyte)
        {
            capacity = asked * kMegabyte;
        }
    }
    // One file is made while the one before is written.
    return std::max(capacity, 2 * file);
}

void VLK4RecordRAW::SetupWriteBehind()
{
    const uint64_t capacity = WriteBehindCapacity(mBoardID, std::getenv(kWriteBehindVariable));
    auto* buffer = new VLK4WriteBehindBuffer(MakeWriteBehindFile());
    if (capacity == 0 || !buffer->Setup(capacity))
    {
        delete buffer;
        PrintLine("Cannot allocate the write-behind buffer of %llu bytes: frames are written as they come",
                  static_cast<unsigned long long>(capacity));
        return;
    }
    VLK4FileWriterRaw* writer = mFileWriter.load();
    buffer->SetFailureReport([writer](uint32_t clip, const std::string& path, bool created, int error)
                             { writer->ReportDrainFailure(clip, path, created, error); });
    writer->SetWriteBehind(buffer, &mStop);
    mWriteBehind = buffer;
}

std::unique_ptr<EKVUncachedFile> VLK4RecordRAW::MakeWriteBehindFile()
{
    return nullptr;
}

uint64_t VLK4RecordRAW::WriteBehindBytes() const
{
    const VLK4WriteBehindBuffer* buffer = mWriteBehind.load();
    return buffer != nullptr ? buffer->HeldBytes() : 0;
}

void VLK4RecordRAW::WaitForWriteBehind()
{
    VLK4WriteBehindBuffer* buffer = mWriteBehind.load();
    if (buffer != nullptr)
    {
        buffer->WaitDrained();
    }
}

bool VLK4RecordRAW::AllocateUnpackedBuffer()
{
    FreeUnpackedBuffer();
    if (mUnpackedBufferSize == 0)
    {
        return false;
    }
    const size_t size =
        (size_t{mUnpackedBufferSize} + kUnpackedAlignment - 1) / kUnpackedAlignment * kUnpackedAlignment;
    mUnPackedBuffer = static_cast<uint16_t*>(EKVMemory::AllocateAligned(size, kUnpackedAlignment));
    if (mUnPackedBuffer == nullptr)
    {
        return false;
    }
    std::memset(mUnPackedBuffer, 0, size);
    return true;
}

void VLK4RecordRAW::FreeUnpackedBuffer()
{
    if (mUnPackedBuffer != nullptr)
    {
        EKVMemory::FreeAligned(mUnPackedBuffer);
        mUnPackedBuffer = nullptr;
    }
}

void VLK4RecordRAW::SetupCircularBuffer(uint32_t videoSize, uint32_t audioSize, uint32_t ancSize)
{
    mCircularBuffer.mAbort = &mStop;
    for (unsigned i = 0; i < kSlotCount; ++i)
    {
        EKVRAWDataBuffer& slot = mRecordData[i];
        slot.videoBuffer.AllocateBuffer(videoSize);
        slot.audioBuffer.AllocateBuffer(audioSize);
        slot.ancBuffer.AllocateBuffer(ancSize);
        mCircularBuffer.Add(&slot);
        delete mPreviewImage[i];
        if (mBoardID == kCameraBoardID)
        {
            mPreviewImage[i] =
                new QImage(static_cast<int>(mWidth / 2), static_cast<int>(mHeight / 2), QImage::Format_RGB32);
        }
        else
        {
            mPreviewImage[i] = new QImage(kCanonPreviewWidth, kCanonPreviewHeight, QImage::Format_RGB32);
        }
    }
    mPreviewIndex = 0;
}

EKVStatus VLK4RecordRAW::RequestSystemInfo(uint32_t sequenceNumber)
{
    if (mP2PComm == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    std::string bytes;
    const EKVStatus built = VLK4TandemRecordMessage::BuildSystemInfoRequest(sequenceNumber, bytes);
    if (built <= 0)
    {
        return built;
    }
    return mP2PComm->WriteMessage(VLK4_P2PCommProtocol_TandemRecord, kHostSender, bytes, kSystemInfoTimeout);
}

void VLK4RecordRAW::DmaThreadLoop()
{
    // The stop flag is not cleared here: a stop asked for while the device was being set up must still
    // end the loops.
    mFramesDropped = 0;
    // The writer is started before this thread is raised by any recording, so that it never inherits that.
    mWriteThread = new WriteFilesThread(this);
    mWriteThread->start(QThread::InheritPriority);
    RecordingPriority priority;
    priority.realtime = true;

    {
        VLK4_P2PCommProtocol protocol = 0;
        VLK4_P2PCommSenderID sender = 0;
        std::string bytes;
        mP2PComm->CheckAndReadMessage(protocol, sender, bytes);
        mP2PComm->IncomingInterruptClear();
    }

    BaseMessage message;
    RequestSystemInfo(1);

    mStartTrigger = false;
    mEndTrigger = false;
    mPreviousTransportState = kTransportIdle;

    while (!mStop)
    {
        const auto waitBegun = std::chrono::steady_clock::now();
        const EKVStatus waited = WaitForMailbox(kMailboxWaitMilliseconds);
        const VLK4RecordStageObserver::Clock::time_point woken = VLK4RecordStageObserver::Clock::now();
        // Before the notice is handled: the first frame of a recording is already taken raised, and this
        // thread has raised itself before the writer takes the frame.
        FollowRecording(priority, mRecord);
        if (waited == EKV_STATUS_TIMEOUT)
        {
            PrintLine("Timeout");
        }
        else if (waited == EKV_STATUS_FAILED || waited == EKV_STATUS_DEVICE_GONE)
        {
            emit oops(kOopsConnection, "Device connection terminated");
            mStop = true;
            break;
        }

        VLK4_P2PCommProtocol protocol = 0;
        VLK4_P2PCommSenderID sender = 0;
        std::string bytes;
        // Any protocol is read: a message of another protocol left in the window would block the device's
        // further messages.
        if (mP2PComm->CheckAndReadMessage(protocol, sender, bytes) != EKV_STATUS_SUCCESS)
        {
            if (waited <= 0 && waited != EKV_STATUS_TIMEOUT)
            {
                // A wait that failed at once and brought nothing must not send the loop round again at
                // once: at a raised priority the loop would hold a processor for as long as the failure
                // lasts. It waits out the wait's time instead, as a wait that timed out would have.
                const auto spent = std::chrono::steady_clock::now() - waitBegun;
                const auto left = std::chrono::milliseconds(kMailboxWaitMilliseconds) - spent;
                PauseAfterFailedWait(static_cast<uint32_t>(
                    std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count())));
            }
            continue;
        }
        const VLK4RecordStageObserver::Clock::time_point read = VLK4RecordStageObserver::Clock::now();
        if (protocol != VLK4_P2PCommProtocol_TandemRecord)
        {
            continue;
        }
        // A message that does not decode, or whose kinds lack their sequence numbers, is dropped whole.
        if (VLK4TandemRecordMessage::Parse(bytes, message) != EKV_STATUS_SUCCESS)
        {
            continue;
        }

        if (message.HasExtension(ekv::vlk4tandemrecord::new_frame))
        {
            const NewFrameMessage& notice = message.GetExtension(ekv::vlk4tandemrecord::new_frame);
            PassStage(VLK4RecordStage::NoticeWoken, notice.frame_number(), woken);
            PassStage(VLK4RecordStage::NoticeRead, notice.frame_number(), read);
            PassStage(VLK4RecordStage::NoticeParsed, notice.frame_number());
            if (!HandleFrameNotice(notice))
            {
                // No slot: the ring was aborted or failed. The writer must stop too, or the wait for it
                // below would never end.
                mStop = true;
                break;
            }
        }
        else if (message.HasExtension(ekv::vlk4tandemrecord::system_info_response))
        {
            PrintLine("    type = System Info Response");
            const auto& response = message.GetExtension(ekv::vlk4tandemrecord::system_info_response);
            QString name;
            {
                QMutexLocker hold(&mStringLock);
                mSystemName = QString::fromStdString(response.system_name());
                mSystemIPAddress = QString::fromStdString(response.system_ip_address());
                name = mSystemName;
            }
            emit unitName(name);
        }

        if (mEndTrigger || message.HasExtension(ekv::vlk4tandemrecord::end_clip))
        {
            PrintLine("    type = End Clip Message");
            if (mCameraControl == 1)
            {
                mRecord = false;
                emit captureState(false);
            }
        }
        if (mStartTrigger || message.HasExtension(ekv::vlk4tandemrecord::start_clip))
        {
            PrintLine("    type = Start Clip Message");
            if (mCameraControl == 1)
            {
                mRecord = true;
                emit captureState(true);
            }
        }
        mStartTrigger = false;
        mEndTrigger = false;
    }

    mWriteThread->wait();
    static_cast<void>(mWriterEnded.load(std::memory_order_acquire));
    FollowRecording(priority, false);
}

uint32_t VLK4RecordRAW::FitToCapacity(uint32_t length, uint64_t capacity, const char* report)
{
    if (length <= capacity)
    {
        return length;
    }
    emit oops(kOopsFailure, report);
    return static_cast<uint32_t>(capacity);
}

bool VLK4RecordRAW::HandleFrameNotice(const NewFrameMessage& frame)
{
    const uint32_t videoAddress = frame.video_dma_addr();
    const uint32_t ancAddress = frame.anc_f1_dma_addr();
    const uint32_t audioHeadAddress = frame.audio_head_dma_addr();
    const uint32_t audioTailAddress = frame.audio_tail_dma_addr();
    const int frameNumber = static_cast<int>(frame.frame_number());

    uint32_t timeCode = 0;
    bool dropFrame = false;
    const bool camera = mBoardID == kCameraBoardID;
    if (camera)
    {
        timeCode = frame.time_code();
        dropFrame = frame.drop_frame();
        const int state = frame.transport_state();
        if (state != mPreviousTransportState)
        {
            if (state == kTransportRecording)
            {
                mStartTrigger = true;
            }
            else
            {
                mEndTrigger = true;
            }
        }
        mPreviousTransportState = state;
        // The camera's own start and stop take effect with this frame, whenever the window hears of them.
        if (mCameraControl == 1 && mStartTrigger)
        {
            mRecord = true;
        }
        if (mCameraControl == 1 && mEndTrigger)
        {
            mRecord = false;
        }
    }

    mVideoFormat = frame.video_format();
    {
        const QString name = SafeClipName(QString::fromStdString(frame.clip_name()));
        QMutexLocker hold(&mStringLock);
        mClipName = name;
    }

    const int previous = lastFrameNumber.load();
    if (static_cast<int64_t>(frameNumber) != static_cast<int64_t>(previous) + 1)
    {
        const long long skipped = static_cast<long long>(frameNumber) - static_cast<long long>(previous) - 1;
        PrintLine("%lld frames dropped, current frame: %d", skipped, frameNumber);
        if (skipped > 0)
        {
            mFramesDropped += static_cast<uint32_t>(skipped);
        }
        if (mRecord)
        {
            emit oops(
                kOopsDropped,
                QString("Frame Dropped after %1 Frames Written").arg(static_cast<uint32_t>(mFramesWritten)));
        }
    }
    lastFrameNumber = frameNumber;

    EKVRAWDataBuffer* slot = mCircularBuffer.StartProduceNextBuffer();
    if (slot == nullptr)
    {
        return false;
    }
    slot->frameNumber = frame.frame_number();
    slot->pixelFormat = mPixelFormat;
    slot->width = mWidth;
    slot->height = mHeight;
    slot->rowBytes = mRowBytes;

    const uint32_t videoLength = FitToCapacity(frame.video_dma_length(), slot->videoBuffer.GetBufferSize(),
                                               "video_dma_length > recordData->videoBuffer.GetBufferSize()");
    // A slot whose transfer failed holds whatever its earlier frame left beside what did arrive: it is never
    // written as a frame.
    slot->complete = true;
    EKVStatus status = MoveFromCard(slot, slot->videoBuffer.GetBuffer(), videoAddress, videoLength);
    slot->videoBuffer.SetDataSize(videoLength);
    if (status != EKV_STATUS_SUCCESS)
    {
        emit oops(kOopsFailure, "Video DMA Failure");
        slot->complete = false;
    }
    PassStage(VLK4RecordStage::VideoMoved, slot->frameNumber);

    // The audio of a frame comes in two parts when the device's audio ring wrapped; together they must
    // fit the slot.
    const uint64_t audioCapacity = slot->audioBuffer.GetBufferSize();
    uint32_t headLength = frame.audio_head_dma_length();
    uint32_t tailLength = frame.audio_tail_dma_length();
    if (uint64_t{headLength} + tailLength > audioCapacity)
    {
        emit oops(kOopsFailure, "audio_head_dma_length + audio_tail_dma_length > recordData->audioBuffer."
                                "GetBufferSize()");
        if (headLength > audioCapacity)
        {
            headLength = static_cast<uint32_t>(audioCapacity);
        }
        tailLength = static_cast<uint32_t>(audioCapacity - headLength);
    }
    uint8_t* audioBytes = static_cast<uint8_t*>(slot->audioBuffer.GetBuffer());
    status = MoveFromCard(slot, audioBytes, audioHeadAddress, headLength);
    slot->audioBuffer.SetDataSize(headLength);
    if (status != EKV_STATUS_SUCCESS)
    {
        emit oops(kOopsFailure, "Audio DMA Failure");
        slot->complete = false;
    }
    if (frame.audio_tail_dma_length() != 0 && tailLength != 0)
    {
        status = MoveFromCard(slot, audioBytes + headLength, audioTailAddress, tailLength);
        slot->audioBuffer.SetDataSize(uint64_t{headLength} + tailLength);
        if (status != EKV_STATUS_SUCCESS)
        {
            emit oops(kOopsFailure, "Audio DMA Failure");
            slot->complete = false;
        }
    }

    PassStage(VLK4RecordStage::AudioMoved, slot->frameNumber);

    const uint32_t announcedAnc = frame.anc_f1_dma_length();
    const uint32_t ancLength = FitToCapacity(announcedAnc, slot->ancBuffer.GetBufferSize(),
                                             "anc_f1_dma_length > recordData->ancBuffer.GetBufferSize()");
    status = ancLength != 0 ? MoveFromCard(slot, slot->ancBuffer.GetBuffer(), ancAddress, ancLength)
                            : EKV_STATUS_SUCCESS;
    if (!camera || announcedAnc != 0)
    {
        slot->ancBuffer.SetDataSize(ancLength);
        if (status != EKV_STATUS_SUCCESS)
        {
            emit oops(kOopsFailure, "ANC DMA Failure");
            slot->complete = false;
        }
    }
    else
    {
        // The camera sends no ancillary data: its metadata reader reads the time code block instead.
        const uint32_t block[2] = {timeCode, dropFrame ? 1u : 0u};
        if (slot->ancBuffer.GetBuffer() != nullptr && slot->ancBuffer.GetBufferSize() >= sizeof(block))
        {
            std::memcpy(slot->ancBuffer.GetBuffer(), block, sizeof(block));
            slot->ancBuffer.SetDataSize(sizeof(block));
        }
        else
        {
            slot->ancBuffer.SetDataSize(0);
        }
    }

    PassStage(VLK4RecordStage::AncMoved, slot->frameNumber);

    if (!slot->complete)
    {
        // The frame is lost as surely as one the device dropped, and is reported the same way.
        mFramesDropped++;
        PrintLine("Frame %d dropped: its DMA failed", frameNumber);
        if (mRecord)
        {
            emit oops(
                kOopsDropped,
                QString("Frame Dropped after %1 Frames Written").arg(static_cast<uint32_t>(mFramesWritten)));
        }
    }
    if (slot->complete && slot->videoBuffer.GetDataSize() == kCanonAlignedBytes)
    {
        // Packed here rather than on the writer thread, which bounds the recording: this thread waits for the
        // next notice anyway, so the packing overlaps the writing of the frames before it. The frame is
        // packed straight out of the slot into a spare block of the slot's own size, which then takes the
        // slot's place; the slot's old block is the spare for the next frame. One spare for the engine's
        // life: a new one each frame would pay its first touch every frame.
        const uint64_t capacity = slot->videoBuffer.GetBufferSize();
        if (mCanonScratch.GetBufferSize() == capacity || mCanonScratch.AllocateBuffer(capacity, 16) > 0)
        {
            SSE_Frame_CanonAligned_to_CanonRaw(mCanonScratch.GetBuffer(), slot->videoBuffer.GetBuffer(),
                                               kCanonWidth, kCanonLines);
            mCanonScratch.SetDataSize(kCanonPackedBytes);
            slot->videoBuffer.Swap(mCanonScratch);
        }
    }
    slot->record = mRecord;
    if (slot->record && !mLastFrameRecorded)
    {
        // A new clip: the lost frames shown are its own from now on, whatever frames of the clip before
        // the writer still has to write.
        mClipNumber++;
        mClipFramesDropped = 0;
    }
    mLastFrameRecorded = slot->record;
    slot->clip = slot->record ? mClipNumber.load() : 0;
    mFileWriter.load()->SetRecordingClip(slot->clip);
    // Told before the hand-off: once published, the writer may take the slot at once.
    PassStage(VLK4RecordStage::SlotPublished, slot->frameNumber);
    mCircularBuffer.PublishProducedSlot();
    return true;
}

EKVStatus VLK4RecordRAW::RaiseThreadPriority()
{
    return EKVThread::SetCurrentThreadPriority(kRecordingThreadPriority);
}

EKVStatus VLK4RecordRAW::RaiseThreadToRealtime()
{
    return EKVThread::SetCurrentThreadRealtime(kFrameNoticeRealtimeRank);
}

void VLK4RecordRAW::FollowRecording(RecordingPriority& priority, bool recording)
{
    if (recording == priority.raised)
    {
        return;
    }
    if (!recording)
    {
        // Going back to a lower priority needs no privilege.
        EKVThread::SetCurrentThreadScheduling(priority.before);
        priority.raised = false;
        return;
    }
    if (EKVThread::GetCurrentThreadScheduling(&priority.before) != EKV_STATUS_SUCCESS)
    {
        // What the thread has cannot be known, so it could not be given back: the thread stays as it is.
        return;
    }
    priority.raised = true;
    if (priority.before.policy == SCHED_RR || priority.before.policy == SCHED_FIFO)
    {
        // Started under a real-time policy (the program run with chrt): the thread already runs ahead of
        // everything a raise could give it, and nothing is refused.
        return;
    }
    const bool realtime = priority.realtime && RaiseThreadToRealtime() == EKV_STATUS_SUCCESS;
    if (realtime || RaiseThreadPriority() == EKV_STATUS_SUCCESS)
    {
        if (priority.realtime && !realtime)
        {
            SayPriorityRefused("Recording with the frame notices at nice -10: the system refused them a "
                               "real-time rank (see the README's \"Recording priority\")");
        }
        return;
    }
    // The nice value is refused to the whole process, so a refused DMA thread speaks for both threads.
    SayPriorityRefused(priority.realtime
                           ? "Recording at normal priority: the system refused the recording threads a "
                             "higher one (see the README's \"Recording priority\")"
                           : "Writing the recording at normal priority: the system refused the writer nice "
                             "-10 (see the README's \"Recording priority\")");
}

void VLK4RecordRAW::SayPriorityRefused(const char* line)
{
    if (!mPriorityRefusalSaid.exchange(true))
    {
        PrintLine("%s", line);
    }
}

EKVStatus VLK4RecordRAW::WaitForMailbox(unsigned milliseconds)
{
    return mP2PComm->IncomingInterruptWait(milliseconds);
}

void VLK4RecordRAW::PauseAfterFailedWait(uint32_t milliseconds)
{
    EKVTime::Sleep(static_cast<int32_t>(milliseconds));
}

EKVStatus VLK4RecordRAW::MoveFromCard(EKVRAWDataBuffer*, void* host, uint32_t cardAddress, uint32_t length)
{
    return mDmaIO->DoDma(false, host, cardAddress, length, 1, 0, 0, false);
}

QString VLK4RecordRAW::CaptureDirectory()
{
    QMutexLocker hold(&mStringLock);
    return mCaptureDirectory;
}

QString VLK4RecordRAW::SystemName()
{
    QMutexLocker hold(&mStringLock);
    return mSystemName;
}

void VLK4RecordRAW::WriteThreadLoop()
{
    // A recording asked for before the loop runs starts with the first slot, as any other does.
    bool recording = false;
    bool holdFirst = false;
    bool setUp = true;
    // Set when the clip's folder could not be made: the rest of that clip is returned unwritten.
    bool clipFailed = false;
    EKVRAWDataBuffer* heldSlot = nullptr;
    uint32_t expectedFrame = 0;
    QString clipFolder;
    QString startTimecode("00:00:00:00");
    QString lastTimecode;

    // Whatever way the loop ends, its last act is to say so.
    struct Ended
    {
        std::atomic<bool>& ended;
        ~Ended() { ended.store(true, std::memory_order_release); }
    } ended{mWriterEnded};

    mFramesWritten = 0;
    if (mStop)
    {
        return;
    }
    RecordingPriority priority;

    // A slot that the drain below took and that belongs to a recording: it is dealt with next.
    EKVRAWDataBuffer* next = nullptr;
    do
    {
        EKVRAWDataBuffer* slot = next != nullptr ? next : mCircularBuffer.StartConsumeNextBuffer();
        next = nullptr;
        if (slot == nullptr)
        {
            break;
        }
        PassStage(VLK4RecordStage::WriterTook, slot->frameNumber);
        if (!slot->complete)
        {
            // Neither written nor previewed: the DMA thread has counted and reported it as dropped.
            PassStage(VLK4RecordStage::SlotReturned, slot->frameNumber);
            mCircularBuffer.ReturnConsumedSlot();
            mSlotsTaken++;
            EmitStatus();
            continue;
        }

        if (recording && slot->clip != mFileWriter.load()->Clip())
        {
            PrintLine("Stop Recording");
            CloseClip(heldSlot, clipFolder, startTimecode, lastTimecode);
            emit recordDuration("00:00:00:00");
            recording = false;
        }
        if (!recording && slot->record)
        {
            if (!QFileInfo(CaptureDirectory()).isDir())
            {
                PassStage(VLK4RecordStage::SlotReturned, slot->frameNumber);
                mCircularBuffer.ReturnConsumedSlot();
                mSlotsTaken++;
                continue;
            }
            PrintLine("Start Recording");
            mFramesWritten = 0;
            if (slot->clip == mClipNumber)
            {
                mClipFramesDropped = 0;
            }
            mFileWriter.load()->SetClip(slot->clip);
            expectedFrame = slot->frameNumber;
            emit recordDuration("00:00:00:00");
            recording = true;
            holdFirst = true;
            setUp = true;
            clipFailed = false;
            heldSlot = nullptr;
        }
        FollowRecording(priority, recording);
        mSlotsTaken++;

        bool previewDue = false;
        if (recording)
        {
            if (holdFirst)
            {
                // The first slot of a clip is written one slot later, after the clip is set up from it.
                holdFirst = false;
                heldSlot = slot;
                continue;
            }
            if (setUp)
            {
                setUp = false;
                mMetaData->initMetaData(static_cast<const unsigned char*>(heldSlot->ancBuffer.GetBuffer()),
                                        heldSlot->ancBuffer.GetDataSize());
                mMetaData->ProcessBuffer();
                startTimecode = QString::fromLatin1(mMetaData->GetTimeCodeASCII());
                PrintLine("*********** start capture TC = %s", startTimecode.toLatin1().constData());
                clipFolder = FindNextSequenceDirectory(CaptureDirectory());
                if (clipFolder.isEmpty())
                {
                    clipFailed = true;
                    emit recordingFailed();
                }
                else
                {
                    // The folder's own name: the DMA thread replaces mClipName with every notice.
                    emit clipName(QFileInfo(clipFolder).fileName());
                    mFileWriter.load()->SetupAudio(static_cast<VLK4VideoFormat>(mVideoFormat.load()),
                                                   clipFolder, startTimecode);
                    CountClipGap(heldSlot, expectedFrame);
                    lastTimecode = mFileWriter.load()->WriteBuffer(heldSlot, mMetaData, startTimecode,
                                                                   clipFolder, expectedFrame);
                }
                PassStage(VLK4RecordStage::SlotReturned, heldSlot->frameNumber);
                mCircularBuffer.ReturnConsumedSlot(heldSlot);
                heldSlot = nullptr;
            }
            if (!clipFailed)
            {
                mMetaData->initMetaData(static_cast<const unsigned char*>(slot->ancBuffer.GetBuffer()),
                                        slot->ancBuffer.GetDataSize());
                mMetaData->ProcessBuffer();
                CountClipGap(slot, expectedFrame);
                lastTimecode = mFileWriter.load()->WriteBuffer(slot, mMetaData, startTimecode, clipFolder,
                                                               expectedFrame);
                mFramesWritten = mFileWriter.load()->GetNumFramesWritten();
            }
            if (frameSkipCount >= static_cast<int>(kPreviewEvery))
            {
                previewDue = true;
                frameSkipCount = 0;
            }
            frameSkipCount++;
        }
        else
        {
            previewDue = true;
            frameSkipCount = 0;
        }

        bool imageMade = false;
        if (previewDue && mPreview)
        {
            imageMade = PreviewSlot(slot, lastTimecode);
        }
        PassStage(VLK4RecordStage::SlotReturned, slot->frameNumber);
        mCircularBuffer.ReturnConsumedSlot();
        if (!recording && imageMade)
        {
            // The preview shows the newest frame: the backlog is thrown away.
            while (mCircularBuffer.mCount != 0)
            {
                EKVRAWDataBuffer* later = mCircularBuffer.StartConsumeNextBuffer();
                if (later == nullptr)
                {
                    break;
                }
                // A frame that came once recording was asked for is the clip's first, not backlog.
                if (later->record && later->complete)
                {
                    next = later;
                    break;
                }
                PassStage(VLK4RecordStage::WriterTook, later->frameNumber);
                PassStage(VLK4RecordStage::SlotReturned, later->frameNumber);
                mCircularBuffer.ReturnConsumedSlot();
            }
        }
        EmitStatus();
    } while (!mStop);
    if (next != nullptr)
    {
        mCircularBuffer.ReturnConsumedSlot(next);
    }

    // The loops end during a recording when the device is lost or the engine is destroyed: the clip is
    // closed as a stop would close it, so that its audio and description are complete.
    if (recording)
    {
        CloseClip(heldSlot, clipFolder, startTimecode, lastTimecode);
    }
    FollowRecording(priority, false);
}

void VLK4RecordRAW::CountClipGap(const EKVRAWDataBuffer* slot, uint32_t expectedFrame)
{
    // Frame numbers run forward; one that goes back is a device that started counting again, not a loss.
    if (slot->frameNumber > expectedFrame && slot->clip == mClipNumber)
    {
        mClipFramesDropped += slot->frameNumber - expectedFrame;
    }
}

void VLK4RecordRAW::CloseClip(EKVRAWDataBuffer*& heldSlot, const QString& clipFolder,
                              const QString& startTimecode, const QString& lastTimecode)
{
    if (heldSlot != nullptr)
    {
        mCircularBuffer.ReturnConsumedSlot(heldSlot);
        heldSlot = nullptr;
    }
    if (mFramesWritten != 0)
    {
        // With a write-behind buffer the clip's description and audio are completed behind its frames.
        VLK4FileWriterRaw* writer = mFileWriter.load();
        writer->CleanupVideo(clipFolder, startTimecode, lastTimecode, mMetaData, SystemName());
        writer->CleanupAudio();
    }
    mFramesWritten = 0;
}

bool VLK4RecordRAW::PreviewSlot(EKVRAWDataBuffer* slot, QString& lastTimecode)
{
    const unsigned char* anc = static_cast<const unsigned char*>(slot->ancBuffer.GetBuffer());
    const uint64_t ancSize = slot->ancBuffer.GetDataSize();
    uint32_t* video = static_cast<uint32_t*>(slot->videoBuffer.GetBuffer());
    const uint32_t videoSize = static_cast<uint32_t>(slot->videoBuffer.GetDataSize());
    if (mBoardID == kCameraBoardID)
    {
        mMetaData->initMetaData(anc, ancSize);
        lastTimecode = QString::fromLatin1(mMetaData->GetTimeCodeASCII());
        emit currentTimeCode(lastTimecode);
        // The unpacking reads a whole camera frame, whatever the slot holds.
        if (slot->videoBuffer.GetBufferSize() < uint64_t{mRowBytes} * mHeight)
        {
            return false;
        }
        return MakePemtoPreview(video, videoSize);
    }
    if (mBoardID == kCanonRecorderBoardID)
    {
        auto* canon = static_cast<CanonMetaData*>(mMetaData);
        canon->initCompleteData(anc, ancSize);
        const int result = canon->ProcessBuffer();
        if (result != 0)
        {
            PrintLine("Previewing ProcessBuffer Error: %d", result);
            return false;
        }
        lastTimecode = QString::fromLatin1(canon->GetTimeCodeASCII());
        emit currentTimeCode(lastTimecode);
        return MakeCanonPreview(video, videoSize);
    }
    return false;
}

void VLK4RecordRAW::SetStageObserver(VLK4RecordStageObserver* observer)
{
    mStageObserver = observer;
}

void VLK4RecordRAW::PassStage(VLK4RecordStage stage, uint32_t frameNumber,
                              VLK4RecordStageObserver::Clock::time_point when)
{
    if (mStageObserver != nullptr)
    {
        mStageObserver->StagePassed(stage, frameNumber, when);
    }
}

void VLK4RecordRAW::EmitStatus()
{
    const QString text = VideoFormatText(mVideoFormat);
    if (!text.isEmpty())
    {
        emit videoFormat(text);
    }
    emit currentbufferLevel(static_cast<int>(mCircularBuffer.mCount.load()));
}

QString VLK4RecordRAW::VideoFormatText(uint32_t format)
{
    const auto videoFormat = static_cast<VLK4VideoFormat>(format);
    const uint32_t width = VLK4VideoFormatInfo::GetImageWidth(videoFormat);
    const uint32_t height = VLK4VideoFormatInfo::GetImageHeight(videoFormat);
    if (width == 0 || height == 0)
    {
        return QString();
    }
    QString scan("i");
    if (VLK4VideoFormatInfo::GetVideoScan(videoFormat) == VLK4_VideoScan_Progressive)
    {
        scan = "p";
        const uint32_t standard = VLK4VideoFormatInfo::GetVideoStandard(videoFormat);
        for (uint32_t interlaced : kInterlacedStandards)
        {
            if (standard == interlaced)
            {
                scan = "psf";
            }
        }
    }
    const VLK4VideoRate rate = VLK4VideoFormatInfo::GetFrameRate(videoFormat);
    const uint32_t scale = VLK4VideoFormatInfo::GetVideoRateScale(rate);
    const uint32_t duration = VLK4VideoFormatInfo::GetVideoRateDuration(rate);
    const double framesPerSecond = duration != 0 ? static_cast<double>(scale) / duration : 0.0;
    return QString("%1x%2%3 %4").arg(width).arg(height).arg(scan).arg(framesPerSecond, 0, 'f', 2);
}

QString VLK4RecordRAW::SafeClipName(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe)
    {
        if (IsPathSeparatorOrControl(c))
        {
            c = QLatin1Char('_');
        }
    }
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
    {
        return QString();
    }
    QByteArray utf8 = safe.toUtf8();
    if (utf8.size() > kMaxClipNameBytes)
    {
        qsizetype cut = kMaxClipNameBytes;
        // Never inside a character: back off over its continuation bytes.
        while (cut > 0 && (static_cast<uint8_t>(utf8[cut]) & 0xC0) == 0x80)
        {
            --cut;
        }
        utf8.truncate(cut);
        safe = QString::fromUtf8(utf8);
    }
    return safe;
}

QString VLK4RecordRAW::FindNextSequenceDirectory(QString directory)
{
    QString baseName;
    {
        QMutexLocker hold(&mStringLock);
        baseName = mClipName;
    }
    baseName = SafeClipName(baseName);

    // The window may have taken the record folder away since the recording started; an empty path would
    // make the clip folder in the process's working folder.
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
    {
        emit oops(kOopsFailure, QString("Cannot Create Clip Folder In %1").arg(directory));
        return QString();
    }
    QDir parent(directory);
    QString chosen;
    if (!baseName.isEmpty())
    {
        if (parent.mkdir(baseName))
        {
            chosen = baseName;
        }
        for (int index = 0; chosen.isEmpty() && index < kNumberedFolderNames; ++index)
        {
            const QString numbered = QString("%1_%2").arg(baseName).arg(index);
            if (parent.mkdir(numbered))
            {
                chosen = numbered;
            }
        }
    }
    if (chosen.isEmpty())
    {
        const QString dated = QDateTime::currentDateTime().toString("yyyy-MM-dd-HH-mm-ss");
        // An existing folder of that name belongs to another clip, whose files must not be overwritten.
        if (!parent.mkdir(dated))
        {
            emit oops(kOopsFailure, QString("Cannot Create Clip Folder %1").arg(directory + "/" + dated));
            return QString();
        }
        chosen = dated;
    }
    {
        QMutexLocker hold(&mStringLock);
        mClipName = chosen;
    }
    return directory + "/" + chosen;
}

QImage* VLK4RecordRAW::NextPreviewImage()
{
    QImage*& image = mPreviewImage[mPreviewIndex];
    mPreviewIndex = (mPreviewIndex + 1) % kSlotCount;
    if (image == nullptr)
    {
        image = new QImage();
    }
    return image;
}

void VLK4RecordRAW::PreviewCanonRaw(uint32_t* data, uint32_t size)
{
    MakeCanonPreview(data, size);
}

void VLK4RecordRAW::PreviewPemtoRaw(uint32_t* data, uint32_t size)
{
    MakePemtoPreview(data, size);
}

bool VLK4RecordRAW::MakeCanonPreview(uint32_t* data, uint32_t size)
{
    EKVTimer timer;
    timer.Start();
    QImage* image = NextPreviewImage();
    int32_t rawWidth = 0;
    if (size == kCanonPackedBytes)
    {
        rawWidth = kCanonWidth;
    }
    else if (size == kCanonWideBytes)
    {
        rawWidth = kCanonWideWidth;
    }
    else
    {
        emit oops(kOopsRawSize, "RawBufferSize Unexpected");
        return false;
    }
    if (data == nullptr)
    {
        return false;
    }
    if (image->width() != rawWidth / 2 || image->height() != kCanonPreviewHeight ||
        image->format() != QImage::Format_RGB32)
    {
        *image = QImage(rawWidth / 2, kCanonPreviewHeight, QImage::Format_RGB32);
    }
    CanonPreviewJob job{image->bits(),  static_cast<intptr_t>(image->bytesPerLine()),
                        image->width(), image->height(),
                        data,           rawWidth};
    SSE_DispatchApply(static_cast<size_t>(image->height()), &job, CanonPreviewRow);
    emit newFrameSignal(*image, true);
    const uint64_t elapsed = timer.ElapsedTime();
    if (elapsed >= kSlowPreviewMilliseconds)
    {
        PrintLine("SSE Preview: %d", static_cast<int>(elapsed));
    }
    return true;
}

bool VLK4RecordRAW::MakePemtoPreview(uint32_t* data, uint32_t size)
{
    QImage* image = NextPreviewImage();
    if (mUnPackedBuffer == nullptr || data == nullptr)
    {
        return false;
    }
    UnpackBuffer(static_cast<VLK4PixelFormat>(mPixelFormat), mUnPackedBuffer,
                 static_cast<int>(mUnpackedRowBytes), data, static_cast<int>(mRowBytes),
                 static_cast<int>(mWidth), static_cast<int>(mHeight), 0);
    // Another packing is not unpacked; the buffer would still hold an earlier frame.
    if (mPixelFormat != VLK4_PixelFormat_Bayer12_PACK_HS)
    {
        return false;
    }
    const int width = static_cast<int>(mWidth / 2);
    const int height = static_cast<int>(mHeight / 2);
    if (image->width() != width || image->height() != height || image->format() != QImage::Format_RGB32)
    {
        *image = QImage(width, height, QImage::Format_RGB32);
    }
    CameraPreviewJob job{mUnPackedBuffer, mUnpackedRowBytes / sizeof(uint16_t), image->bits(),
                         static_cast<intptr_t>(image->bytesPerLine()), width};
    SSE_DispatchApply(static_cast<size_t>(height), &job, CameraPreviewRow);
    emit newFrameSignal(*image, true);
    return true;
}

void VLK4RecordRAW::CalculateVideoFrame()
{
    mWidth = kCameraWidth;
    mHeight = kCameraHeight;
    mUnpackedRowBytes = 8192;
    mUnpackedBufferSize = 17694720;
    if (mPixelFormat == VLK4_PixelFormat_Bayer12_HS)
    {
        mRowBytes = 8192;
        mFrameBytes = 17694720;
    }
    else if (mPixelFormat == VLK4_PixelFormat_Bayer10_HS)
    {
        mRowBytes = 5464;
        mFrameBytes = 11802240;
    }
    else
    {
        mRowBytes = 6144;
        mFrameBytes = 13271040;
    }
}

void VLK4RecordRAW::DisposeDevice()
{
    delete mDevice;
    mDevice = nullptr;
    mDmaIO = nullptr;
    mP2PComm = nullptr;
}

void VLK4RecordRAW::SetCameraControl(bool cameraControl)
{
    mCameraControl = cameraControl ? 1 : 0;
}

void VLK4RecordRAW::SetCaptureDirectory(QString path)
{
    QMutexLocker hold(&mStringLock);
    mCaptureDirectory = path;
}

void VLK4RecordRAW::ResetFrameNumbering()
{
    lastFrameNumber = 0;
    frameSkipCount = 0;
}

int VLK4RecordRAW::LastFrameNumber()
{
    return lastFrameNumber;
}
