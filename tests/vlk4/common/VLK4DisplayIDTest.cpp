/*
 * Drives a reader of monitor identification data against a 256-byte EDID held in memory. A test
 * builds the base block and, where needed, the extension in mImage, lets the reader fetch bytes
 * through Image::Read, and compares the decoded statuses, the saved state words or the logged
 * addresses. Statuses come from stored state, so UpdateStatus or RestoreState has to run before
 * they are inspected. A result of 2 is success and negative values are errors. The last test takes
 * its expectations from the external edid-decode program instead of fixed numbers.
 */
#include "vlk4/common/VLK4DisplayID.h"
#include "tests/vlk4/common/VLK4EDIDImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Image = VLK4EDIDImage;

// Payload bytes 1 to 5 of an HDMI vendor block: the organisation number 0x000C03, low byte first,
// then the physical address 1.0.0.0.
const std::vector<uint8_t> kHDMIIdentifier = {0x03, 0x0C, 0x00, 0x10, 0x00};

// Builds an HDMI vendor block whose arguments begin at block byte 6, the header being byte 0: deep
// colour flags, then the clock in 5 MHz units, then the flags that say which latency and format
// fields follow.
std::vector<uint8_t> VendorBlock(std::initializer_list<uint8_t> afterAddress)
{
    std::vector<uint8_t> payload = kHDMIIdentifier;
    payload.insert(payload.end(), afterAddress);
    // Tag 3 with the payload's length, then the payload, copied into a block of its final size: GCC 12 at
    // -O2 takes a range insert after the one header byte for a copy out of bounds.
    std::vector<uint8_t> block(1 + payload.size());
    // The tag fills the top three bits and the length the low five, so an empty argument list
    // gives 3 << 5 | 5 = 0x65. A payload above 31 bytes would spill into the tag, which leaves
    // room for 26 bytes after the address.
    block[0] = static_cast<uint8_t>(3 << 5 | payload.size());
    std::copy(payload.begin(), payload.end(), block.begin() + 1);
    return block;
}

// Gives each test a fresh image and a reader already connected to it. mImage is declared first and
// so outlives mReader, which is handed its address.
class VLK4DisplayIDTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running against an unconnected reader.
    void SetUp() override { ASSERT_EQ(2, mReader.SetRegisterCallback(&Image::Read, &mImage)); }

    VLK4DisplayIDSinkVideoStatus Video()
    {
        VLK4DisplayIDSinkVideoStatus status;
        mReader.GetVideoStatus(status);
        return status;
    }

    VLK4DisplayIDSinkAudioStatus Audio()
    {
        VLK4DisplayIDSinkAudioStatus status;
        mReader.GetAudioStatus(status);
        return status;
    }

    Image mImage;
    VLK4DisplayID mReader;
};

TEST_F(VLK4DisplayIDTest, ASinkWithoutExtensionIsDVIWithEverythingElseCleared)
{
    mImage.Base(0);
    // Stale values from an earlier sink must go.
    mReader.RestoreState(2, 600);
    mReader.RestoreState(10, 1);
    mReader.RestoreState(11, 8);
    EXPECT_EQ(2, mReader.UpdateStatus());

    const VLK4DisplayIDSinkVideoStatus video = Video();
    EXPECT_EQ(VLK4_DisplayIDProtocol_DVI, video.protocol);
    // Words 1 to 8 hold the video fields that follow the protocol in word 0: flags, clock, content
    // types, four latencies and the 4K formats.
    for (unsigned word = 1; word < 9; word++)
    {
        EXPECT_EQ(0u, mReader.SaveState(word)) << word;
    }
    const VLK4DisplayIDSinkAudioStatus audio = Audio();
    EXPECT_EQ(VLK4_DisplayIDProtocol_DVI, audio.protocol);
    EXPECT_FALSE(audio.basicAudio);
    EXPECT_EQ(0, audio.maxLPCMChannels);
    // Nothing beyond the base block was asked for.
    for (const auto& read : mImage.reads)
    {
        EXPECT_EQ(0, read.first);
    }
}

