/*
 * Gives typed access to the fields of a 2048-byte DPX header held in memory, in whichever byte
 * order its magic number selects. A public accessor names a member and hands it to a private
 * helper for its type; the helper asks ByteOrder() and, for multi-byte numbers, lets the dpx_get
 * and dpx_set functions reverse the bytes when needed. Accessors for an image element first turn
 * the index into a pointer through Element(). The magic is the shared state behind all this, so it
 * must be in place, by init() or by loading a header, before the setters that depend on it have
 * any effect.
 */
#include "ekvstuff/common/DpxHdr.h"
#include "ekvstuff/system/EKVDebug.h"

#include <cstring>

// The layout is the file's: every field at its offset in the 2048 bytes.
static_assert(offsetof(DpxHdr, mFile) == 0);
// The five section offsets follow from the section sizes: 768 + 640 = 1408, + 256 = 1664, + 256 =
// 1920, and the last 128 bytes end at 2048.
static_assert(offsetof(DpxHdr, mImage) == 768);
static_assert(offsetof(DpxHdr, mSource) == 1408);
static_assert(offsetof(DpxHdr, mFilm) == 1664);
static_assert(offsetof(DpxHdr, mTv) == 1920);
static_assert(offsetof(DpxHdr::FileInformation, vers) == 8);
static_assert(offsetof(DpxHdr::FileInformation, file_name) == 36);
static_assert(offsetof(DpxHdr::FileInformation, create_time) == 136);
static_assert(offsetof(DpxHdr::FileInformation, creator) == 160);
static_assert(offsetof(DpxHdr::FileInformation, project) == 260);
static_assert(offsetof(DpxHdr::FileInformation, copyright) == 460);
static_assert(offsetof(DpxHdr::FileInformation, key) == 660);
static_assert(offsetof(DpxHdr::FileInformation, tc_frame) == 664);
static_assert(offsetof(DpxHdr::FileInformation, file_number) == 668);
// The three identifier bytes take 672 to 674, so reserved starts at 675 and its 93 bytes end the
// section at 768. A further private field has to be taken out of reserved, or every later section
// moves.
static_assert(offsetof(DpxHdr::FileInformation, tid) == 672);
static_assert(offsetof(DpxHdr::FileInformation, reserved) == 675);
static_assert(offsetof(DpxHdr::ImageInformation, image_element) == 12);
// Differences like this one are the position in the file minus the start of the section: 1356 -
// 768 = 588, which is 12 bytes of leading fields plus 8 elements of 72 bytes.
static_assert(offsetof(DpxHdr::ImageInformation, reserved) == 1356 - 768);
static_assert(offsetof(DpxHdr::ImageElement, descriptor) == 20);
static_assert(offsetof(DpxHdr::ImageElement, packing) == 24);
static_assert(offsetof(DpxHdr::ImageElement, data_offset) == 28);
static_assert(offsetof(DpxHdr::ImageElement, description) == 40);
static_assert(offsetof(DpxHdr::SourceInformation, file_name) == 1432 - 1408);
static_assert(offsetof(DpxHdr::SourceInformation, border) == 1620 - 1408);
static_assert(offsetof(DpxHdr::SourceInformation, pixel_aspect) == 1628 - 1408);
static_assert(offsetof(DpxHdr::SourceInformation, reserved) == 1644 - 1408);
// 48 bytes of text fields come first (2 + 2 + 2 + 6 + 4 + 32), which leaves the numbers after them
// on a 4-byte boundary without padding.
static_assert(offsetof(DpxHdr::FilmInformation, frame_position) == 1712 - 1664);
static_assert(offsetof(DpxHdr::FilmInformation, frame_id) == 1732 - 1664);
static_assert(offsetof(DpxHdr::FilmInformation, slate_info) == 1764 - 1664);
static_assert(offsetof(DpxHdr::FilmInformation, reserved) == 1864 - 1664);
// The four single bytes from here fill 8 to 11, so the floats start at 12 with no padding from the
// compiler.
static_assert(offsetof(DpxHdr::TelevisionInformation, interlace) == 8);
static_assert(offsetof(DpxHdr::TelevisionInformation, hor_sample_rate) == 12);
static_assert(offsetof(DpxHdr::TelevisionInformation, frame_rate) == 20);
static_assert(offsetof(DpxHdr::TelevisionInformation, reserved) == 1972 - 1920);

