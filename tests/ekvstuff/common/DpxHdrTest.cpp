/*
 * Checks DpxHdr first as a byte image in memory and then as the start of a real file that other
 * programs read. Tables of fields pair an offset and width with a setter and getter, so one loop
 * can store a value, read it back, inspect the raw bytes and confirm that the rest of the header
 * kept its contents. A header needs one of the two magic values from init before its table setters
 * take effect, so tests call init first and take their comparison copy afterwards. The last tests
 * write whole frames through EKVFileIO, then compare what the library, ffprobe and exiftool report
 * about them.
 */
#include "ekvstuff/common/DpxHdr.h"
#include "ekvstuff/system/EKVFileIO.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// On a big-endian host kMagic would be stored as "SDPX" and host-order fields would no longer be
// the reverse of BigEndian(), so the byte expectations below would fail for a correct header.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "these tests spell out bytes for a little-endian host");

// The index into the result equals the file offset, because the object is 2048 bytes long and is
// written to disk as it stands. Reading this way bypasses the getters and their byte swapping.
const uint8_t* Bytes(const DpxHdr& header)
{
    return reinterpret_cast<const uint8_t*>(&header);
}

// Chosen for a non-const header. Tests use it to plant bytes without the setters, which works even
// while the header has no valid magic.
uint8_t* Bytes(DpxHdr& header)
{
    return reinterpret_cast<uint8_t*>(&header);
}

