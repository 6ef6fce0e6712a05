/*
 * Pins the compiled-in schema to hand-written tables and then sends messages through serialization
 * and back. The descriptor tests compare messages, extensions and enumerations with Messages(),
 * Extensions() and a local enum table. The round-trip test fills messages from RoundTrips()
 * through reflection, using SetField and GetField, so it needs no code per message type. It
 * finishes by comparing the fields it covered with Messages(), which means that a new schema field
 * needs an entry in both tables.
 */
#include "vlk4/utility/VLK4TandemRecordMessage.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using namespace ekv::vlk4tandemrecord;

namespace
{

// Reached through a generated class, so the tests see the schema that was built into the program,
// not a .proto file on disk. The descriptor belongs to protobuf's generated pool and lives as long
// as the process; callers must not delete it.
const FileDescriptor* Schema()
{
    return BaseMessage::descriptor()->file();
}

// The messages as the device's processor and the host know them: every field in declaration order.
struct FieldShape
{
    const char* name;
    // The number used on the wire, which is independent of the row's position: time_code is the
    // second field of NewFrameMessage but has number 23.
    int number;
    // False stands for optional; the table has no way to express a repeated field.
    bool required;
    FieldDescriptor::Type type;
};

// The position of a row in fields is significant, because the test compares row i with the
// descriptor's field i.
struct MessageShape
{
    const char* name;
    std::vector<FieldShape> fields;
};

// These four types are all that the tables and the reflection helpers handle. A field of another
// type needs a constant here, a case in both SetField and GetField and, if its C++ type is new, an
// alternative in Value.
constexpr FieldDescriptor::Type U32 = FieldDescriptor::TYPE_UINT32;
constexpr FieldDescriptor::Type STR = FieldDescriptor::TYPE_STRING;
constexpr FieldDescriptor::Type BOOL = FieldDescriptor::TYPE_BOOL;
constexpr FieldDescriptor::Type ENUM = FieldDescriptor::TYPE_ENUM;

const std::vector<MessageShape>& Messages()
{
    // Built on the first call and shared by the tests afterwards. Rows follow the declaration
    // order, not the numbers: in StartClipMessage, video_pixel_format (11) stands before
    // audio_format (10). BaseMessage has no rows because extensions are not counted among a
    // message's own fields.
    static const std::vector<MessageShape> messages = {
        {"BaseMessage", {}},
        {"AcknowledgeMessage", {{"sequence_number", 1, true, U32}}},
        {"StartClipMessage",
         {{"sequence_number", 1, true, U32},
          {"clip_name", 2, false, STR},
          {"reel_no", 3, false, STR},
          {"video_format", 4, false, U32},
          {"video_color_space", 5, false, U32},
          {"video_color_range", 6, false, U32},
          {"video_aspect_ratio", 7, false, U32},
          {"video_sampling", 8, false, U32},
          {"video_bit_depth", 9, false, U32},
          {"video_pixel_format", 11, false, U32},
          {"audio_format", 10, false, U32}}},
        {"EndClipMessage",
         {{"sequence_number", 1, true, U32}, {"clip_name", 2, false, STR}, {"reel_no", 3, false, STR}}},
        {"DeviceTimeCode",
         {{"hours", 1, false, U32},
          {"minutes", 2, false, U32},
          {"seconds", 3, false, U32},
          {"frames", 4, false, U32}}},
        {"NewFrameMessage",
         {{"sequence_number", 1, true, U32},
          {"time_code", 23, false, U32},
          {"clip_name", 2, false, STR},
          {"reel_no", 3, false, STR},
          {"frame_number", 4, false, U32},
          {"drop_frame", 25, false, BOOL},
          {"video_format", 5, false, U32},
          {"video_color_space", 6, false, U32},
          {"video_color_range", 7, false, U32},
          {"video_aspect_ratio", 8, false, U32},
          {"video_sampling", 9, false, U32},
          {"video_bit_depth", 10, false, U32},
          {"video_pixel_format", 22, false, U32},
          {"audio_format", 11, false, U32},
          {"video_dma_addr", 12, false, U32},
          {"video_dma_length", 13, false, U32},
          {"anc_f1_dma_addr", 14, false, U32},
          {"anc_f1_dma_length", 15, false, U32},
          {"anc_f2_dma_addr", 16, false, U32},
          {"anc_f2_dma_length", 17, false, U32},
          {"audio_head_dma_addr", 18, false, U32},
          {"audio_head_dma_length", 19, false, U32},
          {"audio_tail_dma_addr", 20, false, U32},
          {"audio_tail_dma_length", 21, false, U32},
          {"transport_state", 24, false, ENUM}}},
        {"SystemInfoRequestMessage", {{"sequence_number", 1, true, U32}}},
        {"SystemInfoResponseMessage",
         {{"sequence_number", 1, true, U32},
          {"system_name", 2, false, STR},
          {"system_ip_address", 3, false, STR}}},
    };
    return messages;
}

struct ExtensionShape
{
    const char* name;
    int number;
    // The message's short name, without the package, since it is compared with name() and not
    // full_name().
    const char* type;
};

// Kept in declaration order, as the test compares by index. The numbers must also exist as
// MessageType values, which the enumeration test checks.
const std::vector<ExtensionShape>& Extensions()
{
    static const std::vector<ExtensionShape> extensions = {
        {"acknowledge", 100, "AcknowledgeMessage"},
        {"start_clip", 101, "StartClipMessage"},
        {"end_clip", 102, "EndClipMessage"},
        {"new_frame", 103, "NewFrameMessage"},
        {"system_info_request", 104, "SystemInfoRequestMessage"},
        {"system_info_response", 105, "SystemInfoResponseMessage"},
    };
    return extensions;
}

// One value per field for the round trips: distinct everywhere, with the edges of each type (0, the
// largest 32-bit value, an empty text, false) among them, since a field explicitly set to its type's
// zero must still arrive as set.
using Value = std::variant<uint32_t, std::string, bool, int>;

// The stored alternative must match the field's C++ type, because SetField uses std::get, which
// throws on a mismatch. That is why the rows spell out uint32_t(17): a bare 17 would be stored as
// int, the alternative used for enumerations.
struct FieldValue
{
    const char* field;
    Value value;
};

struct RoundTrip
{
    const char* extension; // empty for a message that travels on its own
    // For a row with an extension, this must be that extension's message type; the test asserts it
    // before setting anything.
    const char* message;
    // The complete set of fields to write. Their count is compared with the number of fields that
    // arrive, so naming a field twice in one row would fail.
    std::vector<FieldValue> values;
};

const std::vector<RoundTrip>& RoundTrips()
{
    // A message holds one value per field, so new_frame has two rows: the first sets all 25
    // fields, the second sets three, with false and IDLE, and shows that the other 22 stay absent.
    // The reel name is split into two literals because a hex escape takes in every hex digit after
    // it, and the "e" of "el" would become part of \xA9.
    static const std::vector<RoundTrip> trips = {
        {"acknowledge", "AcknowledgeMessage", {{"sequence_number", uint32_t(0xFFFFFFFFu)}}},
        {"start_clip",
         "StartClipMessage",
         {{"sequence_number", uint32_t(17)},
          {"clip_name", std::string("A001C007_250314_R2KD")},
          {"reel_no", std::string("A001")},
          {"video_format", uint32_t(0)},
          {"video_color_space", uint32_t(2)},
          {"video_color_range", uint32_t(3)},
          {"video_aspect_ratio", uint32_t(4)},
          {"video_sampling", uint32_t(5)},
          {"video_bit_depth", uint32_t(12)},
          {"video_pixel_format", uint32_t(31)},
          {"audio_format", uint32_t(0xFFFFFFFFu)}}},
        {"end_clip",
         "EndClipMessage",
         {{"sequence_number", uint32_t(0)},
          {"clip_name", std::string("12:34:56:07 take 2")},
          {"reel_no", std::string()}}},
        {"new_frame",
         "NewFrameMessage",
         {{"sequence_number", uint32_t(1)},
          {"time_code", uint32_t(0x23595929u)},
          {"clip_name", std::string("A001:C002")},
          {"reel_no", std::string("R\xC3\xA9"
                                  "el")},
          {"frame_number", uint32_t(0xFFFFFFFFu)},
          {"drop_frame", true},
          {"video_format", uint32_t(77)},
          {"video_color_space", uint32_t(0)},
          {"video_color_range", uint32_t(6)},
          {"video_aspect_ratio", uint32_t(7)},
          {"video_sampling", uint32_t(8)},
          {"video_bit_depth", uint32_t(10)},
          {"video_pixel_format", uint32_t(29)},
          {"audio_format", uint32_t(11)},
          {"video_dma_addr", uint32_t(0x80000000u)},
          {"video_dma_length", uint32_t(35858592)},
          {"anc_f1_dma_addr", uint32_t(0xFFFF0000u)},
          {"anc_f1_dma_length", uint32_t(65536)},
          {"anc_f2_dma_addr", uint32_t(0xFFFF8000u)},
          {"anc_f2_dma_length", uint32_t(127)},
          {"audio_head_dma_addr", uint32_t(0x40000000u)},
          {"audio_head_dma_length", uint32_t(6400)},
          {"audio_tail_dma_addr", uint32_t(0x40001900u)},
          {"audio_tail_dma_length", uint32_t(0)},
          {"transport_state", int(REWIND)}}},
        {"new_frame",
         "NewFrameMessage",
         {{"sequence_number", uint32_t(2)}, {"drop_frame", false}, {"transport_state", int(IDLE)}}},
        {"system_info_request", "SystemInfoRequestMessage", {{"sequence_number", uint32_t(1)}}},
        {"system_info_response",
         "SystemInfoResponseMessage",
         {{"sequence_number", uint32_t(300)},
          {"system_name", std::string("Zefra Quad 1")},
          {"system_ip_address", std::string("192.168.10.20")}}},
        {"",
         "DeviceTimeCode",
         {{"hours", uint32_t(23)},
          {"minutes", uint32_t(59)},
          {"seconds", uint32_t(0)},
          {"frames", uint32_t(29)}}},
    };
    return trips;
}

// Chooses the reflection setter by the field's C++ type. The field has to come from this message's
// own descriptor. Setting a field marks it as present even when the value is zero, false or empty,
// which the round trip relies on.
void SetField(Message& message, const FieldDescriptor* field, const Value& value)
{
    const Reflection* reflection = message.GetReflection();
    switch (field->cpp_type())
    {
    case FieldDescriptor::CPPTYPE_UINT32:
        reflection->SetUInt32(&message, field, std::get<uint32_t>(value));
        break;
    case FieldDescriptor::CPPTYPE_STRING:
        reflection->SetString(&message, field, std::get<std::string>(value));
        break;
    case FieldDescriptor::CPPTYPE_BOOL:
        reflection->SetBool(&message, field, std::get<bool>(value));
        break;
    case FieldDescriptor::CPPTYPE_ENUM:
        // Takes the plain number, so the table can hold an enumeration as int without naming its
        // generated type.
        reflection->SetEnumValue(&message, field, std::get<int>(value));
        break;
    default:
        ADD_FAILURE() << field->full_name() << " has a type the table does not cover";
    }
}

// The counterpart of SetField: each case returns the same alternative that SetField takes. This
// matters because two variants are equal only if they hold the same alternative, so uint32_t 1 and
// int 1 differ. An unset field yields its default here, so presence has to be checked separately.
Value GetField(const Message& message, const FieldDescriptor* field)
{
    const Reflection* reflection = message.GetReflection();
    switch (field->cpp_type())
    {
    case FieldDescriptor::CPPTYPE_UINT32:
        return reflection->GetUInt32(message, field);
    case FieldDescriptor::CPPTYPE_STRING:
        return reflection->GetString(message, field);
    case FieldDescriptor::CPPTYPE_BOOL:
        return reflection->GetBool(message, field);
    case FieldDescriptor::CPPTYPE_ENUM:
        return reflection->GetEnumValue(message, field);
    default:
        // ADD_FAILURE records the failure and carries on. FAIL would not compile here, as it
        // returns without a value.
        ADD_FAILURE() << field->full_name() << " has a type the table does not cover";
        return Value();
    }
}

// Used only for failure messages. Quotes keep an empty text visible, and the "enum" prefix
// separates RECORDING, shown as "enum 1", from the number 1.
std::string Show(const Value& value)
{
    if (const uint32_t* number = std::get_if<uint32_t>(&value))
    {
        return std::to_string(*number);
    }
    if (const std::string* text = std::get_if<std::string>(&value))
    {
        return "\"" + *text + "\"";
    }
    if (const bool* flag = std::get_if<bool>(&value))
    {
        return *flag ? "true" : "false";
    }
    // Only int is left once the three checks above have found nothing.
    return "enum " + std::to_string(std::get<int>(value));
}

} // namespace