namespace
{
// Answers of the getters when the magic is unknown or the element index is out of range. A field
// that really holds all set bits gives the same answer, so a caller who must tell them apart has
// to check valid() and the index first.
constexpr uint8_t kInvalidU8 = 0xFF;
constexpr uint16_t kInvalidU16 = 0xFFFF;
constexpr uint32_t kInvalidU32 = 0xFFFFFFFF;
constexpr char kInvalidText = static_cast<char>(0xFF);

// Reverses the bytes of the float's representation, not its numeric value. The bits travel through
// an integer by memcpy because reading a float through an integer pointer would break the aliasing
// rules. For example 24.0f, bits 0x41C00000, becomes 0x0000C041, which means nothing as a number
// until it is swapped back.
float SwapFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    bits = __builtin_bswap32(bits);
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

// Reversing bytes is its own inverse, so reading and writing use the same operation: 2048
// (0x00000800) is stored swapped as 0x00080000 and comes back as 2048.
uint32_t dpx_get_u32(const uint32_t* ptr, bool swap)
{
    if (ptr == nullptr)
    {
        EKVDebug::Assert(__FILE__, __LINE__, "ptr");
    }
    return swap ? __builtin_bswap32(*ptr) : *ptr;
}

void dpx_set_u32(uint32_t* ptr, bool swap, uint32_t value)
{
    if (ptr == nullptr)
    {
        EKVDebug::Assert(__FILE__, __LINE__, "ptr");
    }
    *ptr = swap ? __builtin_bswap32(value) : value;
}

uint16_t dpx_get_u16(const uint16_t* ptr, bool swap)
{
    if (ptr == nullptr)
    {
        EKVDebug::Assert(__FILE__, __LINE__, "ptr");
    }
    // Only the two bytes of this field change places: a stored 0x0A00 is returned as 0x000A, which
    // is 10. Using the 32-bit swap here would move the value out of the low half.
    return swap ? __builtin_bswap16(*ptr) : *ptr;
}

void dpx_set_u16(uint16_t* ptr, bool swap, uint16_t value)
{
    if (ptr == nullptr)
    {
        EKVDebug::Assert(__FILE__, __LINE__, "ptr");
    }
    *ptr = swap ? __builtin_bswap16(value) : value;
}

float dpx_get_r32(const float* ptr, bool swap)
{
    if (ptr == nullptr)
    {
        EKVDebug::Assert(__FILE__, __LINE__, "ptr");
    }
    return swap ? SwapFloat(*ptr) : *ptr;
}

void dpx_set_r32(float* ptr, bool swap, float value)
{
    if (ptr == nullptr)
    {
        EKVDebug::Assert(__FILE__, __LINE__, "ptr");
    }
    *ptr = swap ? SwapFloat(value) : value;
}

// Copies the whole image, magic and reserved bytes included. The destination therefore takes over
// the byte order of the source, and no field needs converting.
DpxHdr& DpxHdr::operator=(const DpxHdr& other)
{
    // memcpy must not be given overlapping ranges, so assigning a header to itself is skipped.
    if (this != &other)
    {
        // The casts to void pointers tell the compiler that the raw copy over a class with its own
        // assignment operator is intended.
        std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(DpxHdr));
    }
    return *this;
}

// Chooses the byte order for later accessors: kMagic for host order, kMagicSwapped for the
// opposite, while any other value makes the header invalid. Fields already filled are not
// converted, so changing the order afterwards makes them read reversed: an offset stored as 2048
// would come back as 524288.
void DpxHdr::init(uint32_t magic)
{
    mFile.magic_num = magic;
}

// Looks at the magic alone and says nothing about the other fields. A newly constructed header is
// all zero and so not valid until init() or a load supplies the magic.
bool DpxHdr::valid() const
{
    return ByteOrder() != Order::Invalid;
}