// The bytes of a number as a big-endian (file order "SDPX") header stores it.
std::vector<uint8_t> BigEndian(uint32_t value, int width)
{
    std::vector<uint8_t> bytes;
    // Goes from the highest kept byte down and drops whatever lies above the width: 0x11223344
    // with width 2 gives 0x33, 0x44, and with width 1 just 0x44.
    for (int i = width - 1; i >= 0; --i)
    {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    return bytes;
}

// Comparing bit patterns makes float checks exact and lets a float share the uint32_t getter of
// the table; 1.5f becomes 0x3FC00000. The memcpy avoids reading a float through an integer
// pointer, which C++ leaves undefined.
uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// One row of the numeric table. The accessors use uint32_t whatever the field's real type, so one
// loop can drive 1, 2 and 4 byte integers and floats alike.
struct NumericField
{
    const char* name;
    size_t offset;
    int width;
    // Narrow fields cast the value down to their width, and float fields ignore it and store 1.5f.
    // The caller must work out the expected result in the same way.
    std::function<void(DpxHdr&, uint32_t)> set;
    std::function<uint32_t(const DpxHdr&)> get;
};

// An index other than 0, so a setter that ignored the index or used a wrong stride would write
// outside the expected bytes.
const int kElement = 3;
// The image elements start at byte 780 and take 72 bytes each, so element 3 starts at 780 + 216 =
// 996.
const size_t kElementBase = 780 + 72 * kElement;

// Offsets are written out as numbers instead of being taken from the struct, so a member that
// moves makes the tests fail. A new float row needs "quantity", "rate" or "angle" in its name,
// since the offset test recognises floats by those words.
std::vector<NumericField> NumericFields()
{
    return {
        {"fi_image_offset", 4, 4, [](DpxHdr& h, uint32_t v) { h.set_fi_image_offset(v); },
         [](const DpxHdr& h) { return h.get_fi_image_offset(); }},
        {"fi_file_size", 16, 4, [](DpxHdr& h, uint32_t v) { h.set_fi_file_size(v); },
         [](const DpxHdr& h) { return h.get_fi_file_size(); }},
        {"s2_tcframe", 664, 4, [](DpxHdr& h, uint32_t v) { h.set_s2_tcframe(v); },
         [](const DpxHdr& h) { return h.get_s2_tcframe(); }},
        {"s2_filenumber", 668, 4, [](DpxHdr& h, uint32_t v) { h.set_s2_filenumber(v); },
         [](const DpxHdr& h) { return h.get_s2_filenumber(); }},
        {"ii_orientation", 768, 2,
         [](DpxHdr& h, uint32_t v) { h.set_ii_orientation(static_cast<uint16_t>(v)); },
         [](const DpxHdr& h) { return uint32_t{h.get_ii_orientation()}; }},
        {"ii_element_number", 770, 2,
         [](DpxHdr& h, uint32_t v) { h.set_ii_element_number(static_cast<uint16_t>(v)); },
         [](const DpxHdr& h) { return uint32_t{h.get_ii_element_number()}; }},
        {"ii_pixels", 772, 4, [](DpxHdr& h, uint32_t v) { h.set_ii_pixels(v); },
         [](const DpxHdr& h) { return h.get_ii_pixels(); }},
        {"ii_lines", 776, 4, [](DpxHdr& h, uint32_t v) { h.set_ii_lines(v); },
         [](const DpxHdr& h) { return h.get_ii_lines(); }},
        {"ie_data_sign", kElementBase + 0, 4, [](DpxHdr& h, uint32_t v) { h.set_ie_data_sign(v, kElement); },
         [](const DpxHdr& h) { return h.get_ie_data_sign(kElement); }},
        {"ie_ref_low_data", kElementBase + 4, 4,
         [](DpxHdr& h, uint32_t v) { h.set_ie_ref_low_data(v, kElement); },
         [](const DpxHdr& h) { return h.get_ie_ref_low_data(kElement); }},
        {"ie_ref_low_quantity", kElementBase + 8, 4,
         [](DpxHdr& h, uint32_t) { h.set_ie_ref_low_quantity(1.5f, kElement); },
         [](const DpxHdr& h) { return FloatBits(h.get_ie_ref_low_quantity(kElement)); }},
        {"ie_ref_high_data", kElementBase + 12, 4,
         [](DpxHdr& h, uint32_t v) { h.set_ie_ref_high_data(v, kElement); },
         [](const DpxHdr& h) { return h.get_ie_ref_high_data(kElement); }},
        {"ie_ref_high_quantity", kElementBase + 16, 4,
         [](DpxHdr& h, uint32_t) { h.set_ie_ref_high_quantity(1.5f, kElement); },
         [](const DpxHdr& h) { return FloatBits(h.get_ie_ref_high_quantity(kElement)); }},
        {"ie_descriptor", kElementBase + 20, 1,
         [](DpxHdr& h, uint32_t v) { h.set_ie_descriptor(static_cast<uint8_t>(v), kElement); },
         [](const DpxHdr& h) { return uint32_t{h.get_ie_descriptor(kElement)}; }},
        {"ie_transfer", kElementBase + 21, 1,
         [](DpxHdr& h, uint32_t v) { h.set_ie_transfer(static_cast<uint8_t>(v), kElement); },
         [](const DpxHdr& h) { return uint32_t{h.get_ie_transfer(kElement)}; }},
        {"ie_colorimetric", kElementBase + 22, 1,
         [](DpxHdr& h, uint32_t v) { h.set_ie_colorimetric(static_cast<uint8_t>(v), kElement); },
         [](const DpxHdr& h) { return uint32_t{h.get_ie_colorimetric(kElement)}; }},
        {"ie_bit_size", kElementBase + 23, 1,
         [](DpxHdr& h, uint32_t v) { h.set_ie_bit_size(static_cast<uint8_t>(v), kElement); },
         [](const DpxHdr& h) { return uint32_t{h.get_ie_bit_size(kElement)}; }},
        {"ie_packing", kElementBase + 24, 2,
         [](DpxHdr& h, uint32_t v) { h.set_ie_packing(static_cast<uint16_t>(v), kElement); },
         [](const DpxHdr& h) { return uint32_t{h.get_ie_packing(kElement)}; }},
        {"ie_encoding", kElementBase + 26, 2,
         [](DpxHdr& h, uint32_t v) { h.set_ie_encoding(static_cast<uint16_t>(v), kElement); },
         [](const DpxHdr& h) { return uint32_t{h.get_ie_encoding(kElement)}; }},
        {"ie_data_offset", kElementBase + 28, 4,
         [](DpxHdr& h, uint32_t v) { h.set_ie_data_offset(v, kElement); },
         [](const DpxHdr& h) { return h.get_ie_data_offset(kElement); }},
        {"ie_eol_padding", kElementBase + 32, 4,
         [](DpxHdr& h, uint32_t v) { h.set_ie_eol_padding(v, kElement); },
         [](const DpxHdr& h) { return h.get_ie_eol_padding(kElement); }},
        {"ie_eo_image_padding", kElementBase + 36, 4,
         [](DpxHdr& h, uint32_t v) { h.set_ie_eo_image_padding(v, kElement); },
         [](const DpxHdr& h) { return h.get_ie_eo_image_padding(kElement); }},
        {"film_frame_position", 1712, 4, [](DpxHdr& h, uint32_t v) { h.set_film_frame_position(v); },
         [](const DpxHdr& h) { return h.get_film_frame_position(); }},
        {"film_sequence_len", 1716, 4, [](DpxHdr& h, uint32_t v) { h.set_film_sequence_len(v); },
         [](const DpxHdr& h) { return h.get_film_sequence_len(); }},
        {"film_held_count", 1720, 4, [](DpxHdr& h, uint32_t v) { h.set_film_held_count(v); },
         [](const DpxHdr& h) { return h.get_film_held_count(); }},
        {"film_frame_rate", 1724, 4, [](DpxHdr& h, uint32_t) { h.set_film_frame_rate(1.5f); },
         [](const DpxHdr& h) { return FloatBits(h.get_film_frame_rate()); }},
        {"film_shutter_angle", 1728, 4, [](DpxHdr& h, uint32_t) { h.set_film_shutter_angle(1.5f); },
         [](const DpxHdr& h) { return FloatBits(h.get_film_shutter_angle()); }},
        {"tv_timecode", 1920, 4, [](DpxHdr& h, uint32_t v) { h.set_tv_timecode(v); },
         [](const DpxHdr& h) { return h.get_tv_timecode(); }},
        {"tv_userbits", 1924, 4, [](DpxHdr& h, uint32_t v) { h.set_tv_userbits(v); },
         [](const DpxHdr& h) { return h.get_tv_userbits(); }},
        {"tv_interlace", 1928, 1, [](DpxHdr& h, uint32_t v) { h.set_tv_interlace(static_cast<uint8_t>(v)); },
         [](const DpxHdr& h) { return uint32_t{h.get_tv_interlace()}; }},
        {"tv_frame_rate", 1940, 4, [](DpxHdr& h, uint32_t) { h.set_tv_frame_rate(1.5f); },
         [](const DpxHdr& h) { return FloatBits(h.get_tv_frame_rate()); }},
    };
}

// One row of the text table. The width is the whole storage of the field, and a text that fills it
// has no terminator.
struct TextField
{
    const char* name;
    size_t offset;
    size_t width;
    std::function<void(DpxHdr&, const char*)> set;
    std::function<std::string(const DpxHdr&)> get;
};

// The two-byte film fields are the tightest case: a one-character text and its terminator fill
// them completely. The row for fi_create_time reads through get_fi_time_stamp, whose name differs
// from the setter's though both use the bytes at 136.
std::vector<TextField> TextFields()
{
    return {
        {"fi_version", 8, 8, [](DpxHdr& h, const char* t) { h.set_fi_version(t); },
         [](const DpxHdr& h) { return h.get_fi_version(); }},
        {"fi_file_name", 36, 100, [](DpxHdr& h, const char* t) { h.set_fi_file_name(t); },
         [](const DpxHdr& h) { return h.get_fi_file_name(); }},
        {"fi_create_time", 136, 24, [](DpxHdr& h, const char* t) { h.set_fi_create_time(t); },
         [](const DpxHdr& h) { return h.get_fi_time_stamp(); }},
        {"fi_creator", 160, 100, [](DpxHdr& h, const char* t) { h.set_fi_creator(t); },
         [](const DpxHdr& h) { return h.get_fi_creator(); }},
        {"fi_project", 260, 200, [](DpxHdr& h, const char* t) { h.set_fi_project(t); },
         [](const DpxHdr& h) { return h.get_fi_project(); }},
        {"fi_copyright", 460, 200, [](DpxHdr& h, const char* t) { h.set_fi_copyright(t); },
         [](const DpxHdr& h) { return h.get_fi_copyright(); }},
        {"ie_description", kElementBase + 40, 32,
         [](DpxHdr& h, const char* t) { h.set_ie_description(t, kElement); },
         [](const DpxHdr& h) { return h.get_ie_description(kElement); }},
        {"is_filename", 1432, 100, [](DpxHdr& h, const char* t) { h.set_is_filename(t); },
         [](const DpxHdr& h) { return h.get_is_filename(); }},
        {"is_creation_time", 1532, 24, [](DpxHdr& h, const char* t) { h.set_is_creation_time(t); },
         [](const DpxHdr& h) { return h.get_is_creation_time(); }},
        {"is_input_device", 1556, 32, [](DpxHdr& h, const char* t) { h.set_is_input_device(t); },
         [](const DpxHdr& h) { return h.get_is_input_device(); }},
        {"is_input_serial", 1588, 32, [](DpxHdr& h, const char* t) { h.set_is_input_serial(t); },
         [](const DpxHdr& h) { return h.get_is_input_serial(); }},
        {"film_mfg_id", 1664, 2, [](DpxHdr& h, const char* t) { h.set_film_mfg_id(t); },
         [](const DpxHdr& h) { return h.get_film_mfg_id(); }},
        {"film_type", 1666, 2, [](DpxHdr& h, const char* t) { h.set_film_type(t); },
         [](const DpxHdr& h) { return h.get_film_type(); }},
        {"film_offset", 1668, 2, [](DpxHdr& h, const char* t) { h.set_film_offset(t); },
         [](const DpxHdr& h) { return h.get_film_offset(); }},
        {"film_prefix", 1670, 6, [](DpxHdr& h, const char* t) { h.set_film_prefix(t); },
         [](const DpxHdr& h) { return h.get_film_prefix(); }},
        {"film_count", 1676, 4, [](DpxHdr& h, const char* t) { h.set_film_count(t); },
         [](const DpxHdr& h) { return h.get_film_count(); }},
        {"film_format", 1680, 32, [](DpxHdr& h, const char* t) { h.set_film_format(t); },
         [](const DpxHdr& h) { return h.get_film_format(); }},
        {"film_frame_id", 1732, 32, [](DpxHdr& h, const char* t) { h.set_film_frame_id(t); },
         [](const DpxHdr& h) { return h.get_film_frame_id(); }},
        {"film_slate_info", 1764, 100, [](DpxHdr& h, const char* t) { h.set_film_slate_info(t); },
         [](const DpxHdr& h) { return h.get_film_slate_info(); }},
    };
}

// Only the bytes of [offset, offset + width) may differ between the two headers.
void ExpectOnlyFieldChanged(const DpxHdr& before, const DpxHdr& after, size_t offset, size_t width,
                            const char* name)
{
    // Bytes inside the field are skipped, not required to differ, because a setter may store what
    // was already there. The scan stops at the first stray byte, so one overrun gives one message
    // instead of hundreds.
    for (size_t i = 0; i < sizeof(DpxHdr); ++i)
    {
        if (i >= offset && i < offset + width)
        {
            continue;
        }
        if (Bytes(before)[i] != Bytes(after)[i])
        {
            ADD_FAILURE() << name << " changed byte " << i;
            return;
        }
    }
}
} // namespace