TEST(VLK4TandemRecordSchema, FileIsTheTandemRecordSchema)
{
    const FileDescriptor* file = Schema();
    EXPECT_EQ(file->name(), "vlk4/utility/vlk4tandemrecord.proto");
    EXPECT_EQ(file->package(), "ekv.vlk4tandemrecord");
    // The tests depend on proto2: required fields and extension ranges like the one in BaseMessage
    // are not available in proto3.
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO2);
    EXPECT_EQ(file->options().optimize_for(), google::protobuf::FileOptions::SPEED);
}

TEST(VLK4TandemRecordSchema, MessagesHaveTheirFieldsInDeclarationOrder)
{
    const FileDescriptor* file = Schema();
    // The loop looks messages up by name and would never notice one that is missing from the
    // table; the equal count catches that.
    ASSERT_EQ(file->message_type_count(), int(Messages().size()));
    for (const MessageShape& shape : Messages())
    {
        const Descriptor* message = file->FindMessageTypeByName(shape.name);
        ASSERT_NE(message, nullptr) << shape.name;
        // Has to be an ASSERT: the loop below uses the descriptor's index on shape.fields and
        // would read past its end if the schema had more fields.
        ASSERT_EQ(message->field_count(), int(shape.fields.size())) << shape.name;
        for (int i = 0; i < message->field_count(); ++i)
        {
            // The index is the place in the declaration, not the wire number: for NewFrameMessage,
            // index 1 gives time_code, number 23.
            const FieldDescriptor* field = message->field(i);
            const FieldShape& expected = shape.fields[size_t(i)];
            SCOPED_TRACE(std::string(shape.name) + "." + expected.name);
            EXPECT_EQ(field->name(), expected.name);
            EXPECT_EQ(field->number(), expected.number);
            EXPECT_EQ(field->is_required(), expected.required);
            // Not redundant with the check before it: a repeated field is neither required nor
            // optional, so it would pass that one and fail here.
            EXPECT_EQ(field->is_optional(), !expected.required);
            EXPECT_EQ(field->type(), expected.type);
            // Without a declared default, an unset field reads as the zero of its type.
            EXPECT_FALSE(field->has_default_value());
            if (expected.type == ENUM)
            {
                // The type check only says that the field is some enumeration; the full name
                // settles which one.
                EXPECT_EQ(field->enum_type()->full_name(), "ekv.vlk4tandemrecord.TransportState");
            }
        }
    }
}