// Worked out afresh on each call and never cached, so bytes loaded straight over the header take
// effect at once. On a little-endian host a file starting with the characters SDPX reads as
// 0x58504453 and is Swapped; one starting with XPDS reads as 0x53445058 and is Host.
DpxHdr::Order DpxHdr::ByteOrder() const
{
    uint32_t magic = 0;
    // Read raw on purpose: GetU32 asks ByteOrder() for the order and would call back here without
    // end.
    std::memcpy(&magic, &mFile.magic_num, sizeof(magic));
    if (magic == kMagic)
    {
        return Order::Host;
    }
    if (magic == kMagicSwapped)
    {
        return Order::Swapped;
    }
    return Order::Invalid;
}

// Turns an index into a pointer, or null outside 0 to 7. The bound is the fixed size of the array,
// not the element_number stored in the header, so elements beyond that count can still be read and
// written.
const DpxHdr::ImageElement* DpxHdr::Element(int element) const
{
    if (element < 0 || element >= kElementCount)
    {
        return nullptr;
    }
    return &mImage.image_element[element];
}

// Same bounds for the setters, which need a writable element and treat null as nothing to do.
DpxHdr::ImageElement* DpxHdr::Element(int element)
{
    if (element < 0 || element >= kElementCount)
    {
        return nullptr;
    }
    return &mImage.image_element[element];
}

// The field must belong to this header, because the byte order is taken from this object's magic
// and not from the field.
uint32_t DpxHdr::GetU32(const uint32_t& field) const
{
    const Order order = ByteOrder();
    return order == Order::Invalid ? kInvalidU32 : dpx_get_u32(&field, order == Order::Swapped);
}

// Without a recognised magic there is no order to store in, so the value is dropped. The caller
// gets no sign of it; reading the field back then gives kInvalidU32.
void DpxHdr::SetU32(uint32_t& field, uint32_t value)
{
    const Order order = ByteOrder();
    if (order != Order::Invalid)
    {
        dpx_set_u32(&field, order == Order::Swapped, value);
    }
}

uint16_t DpxHdr::GetU16(const uint16_t& field) const
{
    const Order order = ByteOrder();
    return order == Order::Invalid ? kInvalidU16 : dpx_get_u16(&field, order == Order::Swapped);
}

void DpxHdr::SetU16(uint16_t& field, uint16_t value)
{
    const Order order = ByteOrder();
    if (order != Order::Invalid)
    {
        dpx_set_u16(&field, order == Order::Swapped, value);
    }
}

float DpxHdr::GetR32(const float& field) const
{
    const Order order = ByteOrder();
    // The fallback is kInvalidU32 converted by value, which a float rounds to 4294967296.0. Test
    // for that number, or call valid() beforehand; it is not a NaN.
    return order == Order::Invalid ? static_cast<float>(kInvalidU32)
                                   : dpx_get_r32(&field, order == Order::Swapped);
}

void DpxHdr::SetR32(float& field, float value)
{
    const Order order = ByteOrder();
    if (order != Order::Invalid)
    {
        dpx_set_r32(&field, order == Order::Swapped, value);
    }
}

// One byte has no order to correct, but the magic is still checked so that byte fields fail in the
// same way as the wider ones.
uint8_t DpxHdr::GetU8(const uint8_t& field) const
{
    return ByteOrder() == Order::Invalid ? kInvalidU8 : field;
}

void DpxHdr::SetU8(uint8_t& field, uint8_t value)
{
    if (ByteOrder() != Order::Invalid)
    {
        field = value;
    }
}

// The width has to be passed because a text that fills its field has no terminator; strnlen stops
// at the field's end instead of running into the next one. A field starting with a zero byte gives
// an empty string.
std::string DpxHdr::GetText(const char* field, size_t width) const
{
    if (ByteOrder() == Order::Invalid)
    {
        // As long as the field itself: an invalid header answers get_fi_version() with 8
        // characters of 0xFF, never with an empty string.
        return std::string(width, kInvalidText);
    }
    return std::string(field, strnlen(field, width));
}