TEST(DpxHdr, IsTheFileHeaderByteForByte)
{
    EXPECT_EQ(sizeof(DpxHdr), 2048u);
    // The zeros must come from the constructor, since init is not called. A zero magic matches
    // neither byte order, which is why the fresh header is also expected to be invalid.
    const DpxHdr header;
    for (size_t i = 0; i < sizeof(DpxHdr); ++i)
    {
        ASSERT_EQ(Bytes(header)[i], 0) << "a new header is zero, byte " << i;
    }
    EXPECT_FALSE(header.valid());
}

TEST(DpxHdr, MagicTellsTheByteOrder)
{
    DpxHdr header;
    const uint8_t pixels[4] = {0x00, 0x00, 0x07, 0x80}; // 1920, big-endian
    // The magic and the pixel count are planted as raw file bytes, so this checks reading without
    // relying on init or a setter. The bytes 07 80 stand for 7 * 256 + 128 = 1920.
    std::memcpy(Bytes(header), "SDPX", 4);
    std::memcpy(Bytes(header) + 772, pixels, 4);
    EXPECT_TRUE(header.valid());
    EXPECT_EQ(header.get_ii_pixels(), 1920u) << "a big-endian header is read byte-swapped on this host";

    DpxHdr little;
    const uint8_t littlePixels[4] = {0x80, 0x07, 0x00, 0x00};
    std::memcpy(Bytes(little), "XPDS", 4);
    std::memcpy(Bytes(little) + 772, littlePixels, 4);
    EXPECT_TRUE(little.valid());
    EXPECT_EQ(little.get_ii_pixels(), 1920u);

    DpxHdr hostOrder;
    // init stores the number in host order, so on this little-endian host kMagic lands as "XPDS"
    // and kMagicSwapped as "SDPX". Another number leaves the header invalid.
    hostOrder.init(DpxHdr::kMagic);
    EXPECT_EQ(std::memcmp(Bytes(hostOrder), "XPDS", 4), 0);
    hostOrder.init(DpxHdr::kMagicSwapped);
    EXPECT_EQ(std::memcmp(Bytes(hostOrder), "SDPX", 4), 0);
    hostOrder.init(0x12345678);
    EXPECT_FALSE(hostOrder.valid());
}

