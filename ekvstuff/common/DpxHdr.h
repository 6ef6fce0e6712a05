#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Byte-order-aware access to one DPX header field. swap is true when the field is stored in the
// opposite byte order to the host's. The field pointer must not be null.
uint32_t dpx_get_u32(const uint32_t* ptr, bool swap);
void dpx_set_u32(uint32_t* ptr, bool swap, uint32_t value);
uint16_t dpx_get_u16(const uint16_t* ptr, bool swap);
void dpx_set_u16(uint16_t* ptr, bool swap, uint16_t value);
float dpx_get_r32(const float* ptr, bool swap);
void dpx_set_r32(float* ptr, bool swap, float value);

// The 2048-byte file header of a DPX frame file (SMPTE 268M version 2.0), held as the image that is
// written to and read from the file byte for byte. Numeric fields are stored in the header's own byte
// order, which its magic number tells: a header reading 0x53445058 in host order is in host order, one
// reading 0x58504453 is byte-swapped. Accessors convert on the way; on a header with any other magic
// the setters change nothing and the getters return the field's width filled with set bits.
//
// The system keeps three fields of its own in the reserved part of the file information: a timecode
// frame, a file number and three identifier bytes.
class DpxHdr
{
public:
    static constexpr uint32_t kMagic = 0x53445058;        // "SDPX" read as a big-endian number
    static constexpr uint32_t kMagicSwapped = 0x58504453; // the same in the opposite byte order
    static constexpr int kElementCount = 8;

    struct FileInformation
    {
        uint32_t magic_num;
        uint32_t offset;
        char vers[8];
        uint32_t file_size;
        uint32_t ditto_key;
        uint32_t gen_hdr_size;
        uint32_t ind_hdr_size;
        uint32_t user_data_size;
        char file_name[100];
        char create_time[24];
        char creator[100];
        char project[200];
        char copyright[200];
        uint32_t key;
        uint32_t tc_frame;
        uint32_t file_number;
        uint8_t tid;
        uint8_t sid;
        uint8_t rid;
        uint8_t reserved[93];
    };

    struct ImageElement
    {
        uint32_t data_sign;
        uint32_t ref_low_data;
        float ref_low_quantity;
        uint32_t ref_high_data;
        float ref_high_quantity;
        uint8_t descriptor;
        uint8_t transfer;
        uint8_t colorimetric;
        uint8_t bit_size;
        uint16_t packing;
        uint16_t encoding;
        uint32_t data_offset;
        uint32_t eol_padding;
        uint32_t eo_image_padding;
        char description[32];
    };

    struct ImageInformation
    {
        uint16_t orientation;
        uint16_t element_number;
        uint32_t pixels_per_line;
        uint32_t lines_per_element;
        ImageElement image_element[kElementCount];
        uint8_t reserved[52];
    };

    struct SourceInformation
    {
        uint32_t x_offset;
        uint32_t y_offset;
        float x_center;
        float y_center;
        uint32_t x_orig_size;
        uint32_t y_orig_size;
        char file_name[100];
        char creation_time[24];
        char input_dev[32];
        char input_serial[32];
        uint16_t border[4];
        uint32_t pixel_aspect[2];
        float x_scanned_size;
        float y_scanned_size;
        uint8_t reserved[20];
    };

    struct FilmInformation
    {
        char film_mfg_id[2];
        char film_type[2];
        char offset[2];
        char prefix[6];
        char count[4];
        char format[32];
        uint32_t frame_position;
        uint32_t sequence_len;
        uint32_t held_count;
        float frame_rate;
        float shutter_angle;
        char frame_id[32];
        char slate_info[100];
        uint8_t reserved[56];
    };

    struct TelevisionInformation
    {
        uint32_t tim_code;
        uint32_t user_bits;
        uint8_t interlace;
        uint8_t field_num;
        uint8_t video_signal;
        uint8_t zero;
        float hor_sample_rate;
        float ver_sample_rate;
        float frame_rate;
        float time_offset;
        float gamma;
        float black_level;
        float black_gain;
        float break_point;
        float white_level;
        float integration_times;
        uint8_t reserved[76];
    };

    DpxHdr() = default;
    DpxHdr(const DpxHdr&) = default;
    ~DpxHdr() = default;
    DpxHdr& operator=(const DpxHdr& other);

    // Stores the magic number in host order and changes nothing else.
    void init(uint32_t magic);
    bool valid() const;

    uint32_t get_fi_image_offset() const;
    void set_fi_image_offset(uint32_t value);
    std::string get_fi_version() const;
    void set_fi_version(const char* text);
    uint32_t get_fi_file_size() const;
    void set_fi_file_size(uint32_t value);
    std::string get_fi_file_name() const;
    void set_fi_file_name(const char* text);
    std::string get_fi_create_time() const;
    void set_fi_create_time(const char* text);
    std::string get_fi_time_stamp() const;
    void set_fi_time_stamp();
    std::string get_fi_creator() const;
    void set_fi_creator(const char* text);
    std::string get_fi_project() const;
    void set_fi_project(const char* text);
    std::string get_fi_copyright() const;
    void set_fi_copyright(const char* text);

    uint32_t get_s2_tcframe() const;
    void set_s2_tcframe(uint32_t value);
    uint32_t get_s2_filenumber() const;
    void set_s2_filenumber(uint32_t value);
    // Work on any header, valid or not. All three pointers must be given.
    void get_s2_ids(uint8_t* tid, uint8_t* sid, uint8_t* rid) const;
    void set_s2_ids(uint8_t tid, uint8_t sid, uint8_t rid);