// The text and its terminator, never more than the field: a text as wide as the field or wider is cut
// and stored without a terminator; a shorter one leaves the bytes after its terminator as they were.
void DpxHdr::SetText(char* field, size_t width, const char* text)
{
    // A null text leaves the field alone. To clear a field pass an empty string, which writes a
    // terminator into its first byte.
    if (text == nullptr || ByteOrder() == Order::Invalid)
    {
        return;
    }
    // Bounding the length by the field also bounds the read, so at most width characters of text
    // are looked at.
    const size_t length = strnlen(text, width);
    std::memcpy(field, text, length);
    // With the 8-byte vers field, a 4-character text writes bytes 0 to 3 and a zero at 4, while 5
    // to 7 keep their old content. A text of 8 or more characters fills all 8, and there is no
    // room for the zero.
    if (length < width)
    {
        field[length] = '\0';
    }
}

uint32_t DpxHdr::get_fi_image_offset() const
{
    return GetU32(mFile.offset);
}

void DpxHdr::set_fi_image_offset(uint32_t value)
{
    SetU32(mFile.offset, value);
}

// Here and in the other text accessors the width comes from sizeof on the array member. That works
// only while the member is an array; with a pointer it would give the pointer's size.
std::string DpxHdr::get_fi_version() const
{
    return GetText(mFile.vers, sizeof(mFile.vers));
}

void DpxHdr::set_fi_version(const char* text)
{
    SetText(mFile.vers, sizeof(mFile.vers), text);
}

uint32_t DpxHdr::get_fi_file_size() const
{
    return GetU32(mFile.file_size);
}

// Stores the number it is given. Nothing here derives it from the image dimensions or keeps it in
// step with them, so the caller must set it again when the size changes.
void DpxHdr::set_fi_file_size(uint32_t value)
{
    SetU32(mFile.file_size, value);
}

std::string DpxHdr::get_fi_file_name() const
{
    return GetText(mFile.file_name, sizeof(mFile.file_name));
}

void DpxHdr::set_fi_file_name(const char* text)
{
    SetText(mFile.file_name, sizeof(mFile.file_name), text);
}

std::string DpxHdr::get_fi_create_time() const
{
    return GetText(mFile.create_time, sizeof(mFile.create_time));
}

void DpxHdr::set_fi_create_time(const char* text)
{
    SetText(mFile.create_time, sizeof(mFile.create_time), text);
}

// Another name for the creation time: both read the same 24 bytes of the file section.
std::string DpxHdr::get_fi_time_stamp() const
{
    return get_fi_create_time();
}

void DpxHdr::set_fi_time_stamp() {}

std::string DpxHdr::get_fi_creator() const
{
    return GetText(mFile.creator, sizeof(mFile.creator));
}

void DpxHdr::set_fi_creator(const char* text)
{
    SetText(mFile.creator, sizeof(mFile.creator), text);
}

std::string DpxHdr::get_fi_project() const
{
    return GetText(mFile.project, sizeof(mFile.project));
}

void DpxHdr::set_fi_project(const char* text)
{
    SetText(mFile.project, sizeof(mFile.project), text);
}

std::string DpxHdr::get_fi_copyright() const
{
    return GetText(mFile.copyright, sizeof(mFile.copyright));
}

void DpxHdr::set_fi_copyright(const char* text)
{
    SetText(mFile.copyright, sizeof(mFile.copyright), text);
}

// Lives at byte 664 of the file and is stored in the header's byte order like the standard numeric
// fields. It is independent of the timecode in the television section.
uint32_t DpxHdr::get_s2_tcframe() const
{
    return GetU32(mFile.tc_frame);
}

void DpxHdr::set_s2_tcframe(uint32_t value)
{
    SetU32(mFile.tc_frame, value);
}

uint32_t DpxHdr::get_s2_filenumber() const
{
    return GetU32(mFile.file_number);
}

void DpxHdr::set_s2_filenumber(uint32_t value)
{
    SetU32(mFile.file_number, value);
}

// Returns the bytes as stored, without asking for the magic. A zeroed header therefore gives 0, 0,
// 0 here, where GetU8 would answer 0xFF.
void DpxHdr::get_s2_ids(uint8_t* tid, uint8_t* sid, uint8_t* rid) const
{
    // One check covers all three pointers, so a caller interested in a single identifier still has
    // to supply the other two.
    if (!(rid && sid && tid))
    {
        EKVDebug::Assert(__FILE__, __LINE__, "rid && sid && tid");
    }
    *tid = mFile.tid;
    *sid = mFile.sid;
    *rid = mFile.rid;
}