TEST(DpxHdr, NumericFieldsLandAtTheirOffsetsInEitherOrder)
{
    // The four bytes differ from one another, so a wrong byte order or a wrong half shows up.
    // Adding 0x01010101 after each field keeps them distinct and gives the next row another value.
    uint32_t value = 0x11223344;
    for (const NumericField& field : NumericFields())
    {
        const bool isFloat = std::string(field.name).find("quantity") != std::string::npos ||
                             std::string(field.name).find("rate") != std::string::npos ||
                             std::string(field.name).find("angle") != std::string::npos;
        // Keeps the part that the setter's cast keeps. For ii_orientation, the fifth row, the
        // value is 0x15263748 and the expected result is 0x3748.
        const uint32_t mask = field.width == 4 ? 0xFFFFFFFF : (field.width == 2 ? 0xFFFF : 0xFF);
        const uint32_t expected = isFloat ? FloatBits(1.5f) : (value & mask);
        for (bool swapped : {false, true})
        {
            DpxHdr header;
            header.init(swapped ? DpxHdr::kMagicSwapped : DpxHdr::kMagic);
            // Copied after init, so the magic is the same in both headers and only the setter's
            // work can show as a difference.
            const DpxHdr before(header);
            field.set(header, value);
            EXPECT_EQ(field.get(header), expected) << field.name;
            ExpectOnlyFieldChanged(before, header, field.offset, field.width, field.name);
            std::vector<uint8_t> stored(Bytes(header) + field.offset,
                                        Bytes(header) + field.offset + field.width);
            std::vector<uint8_t> bigEndian = BigEndian(expected, field.width);
            // A swapped header holds the big-endian bytes, 37 48 for 0x3748, and a host-order one
            // holds them reversed, 48 37. A single byte has no order, so it takes this branch for
            // both.
            if (swapped || field.width == 1)
            {
                EXPECT_EQ(stored, bigEndian) << field.name << (swapped ? " swapped" : " host");
            }
            else
            {
                EXPECT_EQ(std::vector<uint8_t>(bigEndian.rbegin(), bigEndian.rend()), stored) << field.name;
            }
        }
        value += 0x01010101;
    }
}