TEST(VLK4TandemRecordSchema, BaseMessageCarriesEveryKindAsAnExtension)
{
    const Descriptor* base = BaseMessage::descriptor();
    ASSERT_EQ(base->extension_range_count(), 1);
    // Extension numbers start at 100, so they cannot clash with fields that BaseMessage itself
    // might declare below that.
    EXPECT_EQ(base->extension_range(0)->start, 100);
    // 536870911 is 2^29 - 1, the largest field number protobuf allows, so the range is open to the
    // very top.
    EXPECT_EQ(base->extension_range(0)->end, 536870911 + 1); // the end is exclusive

    const FileDescriptor* file = Schema();
    ASSERT_EQ(file->extension_count(), int(Extensions().size()));
    for (size_t i = 0; i < Extensions().size(); ++i)
    {
        const ExtensionShape& expected = Extensions()[i];
        const FieldDescriptor* extension = file->extension(int(i));
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(extension->name(), expected.name);
        EXPECT_EQ(extension->number(), expected.number);
        // Comparing pointers is enough, since a pool holds a single descriptor for each message
        // type.
        EXPECT_EQ(extension->containing_type(), base);
        EXPECT_EQ(extension->extension_scope(), nullptr); // declared at file scope
        EXPECT_TRUE(extension->is_optional());
        // Asserted because message_type(), used next, is meaningful only for fields of message
        // type.
        ASSERT_EQ(extension->type(), FieldDescriptor::TYPE_MESSAGE);
        EXPECT_EQ(extension->message_type()->name(), expected.type);
    }
}