// Needs no magic, so unlike the other setters it also works before init().
void DpxHdr::set_s2_ids(uint8_t tid, uint8_t sid, uint8_t rid)
{
    mFile.tid = tid;
    mFile.sid = sid;
    mFile.rid = rid;
}

uint16_t DpxHdr::get_ii_orientation() const
{
    return GetU16(mImage.orientation);
}

void DpxHdr::set_ii_orientation(uint16_t value)
{
    SetU16(mImage.orientation, value);
}

// A plain stored count. Writing it neither clears elements nor changes which indexes Element()
// accepts.
uint16_t DpxHdr::get_ii_element_number() const
{
    return GetU16(mImage.element_number);
}

void DpxHdr::set_ii_element_number(uint16_t value)
{
    SetU16(mImage.element_number, value);
}

// Pixels and lines are stored once in the image section and not per element, which is why these
// accessors take no index.
uint32_t DpxHdr::get_ii_pixels() const
{
    return GetU32(mImage.pixels_per_line);
}

void DpxHdr::set_ii_pixels(uint32_t value)
{
    SetU32(mImage.pixels_per_line, value);
}

uint32_t DpxHdr::get_ii_lines() const
{
    return GetU32(mImage.lines_per_element);
}

void DpxHdr::set_ii_lines(uint32_t value)
{
    SetU32(mImage.lines_per_element, value);
}

// The pattern for all element getters: find the element, then read it in the header's byte order.
// A bad index and a bad magic give the same answer, so the result alone does not tell which of the
// two went wrong.
uint32_t DpxHdr::get_ie_data_sign(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU32(e->data_sign) : kInvalidU32;
}

// The value comes first and the index second. Both are integers, so exchanged arguments still
// compile and would write to another element or, with an index above 7, to none.
void DpxHdr::set_ie_data_sign(uint32_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU32(e->data_sign, value);
    }
}

uint32_t DpxHdr::get_ie_ref_low_data(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU32(e->ref_low_data) : kInvalidU32;
}

void DpxHdr::set_ie_ref_low_data(uint32_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU32(e->ref_low_data, value);
    }
}

float DpxHdr::get_ie_ref_low_quantity(int element) const
{
    const ImageElement* e = Element(element);
    // The fallback is the same number GetR32 gives for an unknown magic, so callers need only one
    // test for both cases.
    return e != nullptr ? GetR32(e->ref_low_quantity) : static_cast<float>(kInvalidU32);
}

void DpxHdr::set_ie_ref_low_quantity(float value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetR32(e->ref_low_quantity, value);
    }
}

uint32_t DpxHdr::get_ie_ref_high_data(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU32(e->ref_high_data) : kInvalidU32;
}

// Takes the code value as a whole 32-bit number whatever the bit size of the element: 1023
// (0x000003FF) is stored swapped as 0xFF030000.
void DpxHdr::set_ie_ref_high_data(uint32_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU32(e->ref_high_data, value);
    }
}

float DpxHdr::get_ie_ref_high_quantity(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetR32(e->ref_high_quantity) : static_cast<float>(kInvalidU32);
}

void DpxHdr::set_ie_ref_high_quantity(float value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetR32(e->ref_high_quantity, value);
    }
}

// Goes through GetU8, so 0xFF stands for failure and for a stored 0xFF alike.
uint8_t DpxHdr::get_ie_descriptor(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU8(e->descriptor) : kInvalidU8;
}

void DpxHdr::set_ie_descriptor(uint8_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU8(e->descriptor, value);
    }
}

uint8_t DpxHdr::get_ie_transfer(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU8(e->transfer) : kInvalidU8;
}

void DpxHdr::set_ie_transfer(uint8_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU8(e->transfer, value);
    }
}

uint8_t DpxHdr::get_ie_colorimetric(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU8(e->colorimetric) : kInvalidU8;
}

void DpxHdr::set_ie_colorimetric(uint8_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU8(e->colorimetric, value);
    }
}

uint8_t DpxHdr::get_ie_bit_size(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU8(e->bit_size) : kInvalidU8;
}

void DpxHdr::set_ie_bit_size(uint8_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU8(e->bit_size, value);
    }
}