TEST(DpxHdr, TextFieldsAreCutToTheirWidthAndKeepTheirNeighbours)
{
    for (const TextField& field : TextFields())
    {
        DpxHdr header;
        header.init(DpxHdr::kMagicSwapped);
        // The fill starts at byte 4 to spare the magic, without which the setters would do
        // nothing. As 0xAB is not zero, a terminator written past the field shows as a change, and
        // a getter that ran past the width would return extra characters.
        std::memset(Bytes(header) + 4, 0xAB, sizeof(DpxHdr) - 4);
        const DpxHdr before(header);

        // Five characters too many: a two-byte field gets seven and must keep "LL".
        const std::string longText(field.width + 5, 'L');
        field.set(header, longText.c_str());
        EXPECT_EQ(field.get(header), std::string(field.width, 'L')) << field.name;
        ExpectOnlyFieldChanged(before, header, field.offset, field.width, field.name);

        // A shorter text stores its terminator and leaves what follows it.
        field.set(header, "S");
        const uint8_t* stored = Bytes(header) + field.offset;
        EXPECT_EQ(stored[0], 'S') << field.name;
        EXPECT_EQ(stored[1], 0) << field.name;
        // In a two-byte field, index 2 already belongs to the next field, so there is nothing left
        // over to look at.
        if (field.width > 2)
        {
            // The 'L' remains from the long text, which shows that the setter does not clear the
            // rest of the field. The getter therefore has to stop at the terminator.
            EXPECT_EQ(stored[2], 'L') << field.name;
        }
        EXPECT_EQ(field.get(header), "S") << field.name;
    }
}

TEST(DpxHdr, VersionOfEightCharactersHasNoTerminator)
{
    DpxHdr header;
    header.init(DpxHdr::kMagic);
    // The file size sits at byte 16, right behind the eight version bytes at 8 to 15. Setting it
    // first means a ninth character or a terminator from the version would damage it.
    header.set_fi_file_size(0x01020304);
    header.set_fi_version("V2.0-LONGER");
    EXPECT_EQ(std::memcmp(Bytes(header) + 8, "V2.0-LON", 8), 0);
    EXPECT_EQ(header.get_fi_version(), "V2.0-LON");
    EXPECT_EQ(header.get_fi_file_size(), 0x01020304u);
    header.set_fi_version("V2.0");
    EXPECT_EQ(header.get_fi_version(), "V2.0");
}