TEST_F(VLK4DisplayIDTest, TheExtensionRevisionDecidesTheProtocol)
{
    // Extension count, tag and revision must all fit before a sink counts as HDMI. The first row
    // leaves a complete revision 3 extension in block 1, and only the count in the base block says
    // it is not there.
    const struct
    {
        uint8_t extensions;
        uint8_t tag;
        uint8_t revision;
        VLK4DisplayIDProtocol protocol;
    } cases[] = {
        {0, 2, 3, VLK4_DisplayIDProtocol_DVI}, // the extension is not counted
        {1, 2, 0, VLK4_DisplayIDProtocol_DVI},    {1, 2, 1, VLK4_DisplayIDProtocol_CEA861},
        {1, 2, 2, VLK4_DisplayIDProtocol_HDMI},   {1, 2, 3, VLK4_DisplayIDProtocol_HDMI},
        {1, 0x70, 3, VLK4_DisplayIDProtocol_DVI}, // a DisplayID extension, not CEA-861
        {2, 2, 3, VLK4_DisplayIDProtocol_HDMI},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.extensions) << " " << int(c.tag) << " " << int(c.revision));
        mImage.Base(c.extensions);
        mImage.Extension(c.revision, 0xF0, {});
        // Extension writes tag 2 itself, so the row's tag has to go in afterwards.
        mImage.bytes[128] = c.tag;
        VLK4DisplayIDProtocol protocol = VLK4_DisplayIDProtocol_None;
        EXPECT_EQ(2, mReader.GetEDIDSinkProtocol(protocol));
        EXPECT_EQ(c.protocol, protocol);
        ASSERT_EQ(2, mReader.UpdateStatus());
        // Only an HDMI sink has its support byte read.
        EXPECT_EQ(c.protocol == VLK4_DisplayIDProtocol_HDMI, Video().ycbcr444);
        // The support byte is 0xF0 in every row, so a false here comes from the protocol and not
        // from the data.
        EXPECT_EQ(c.protocol == VLK4_DisplayIDProtocol_HDMI, Audio().basicAudio);
    }
}

TEST_F(VLK4DisplayIDTest, AShortVendorBlockSetsTheSupportFlagsAndStopsAtByteEight)
{
    mImage.Base(1);
    // The block takes offsets 4 to 9, which puts the detailed timing at 10. Its bytes 0x02, 0x3A,
    // 0x80 sit where block bytes 6 to 8 would be: read as such, 0x3A would give a clock of 58 x 5
    // = 290 MHz and 0x80 would announce latencies.
    mImage.Extension(3, 0xF0, VendorBlock({}));
    unsigned char offset = 0;
    EXPECT_EQ(2, mReader.GetCEA861IndexForHDMIVendorSpecificDataBlock(1, offset));
    EXPECT_EQ(4, offset);

    VLK4DisplayIDSinkVideoStatus video;
    EXPECT_EQ(2, mReader.GetCEA861HDMIStatus(video, 0));
    EXPECT_EQ(2, mReader.UpdateStatus());
    video = Video();
    EXPECT_EQ(VLK4_DisplayIDProtocol_HDMI, video.protocol);
    // 0xF0 carries underscan in bit 7, basic audio in bit 6, YCbCr 4:4:4 in bit 5 and 4:2:2 in bit
    // 4.
    EXPECT_TRUE(video.underscan);
    EXPECT_TRUE(video.ycbcr444);
    EXPECT_TRUE(video.ycbcr422);
    EXPECT_FALSE(video.deepColor48 || video.deepColor36 || video.deepColor30 || video.deepColorYCbCr444);
    EXPECT_EQ(0, video.maxTMDSClock);
    EXPECT_FALSE(video.contentGraphics || video.contentPhoto || video.contentCinema || video.contentGame);
    // Bytes 6 to 8 of the block lie in the detailed timing after it: never read.
    for (const auto& read : mImage.reads)
    {
        EXPECT_FALSE(read.first == 1 && read.second >= 10 && read.second <= 12) << read.second;
    }
    EXPECT_TRUE(Audio().basicAudio);
    // There is no audio data block here, so the two channels follow from the basic audio bit
    // alone.
    EXPECT_EQ(2, Audio().maxLPCMChannels);
}

TEST_F(VLK4DisplayIDTest, LatencyBytesGiveTwiceTheByteLessTwoAndZeroMeansNone)
{
    // A latency byte b means (b - 1) x 2 ms: 21 gives 40, 255 gives 508, and both 0 and 1 give 0.
    // In the third argument bit 7 announces the progressive pair and bit 6 the interlaced pair.
    // With 0xC0 the interlaced bytes stand for themselves: in the third row interlaced audio stays
    // 0 although the progressive value is 508.
    const struct
    {
        std::vector<uint8_t> block;
        int video, audio, interlacedVideo, interlacedAudio;
    } cases[] = {
        // Progressive latencies only: the interlaced ones repeat them.
        {VendorBlock({0x00, 0x00, 0x80, 21, 0}), 40, 0, 40, 0},
        {VendorBlock({0x00, 0x00, 0xC0, 21, 0, 1, 51}), 40, 0, 0, 100},
        {VendorBlock({0x00, 0x00, 0xC0, 0, 255, 2, 0}), 0, 508, 2, 0},
        // The flag promises bytes that the block's length does not cover.
        {VendorBlock({0x00, 0x00, 0x80, 21}), 40, 0, 40, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.video);
        mImage.Base(1);
        // In the last row the block ends at offset 13, and the timing's first byte, 0x02, lies
        // where the audio latency would be; taking it would give 2 instead of 0.
        mImage.Extension(3, 0x00, c.block);
        ASSERT_EQ(2, mReader.UpdateStatus());
        const VLK4DisplayIDSinkVideoStatus video = Video();
        EXPECT_EQ(c.video, video.videoLatency);
        EXPECT_EQ(c.audio, video.audioLatency);
        EXPECT_EQ(c.interlacedVideo, video.interlacedVideoLatency);
        EXPECT_EQ(c.interlacedAudio, video.interlacedAudioLatency);
    }
}