    uint16_t get_ii_orientation() const;
    void set_ii_orientation(uint16_t value);
    uint16_t get_ii_element_number() const;
    void set_ii_element_number(uint16_t value);
    uint32_t get_ii_pixels() const;
    void set_ii_pixels(uint32_t value);
    uint32_t get_ii_lines() const;
    void set_ii_lines(uint32_t value);

    // Image elements 0 to 7. An element outside that range is not in the header: its getters answer as
    // for an invalid header and its setters change nothing.
    uint32_t get_ie_data_sign(int element) const;
    void set_ie_data_sign(uint32_t value, int element);
    uint32_t get_ie_ref_low_data(int element) const;
    void set_ie_ref_low_data(uint32_t value, int element);
    float get_ie_ref_low_quantity(int element) const;
    void set_ie_ref_low_quantity(float value, int element);
    uint32_t get_ie_ref_high_data(int element) const;
    void set_ie_ref_high_data(uint32_t value, int element);
    float get_ie_ref_high_quantity(int element) const;
    void set_ie_ref_high_quantity(float value, int element);
    uint8_t get_ie_descriptor(int element) const;
    void set_ie_descriptor(uint8_t value, int element);
    uint8_t get_ie_transfer(int element) const;
    void set_ie_transfer(uint8_t value, int element);
    uint8_t get_ie_colorimetric(int element) const;
    void set_ie_colorimetric(uint8_t value, int element);
    uint8_t get_ie_bit_size(int element) const;
    void set_ie_bit_size(uint8_t value, int element);
    uint16_t get_ie_packing(int element) const;
    void set_ie_packing(uint16_t value, int element);
    uint16_t get_ie_encoding(int element) const;
    void set_ie_encoding(uint16_t value, int element);
    uint32_t get_ie_data_offset(int element) const;
    void set_ie_data_offset(uint32_t value, int element);
    uint32_t get_ie_eol_padding(int element) const;
    void set_ie_eol_padding(uint32_t value, int element);
    uint32_t get_ie_eo_image_padding(int element) const;
    void set_ie_eo_image_padding(uint32_t value, int element);
    std::string get_ie_description(int element) const;
    void set_ie_description(const char* text, int element);

    std::string get_is_filename() const;
    void set_is_filename(const char* text);
    std::string get_is_creation_time() const;
    void set_is_creation_time(const char* text);
    std::string get_is_input_device() const;
    void set_is_input_device(const char* text);
    std::string get_is_input_serial() const;
    void set_is_input_serial(const char* text);

    std::string get_film_mfg_id() const;
    void set_film_mfg_id(const char* text);
    std::string get_film_type() const;
    void set_film_type(const char* text);
    std::string get_film_offset() const;
    void set_film_offset(const char* text);
    std::string get_film_prefix() const;
    void set_film_prefix(const char* text);
    std::string get_film_count() const;
    void set_film_count(const char* text);
    std::string get_film_format() const;
    void set_film_format(const char* text);
    uint32_t get_film_frame_position() const;
    void set_film_frame_position(uint32_t value);
    uint32_t get_film_sequence_len() const;
    void set_film_sequence_len(uint32_t value);
    uint32_t get_film_held_count() const;
    void set_film_held_count(uint32_t value);
    float get_film_frame_rate() const;
    void set_film_frame_rate(float value);
    float get_film_shutter_angle() const;
    void set_film_shutter_angle(float value);
    std::string get_film_frame_id() const;
    void set_film_frame_id(const char* text);
    std::string get_film_slate_info() const;
    void set_film_slate_info(const char* text);

    uint32_t get_tv_timecode() const;
    void set_tv_timecode(uint32_t value);
    uint32_t get_tv_userbits() const;
    void set_tv_userbits(uint32_t value);
    uint8_t get_tv_interlace() const;
    void set_tv_interlace(uint8_t value);
    float get_tv_frame_rate() const;
    void set_tv_frame_rate(float value);

    // The header image, section by section. Zero until filled.
    FileInformation mFile{};
    ImageInformation mImage{};
    SourceInformation mSource{};
    FilmInformation mFilm{};
    TelevisionInformation mTv{};

private:
    enum class Order
    {
        Host,
        Swapped,
        Invalid,
    };

    Order ByteOrder() const;
    const ImageElement* Element(int element) const;
    ImageElement* Element(int element);

    uint32_t GetU32(const uint32_t& field) const;
    void SetU32(uint32_t& field, uint32_t value);
    uint16_t GetU16(const uint16_t& field) const;
    void SetU16(uint16_t& field, uint16_t value);
    float GetR32(const float& field) const;
    void SetR32(float& field, float value);
    uint8_t GetU8(const uint8_t& field) const;
    void SetU8(uint8_t& field, uint8_t value);
    std::string GetText(const char* field, size_t width) const;
    void SetText(char* field, size_t width, const char* text);
};

static_assert(sizeof(DpxHdr::FileInformation) == 768);
static_assert(sizeof(DpxHdr::ImageElement) == 72);
static_assert(sizeof(DpxHdr::ImageInformation) == 640);
static_assert(sizeof(DpxHdr::SourceInformation) == 256);
static_assert(sizeof(DpxHdr::FilmInformation) == 256);
static_assert(sizeof(DpxHdr::TelevisionInformation) == 128);
static_assert(sizeof(DpxHdr) == 2048);