TEST(DpxHdr, NeighbouringFieldsStayUntouched)
{
    DpxHdr header;
    header.init(DpxHdr::kMagic);
    // The frame id fills bytes 1732 to 1763 and the slate text starts at 1764. Writing the slate
    // first exposes a frame id setter that runs over its end.
    header.set_film_slate_info("slate");
    header.set_film_frame_id("frame 17");
    EXPECT_EQ(header.get_film_frame_id(), "frame 17");
    EXPECT_EQ(header.get_film_slate_info(), "slate");

    header.set_tv_timecode(0x01020304);
    header.set_tv_userbits(0xCAFEF00D);
    EXPECT_EQ(header.get_tv_userbits(), 0xCAFEF00Du);
    EXPECT_EQ(header.get_tv_timecode(), 0x01020304u);

    // A copy of the last 128 bytes of the header. The slate text ends at byte 1863, so even a full
    // one of 100 characters must leave them alone.
    const std::vector<uint8_t> television(Bytes(header) + 1920, Bytes(header) + 2048);
    header.set_film_slate_info(std::string(100, 's').c_str());
    EXPECT_EQ(std::vector<uint8_t>(Bytes(header) + 1920, Bytes(header) + 2048), television);
    EXPECT_EQ(header.get_film_slate_info(), std::string(100, 's'));
}

TEST(DpxHdr, InvalidHeaderReadsAllBitsSetAndIgnoresSetters)
{
    DpxHdr header;
    header.init(0x4E4F5045);
    // Written straight to the member, because the setter would ignore this header. The 0xFFFF
    // expected below therefore cannot be the stored value.
    header.mImage.orientation = 7;
    const DpxHdr before(header);

    EXPECT_EQ(header.get_ii_orientation(), 0xFFFF);
    EXPECT_EQ(header.get_ii_pixels(), 0xFFFFFFFFu);
    // The float getter yields the number 0xFFFFFFFF converted to float, not a float made of those
    // bits, which would be a NaN. 4294967295 has no exact float form and rounds up to 4294967296.
    EXPECT_EQ(header.get_film_frame_rate(), 4294967296.0f);
    EXPECT_EQ(header.get_tv_interlace(), 0xFF);
    EXPECT_EQ(header.get_ie_bit_size(0), 0xFF);
    // Text getters return the full width of the field filled with 0xFF, not an empty string, so a
    // caller cannot detect an invalid header by testing for empty text.
    EXPECT_EQ(header.get_fi_project(), std::string(200, '\xFF'));
    EXPECT_EQ(header.get_fi_version(), std::string(8, '\xFF'));

    for (const NumericField& field : NumericFields())
    {
        field.set(header, 0x55);
    }
    for (const TextField& field : TextFields())
    {
        field.set(header, "text");
    }
    EXPECT_EQ(std::memcmp(&header, &before, sizeof(DpxHdr)), 0);
}

TEST(DpxHdr, SystemIdentifiersWorkOnAnyHeader)
{
    DpxHdr header;
    // A zero magic is invalid, yet these accessors must still work. The three identifiers are
    // single bytes at 672 to 674, so they need no byte order.
    header.init(0);
    header.set_s2_ids(1, 2, 3);
    uint8_t tid = 0;
    uint8_t sid = 0;
    uint8_t rid = 0;
    header.get_s2_ids(&tid, &sid, &rid);
    EXPECT_EQ(tid, 1);
    EXPECT_EQ(sid, 2);
    EXPECT_EQ(rid, 3);
    EXPECT_EQ(Bytes(header)[672], 1);
    EXPECT_EQ(Bytes(header)[673], 2);
    EXPECT_EQ(Bytes(header)[674], 3);
}

TEST(DpxHdr, ElementIndexOutsideTheHeaderIsIgnored)
{
    DpxHdr header;
    header.init(DpxHdr::kMagic);
    const DpxHdr before(header);
    // Valid indexes are 0 to 7. Element 8 would start at 780 + 576 = 1356, still inside the
    // header, so without a range check it would overwrite other fields unnoticed; element 24 would
    // start at 2508, beyond the object.
    for (int element : {-1, 8, 24, 100000})
    {
        header.set_ie_data_offset(1, element);
        header.set_ie_bit_size(1, element);
        header.set_ie_description("x", element);
        EXPECT_EQ(header.get_ie_data_offset(element), 0xFFFFFFFFu) << element;
        EXPECT_EQ(header.get_ie_bit_size(element), 0xFF) << element;
        EXPECT_EQ(header.get_ie_description(element), std::string(32, '\xFF')) << element;
    }
    EXPECT_EQ(std::memcmp(&header, &before, sizeof(DpxHdr)), 0);
    // The last valid index must still be accepted. Its bit size lies at 780 + 504 + 23 = 1307.
    header.set_ie_bit_size(12, 7);
    EXPECT_EQ(Bytes(header)[780 + 72 * 7 + 23], 12);
}