// Two bytes wide, so failure is 0xFFFF and not 0xFFFFFFFF; comparing the result with the 32-bit
// value would never match.
uint16_t DpxHdr::get_ie_packing(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU16(e->packing) : kInvalidU16;
}

void DpxHdr::set_ie_packing(uint16_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU16(e->packing, value);
    }
}

uint16_t DpxHdr::get_ie_encoding(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU16(e->encoding) : kInvalidU16;
}

void DpxHdr::set_ie_encoding(uint16_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU16(e->encoding, value);
    }
}

// Separate from the image offset in the file section. Setting either one leaves the other
// unchanged, so a writer has to fill both consistently.
uint32_t DpxHdr::get_ie_data_offset(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU32(e->data_offset) : kInvalidU32;
}

void DpxHdr::set_ie_data_offset(uint32_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU32(e->data_offset, value);
    }
}

// Rule out the failure value before using this in size arithmetic: added to a 32-bit row size,
// 0xFFFFFFFF wraps around and acts as minus 1.
uint32_t DpxHdr::get_ie_eol_padding(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU32(e->eol_padding) : kInvalidU32;
}

void DpxHdr::set_ie_eol_padding(uint32_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU32(e->eol_padding, value);
    }
}

uint32_t DpxHdr::get_ie_eo_image_padding(int element) const
{
    const ImageElement* e = Element(element);
    return e != nullptr ? GetU32(e->eo_image_padding) : kInvalidU32;
}

void DpxHdr::set_ie_eo_image_padding(uint32_t value, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetU32(e->eo_image_padding, value);
    }
}

std::string DpxHdr::get_ie_description(int element) const
{
    const ImageElement* e = Element(element);
    // With no element there is no field to hand to GetText, so the filler is built here from the
    // member's declared size. It has 32 characters, the same as for an invalid header.
    return e != nullptr ? GetText(e->description, sizeof(e->description))
                        : std::string(sizeof(ImageElement::description), kInvalidText);
}

void DpxHdr::set_ie_description(const char* text, int element)
{
    if (ImageElement* e = Element(element))
    {
        SetText(e->description, sizeof(e->description), text);
    }
}

// A different field from the file name in the file section, though both are 100 bytes wide;
// setting one does not touch the other.
std::string DpxHdr::get_is_filename() const
{
    return GetText(mSource.file_name, sizeof(mSource.file_name));
}

void DpxHdr::set_is_filename(const char* text)
{
    SetText(mSource.file_name, sizeof(mSource.file_name), text);
}

// Belongs to the source section and is independent of create_time in the file section.
std::string DpxHdr::get_is_creation_time() const
{
    return GetText(mSource.creation_time, sizeof(mSource.creation_time));
}

void DpxHdr::set_is_creation_time(const char* text)
{
    SetText(mSource.creation_time, sizeof(mSource.creation_time), text);
}

std::string DpxHdr::get_is_input_device() const
{
    return GetText(mSource.input_dev, sizeof(mSource.input_dev));
}

void DpxHdr::set_is_input_device(const char* text)
{
    SetText(mSource.input_dev, sizeof(mSource.input_dev), text);
}

std::string DpxHdr::get_is_input_serial() const
{
    return GetText(mSource.input_serial, sizeof(mSource.input_serial));
}

void DpxHdr::set_is_input_serial(const char* text)
{
    SetText(mSource.input_serial, sizeof(mSource.input_serial), text);
}

std::string DpxHdr::get_film_mfg_id() const
{
    return GetText(mFilm.film_mfg_id, sizeof(mFilm.film_mfg_id));
}

// The field holds just two characters and a code of two fills it with no terminator. A longer text
// is cut, so "123" is stored and read back as "12".
void DpxHdr::set_film_mfg_id(const char* text)
{
    SetText(mFilm.film_mfg_id, sizeof(mFilm.film_mfg_id), text);
}

std::string DpxHdr::get_film_type() const
{
    return GetText(mFilm.film_type, sizeof(mFilm.film_type));
}

void DpxHdr::set_film_type(const char* text)
{
    SetText(mFilm.film_type, sizeof(mFilm.film_type), text);
}

std::string DpxHdr::get_film_offset() const
{
    return GetText(mFilm.offset, sizeof(mFilm.offset));
}