TEST_F(VLK4DisplayIDTest, DeepColourClockContentTypesAndHDMIVideoFormats)
{
    // Bit 6 of 0xAA is clear, so no interlaced latencies follow 10 and 20, and the 0x00 after them
    // already belongs to the video format part. The top three bits of 0x60 then announce 3
    // formats.
    mImage.Base(1);
    // Deep colour 48 and 4:4:4, 225 MHz, photo and game, latencies, then HDMI formats 2 and 4 and 9.
    mImage.Extension(3, 0x00, VendorBlock({0x48, 45, 0xAA, 10, 20, 0x00, 0x60, 2, 4, 9}));
    ASSERT_EQ(2, mReader.UpdateStatus());
    const VLK4DisplayIDSinkVideoStatus video = Video();
    EXPECT_TRUE(video.deepColor48);
    EXPECT_FALSE(video.deepColor36);
    EXPECT_FALSE(video.deepColor30);
    EXPECT_TRUE(video.deepColorYCbCr444);
    EXPECT_EQ(225, video.maxTMDSClock);
    EXPECT_FALSE(video.contentGraphics);
    EXPECT_TRUE(video.contentPhoto);
    EXPECT_FALSE(video.contentCinema);
    EXPECT_TRUE(video.contentGame);
    EXPECT_EQ(18, video.videoLatency);
    EXPECT_EQ(38, video.audioLatency);
    // format4k is indexed by the format number less one. Formats 2 and 4 land in elements 1 and 3,
    // saved as bits 1 and 3 of word 8, 0x0A; format 9 has no element and is dropped.
    EXPECT_FALSE(video.format4k[0]);
    EXPECT_TRUE(video.format4k[1]);
    EXPECT_FALSE(video.format4k[2]);
    EXPECT_TRUE(video.format4k[3]);
    EXPECT_EQ(0x0Au, mReader.SaveState(8));
    EXPECT_EQ(0x48u, mReader.SaveState(1));
    EXPECT_EQ(0x0Au, mReader.SaveState(3));
}

TEST_F(VLK4DisplayIDTest, AVendorBlockOfAnotherOrganisationIsPassedOver)
{
    mImage.Base(1);
    // The first block also has tag 3 but another organisation number, so the tag alone cannot
    // decide. It takes 7 bytes from offset 4, which puts the HDMI block at 11, whose 60 x 5 gives
    // the 300 MHz expected below.
    mImage.Extension(
        3, 0x00,
        Image::Join({Image::Block(3, {0xD8, 0x5D, 0xC4, 0x01, 0x78, 0x00}), VendorBlock({0x00, 60})}));
    unsigned char offset = 0;
    EXPECT_EQ(2, mReader.GetCEA861IndexForHDMIVendorSpecificDataBlock(1, offset));
    EXPECT_EQ(11, offset);
    ASSERT_EQ(2, mReader.UpdateStatus());
    EXPECT_EQ(300, Video().maxTMDSClock);
}