TEST(DpxHdr, AssignmentCopiesTheWholeImage)
{
    DpxHdr a;
    a.init(DpxHdr::kMagicSwapped);
    a.set_fi_creator("creator");
    a.set_s2_ids(9, 8, 7);
    DpxHdr b;
    b = a;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(DpxHdr)), 0);
    // Through the reference, b is both source and target of the assignment, and its contents must
    // survive that.
    DpxHdr& self = b;
    b = self;
    EXPECT_EQ(b.get_fi_creator(), "creator");
}

TEST(DpxHdr, Primitives)
{
    uint32_t word = 0;
    // With the flag true the value is swapped while it is stored and again while it is read, so a
    // round trip alone would also pass if neither swapped. Looking at the word itself, and reading
    // it with false, rules that out.
    dpx_set_u32(&word, true, 0x11223344);
    EXPECT_EQ(word, 0x44332211u);
    EXPECT_EQ(dpx_get_u32(&word, true), 0x11223344u);
    EXPECT_EQ(dpx_get_u32(&word, false), 0x44332211u);
    dpx_set_u32(&word, false, 0x11223344);
    EXPECT_EQ(word, 0x11223344u);

    uint16_t half = 0;
    dpx_set_u16(&half, true, 0x1122);
    EXPECT_EQ(half, 0x2211);
    EXPECT_EQ(dpx_get_u16(&half, true), 0x1122);

    float real = 0.0f;
    dpx_set_r32(&real, true, 23.976f);
    // The swapped bytes no longer form a meaningful number, so they are compared as bits. A swap
    // only moves bytes, so the value read back can be compared exactly.
    EXPECT_EQ(FloatBits(real), __builtin_bswap32(FloatBits(23.976f)));
    EXPECT_EQ(dpx_get_r32(&real, true), 23.976f);
    dpx_set_r32(&real, false, 23.976f);
    EXPECT_EQ(real, 23.976f);
}

// The expected text is what libstdc++ prints when std::terminate runs with no exception in flight.
// A segmentation fault would end the child process too, but without this message, and the test
// would fail.
TEST(DpxHdrDeathTest, NullFieldIsAProgrammingError)
{
    // The assertion ends the process; it is not a stray dereference.
    EXPECT_DEATH(dpx_get_u32(nullptr, false), "without an active exception");
    EXPECT_DEATH(dpx_set_u16(nullptr, false, 1), "without an active exception");
    EXPECT_DEATH(dpx_get_r32(nullptr, true), "without an active exception");
}

namespace
{
// One frame layout to write and read back. The name serves as both file name and test name, so it
// must be unique and use only characters that GoogleTest accepts there.
struct FrameCase
{
    const char* name;
    uint8_t bits;
    uint16_t packing;
    bool swapped;
};

// A complete RGB frame file: the header as the library builds it, then the pixels.
std::string WriteFrame(const EKVTestDirectory& directory, const FrameCase& frame, uint32_t width,
                       uint32_t height)
{
    DpxHdr header;
    // This has to come before the setters, which ignore a header without a valid magic. It also
    // fixes the byte order in which they store their values.
    header.init(frame.swapped ? DpxHdr::kMagicSwapped : DpxHdr::kMagic);
    // Eight bytes per pixel cover the largest layout used, 16-bit RGB with 6 bytes, so the readers
    // do not run out of data. A 64 by 24 frame gets 12288 bytes, and the file size field becomes
    // 14336.
    const uint32_t imageBytes = width * height * 8;
    header.set_fi_image_offset(2048);
    header.set_fi_version("V2.0");
    header.set_fi_file_size(2048 + imageBytes);
    header.set_ii_orientation(0);
    header.set_ii_element_number(1);
    header.set_ii_pixels(width);
    header.set_ii_lines(height);
    header.set_ie_descriptor(50, 0); // RGB
    header.set_ie_bit_size(frame.bits, 0);
    header.set_ie_packing(frame.packing, 0);
    header.set_ie_encoding(0, 0);
    header.set_ie_data_offset(2048, 0);

    const std::string path = directory.File(std::string(frame.name) + ".dpx");
    EKVFileIO file;
    // The checks here are EXPECT because GoogleTest allows ASSERT only in functions returning
    // void. After a failure the path is still returned, and the caller's own checks decide whether
    // to go on.
    EXPECT_EQ(file.Open(path, 17, 1), 2);
    // The object is written without conversion, since the setters have already stored each field
    // in the chosen byte order.
    EXPECT_EQ(file.Write(&header, sizeof(header)), sizeof(header));
    const std::vector<uint8_t> pixels(imageBytes, 0x5A);
    EXPECT_EQ(file.Write(pixels.data(), imageBytes), imageBytes);
    EXPECT_EQ(file.Close(), 2);
    return path;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FrameCase. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const FrameCase& frame, std::ostream* out)
{
    *out << frame.name;
}

class DpxHdrOutsideReaders : public ::testing::TestWithParam<FrameCase>
{
};
} // namespace