void DpxHdr::set_film_offset(const char* text)
{
    SetText(mFilm.offset, sizeof(mFilm.offset), text);
}

std::string DpxHdr::get_film_prefix() const
{
    return GetText(mFilm.prefix, sizeof(mFilm.prefix));
}

void DpxHdr::set_film_prefix(const char* text)
{
    SetText(mFilm.prefix, sizeof(mFilm.prefix), text);
}

// Four characters of text, not a binary number, so the bytes are never swapped and a caller
// wanting a number has to parse the string.
std::string DpxHdr::get_film_count() const
{
    return GetText(mFilm.count, sizeof(mFilm.count));
}

void DpxHdr::set_film_count(const char* text)
{
    SetText(mFilm.count, sizeof(mFilm.count), text);
}

std::string DpxHdr::get_film_format() const
{
    return GetText(mFilm.format, sizeof(mFilm.format));
}

void DpxHdr::set_film_format(const char* text)
{
    SetText(mFilm.format, sizeof(mFilm.format), text);
}

// From here on the film fields are binary again and follow the header's byte order.
uint32_t DpxHdr::get_film_frame_position() const
{
    return GetU32(mFilm.frame_position);
}

void DpxHdr::set_film_frame_position(uint32_t value)
{
    SetU32(mFilm.frame_position, value);
}

uint32_t DpxHdr::get_film_sequence_len() const
{
    return GetU32(mFilm.sequence_len);
}

void DpxHdr::set_film_sequence_len(uint32_t value)
{
    SetU32(mFilm.sequence_len, value);
}

uint32_t DpxHdr::get_film_held_count() const
{
    return GetU32(mFilm.held_count);
}

void DpxHdr::set_film_held_count(uint32_t value)
{
    SetU32(mFilm.held_count, value);
}

float DpxHdr::get_film_frame_rate() const
{
    return GetR32(mFilm.frame_rate);
}

// The film section has a frame rate of its own; the one in the television section must be set
// separately.
void DpxHdr::set_film_frame_rate(float value)
{
    SetR32(mFilm.frame_rate, value);
}

float DpxHdr::get_film_shutter_angle() const
{
    return GetR32(mFilm.shutter_angle);
}

void DpxHdr::set_film_shutter_angle(float value)
{
    SetR32(mFilm.shutter_angle, value);
}

std::string DpxHdr::get_film_frame_id() const
{
    return GetText(mFilm.frame_id, sizeof(mFilm.frame_id));
}

void DpxHdr::set_film_frame_id(const char* text)
{
    SetText(mFilm.frame_id, sizeof(mFilm.frame_id), text);
}

std::string DpxHdr::get_film_slate_info() const
{
    return GetText(mFilm.slate_info, sizeof(mFilm.slate_info));
}

void DpxHdr::set_film_slate_info(const char* text)
{
    SetText(mFilm.slate_info, sizeof(mFilm.slate_info), text);
}

// The 32 bits pass through as one number, swapped as a whole if the header is; splitting them into
// parts is left to the caller. A value of 0x01020304 is stored swapped as 0x04030201 and read back
// unchanged.
uint32_t DpxHdr::get_tv_timecode() const
{
    return GetU32(mTv.tim_code);
}

void DpxHdr::set_tv_timecode(uint32_t value)
{
    SetU32(mTv.tim_code, value);
}

uint32_t DpxHdr::get_tv_userbits() const
{
    return GetU32(mTv.user_bits);
}

void DpxHdr::set_tv_userbits(uint32_t value)
{
    SetU32(mTv.user_bits, value);
}

// A single byte, so it is never swapped; an invalid header gives 0xFF, which is neither 0 nor 1
// but still counts as true in a plain condition.
uint8_t DpxHdr::get_tv_interlace() const
{
    return GetU8(mTv.interlace);
}

void DpxHdr::set_tv_interlace(uint8_t value)
{
    SetU8(mTv.interlace, value);
}

// On an invalid header this gives 4294967296.0 and not zero, so check valid() before dividing by
// it or timing frames with it.
float DpxHdr::get_tv_frame_rate() const
{
    return GetR32(mTv.frame_rate);
}

void DpxHdr::set_tv_frame_rate(float value)
{
    SetR32(mTv.frame_rate, value);
}