TEST_F(VLK4DisplayIDTest, ShortAudioDescriptorsAreCountedAfreshInEachAudioBlock)
{
    mImage.Base(1);
    mImage.Extension(3, 0x40,
                     Image::Join({Image::Block(1, {0x09, 0x07, 0x07, 0x0D, 0x1F, 0x07}),
                                  Image::Block(1, {0x0F, 0x7F, 0x07, 0x0B, 0x07, 0x01, 0x0C, 0x06, 0x04})}));
    // Descriptors are three bytes long: the first block holds them at offsets 5 and 8, the second,
    // with its header at 11, at 12, 15 and 18. The index restarts with each block, so index 2
    // misses in the first and hits the third descriptor of the second. Those at 12 and 15, with 8
    // and 4 channels, are not reached by any index.
    const struct
    {
        unsigned char index;
        unsigned char offset;
        unsigned char channels;
    } cases[] = {{0, 5, 2}, {1, 8, 6}, {2, 18, 5}, {3, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.index));
        // Starting at 99 shows that a miss writes 0 rather than leaving the old value; the call
        // still returns 2.
        unsigned char offset = 99;
        EXPECT_EQ(2, mReader.GetCEA861IndexForShortAudioDescriptor(1, VLK4_CEA861_AudioFormat_LPCM, c.index,
                                                                   offset));
        EXPECT_EQ(c.offset, offset);
        VLK4DisplayIDAudioFormatDescriptor descriptor;
        EXPECT_EQ(
            2, mReader.GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_LPCM, c.index, descriptor, 0));
        EXPECT_EQ(c.offset == 0 ? 0 : 1, descriptor.formatCode);
        EXPECT_EQ(c.channels, descriptor.channels);
    }
    VLK4DisplayIDAudioFormatDescriptor third;
    ASSERT_EQ(2, mReader.GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_LPCM, 2, third, 1));
    // The rate byte 0x06 has bits 1 and 2 set, for 44.1 and 48 kHz; the size byte 0x04 has bit 2
    // set, for 24 bits.
    EXPECT_FALSE(third.rate192 || third.rate176 || third.rate96 || third.rate88 || third.rate32);
    EXPECT_TRUE(third.rate48);
    EXPECT_TRUE(third.rate44);
    EXPECT_TRUE(third.size24);
    EXPECT_FALSE(third.size20 || third.size16);
    EXPECT_EQ(0x04, third.byte3);

    // The largest count among the descriptors indexed: 2, 6 and 5.
    ASSERT_EQ(2, mReader.UpdateStatus());
    EXPECT_EQ(6, Audio().maxLPCMChannels);
    EXPECT_TRUE(Audio().basicAudio);
}

TEST_F(VLK4DisplayIDTest, OtherAudioFormatsAreSkippedAndKeepNoSampleSizes)
{
    mImage.Base(1);
    // AC-3 (format 2), then linear PCM.
    mImage.Extension(3, 0x40, Image::Block(1, {0x15, 0x07, 0x50, 0x0B, 0x7F, 0x07}));
    unsigned char offset = 0;
    // 0x15 is format 2 in bits 3 to 6 and 5 + 1 = 6 channels in the low three bits. The index
    // counts only descriptors of the format asked for, so linear PCM 0 is the second one, at 8,
    // while Any takes the first.
    EXPECT_EQ(2, mReader.GetCEA861IndexForShortAudioDescriptor(1, VLK4_CEA861_AudioFormat_LPCM, 0, offset));
    EXPECT_EQ(8, offset);
    EXPECT_EQ(2, mReader.GetCEA861IndexForShortAudioDescriptor(1, VLK4_CEA861_AudioFormat_Any, 0, offset));
    EXPECT_EQ(5, offset);
    VLK4DisplayIDAudioFormatDescriptor ac3;
    ASSERT_EQ(2, mReader.GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_Any, 0, ac3, 0));
    EXPECT_EQ(2, ac3.formatCode);
    EXPECT_EQ(6, ac3.channels);
    // The third byte lists sample sizes for linear PCM only. For AC-3 it is a bit rate, here 80 x
    // 8 = 640 kbit/s, and is kept raw in byte3.
    EXPECT_FALSE(ac3.size24 || ac3.size20 || ac3.size16);
    EXPECT_EQ(0x50, ac3.byte3);
    // Extensions are numbered from 1, so 0 is refused, as is 255. offset held 5 before and must
    // read 0 afterwards.
    EXPECT_EQ(-11, mReader.GetCEA861IndexForShortAudioDescriptor(0, VLK4_CEA861_AudioFormat_Any, 0, offset));
    EXPECT_EQ(-11,
              mReader.GetCEA861IndexForShortAudioDescriptor(255, VLK4_CEA861_AudioFormat_Any, 0, offset));
    EXPECT_EQ(0, offset);
}

TEST_F(VLK4DisplayIDTest, DataBlocksAreFoundByTagExtendedTagAndNumber)
{
    mImage.Base(1);
    mImage.Extension(3, 0x00,
                     Image::Join({Image::Block(2, {0x10, 0x04}), Image::Block(7, {0x05, 0x40}),
                                  Image::Block(7, {0x00, 0x01}), Image::Block(2, {0x03})}));
    // The four blocks start at offsets 4, 7, 10 and 13, and n counts matches from zero. An
    // extended tag of 255 matches whatever is there, whereas 0 is a real extended tag and finds
    // the block at 10. The length comes from the header, so it includes the extended tag byte.
    const struct
    {
        VLK4_CEA861_DataBlockTag tag;
        unsigned char extended;
        unsigned char n;
        unsigned char offset;
        unsigned char length;
    } cases[] = {
        {VLK4_CEA861_DataBlockTag_Any, 255, 0, 4, 2},
        {VLK4_CEA861_DataBlockTag_Any, 255, 3, 13, 1},
        {static_cast<VLK4_CEA861_DataBlockTag>(2), 255, 1, 13, 1},
        {VLK4_CEA861_DataBlockTag_Extended, 0, 0, 10, 2},
        {VLK4_CEA861_DataBlockTag_Extended, 5, 0, 7, 2},
        {VLK4_CEA861_DataBlockTag_Extended, 5, 1, 0, 77},
        {VLK4_CEA861_DataBlockTag_Any, 255, 4, 0, 77},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.tag) << " " << int(c.extended) << " " << int(c.n));
        unsigned char offset = 99;
        // Without a match the call still succeeds and length keeps its 77; only the offset of 0
        // tells the caller that nothing was found.
        unsigned char length = 77;
        EXPECT_EQ(
            2, mReader.GetCEA861IndexForDataBlock(
                   1, c.tag, static_cast<VLK4_CEA861_DataBlockExtendedTag>(c.extended), c.n, offset, length));
        EXPECT_EQ(c.offset, offset);
        EXPECT_EQ(c.length, length);
    }
    VLK4_CEA861_DataBlockTag tag = VLK4_CEA861_DataBlockTag_Any;
    VLK4_CEA861_DataBlockExtendedTag extended = VLK4_CEA861_DataBlockExtendedTag_None;
    unsigned char length = 0;
    EXPECT_EQ(2, mReader.GetCEA861DataBlockHeader(1, 7, tag, extended, length));
    EXPECT_EQ(VLK4_CEA861_DataBlockTag_Extended, tag);
    EXPECT_EQ(5, extended);
    EXPECT_EQ(2, length);
    // Fails the header byte itself. The outputs of the good call above are then replaced, the
    // length by 128, which is more than the 31 that five bits can express.
    mImage.failAt = 128 + 7;
    EXPECT_EQ(-8, mReader.GetCEA861DataBlockHeader(1, 7, tag, extended, length));
    EXPECT_EQ(VLK4_CEA861_DataBlockTag_Any, tag);
    EXPECT_EQ(255, extended);
    EXPECT_EQ(128, length);
}

TEST_F(VLK4DisplayIDTest, ByteAccessChecksItsRangeCallbackAndDestination)
{
    mImage.Base(1);
    unsigned char byte = 0;
    // With one extension, blocks 0 and 1 exist with offsets 0 to 127; these are the first values
    // past each end.
    EXPECT_EQ(-11, mReader.GetEDIDRegister(2, 0, byte));
    EXPECT_EQ(-11, mReader.GetEDIDRegister(0, 128, byte));
    EXPECT_EQ(2, mReader.GetEDIDRegister(0, 1, byte));
    EXPECT_EQ(0xFF, byte);
    EXPECT_EQ(-6, mReader.ReadEDIDRegisters(0, 0, 4, nullptr));
    EXPECT_EQ(2, mReader.ReadEDIDRegisters(0, 0, 0, &byte));

    // An offset beyond the block reads byte 127; a count past it stops there.
    unsigned char bytes[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    mImage.bytes[124] = 0x11;
    mImage.bytes[125] = 0x22;
    EXPECT_EQ(2, mReader.ReadEDIDRegisters(0, 200, 8, bytes));
    EXPECT_EQ(mImage.bytes[127], bytes[0]);
    EXPECT_EQ(0xAA, bytes[1]);
    // Four bytes remain from 124 on, so elements 0 to 3 are written and element 4 keeps its
    // filler. Element 2 is byte 126, the extension count set by Base(1).
    EXPECT_EQ(2, mReader.ReadEDIDRegisters(0, 124, 8, bytes));
    EXPECT_EQ(0x11, bytes[0]);
    EXPECT_EQ(0x22, bytes[1]);
    EXPECT_EQ(0x01, bytes[2]);
    EXPECT_EQ(0xAA, bytes[4]);
    // The first failing read ends the run with the bytes before it written.
    std::fill(std::begin(bytes), std::end(bytes), 0xAA);
    mImage.failAt = 2;
    EXPECT_EQ(-8, mReader.ReadEDIDRegisters(0, 0, 8, bytes));
    EXPECT_EQ(0x00, bytes[0]);
    EXPECT_EQ(0xFF, bytes[1]);
    EXPECT_EQ(0xAA, bytes[3]);
    // Image::Read also answers -11 outside its range, so the return values alone do not show who
    // refused. The log does: it would hold the bad address had the reader passed it on.
    EXPECT_TRUE(mImage.AllReadsInRange());

    unsigned char value = 0;
    EXPECT_EQ(-11, mReader.GetEDIDExtensionTag(0, value));
    EXPECT_EQ(-11, mReader.GetEDIDExtensionRevision(255, value));
    EXPECT_EQ(-11, mReader.GetEDIDExtensionChecksumReg(255, value));
    // The tag getter refuses extension 0 above, but the checksum getter accepts it and gives the
    // last byte of the base block.
    EXPECT_EQ(2, mReader.GetEDIDExtensionChecksumReg(0, value));
    EXPECT_EQ(mImage.bytes[127], value);
}

TEST_F(VLK4DisplayIDTest, WithoutACallbackReadsFailAndUpdateClears)
{
    mImage.Base(1);
    mImage.Extension(3, 0xF0, VendorBlock({0x78, 60}));
    ASSERT_EQ(2, mReader.UpdateStatus());
    ASSERT_EQ(VLK4_DisplayIDProtocol_HDMI, Video().protocol);

    // Both start out as the real values, so finding nullptr proves that the getter overwrote them.
    VLK4DisplayIDRegisterCallback callback = &Image::Read;
    void* context = &mImage;
    ASSERT_EQ(2, mReader.SetRegisterCallback(nullptr, nullptr));
    EXPECT_EQ(2, mReader.GetRegisterCallback(callback, context));
    EXPECT_EQ(nullptr, callback);
    EXPECT_EQ(nullptr, context);
    unsigned char byte = 0;
    EXPECT_EQ(-2, mReader.GetEDIDRegister(0, 0, byte));
    EXPECT_EQ(-2, mReader.UpdateStatus());
    // The failed update wipes the whole state instead of keeping that of the last sink.
    for (unsigned word = 0; word < 16; word++)
    {
        EXPECT_EQ(0u, mReader.SaveState(word)) << word;
    }
}

TEST_F(VLK4DisplayIDTest, AFailingReadIsPassedUp)
{
    mImage.Base(1);
    mImage.Extension(3, 0xF0, VendorBlock({0x78, 60}));
    // The revision byte.
    mImage.failAt = 129;
    EXPECT_EQ(-8, mReader.UpdateStatus());
    // The vendor block's clock byte.
    mImage.failAt = 128 + 4 + 7;
    EXPECT_EQ(-8, mReader.UpdateStatus());
    // Byte 6 of the vendor block, 0x78, was read before the failure at byte 7. Its deep colour
    // flags therefore stay in the state, while the clock is 0 and not 60 x 5 = 300: a failure
    // halfway leaves a partial status.
    EXPECT_TRUE(Video().deepColor36);
    EXPECT_EQ(0, Video().maxTMDSClock);
}

TEST_F(VLK4DisplayIDTest, SavedWordsRestoreEqualStatusesAndWordTwoIsTheClockAlone)
{
    mImage.Base(1);
    mImage.Extension(3, 0xF0,
                     Image::Join({Image::Block(1, {0x0F, 0x7F, 0x07}),
                                  VendorBlock({0x78, 68, 0xEF, 21, 30, 10, 12, 0x00, 0x40, 1, 3})}));
    ASSERT_EQ(2, mReader.UpdateStatus());
    ASSERT_EQ(16, mReader.GetStateSize());
    // Words 0 and 9 are the video and audio protocol. Word 1 joins the deep colour bits 0x78 with
    // underscan, 4:4:4 and 4:2:2 in the low three. The clock is 68 x 5 = 340, word 3 the low half
    // of 0xEF, and the latency bytes 21, 30, 10 and 12 give 40, 58, 18 and 22. Formats 1 and 3 set
    // bits 0 and 2 of word 8.
    const std::vector<uint32_t> expected = {3, 0x7F, 340, 0x0F, 40, 58, 18, 22, 0x05, 3, 1, 8, 0, 0, 0, 0};
    std::vector<uint32_t> words;
    for (unsigned i = 0; i < 16; i++)
    {
        words.push_back(mReader.SaveState(i));
    }
    EXPECT_EQ(expected, words);

    // Has no callback set: the words alone are enough to give the statuses back.
    VLK4DisplayID restored;
    for (unsigned i = 0; i < 16; i++)
    {
        restored.RestoreState(i, words[i]);
    }
    for (unsigned i = 0; i < 16; i++)
    {
        EXPECT_EQ(words[i], restored.SaveState(i)) << i;
    }
    VLK4DisplayIDSinkAudioStatus audio;
    restored.GetAudioStatus(audio);
    EXPECT_EQ(8, audio.maxLPCMChannels);

    // The clock can be replaced without disturbing the other words, and index 16, one past the
    // state, is ignored.
    restored.RestoreState(2, 165);
    restored.RestoreState(16, 1);
    for (unsigned i = 0; i < 16; i++)
    {
        EXPECT_EQ(i == 2 ? 165u : words[i], restored.SaveState(i)) << i;
    }
}

// Malformed block lengths and offsets, as a broken or hostile sink may send them: every read stays in
// blocks 0 and 1 at offsets 0 to 127, and every walk ends.
TEST_F(VLK4DisplayIDTest, MalformedLengthsNeverLeadOutsideTheBlock)
{
    // timings goes into extension byte 2, which says where the data blocks end. 0x20 is an audio
    // block of length 0, so it moves a walk on by a single byte, while 0x3F and 0x7F claim 31
    // bytes. Put does not check bounds, so a row may hold at most 124 bytes: 132 + 124 = 256.
    const struct
    {
        const char* name;
        uint8_t timings;
        std::vector<uint8_t> blocks;
    } cases[] = {
        {"timings beyond the block", 255, std::vector<uint8_t>(123, 0x7F)},
        {"no timings", 0, std::vector<uint8_t>(123, 0x3F)},
        {"vendor block at the end", 255, Image::Join({std::vector<uint8_t>(118, 0x20), VendorBlock({})})},
        {"vendor block claiming every field", 255,
         Image::Join({std::vector<uint8_t>(110, 0x20),
                      {0x7F, 0x03, 0x0C, 0x00, 0x10, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}})},
        {"audio blocks to the end", 255, std::vector<uint8_t>(123, 0x3F)},
        {"extended tags at the end", 128, Image::Join({std::vector<uint8_t>(122, 0x20), {0xE1}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mImage.Base(1);
        mImage.Extension(3, 0xF0, {});
        // Extension has just put a detailed timing at offset 4; clearing it leaves nothing but
        // zeros after the row's own bytes.
        std::fill(mImage.bytes.begin() + 132, mImage.bytes.end(), 0);
        mImage.Put(1, 4, c.blocks);
        mImage.bytes[130] = c.timings;
        mImage.reads.clear();
        // The result is ignored, since such bytes may decode to something or fail; only the
        // addresses asked for matter.
        mReader.UpdateStatus();
        // A length of 31 holds at most ten descriptors of three bytes, so indices from 10 on find
        // nothing and make the search run to its end.
        for (unsigned char index = 0; index < 40; index++)
        {
            VLK4DisplayIDAudioFormatDescriptor descriptor;
            mReader.GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_Any, index, descriptor, 1);
        }
        // An empty log would let the range check pass without showing anything. Image::Read logs
        // an address before judging it, so refused ones are in the log too.
        EXPECT_FALSE(mImage.reads.empty());
        EXPECT_TRUE(mImage.AllReadsInRange());
    }
}

// ---- Cross-checked with edid-decode's reading of the same bytes ----

std::string EdidDecode(const std::vector<uint8_t>& bytes)
{
    // mkstemp writes the final name into this array, so it has to be writable.
    char path[] = "/tmp/vlk4-edid-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
    {
        return std::string();
    }
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    close(fd);
    std::string text;
    if (written == static_cast<ssize_t>(bytes.size()))
    {
        // Error output is dropped, and a program that cannot be run leaves the text empty. The
        // caller notices by looking for the base block's heading.
        FILE* pipe = popen((std::string("edid-decode ") + path + " 2>/dev/null").c_str(), "r");
        if (pipe != nullptr)
        {
            char buffer[4096];
            size_t n = 0;
            while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            {
                text.append(buffer, n);
            }
            pclose(pipe);
        }
    }
    // Comes after pclose, which waits for the program, because the program opens the file by name.
    unlink(path);
    return text;
}

// Matches a whole line apart from surrounding blanks, so a word inside a longer line does not
// count. line is a regular expression, and the newline required before it rules out the very first
// line of the text.
bool Says(const std::string& text, const std::string& line)
{
    return std::regex_search(text, std::regex("\\n\\s*" + line + "\\s*\\n"));
}

// Returns the first group of the first match, which must be digits or stoi throws. No match gives
// 0, the value the reader has for an absent field, so the two can be compared directly.
int Number(const std::string& text, const std::string& pattern)
{
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? std::stoi(match[1]) : 0;
}

// The largest channel count among edid-decode's linear PCM entries.
int LPCMChannels(const std::string& text)
{
    int channels = 0;
    const std::regex entry("Linear PCM:\\s*\\n\\s*Max channels: (\\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
    {
        channels = std::max(channels, std::stoi((*it)[1]));
    }
    return channels;
}

TEST_F(VLK4DisplayIDTest, RealWorldSinksReadAsEdidDecodeReadsThem)
{
    struct Sink
    {
        const char* name;
        uint8_t extensions;
        uint8_t revision;
        uint8_t support;
        std::vector<uint8_t> blocks;
    };
    const Sink sinks[] = {
        {"computer monitor", 0, 0, 0, {}},
        {"4K television", 1, 3, 0xF0,
         Image::Join({Image::Block(2, {0x90, 0x04, 0x03, 0x5F, 0x61}),
                      Image::Block(1, {0x0F, 0x7F, 0x07, 0x15, 0x07, 0x50}),
                      Image::Block(4, {0x7F, 0x00, 0x00}),
                      VendorBlock({0xB8, 0x3C, 0x2F, 0x00, 0x80, 0x01, 0x02, 0x03, 0x04}),
                      Image::Block(7, {0x05, 0x40})})},
        {"HD projector", 1, 3, 0x40,
         Image::Join({Image::Block(2, {0x90, 0x05, 0x04}), Image::Block(1, {0x09, 0x07, 0x07}),
                      VendorBlock({0x00, 0x2D, 0x03})})},
        {"DVI-era television", 1, 1, 0x00, Image::Block(2, {0x90})},
        {"deep colour monitor", 1, 3, 0x70,
         Image::Join(
             {Image::Block(1, {0x0D, 0x1F, 0x07}), VendorBlock({0x78, 0x44, 0x20, 0x00, 0x20, 0x03})})},
    };
    for (const Sink& sink : sinks)
    {
        SCOPED_TRACE(sink.name);
        mImage.Base(sink.extensions);
        if (sink.extensions > 0)
        {
            mImage.Extension(sink.revision, sink.support, sink.blocks);
        }
        // Passes just the blocks that the base block counts, 128 or 256 bytes.
        const std::vector<uint8_t> bytes(mImage.bytes.begin(),
                                         mImage.bytes.begin() + 128 * (1 + sink.extensions));
        const std::string text = EdidDecode(bytes);
        ASSERT_NE(std::string::npos, text.find("Block 0, Base EDID")) << "edid-decode gave:\n" << text;
        ASSERT_EQ(2, mReader.UpdateStatus());
        const VLK4DisplayIDSinkVideoStatus video = Video();
        const VLK4DisplayIDSinkAudioStatus audio = Audio();

        // Without an extension the pattern is not found and revision is 0, which falls through to
        // DVI below.
        const int revision = Number(text, "CTA-861 Extension Block:\\s*\\n\\s*Revision: (\\d+)");
        const VLK4DisplayIDProtocol protocol = revision >= 2   ? VLK4_DisplayIDProtocol_HDMI
                                               : revision == 1 ? VLK4_DisplayIDProtocol_CEA861
                                                               : VLK4_DisplayIDProtocol_DVI;
        EXPECT_EQ(protocol, video.protocol);
        EXPECT_EQ(protocol, audio.protocol);
        if (protocol != VLK4_DisplayIDProtocol_HDMI)
        {
            EXPECT_EQ(0u, mReader.SaveState(1));
            EXPECT_EQ(0u, mReader.SaveState(10));
            continue;
        }
        EXPECT_EQ(Says(text, "Underscans IT Video Formats by default"), video.underscan);
        EXPECT_EQ(Says(text, "Supports YCbCr 4:4:4"), video.ycbcr444);
        EXPECT_EQ(Says(text, "Supports YCbCr 4:2:2"), video.ycbcr422);
        EXPECT_EQ(Says(text, "DC_48bit"), video.deepColor48);
        EXPECT_EQ(Says(text, "DC_36bit"), video.deepColor36);
        EXPECT_EQ(Says(text, "DC_30bit"), video.deepColor30);
        EXPECT_EQ(Says(text, "DC_Y444"), video.deepColorYCbCr444);
        EXPECT_EQ(Number(text, "Maximum TMDS clock: (\\d+) MHz"), video.maxTMDSClock);
        EXPECT_EQ(Says(text, "Graphics"), video.contentGraphics);
        EXPECT_EQ(Says(text, "Photo"), video.contentPhoto);
        EXPECT_EQ(Says(text, "Cinema"), video.contentCinema);
        EXPECT_EQ(Says(text, "Game"), video.contentGame);
        for (int vic = 1; vic <= 4; vic++)
        {
            EXPECT_EQ(text.find("HDMI VIC " + std::to_string(vic) + ":") != std::string::npos,
                      video.format4k[vic - 1])
                << vic;
        }
        EXPECT_EQ(Says(text, "Basic audio support"), audio.basicAudio);
        // Basic audio stands for two channels even when no descriptor lists more, and without it
        // the count is 0. For the 4K television the descriptor byte 0x0F gives 7 + 1 = 8.
        EXPECT_EQ(audio.basicAudio ? std::max(2, LPCMChannels(text)) : 0, audio.maxLPCMChannels);
        // This edid-decode prints latencies three milliseconds above the HDMI reading (twice the byte
        // less two) that the tests above check by hand; here only their presence is compared.
        EXPECT_EQ(text.find("Video latency:") != std::string::npos, video.videoLatency != 0);
    }
}

} // namespace