TEST(VLK4TandemRecordSchema, EnumerationsHaveTheirValues)
{
    struct EnumShape
    {
        const char* name;
        std::vector<std::pair<const char*, int>> values;
    };
    const std::vector<EnumShape> enums = {
        {"TransportState",
         {{"IDLE", 0}, {"RECORDING", 1}, {"PLAYBACK", 2}, {"PAUSE", 3}, {"FASTFORWARD", 4}, {"REWIND", 5}}},
        {"MessageType",
         {{"ACKNOWLEDGE", 100},
          {"START_CLIP", 101},
          {"END_CLIP", 102},
          {"NEW_FRAME", 103},
          {"SYSTEM_INFO_REQUEST", 104},
          {"SYSTEM_INFO_RESPONSE", 105}}},
    };
    const FileDescriptor* file = Schema();
    ASSERT_EQ(file->enum_type_count(), int(enums.size()));
    for (const EnumShape& shape : enums)
    {
        const google::protobuf::EnumDescriptor* type = file->FindEnumTypeByName(shape.name);
        ASSERT_NE(type, nullptr) << shape.name;
        ASSERT_EQ(type->value_count(), int(shape.values.size())) << shape.name;
        for (size_t i = 0; i < shape.values.size(); ++i)
        {
            // Values are compared by position, so reordering them in the schema fails here even if
            // the numbers stay the same.
            EXPECT_EQ(type->value(int(i))->name(), shape.values[i].first) << shape.name;
            EXPECT_EQ(type->value(int(i))->number(), shape.values[i].second) << shape.name;
        }
    }
    // The kind numbers and the extension numbers are the same numbers.
    for (const ExtensionShape& extension : Extensions())
    {
        const FieldDescriptor* field = file->FindExtensionByName(extension.name);
        ASSERT_NE(field, nullptr) << extension.name;
        // Looks the kind up by the extension's number alone: start_clip has 101, and MessageType
        // must have a value 101. The names are not compared with each other.
        const google::protobuf::EnumValueDescriptor* kind =
            file->FindEnumTypeByName("MessageType")->FindValueByNumber(field->number());
        ASSERT_NE(kind, nullptr) << extension.name;
    }
}