TEST_P(DpxHdrOutsideReaders, ReadBackAndIdentifiedWithTheSameGeometry)
{
    const FrameCase& frame = GetParam();
    const uint32_t width = 64;
    const uint32_t height = 24;
    EKVTestDirectory directory;
    const std::string path = WriteFrame(directory, frame, width, height);

    // The library reads its own file back, in whichever order it was written.
    DpxHdr header;
    {
        EKVFileIO file;
        // A failed open or a short read ends the test here, because the checks below would
        // otherwise examine a header that is still zero.
        ASSERT_EQ(file.Open(path, 8, 1), 2);
        ASSERT_EQ(file.Read(&header, sizeof(header)), sizeof(header));
    }
    ASSERT_TRUE(header.valid());
    EXPECT_EQ(std::memcmp(&header, frame.swapped ? "SDPX" : "XPDS", 4), 0);
    EXPECT_EQ(header.get_ii_pixels(), width);
    EXPECT_EQ(header.get_ii_lines(), height);
    EXPECT_EQ(header.get_ie_bit_size(0), frame.bits);
    EXPECT_EQ(header.get_ie_packing(0), frame.packing);
    EXPECT_EQ(header.get_fi_version(), "V2.0");

    // With noprint_wrappers, ffprobe prints plain "key=value" lines, which Value() splits at '='.
    // The working directory is the temporary one, so the files Run() uses to capture output land
    // there too.
    const EKVTestTool::Result probe = EKVTestTool::Run({"ffprobe", "-v", "error", "-show_entries",
                                                        "stream=codec_name,width,height,bits_per_raw_sample",
                                                        "-of", "default=noprint_wrappers=1", path},
                                                       directory.Path());
    // This check comes before the exit code, which stays -1 when the program did not start; the
    // reason is then in problem, not in err.
    ASSERT_TRUE(probe.started) << probe.problem;
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "codec_name", '='), "dpx") << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "width", '='), std::to_string(width)) << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "height", '='), std::to_string(height)) << probe.out;
    EXPECT_EQ(EKVTestTool::Value(probe.out, "bits_per_raw_sample", '='), std::to_string(frame.bits))
        << probe.out;

    // The -S option makes exiftool print "ImageWidth: 64" style lines with bare tag names, so
    // Value() can match the key before the ':' and trim the space after it.
    const EKVTestTool::Result exif = EKVTestTool::Run(
        {"exiftool", "-S", "-ImageWidth", "-ImageHeight", "-BitDepth", "-ByteOrder", path}, directory.Path());
    ASSERT_TRUE(exif.started) << exif.problem;
    ASSERT_EQ(exif.exitCode, 0) << exif.err;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "ImageWidth", ':'), std::to_string(width)) << exif.out;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "ImageHeight", ':'), std::to_string(height)) << exif.out;
    EXPECT_EQ(EKVTestTool::Value(exif.out, "BitDepth", ':'), std::to_string(frame.bits)) << exif.out;
    // An outside view of the magic: a swapped header on this little-endian host is a big-endian
    // file.
    EXPECT_EQ(EKVTestTool::Value(exif.out, "ByteOrder", ':'), frame.swapped ? "Big-endian" : "Little-endian")
        << exif.out;
}

// Each depth runs in both byte orders. Packing 1 goes with 10 bits, where three samples take 30
// bits and are padded to a 32-bit word; samples of 8 and 16 bits fill whole bytes and use 0. The
// lambda puts the case name into the test name in place of an index.
INSTANTIATE_TEST_SUITE_P(
    Frames, DpxHdrOutsideReaders,
    ::testing::Values(FrameCase{"Rgb8Host", 8, 0, false}, FrameCase{"Rgb8Swapped", 8, 0, true},
                      FrameCase{"Rgb10Host", 10, 1, false}, FrameCase{"Rgb10Swapped", 10, 1, true},
                      FrameCase{"Rgb16Host", 16, 0, false}, FrameCase{"Rgb16Swapped", 16, 0, true}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });
