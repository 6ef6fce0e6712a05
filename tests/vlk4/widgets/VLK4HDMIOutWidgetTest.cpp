// The HD HDMI output of the Oskel through the program's transport and the driver, its EDID master reading a
// sink's EDID built here byte by byte from a simulated EDID memory, and its hot-plug word: the CEA-861
// walks over well-formed and malformed data block collections, the sink statuses and the hot-plug
// debounce.

#include "vlk4/widgets/VLK4HDMIOutWidget.h"

#include "platform/sim/peers/SimHDMITransmitterPeer.h"
#include "platform/sim/peers/SimI2cChipPeer.h"
#include "platform/sim/peers/SimI2cMasterPeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Where the Oskel's table places the block, and its words.
constexpr uint32_t kBlock = 1024;
// The hot-plug word holds the event count in its low bits and the detect flag in bit 15, so a
// poked 0x8000 | 5 reads back as a detected sink with count 5. It lies two words after the base of
// the EDID master at kBlock + 16.
constexpr uint32_t kHotPlug = kBlock + 18;

// An EDID of two blocks. The base block only matters for its extension count (byte 126).
class Edid
{
public:
    // A CEA-861 extension with the global flags and byte 2 as given; data blocks are added in order from 4.
    Edid(uint8_t timingsStart, uint8_t flags)
    {
        // Bytes no data block covers stay zero. A zero header is tag 0 with length 0, which ends a
        // walk, so leftover space is not taken for more blocks.
        bytes.fill(0);
        bytes[126] = 1;
        bytes[128] = 0x02;
        bytes[129] = 0x03;
        bytes[130] = timingsStart;
        bytes[131] = flags;
    }
    static Edid WithoutExtension()
    {
        // The extension behind it keeps its CEA-861 tag and all four flags set, so the zero
        // extension count alone must make the sink DVI.
        Edid edid(0, 0xF0);
        edid.bytes[126] = 0;
        return edid;
    }
    // A data block: the header's tag and the payload's length, then the payload.
    Edid& Block(uint8_t tag, std::initializer_list<uint8_t> payload)
    {
        // The tag takes the top three bits and the length the low five: tag 3 with six bytes gives
        // 0x66. A payload over 31 bytes would spill into the tag, and the callers must keep the
        // block within the 128 bytes of the extension.
        bytes[128 + next] = static_cast<uint8_t>(tag << 5 | payload.size());
        next++;
        for (uint8_t byte : payload)
        {
            bytes[128 + next++] = byte;
        }
        return *this;
    }
    Edid& At(unsigned offset)
    {
        // Moves the write position without filling the gap, so a block can be put where an honest
        // chain of headers would not lead.
        next = offset;
        return *this;
    }
    void LoadInto(SimI2cChipPeer& memory) const
    {
        // The whole image is written each time, so a second load within a test leaves nothing of
        // the sink before it.
        for (unsigned i = 0; i < bytes.size(); i++)
        {
            memory.Poke(static_cast<uint8_t>(i), bytes[i]);
        }
    }

    // The base block is bytes 0 to 127 and the extension 128 to 255.
    std::array<uint8_t, 256> bytes{};
    // Counted from the start of the extension, not of the array; the first four bytes are its
    // header.
    unsigned next = 4;
};

// Short audio descriptors: LPCM of the channel count, 48 kHz, 16 and 24 bits.
constexpr uint8_t Lpcm(unsigned channels)
{
    // The format code sits above the three bits of the channel count less one: eight channels give
    // 1 << 3 | 7, that is 0x0F.
    return static_cast<uint8_t>(1 << 3 | (channels - 1));
}
// Format code 2 with six channels, 0x15. It has more channels than the two-channel LPCM descriptor
// beside it, so a search that ignored the format would show.
constexpr uint8_t kAc3 = 2 << 3 | 5;

// The transmitter: a register file that logs every write in order.
using Transmitter = SimHDMITransmitterPeer::Registers;

// "FB=06 01=00 ..." as register and value pairs.
std::vector<std::pair<uint8_t, uint8_t>> Items(const std::string& text)
{
    // Each item must be two hex digits, one separator and two hex digits, because the digits are
    // cut out by position; text that is not hex makes stoul throw.
    std::vector<std::pair<uint8_t, uint8_t>> items;
    std::istringstream stream(text);
    std::string item;
    while (stream >> item)
    {
        items.emplace_back(static_cast<uint8_t>(std::stoul(item.substr(0, 2), nullptr, 16)),
                           static_cast<uint8_t>(std::stoul(item.substr(3, 2), nullptr, 16)));
    }
    return items;
}

// The fixture puts simulated I2C masters under the widget's two buses and one chip on each. A test
// sets up what the chips hold, calls the widget, and then looks at its answers, the chips' logs or
// the block's words.
class VLK4HDMIOutWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the bodies use mOut without
        // checking it again.
        ASSERT_TRUE(mOskel.opened);
        mOut = mOskel.Get<VLK4HDMIOutWidget>(VLK4_WidgetType_HDMIOut);
        ASSERT_NE(nullptr, mOut);
        // The transmitter's master starts at the block's first word and the EDID's at word 16.
        // They are separate buses, so a test can jam one and leave the other working.
        mTransmitterBus = SimI2cMasterPeer::Install(mOskel.Registers(), kBlock);
        mTransmitterBus->Attach(VLK4HDMIOutWidget::cTransmitterAddress, mTransmitter);
        mEdidBus = SimI2cMasterPeer::Install(mOskel.Registers(), kBlock + 16);
        mEdidBus->Attach(VLK4HDMIOutWidget::cEdidAddress, mEdid);
    }

    void Load(const Edid& edid) { edid.LoadInto(*mEdid); }

    // Declared first and so destroyed last, after the buses and chips; mOut points to a widget got
    // from it.
    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel};
    VLK4HDMIOutWidget* mOut = nullptr;
    std::shared_ptr<SimI2cMasterPeer> mTransmitterBus;
    std::shared_ptr<SimI2cMasterPeer> mEdidBus;
    std::shared_ptr<Transmitter> mTransmitter = std::make_shared<Transmitter>();
    std::shared_ptr<SimI2cChipPeer> mEdid = std::make_shared<SimI2cChipPeer>();
};

TEST_F(VLK4HDMIOutWidgetTest, AnEdidWithoutExtensionIsADviSinkWithoutAudio)
{
    Load(Edid::WithoutExtension());
    VLK4HDMIOutEDIDSinkVideoStatus video;
    // Set beforehand to show that the call overwrites the whole record, not just the protocol.
    video.underscan = true;
    ASSERT_EQ(2, mOut->GetEDIDSinkDeviceVideoInfo(video));
    EXPECT_EQ(VLK4HDMIOutEDIDSinkVideoStatus({VLK4_HDMIOutProtocol_DVI}), video);
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    ASSERT_EQ(2, mOut->GetEDIDSinkDeviceAudioInfo(audio));
    EXPECT_EQ(VLK4HDMIOutEDIDSinkAudioStatus({VLK4_HDMIOutProtocol_DVI, false, 0}), audio);
    // Starts as the opposite of the expected answer, so a call that reported success without
    // writing would be caught.
    VLK4HDMIOutProtocol protocol = VLK4_HDMIOutProtocol_HDMI;
    ASSERT_EQ(2, mOut->GetEdidSinkProtocol(protocol));
    EXPECT_EQ(VLK4_HDMIOutProtocol_DVI, protocol);
    // An extension that is not CEA-861 is no HDMI sink either.
    Edid other(0, 0xF0);
    // The extension count is still 1 here, so the tag byte is what decides.
    other.bytes[128] = 0x70;
    Load(other);
    ASSERT_EQ(2, mOut->GetEdidSinkProtocol(protocol));
    EXPECT_EQ(VLK4_HDMIOutProtocol_DVI, protocol);
}

TEST_F(VLK4HDMIOutWidgetTest, AnHdmiSinkReportsItsGlobalFlagsAndDeepColour)
{
    // The flags 0xB0 have bits 7, 5 and 4 set and bit 6, basic audio, clear. The last payload byte
    // 0x58 has bits 6, 4 and 3 set for 48-bit, 30-bit and Y444; bit 5, 36-bit, is clear.
    Load(Edid(0x20, 0xB0)                                      // underscan, YCbCr 4:4:4 and 4:2:2, no audio
             .Block(3, {0x03, 0x0C, 0x00, 0x10, 0x00, 0x58})); // deep colour 48 and 30, Y444
    VLK4HDMIOutEDIDSinkVideoStatus video;
    ASSERT_EQ(2, mOut->GetEDIDSinkDeviceVideoInfo(video));
    // After the protocol come underscan, the two YCbCr samplings, then deep colour 48, 36 and 30,
    // and Y444. The one false is the 36-bit flag.
    EXPECT_EQ(VLK4HDMIOutEDIDSinkVideoStatus(
                  {VLK4_HDMIOutProtocol_HDMI, true, true, true, true, false, true, true}),
              video);
}

TEST_F(VLK4HDMIOutWidgetTest, AFiveByteVendorBlockHasNoDeepColourByte)
{
    // The byte after the short block is the next block's header (tag 7, length 24), which has every
    // deep-colour bit set.
    Load(Edid(0x20, 0x00).Block(3, {0x03, 0x0C, 0x00, 0x10, 0x00}));
    // The short block has its header at 4 and its payload at 5 to 9, so the next header is at 10.
    // It is 7 << 5 | 24 = 0xF8. Reading a sixth payload byte without checking the length would
    // take it for deep colour.
    mEdid->Poke(128 + 10, 0xF8);
    bool dc48 = true, dc36 = true, dc30 = true, y444 = true;
    ASSERT_EQ(2, mOut->GetCEA861DeepColorStatus(dc48, dc36, dc30, y444, 1));
    EXPECT_FALSE(dc48 || dc36 || dc30 || y444);
}

TEST_F(VLK4HDMIOutWidgetTest, AnotherVendorsBlockBeforeTheHdmiOneIsSkipped)
{
    // The identifier is stored low byte first, so 03 0C 00 marks the HDMI block and the three
    // bytes before it must all match. The other vendor's block carries 0x78 further on, which
    // would pass for deep colour if the tag alone were compared.
    Load(Edid(0x30, 0x00)
             .Block(2, {0x90, 0x04})                         // video, not searched for
             .Block(3, {0xD8, 0x5D, 0xC4, 0x01, 0x78, 0x00}) // another IEEE identifier
             .Block(3, {0x03, 0x0C, 0x00, 0x10, 0x00, 0x40}));
    unsigned char offset = 0;
    // The offset is that of the block's header, counted from the start of the extension, not that
    // of its payload.
    ASSERT_EQ(2, mOut->GetCEA861IndexForHDMIVendorSpecificDataBlock(1, offset));
    EXPECT_EQ(14, offset); // 4 + 3 + 7
    // Nothing found: offset 0 and success.
    Load(Edid(0x30, 0x00).Block(3, {0xD8, 0x5D, 0xC4}));
    // A stale value that must be cleared. Offset 0 can mean not found because the collection
    // begins at 4.
    offset = 99;
    ASSERT_EQ(2, mOut->GetCEA861IndexForHDMIVendorSpecificDataBlock(1, offset));
    EXPECT_EQ(0, offset);
    // Block 0 is the base block and holds no data blocks, so it is refused as an argument, unlike
    // a search that finds nothing.
    EXPECT_EQ(-11, mOut->GetCEA861IndexForHDMIVendorSpecificDataBlock(0, offset));
    EXPECT_EQ(-11, mOut->GetCEA861IndexForHDMIVendorSpecificDataBlock(255, offset));
}

TEST_F(VLK4HDMIOutWidgetTest, TheLargestLpcmChannelCountCountsOnlyWithBasicAudio)
{
    // The two sinks differ in bit 6 of the flags alone. LPCM descriptors of two and eight channels
    // sit in separate audio blocks, so the maximum is found only by going on past the first audio
    // block and past the video block between them.
    const auto edid = [](uint8_t flags)
    {
        return Edid(0x40, flags)
            .Block(1, {Lpcm(2), 0x07, 0x07, kAc3, 0x07, 0x50})
            .Block(2, {0x90})
            .Block(1, {Lpcm(8), 0x7F, 0x07});
    };
    Load(edid(0x40));
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    ASSERT_EQ(2, mOut->GetEDIDSinkDeviceAudioInfo(audio));
    EXPECT_EQ(VLK4HDMIOutEDIDSinkAudioStatus({VLK4_HDMIOutProtocol_HDMI, true, 8}), audio);
    // The descriptors are still there, but with the basic audio bit clear they are not counted: no
    // audio and zero channels.
    Load(edid(0x00));
    ASSERT_EQ(2, mOut->GetEDIDSinkDeviceAudioInfo(audio));
    EXPECT_EQ(VLK4HDMIOutEDIDSinkAudioStatus({VLK4_HDMIOutProtocol_HDMI, false, 0}), audio);

    // The second LPCM descriptor is in the second audio block; the AC-3 one is skipped.
    VLK4HDMIOutEDIDAudioFormatDescriptor descriptor;
    // The index counts from zero among the descriptors of the format asked for: 0 is the
    // two-channel LPCM one and 1 the eight-channel one.
    ASSERT_EQ(2, mOut->GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_LPCM, 1, descriptor, 0));
    EXPECT_EQ(1, descriptor.formatCode);
    EXPECT_EQ(8, descriptor.channels);
    // The rate byte 0x7F has all seven rate bits set, and the third byte 0x07 all three sample
    // sizes.
    EXPECT_TRUE(descriptor.rate192 && descriptor.rate176 && descriptor.rate96 && descriptor.rate88 &&
                descriptor.rate48 && descriptor.rate44 && descriptor.rate32);
    EXPECT_TRUE(descriptor.size24 && descriptor.size20 && descriptor.size16);
    // Any format: the AC-3 descriptor is the second; its third byte is no sample size.
    ASSERT_EQ(2, mOut->GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_Any, 1, descriptor, 1));
    EXPECT_EQ(2, descriptor.formatCode);
    EXPECT_EQ(6, descriptor.channels);
    EXPECT_FALSE(descriptor.size24 || descriptor.size20 || descriptor.size16);
    EXPECT_EQ(0x50, descriptor.byte3);
    // There is no third LPCM descriptor. That is still a success, and the format code, 2 from the
    // previous call, must be cleared to 0 to tell the caller.
    ASSERT_EQ(2, mOut->GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_LPCM, 2, descriptor, 1));
    EXPECT_EQ(0, descriptor.formatCode);
}

TEST_F(VLK4HDMIOutWidgetTest, ByteTwoZeroIsWalkedUpToByte126)
{
    // Filler blocks up to offset 120, where an audio block of 3 bytes ends at 123.
    Edid edid(0x00, 0x00);
    // Each filler takes 32 bytes with its header, so three of them go from 4 to 100; a fourth
    // would end at 132.
    while (edid.next + 32 <= 120)
    {
        edid.Block(2, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31});
    }
    // The header and 19 bytes fill 100 to 119. The audio header then lands on 120 and its payload
    // on 121 to 123, close to the end of the area that may be walked.
    edid.Block(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Block(1, {Lpcm(6), 0x07, 0x07});
    ASSERT_EQ(124u, edid.next);
    Load(edid);
    unsigned char offset = 0;
    unsigned char length = 0;
    ASSERT_EQ(2, mOut->GetCEA861IndexForDataBlock(1, VLK4_CEA861_DataBlockTag_Audio,
                                                  VLK4_CEA861_DataBlockExtendedTag_None, 0, offset, length));
    EXPECT_EQ(120, offset);
    EXPECT_EQ(3, length);
    // With byte 2 at 120 the block lies among the detailed timings.
    edid.bytes[130] = 120;
    Load(edid);
    // Nonzero start values show that both outputs are cleared when nothing is found.
    offset = 7;
    length = 7;
    ASSERT_EQ(2, mOut->GetCEA861IndexForDataBlock(1, VLK4_CEA861_DataBlockTag_Audio,
                                                  VLK4_CEA861_DataBlockExtendedTag_None, 0, offset, length));
    EXPECT_EQ(0, offset);
    EXPECT_EQ(0, length);
}

TEST_F(VLK4HDMIOutWidgetTest, MalformedLengthsEndTheWalkWithoutReadingPastTheBlock)
{
    // Byte 2 at 10 is jumped over by a block of 31 bytes from 8; the audio block after it is not part of
    // the collection.
    Load(Edid(10, 0x40).Block(2, {0x90, 0x04, 0x05}).Block(7, {0x05}).At(40).Block(1, {Lpcm(8), 7, 7}));
    // The video block covers 4 to 7 and the next header is at 8. With its length poked to 31 the
    // walk goes to 8 + 32 = 40, exactly where an audio block waits. It must stop because 40 is
    // past byte 2; a test for reaching 10 exactly would miss the end.
    mEdid->Poke(128 + 8, 7 << 5 | 31);
    unsigned char offset = 0;
    unsigned char length = 0;
    ASSERT_EQ(2, mOut->GetCEA861IndexForDataBlock(1, VLK4_CEA861_DataBlockTag_Audio,
                                                  VLK4_CEA861_DataBlockExtendedTag_None, 0, offset, length));
    EXPECT_EQ(0, offset);
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    ASSERT_EQ(2, mOut->GetEDIDSinkDeviceAudioInfo(audio));
    // Basic audio is flagged but no LPCM descriptor is within the collection, so the answer is two
    // channels and not the eight beyond it.
    EXPECT_EQ(2, audio.maxLPCMChannels);

    // A collection of all ones: extended blocks of 31 bytes past the block's end, byte 2 at 255.
    Edid ones(0xFF, 0xFF);
    // Filling starts at extension offset 4, which leaves the tag and revision valid so that the
    // walk does begin. Each header 0xFF is tag 7 with length 31, leading from 4 to 36, 68, 100 and
    // then 132, outside the block.
    for (unsigned i = 132; i < 256; i++)
    {
        ones.bytes[i] = 0xFF;
    }
    Load(ones);
    // The reads are counted around both queries. An offset that wrapped round in a byte would keep
    // the walk going and show up as a large count.
    const uint64_t before = mEdid->Reads();
    VLK4HDMIOutEDIDSinkVideoStatus video;
    ASSERT_EQ(2, mOut->GetEDIDSinkDeviceVideoInfo(video));
    ASSERT_EQ(2, mOut->GetEDIDSinkDeviceAudioInfo(audio));
    EXPECT_EQ(2, audio.maxLPCMChannels);
    // A handful of headers per walk, not a runaway.
    EXPECT_LT(mEdid->Reads() - before, 200u);

    // An empty header (tag 0, length 0) ends the walk.
    Load(Edid(0, 0).Block(0, {}).Block(1, {Lpcm(2), 7, 7}));
    // Even a search for any tag must not step over the empty header at 4 to the valid audio block
    // at 5.
    offset = 5;
    length = 5;
    ASSERT_EQ(2, mOut->GetCEA861IndexForDataBlock(1, VLK4_CEA861_DataBlockTag_Any,
                                                  VLK4_CEA861_DataBlockExtendedTag_None, 0, offset, length));
    EXPECT_EQ(0, offset);
    EXPECT_EQ(0, length);
}

TEST_F(VLK4HDMIOutWidgetTest, ReadsAreKeptInsideTheTwoBlocks)
{
    Edid edid = Edid::WithoutExtension();
    // Each byte tells its own place: its offset in the block, with bit 7 set in the extension. The
    // loop also overwrites the extension count and the extension's header.
    for (unsigned i = 0; i < 128; i++)
    {
        edid.bytes[i] = static_cast<uint8_t>(i);
        edid.bytes[128 + i] = static_cast<uint8_t>(0x80 | i);
    }
    Load(edid);
    std::array<unsigned char, 16> buffer;
    buffer.fill(0xEE);
    const uint64_t before = mEdid->Reads();
    ASSERT_EQ(2, mOut->ReadEDIDRegisters(0, 120, 16, buffer.data()));
    // Sixteen bytes are asked for from 120, but the block ends at 127, so eight are read. The call
    // still succeeds, and the rest of the caller's buffer keeps its 0xEE.
    EXPECT_EQ(8u, mEdid->Reads() - before);
    for (unsigned i = 0; i < 16; i++)
    {
        EXPECT_EQ(i < 8 ? 120 + i : 0xEE, buffer[i]) << i;
    }
    buffer.fill(0xEE);
    // A start past the block is pulled back to 127, which leaves room for one byte.
    ASSERT_EQ(2, mOut->ReadEDIDRegisters(0, 200, 4, buffer.data())); // from 127
    EXPECT_EQ(127, buffer[0]);
    EXPECT_EQ(0xEE, buffer[1]);
    // A length of zero is a success that reads nothing, while a null buffer with a length is
    // refused.
    EXPECT_EQ(2, mOut->ReadEDIDRegisters(1, 0, 0, buffer.data()));
    EXPECT_EQ(-6, mOut->ReadEDIDRegisters(1, 0, 4, nullptr));

    unsigned char byte = 0;
    // The single-byte read refuses a block or offset out of range, where the range read above
    // shortens it.
    EXPECT_EQ(-11, mOut->GetEdidRegister(2, 0, byte));
    EXPECT_EQ(-11, mOut->GetEdidRegister(0, 128, byte));
    ASSERT_EQ(2, mOut->GetEdidRegister(1, 5, byte));
    EXPECT_EQ(0x85, byte);
    // Block 0 has no extension tag or revision, but it does have a checksum, its byte 127, so the
    // checksum call further down accepts it.
    EXPECT_EQ(-11, mOut->GetEdidExtensionTag(0, byte));
    EXPECT_EQ(-11, mOut->GetEdidExtensionRevision(255, byte));
    EXPECT_EQ(-11, mOut->GetEdidExtensionChecksumReg(255, byte));
    ASSERT_EQ(2, mOut->GetEdidExtensionChecksumReg(0, byte));
    EXPECT_EQ(127, byte);
    ASSERT_EQ(2, mOut->GetEdidExtensionRevision(1, byte));
    EXPECT_EQ(0x81, byte);
}

TEST_F(VLK4HDMIOutWidgetTest, TheExtensionsLastByteIsReadLikeAnyOther)
{
    // Its sub-address, 0xFF, is also the master's idle word.
    Edid edid(0x04, 0x00);
    // Two different values, so that a neighbour's byte or one left over from the read before
    // cannot pass for the right one.
    edid.bytes[254] = 0xA5;
    edid.bytes[255] = 0x3C;
    Load(edid);
    unsigned char byte = 0;
    ASSERT_EQ(2, mOut->GetEdidRegister(1, 126, byte));
    EXPECT_EQ(0xA5, byte);
    ASSERT_EQ(2, mOut->GetEdidExtensionChecksumReg(1, byte));
    EXPECT_EQ(0x3C, byte);
    std::array<unsigned char, 2> bytes{};
    // This range ends exactly on the block's last byte and must not be cut short.
    ASSERT_EQ(2, mOut->ReadEDIDRegisters(1, 126, 2, bytes.data()));
    EXPECT_EQ(0xA5, bytes[0]);
    EXPECT_EQ(0x3C, bytes[1]);
}

TEST_F(VLK4HDMIOutWidgetTest, ANewHotPlugCountIsReadAfterFourStablePollsAndNeverWhileItKeepsChanging)
{
    Load(Edid(0x00, 0xC0).Block(1, {Lpcm(8), 7, 7}));
    mOskel.Poke(kHotPlug, 0x8000 | 5);
    bool detected = false;
    ASSERT_EQ(2, mOut->GetHotPlugStatus(detected));
    EXPECT_TRUE(detected);
    unsigned count = 0;
    ASSERT_EQ(2, mOut->GetHotPlugEventCount(count));
    EXPECT_EQ(5u, count);

    // The poll that first sees the count is one of the four, so three say no and the fourth yes.
    EXPECT_FALSE(mOut->SinkEdidInfoNeedsUpdate());
    EXPECT_FALSE(mOut->SinkEdidInfoNeedsUpdate());
    EXPECT_FALSE(mOut->SinkEdidInfoNeedsUpdate());
    EXPECT_TRUE(mOut->SinkEdidInfoNeedsUpdate());

    // Every poll sees another count, 6 to 17, so no value is seen four times running. These words
    // also have the detect bit clear.
    for (unsigned poll = 0; poll < 12; poll++)
    {
        mOskel.Poke(kHotPlug, 6 + poll);
        EXPECT_FALSE(mOut->SinkEdidInfoNeedsUpdate()) << poll;
    }

    // Read: the cache fills and the count is taken as read.
    ASSERT_EQ(2, mOut->UpdateSinkEdidInfo());
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    ASSERT_EQ(2, mOut->GetLocalEDIDSinkDeviceAudioInfo(audio));
    EXPECT_EQ(VLK4HDMIOutEDIDSinkAudioStatus({VLK4_HDMIOutProtocol_HDMI, true, 8}), audio);
    VLK4HDMIOutEDIDSinkVideoStatus video;
    ASSERT_EQ(2, mOut->GetLocalEDIDSinkDeviceVideoInfo(video));
    EXPECT_TRUE(video.underscan);
    // Five polls are one more than a new count needs, so a count not recorded as read would turn
    // one of them true.
    for (unsigned poll = 0; poll < 5; poll++)
    {
        EXPECT_FALSE(mOut->SinkEdidInfoNeedsUpdate());
    }
}

TEST_F(VLK4HDMIOutWidgetTest, TheTransmitterTellsSinkAndPower)
{
    // Bit 6 of register 0x42 means a sink is connected, and bit 6 of 0x41 means powered down. The
    // 0x10 is another bit of that register and must not count as power-down.
    mTransmitter->Poke(0x42, 0x40);
    mTransmitter->Poke(0x41, 0x10);
    bool connected = false;
    bool poweredUp = false;
    ASSERT_EQ(2, mOut->GetSinkDeviceIsConnected(connected));
    ASSERT_EQ(2, mOut->GetOutputIsPoweredUp(poweredUp));
    EXPECT_TRUE(connected);
    EXPECT_TRUE(poweredUp);
    // Every bit but bit 6 is set, so a test for a nonzero register would wrongly find a sink.
    mTransmitter->Poke(0x42, 0xBF);
    mTransmitter->Poke(0x41, 0x40);
    ASSERT_EQ(2, mOut->GetSinkDeviceIsConnected(connected));
    ASSERT_EQ(2, mOut->GetOutputIsPoweredUp(poweredUp));
    EXPECT_FALSE(connected);
    EXPECT_FALSE(poweredUp);
}

TEST_F(VLK4HDMIOutWidgetTest, SegmentedFramesAreSentAsTheInterlacedRasterAndReadBackAsIt)
{
    ASSERT_EQ(2, mOut->SetVideoFormat(VLK4_VideoFormat_1920x1080psf_2997));
    // The 1080i 29.97 row: pixels, then pixel clocks (2200 a line), the field-2 offset.
    const uint32_t expected[] = {88,    44,    148,     1920,    2200, 4400 | 4400u << 16, 11000, 33000,
                                 48400, 50600, 2376000, 2475000, 1100};
    // The first four words add up to the line: 88 + 44 + 148 + 1920 = 2200. The later ones are
    // multiples of it, such as 1080 lines = 2376000 and 1125 lines = 2475000, and the last is half
    // a line, 1100. The sixth word packs 4400 into both halves.
    for (unsigned i = 0; i < 13; i++)
    {
        EXPECT_EQ(expected[i], mOskel.Peek(kBlock + 3 + i)) << "word " << 3 + i;
    }
    // Frame rate code 4, standard code 0 (1080i), mode 0 (HD).
    EXPECT_EQ(4u << 16, mOskel.Peek(kBlock + 2) & 0xF0703);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    ASSERT_EQ(2, mOut->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);
    // Codes that no format has.
    mOskel.Poke(kBlock + 2, 0xF0000);
    // The output held the interlaced format from the read before, so the failed read must set it
    // to unknown.
    EXPECT_EQ(-2, mOut->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
}

TEST_F(VLK4HDMIOutWidgetTest, TenBitFullRangeRgbAt2997SendsTheFourLoadsInOrder)
{
    // The pixel format is set first because the format change sends the loads for the one in
    // force. Clearing the log next leaves just the writes of SetVideoFormat to compare.
    ASSERT_EQ(2, mOut->SetOutputPixelFormat(VLK4_HDMIOutPixelFormat_RGB10Full));
    mTransmitter->ClearLog();
    ASSERT_EQ(2, mOut->SetVideoFormat(VLK4_VideoFormat_1920x1080p_2997));
    // The first load starts with the frame rate select, whose code for 29.97 is 6.
    std::vector<std::pair<uint8_t, uint8_t>> expected =
        Items("FB=06 01=00 02=18 03=00 15=21 16=9D 17=02 18=06 4C=04 55=3C 56=A8 57=00 9D=61 A4=08");
    for (const std::string& load :
         {std::string("01=00 02=2D 03=80"),
          std::string(
              "16=1D 17=06 18=E7 19=2C 1A=04 1B=A7 1C=00 1D=00 1E=1C 1F=1F 20=1D 21=DD 22=04 23=A7 24=1F "
              "25=26 26=01 27=34 28=00 29=00 2A=04 2B=A7 2C=08 2D=75 2E=1B 2F=7A 4C=04 55=1E 56=A8 57=00 "
              "9D=61 A4=08"),
          std::string("4C=05")})
    {
        const auto items = Items(load);
        expected.insert(expected.end(), items.begin(), items.end());
    }
    // The order matters as well as the values. The third load writes 4C=04, the 8-bit depth, and
    // the last one 4C=05; the other way round the output would read back as 8-bit RGB.
    EXPECT_EQ(expected, mTransmitter->Log());
    VLK4HDMIOutPixelFormat format = VLK4_HDMIOutPixelFormat_None;
    ASSERT_EQ(2, mOut->GetOutputPixelFormat(format));
    EXPECT_EQ(VLK4_HDMIOutPixelFormat_RGB10Full, format);
}

TEST_F(VLK4HDMIOutWidgetTest, TheOutputPixelFormatIsReadFromTheConversionAndDepthRegisters)
{
    struct Case
    {
        uint8_t conversion;
        uint8_t depth;
        VLK4HDMIOutPixelFormat format;
    };
    // In these rows a conversion value below 0x80 is YCbCr 4:2:2 whatever the depth. Otherwise
    // 0xE6 and 0xE7 are full range and 0xAA and 0xAC limited, and the depth's low digit chooses
    // 10-bit for 5 and 8-bit for 4. Depth 0xF5 shows that the high digit is ignored, and depth 6
    // matches no format.
    const Case cases[] = {
        {0x7F, 0x05, VLK4_HDMIOutPixelFormat_YCbCr422},     {0x06, 0x04, VLK4_HDMIOutPixelFormat_YCbCr422},
        {0xE6, 0x05, VLK4_HDMIOutPixelFormat_RGB10Full},    {0xE7, 0xF5, VLK4_HDMIOutPixelFormat_RGB10Full},
        {0xAA, 0x05, VLK4_HDMIOutPixelFormat_RGB10Limited}, {0xE7, 0x04, VLK4_HDMIOutPixelFormat_RGB8Full},
        {0xAC, 0x04, VLK4_HDMIOutPixelFormat_RGB8Limited},  {0xE6, 0x06, VLK4_HDMIOutPixelFormat_None},
    };
    for (const Case& c : cases)
    {
        mTransmitter->Poke(0x18, c.conversion);
        mTransmitter->Poke(0x4C, c.depth);
        VLK4HDMIOutPixelFormat format = VLK4_HDMIOutPixelFormat_RGB8Full;
        ASSERT_EQ(2, mOut->GetOutputPixelFormat(format));
        EXPECT_EQ(c.format, format) << int(c.conversion) << " " << int(c.depth);
    }
}

TEST_F(VLK4HDMIOutWidgetTest, NothingIsWrittenForAFormatWithoutTimingOrARateWithoutACode)
{
    // A marker in the first timing word: a refused format must be turned away before any word or
    // register is written.
    mOskel.Poke(kBlock + 3, 0x1234);
    mTransmitter->ClearLog();
    EXPECT_EQ(-11, mOut->SetVideoFormat(VLK4_VideoFormat_Unknown));
    EXPECT_EQ(-11, mOut->SetVideoFormat(VLK4_VideoFormat_4096x2160p_6000_VxFrm));
    EXPECT_EQ(-6, mOut->SetSourceConfiguration(nullptr));
    EXPECT_EQ(0x1234u, mOskel.Peek(kBlock + 3));
    EXPECT_TRUE(mTransmitter->Log().empty());

    struct Case
    {
        VLK4VideoRate rate;
        EKVStatus status;
        uint8_t code;
    };
    // Rates share codes in pairs: 23.98 and 24 give 2, 29.97 and 30 give 6, 50 and 60 give 0. As 0
    // is a valid code, a refusal is told by the status.
    const Case cases[] = {{VLK4_VideoRate_2398, 2, 2},   {VLK4_VideoRate_2400, 2, 2},
                          {VLK4_VideoRate_2500, 2, 4},   {VLK4_VideoRate_2997, 2, 6},
                          {VLK4_VideoRate_3000, 2, 6},   {VLK4_VideoRate_5000, 2, 0},
                          {VLK4_VideoRate_6000, 2, 0},   {VLK4_VideoRate_1498, -11, 9},
                          {VLK4_VideoRate_4800, -11, 9}, {VLK4_VideoRate_Unknown, -11, 9}};
    for (const Case& c : cases)
    {
        // The 9 is no code in the table, so finding it again proves that a refused rate leaves the
        // item alone.
        VLK4_I2cIoRegisterLoadItem item{0xFB, 9, 0};
        EXPECT_EQ(c.status, VLK4HDMIOutWidget::SetFrameRateSelect(&item, c.rate)) << c.rate;
        EXPECT_EQ(c.code, item.value) << c.rate;
    }
}

TEST_F(VLK4HDMIOutWidgetTest, TheEdidReadCycleIsEnabledAfterARefusedValueOrAFailedLoad)
{
    constexpr uint32_t kReadDisable = 0x10000;
    EXPECT_EQ(-11, mOut->SetAudioConfiguration(static_cast<VLK4HDMIOutAudioConfiguration>(3)));
    EXPECT_EQ(-11, mOut->SetOutputProtocol(static_cast<VLK4HDMIOutProtocol>(0)));
    // A refused value must not leave the read cycle off, or the EDID could not be read afterwards.
    EXPECT_EQ(0u, mOskel.Peek(kBlock + 16) & kReadDisable);

    // A bus that stays busy makes the load fail midway, so the read cycle has to be enabled again
    // on the error path too.
    mTransmitterBus->SetBusBusyStuck(true);
    EXPECT_EQ(-2, mOut->SetAudioConfiguration(VLK4_HDMIOutAudioConfiguration_EightChannels));
    EXPECT_EQ(0u, mOskel.Peek(kBlock + 16) & kReadDisable);
    // It was off while the load ran.
    bool disabled = false;
    // The control word is already back to enabled by now, so the master's history is searched for
    // the time when the bit was set.
    for (uint32_t word : mEdidBus->ControlWords())
    {
        disabled = disabled || (word & kReadDisable) != 0;
    }
    EXPECT_TRUE(disabled);
    mTransmitterBus->SetBusBusyStuck(false);

    // The same setting goes through once the bus is free, so the failed load leaves nothing that
    // blocks the next one.
    ASSERT_EQ(2, mOut->SetAudioConfiguration(VLK4_HDMIOutAudioConfiguration_EightChannels));
    ASSERT_EQ(2, mOut->SetOutputProtocol(VLK4_HDMIOutProtocol_DVI));
    VLK4HDMIOutAudioConfiguration audio = VLK4_HDMIOutAudioConfiguration_None;
    ASSERT_EQ(2, mOut->GetAudioConfiguration(audio));
    EXPECT_EQ(VLK4_HDMIOutAudioConfiguration_EightChannels, audio);
    VLK4HDMIOutProtocol protocol = VLK4_HDMIOutProtocol_HDMI;
    ASSERT_EQ(2, mOut->GetOutputProtocol(protocol));
    EXPECT_EQ(VLK4_HDMIOutProtocol_DVI, protocol);
}

TEST_F(VLK4HDMIOutWidgetTest, TheOskelTakesFixedCrosspointCodes)
{
    ASSERT_EQ(2, mOut->SetVideoSource(VLK4_VideoSource_SDIIn1));
    EXPECT_EQ(4u, mOskel.Peek(kBlock + 63));
    // A source this crosspoint cannot take is refused before the write, and the word keeps the
    // code 4 of the source set before.
    EXPECT_EQ(-11, mOut->SetVideoSource(VLK4_VideoSource_SDIIn1A));
    EXPECT_EQ(4u, mOskel.Peek(kBlock + 63));
    VLK4VideoSource source = VLK4_VideoSource_SDIIn1A;
    ASSERT_EQ(2, mOut->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_SDIIn1, source);
    ASSERT_EQ(2, mOut->SetVideoSource(VLK4_VideoSource_VideoProcessor2));
    EXPECT_EQ(1u, mOskel.Peek(kBlock + 63));
    // A code that stands for no source here is reported as an error of its own, not as some
    // default source.
    mOskel.Poke(kBlock + 63, 3);
    EXPECT_EQ(-4, mOut->GetVideoSource(source));
}

TEST_F(VLK4HDMIOutWidgetTest, StartUpLoadsThePlainSinkAndReadsAPoweredSink)
{
    Load(Edid(0x00, 0xC0).Block(1, {Lpcm(8), 7, 7}));
    // Connected and not powered down: the state in which start-up goes on to read the EDID.
    mTransmitter->Poke(0x42, 0x40);
    mTransmitter->Poke(0x41, 0x00);
    mOskel.Poke(kHotPlug, 0x8000 | 3);
    ASSERT_EQ(2, mOut->InitializeHardware());
    const auto log = mTransmitter->Log();
    // This must be a fatal check, because front and back of an empty log are undefined.
    ASSERT_GE(log.size(), 45u);
    EXPECT_EQ(std::make_pair(uint8_t(0xD6), uint8_t(0x00)), log.front()); // the plain sink's load first
    EXPECT_EQ(std::make_pair(uint8_t(0xAF), uint8_t(0x16)), log.back());  // HDMI last
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    ASSERT_EQ(2, mOut->GetLocalEDIDSinkDeviceAudioInfo(audio));
    EXPECT_EQ(8, audio.maxLPCMChannels);
    // Nothing new to read until the count moves.
    EXPECT_FALSE(mOut->SinkEdidInfoNeedsUpdate());
}

TEST_F(VLK4HDMIOutWidgetTest, ThePeriodicUpdateReloadsAPoweredDownTransmitterAndReadsASettledSink)
{
    Load(Edid(0x00, 0xC0).Block(1, {Lpcm(6), 7, 7}));
    // No sink: nothing is sent.
    mTransmitter->Poke(0x42, 0x00);
    // The hot-plug word is untouched here, and without a sink the update succeeds and leaves the
    // transmitter alone.
    ASSERT_EQ(2, mOut->PeriodicUpdate());
    EXPECT_TRUE(mTransmitter->Log().empty());
    // A sink behind a powered-down transmitter: the plain sink's load.
    mTransmitter->Poke(0x42, 0x40);
    mTransmitter->Poke(0x41, 0x40);
    // The log was empty until now, so its first entry is the first write of this reload.
    ASSERT_EQ(2, mOut->PeriodicUpdate());
    ASSERT_FALSE(mTransmitter->Log().empty());
    EXPECT_EQ(std::make_pair(uint8_t(0xD6), uint8_t(0x00)), mTransmitter->Log().front());
    // Powered up with a new hot-plug count: read on the fourth poll that sees it.
    mTransmitter->Poke(0x41, 0x00);
    mOskel.Poke(kHotPlug, 0x8000 | 9);
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    // The local getters answer from the cache. It still holds zero channels through three polls,
    // although the sink's EDID has been in the memory since the start.
    for (unsigned poll = 0; poll < 3; poll++)
    {
        ASSERT_EQ(2, mOut->PeriodicUpdate());
        ASSERT_EQ(2, mOut->GetLocalEDIDSinkDeviceAudioInfo(audio));
        EXPECT_EQ(0, audio.maxLPCMChannels) << poll;
    }
    // The fourth poll with count 9 reads the EDID within the update itself, and the six channels
    // appear without a separate call.
    ASSERT_EQ(2, mOut->PeriodicUpdate());
    ASSERT_EQ(2, mOut->GetLocalEDIDSinkDeviceAudioInfo(audio));
    EXPECT_EQ(6, audio.maxLPCMChannels);
}

} // namespace