// Every kind of message, and the time code that travels on its own, written with every one of its
// fields, comes back from the wire with the same fields set to the same values and nothing else.
TEST(VLK4TandemRecordSchema, EveryMessageRoundTripsWithEveryField)
{
    const FileDescriptor* file = Schema();
    // Collects "Message.field" for each value checked, for the comparison with Messages() at the
    // end.
    std::vector<std::string> covered;
    for (const RoundTrip& trip : RoundTrips())
    {
        SCOPED_TRACE(std::string(trip.message) + " " + std::to_string(trip.values.size()) + " fields");
        const Descriptor* type = file->FindMessageTypeByName(trip.message);
        ASSERT_NE(type, nullptr);
        const FieldDescriptor* extension = nullptr;
        if (*trip.extension != '\0')
        {
            extension = file->FindExtensionByName(trip.extension);
            ASSERT_NE(extension, nullptr);
            ASSERT_EQ(extension->message_type(), type);
        }

        BaseMessage base;
        std::unique_ptr<Message> standalone;
        // Does not own anything: it points either into base or at the message held by standalone.
        Message* written = nullptr;
        if (extension != nullptr)
        {
            // Creates the extension inside base, which keeps ownership, so serializing base later
            // includes whatever is set through this pointer.
            written = base.GetReflection()->MutableMessage(&base, extension);
        }
        else
        {
            // The prototype belongs to the factory, but the message that New() makes belongs to
            // the caller, hence the unique_ptr.
            standalone.reset(
                google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
            written = standalone.get();
        }
        for (const FieldValue& value : trip.values)
        {
            const FieldDescriptor* field = type->FindFieldByName(value.field);
            ASSERT_NE(field, nullptr) << value.field;
            SetField(*written, field, value.value);
        }

        // Declared outside the branches, like received, because read points into one of the two
        // and is used after the branches end.
        std::unique_ptr<Message> readBack;
        const Message* read = nullptr;
        BaseMessage received;
        if (extension != nullptr)
        {
            ASSERT_EQ(VLK4TandemRecordMessage::Parse(base.SerializeAsString(), received), 2);
            std::vector<const FieldDescriptor*> kinds;
            // ListFields returns the fields that are present, extensions included, so a single
            // entry shows that no other kind appeared in parsing.
            received.GetReflection()->ListFields(received, &kinds);
            ASSERT_EQ(kinds.size(), 1u);
            ASSERT_EQ(kinds[0], extension);
            read = &received.GetReflection()->GetMessage(received, extension);
        }
        else
        {
            // New() on the written message gives an empty one of the same type. This branch uses
            // protobuf's own parsing because Parse fills a BaseMessage, which a message without an
            // extension number cannot travel in.
            readBack.reset(written->New());
            ASSERT_TRUE(readBack->ParseFromString(written->SerializeAsString()));
            read = readBack.get();
        }

        std::vector<const FieldDescriptor*> present;
        read->GetReflection()->ListFields(*read, &present);
        // Together with the HasField checks below, the equal count means that exactly the written
        // fields arrived: three for the short new_frame row.
        EXPECT_EQ(present.size(), trip.values.size());
        // Data that the schema cannot place goes to the unknown fields, which ListFields does not
        // report, so it needs its own check.
        EXPECT_EQ(read->GetReflection()->GetUnknownFields(*read).field_count(), 0);
        for (const FieldValue& value : trip.values)
        {
            const FieldDescriptor* field = type->FindFieldByName(value.field);
            EXPECT_TRUE(read->GetReflection()->HasField(*read, field)) << value.field;
            const Value got = GetField(*read, field);
            EXPECT_EQ(got, value.value)
                << value.field << ": wrote " << Show(value.value) << ", read " << Show(got);
            // Recorded even when the comparison above fails, so that a wrong value is not also
            // reported as a field left out of the table.
            covered.push_back(std::string(trip.message) + "." + value.field);
        }
    }

    // The table leaves out no field of any message.
    for (const MessageShape& shape : Messages())
    {
        for (const FieldShape& field : shape.fields)
        {
            // Must be put together in the same way as the entries in covered, for example
            // "NewFrameMessage.drop_frame". Fields covered by two rows appear there twice, which
            // does no harm to the search.
            const std::string name = std::string(shape.name) + "." + field.name;
            EXPECT_NE(std::find(covered.begin(), covered.end(), name), covered.end())
                << name << " is not round-tripped";
        }
    }
}
