/*
 * Converts between a running frame count and hours, minutes, seconds and frames, written as text,
 * SMPTE bytes or RP 188 words. The count mFrame is the state these methods work on; the frame rate
 * and the drop-frame choice are passed to each conversion, so reading a label back needs the same
 * rate and choice that set it. Every input form is reduced to four fields and goes through
 * SetHmsf, and every output form starts from QueryHmsf. Drop-frame counting skips labels, not
 * frames, which keeps labels near wall time at rates such as 29.97.
 */
#include "ekvstuff/common/EKVTimeCode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace
{
constexpr size_t kTextLength = 256;
constexpr uint32_t kSecondsPerDay = 86400;
constexpr double kDropPerRate = 0.066666;

// RP 188 word layout.
constexpr uint32_t kUnitsMask = 0xF;
constexpr uint32_t kFrameTensShift = 8;
constexpr uint32_t kFrameTensMask = 0x3;
constexpr uint32_t kDropFrameBit = 1u << 10;
constexpr uint32_t kSecondsUnitsShift = 16;
constexpr uint32_t kSecondsTensShift = 24;
constexpr uint32_t kSecondsTensMask = 0x7;
constexpr uint32_t kMinutesTensShift = 8;
constexpr uint32_t kMinutesTensMask = 0x7;
constexpr uint32_t kHoursUnitsShift = 16;
constexpr uint32_t kHoursTensShift = 24;
constexpr uint32_t kHoursTensMask = 0x3;
constexpr uint32_t kFieldFlagShift = 27;

// SMPTE 12M byte layout.
constexpr uint8_t kSmpteDropFrameBit = 0x40;

// At 50 and 60 frames per second the frame digits count frame pairs and a field flag carries the odd
// frame: in the high word at 50, in the low word at 59.94 and 60.
enum class FieldFlag
{
    None,
    HighWord,
    LowWord,
};

// 60 and 59.94 lie 0.1% apart, outside the tolerance of IsCloseTo, so each needs its own test.
FieldFlag FieldFlagOf(const EKVTimeBase& timeBase)
{
    if (timeBase.IsCloseTo(50000, 1000))
    {
        return FieldFlag::HighWord;
    }
    if (timeBase.IsCloseTo(60000, 1000) || timeBase.IsCloseTo(60000, 1001))
    {
        return FieldFlag::LowWord;
    }
    return FieldFlag::None;
}

uint32_t ClampToUnsigned(double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(value > 0.0))
    {
        return 0;
    }
    if (value >= 4294967295.0)
    {
        return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

// The nominal frames per second and the frame numbers a dropped minute skips, both from the exact
// rate. False for a rate with a zero or negative term.
bool RateTerms(const EKVTimeBase& timeBase, uint32_t& fps, uint32_t& drop)
{
    const int64_t scale = timeBase.GetFrameTimeScale();
    const int64_t duration = timeBase.GetFrameDuration();
    if (scale <= 0 || duration <= 0)
    {
        return false;
    }
    const double rate = static_cast<double>(scale) / static_cast<double>(duration);
    // Adding a half before the cut rounds to the nearest whole rate, so 29.97 counts 30 labels per
    // second.
    fps = ClampToUnsigned(rate + 0.5);
    drop = ClampToUnsigned(kDropPerRate * rate + 0.5);
    return true;
}

// Narrow text is widened by the C library; text it cannot convert is taken byte for byte, which keeps
// its digits and separators where they were.
void Widen(const char* text, wchar_t (&wide)[kTextLength])
{
    wide[0] = L'\0';
    if (text == nullptr)
    {
        return;
    }
    // The limit leaves room for the terminator, which mbstowcs does not write when the text fills
    // the whole limit.
    const size_t converted = std::mbstowcs(wide, text, kTextLength - 1);
    if (converted == static_cast<size_t>(-1))
    {
        size_t i = 0;
        for (; i < kTextLength - 1 && text[i] != '\0'; ++i)
        {
            // The step through unsigned char keeps bytes above 127 from being sign-extended into
            // unrelated wide characters.
            wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
        }
        wide[i] = L'\0';
        return;
    }
    wide[converted < kTextLength ? converted : kTextLength - 1] = L'\0';
}

// Reads the fields from the last character backwards: frames, seconds, minutes, hours. Digits build
// the current field; any other character moves on to the next one.
void ParseFields(const wchar_t* text, uint32_t (&fields)[4])
{
    fields[0] = fields[1] = fields[2] = fields[3] = 0;
    if (text == nullptr)
    {
        return;
    }
    const size_t length = wcsnlen(text, kTextLength - 1);
    // Field 0 is the frames, so short text fills the low fields: "10:05" means 10 seconds and 5
    // frames, with minutes and hours at 0.
    size_t field = 0;
    uint32_t place = 1;
    for (size_t i = length; i > 0; --i)
    {
        const wchar_t c = text[i - 1];
        if (c >= L'0' && c <= L'9')
        {
            // Digits arrive lowest first, so each is weighted by its place: "25" adds 5 * 1 and
            // then 2 * 10.
            fields[field] += static_cast<uint32_t>(c - L'0') * place;
            place *= 10;
        }
        else
        {
            ++field;
            place = 1;
            // Stops before a fifth field could be written past the array; anything left of the
            // hours is ignored.
            if (field == 4)
            {
                break;
            }
        }
    }
}

// Puts the tens digit in the high four bits and the units in the low four, so 29 becomes 0x29.
// Values up to 99 are represented in full.
uint8_t ToBcd(uint32_t value)
{
    const uint32_t low = value & 0xFF;
    return static_cast<uint8_t>((((low / 10) & 0xF) << 4) | (low % 10));
}
} // namespace

EKVTimeCode::EKVTimeCode(uint32_t frame) : mFrame(frame) {}

EKVTimeCode::EKVTimeCode(const wchar_t* text, const EKVTimeBase& timeBase, bool dropFrame)
{
    Set(text, timeBase, dropFrame);
}

EKVTimeCode::EKVTimeCode(const char* text, const EKVTimeBase& timeBase, bool dropFrame)
{
    Set(text, timeBase, dropFrame);
}

EKVTimeCode::EKVTimeCode(const wchar_t* text, const EKVTimeBase& timeBase)
{
    Set(text, timeBase);
}

EKVTimeCode::EKVTimeCode(const char* text, const EKVTimeBase& timeBase)
{
    Set(text, timeBase);
}

// Null or empty text parses to four zeros and so sets frame 0.
void EKVTimeCode::Set(const wchar_t* text, const EKVTimeBase& timeBase, bool dropFrame)
{
    uint32_t fields[4];
    ParseFields(text, fields);
    SetHmsf(fields[3], fields[2], fields[1], fields[0], timeBase, dropFrame);
}

void EKVTimeCode::Set(const char* text, const EKVTimeBase& timeBase, bool dropFrame)
{
    wchar_t wide[kTextLength];
    Widen(text, wide);
    Set(wide, timeBase, dropFrame);
}

// Takes the drop-frame choice from the text: a full stop or semicolon anywhere selects it, so
// "00:01:00;02" is drop-frame and "00:01:00:02" is not.
void EKVTimeCode::Set(const wchar_t* text, const EKVTimeBase& timeBase)
{
    const bool dropFrame = text != nullptr && std::wcspbrk(text, L".;") != nullptr;
    Set(text, timeBase, dropFrame);
}

void EKVTimeCode::Set(const char* text, const EKVTimeBase& timeBase)
{
    const bool dropFrame = text != nullptr && std::strpbrk(text, ".;") != nullptr;
    Set(text, timeBase, dropFrame);
}

// Accepts bare digits as typed and lines them up from the right: "12345" becomes "00:01:23:45".
// Null leaves the current count unchanged, unlike Set, while text without digits sets zero.
void EKVTimeCode::SetWithCleanup(const char* text, const EKVTimeBase& timeBase, bool dropFrame)
{
    if (text == nullptr)
    {
        return;
    }
    // Text that already has separators is parsed as it stands, and its punctuation decides on
    // drop-frame instead of the argument.
    if (std::strpbrk(text, ":;") != nullptr)
    {
        Set(text, timeBase);
        return;
    }
    char filled[] = "00:00:00:00";
    if (dropFrame)
    {
        // Records the choice in the template, from which the final Set reads it back.
        filled[8] = ';';
    }
    // The size includes the terminator, so subtracting 2 gives index 10, the last digit.
    int position = static_cast<int>(sizeof(filled)) - 2;
    int taken = 0;
    // Eight digits fill the template. Stopping there keeps position from going below the first
    // character, and earlier digits in longer text are ignored.
    for (size_t i = std::strlen(text); i > 0 && taken < 8; --i)
    {
        const char c = text[i - 1];
        if (c < '0' || c > '9')
        {
            continue;
        }
        while (filled[position] == ':' || filled[position] == ';')
        {
            --position;
        }
        filled[position--] = c;
        ++taken;
    }
    Set(filled, timeBase);
}

// Only a semicolon counts here, whereas the Set overloads without a drop-frame argument also
// accept a full stop.
bool EKVTimeCode::QueryIsDropFrame(const wchar_t* text)
{
    return text != nullptr && std::wcschr(text, L';') != nullptr;
}

bool EKVTimeCode::QueryIsDropFrame(const char* text)
{
    return text != nullptr && std::strchr(text, ';') != nullptr;
}

void EKVTimeCode::SetHmsf(uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t frames,
                          const EKVTimeBase& timeBase, bool dropFrame)
{
    uint32_t fps = 0;
    uint32_t drop = 0;
    if (!RateTerms(timeBase, fps, drop))
    {
        mFrame = 0;
        return;
    }
    // Fields are summed without a range check, so 75 seconds simply carry over into the next
    // minute.
    const uint32_t wholeSeconds = hours * 3600 + minutes * 60 + seconds;
    if (!dropFrame)
    {
        mFrame = wholeSeconds * fps + frames;
        return;
    }
    const uint32_t totalMinutes = hours * 60 + minutes;
    // Every minute skips labels except each tenth one. After 10 minutes at 29.97 that is (10 - 1)
    // * 2 = 18, so 00:10:00;00 is frame 18000 - 18 = 17982.
    const uint32_t skipped = (totalMinutes - totalMinutes / 10) * drop;
    // A dropped minute has no frame numbers below the drop count; such a label means the minute's
    // first frame.
    if (seconds == 0 && minutes % 10 != 0 && frames < drop)
    {
        frames = drop;
    }
    // At 29.97 the label 00:01:00;02 gives 1800 + 2 - 2 = 1800, the frame directly after
    // 00:00:59;29.
    mFrame = wholeSeconds * fps + frames - skipped;
}

// The inverse of SetHmsf. The outputs are cleared first, so a rate that is invalid or below one
// frame per second yields all zeros.
void EKVTimeCode::QueryHmsf(uint32_t& hours, uint32_t& minutes, uint32_t& seconds, uint32_t& frames,
                            const EKVTimeBase& timeBase, bool dropFrame) const
{
    hours = minutes = seconds = frames = 0;
    uint32_t fps = 0;
    uint32_t drop = 0;
    if (!RateTerms(timeBase, fps, drop) || timeBase.GetFrameTimeScale() < timeBase.GetFrameDuration() ||
        fps == 0)
    {
        return;
    }
    // The frame spans are formed in 64 bits so that no rate can make one of them wrap to zero.
    const uint64_t perSecond = fps;
    uint64_t c = mFrame;
    if (!dropFrame)
    {
        // Labels wrap at 24 hours, so a count past the end of the day starts again at zero.
        c %= perSecond * kSecondsPerDay;
        hours = static_cast<uint32_t>(c / (perSecond * 3600));
        c %= perSecond * 3600;
        minutes = static_cast<uint32_t>(c / (perSecond * 60));
        c %= perSecond * 60;
        seconds = static_cast<uint32_t>(c / perSecond);
        frames = static_cast<uint32_t>(c % perSecond);
        return;
    }
    const uint64_t fullMinute = perSecond * 60;
    const uint64_t droppedMinute = fullMinute - drop;
    // Ten minutes hold one full minute and nine dropped ones; at 29.97 that is 1800 + 9 * 1798 =
    // 17982 frames. This block repeats exactly, so hours and days are multiples of it.
    const uint64_t tenMinutes = 9 * droppedMinute + fullMinute;
    const uint64_t hour = 6 * tenMinutes;
    const uint64_t day = 144 * tenMinutes;

    c %= day;
    hours = static_cast<uint32_t>(c / hour);
    c %= hour;
    minutes = static_cast<uint32_t>(10 * (c / tenMinutes));
    c %= tenMinutes;
    // The first minute of each block is full and the other nine are shorter, so the full one is
    // taken off before dividing. Frame 1800 leaves 0 here and becomes minute 1.
    if (c >= fullMinute)
    {
        minutes += static_cast<uint32_t>(1 + (c - fullMinute) / droppedMinute);
        c = (c - fullMinute) % droppedMinute;
    }
    if (minutes % 10 == 0)
    {
        seconds = static_cast<uint32_t>(c / perSecond);
        frames = static_cast<uint32_t>(c % perSecond);
    }
    else if (c >= perSecond - drop)
    {
        seconds = static_cast<uint32_t>(1 + (c - (perSecond - drop)) / perSecond);
        frames = static_cast<uint32_t>((c - (perSecond - drop)) % perSecond);
    }
    else
    {
        seconds = 0;
        frames = static_cast<uint32_t>(c + drop);
    }
}

// The text is formed in a roomy buffer and handed out cut to QueryStringSize(), so that a rate whose
// frame numbers need three digits cannot run past the caller's buffer.
void EKVTimeCode::QueryString(wchar_t* out, const EKVTimeBase& timeBase, bool dropFrame) const
{
    if (out == nullptr)
    {
        return;
    }
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    uint32_t frames = 0;
    QueryHmsf(hours, minutes, seconds, frames, timeBase, dropFrame);
    wchar_t text[64];
    std::swprintf(text, 64, dropFrame ? L"%02d:%02d:%02d;%02d" : L"%02d:%02d:%02d:%02d",
                  static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds),
                  static_cast<int>(frames));
    // QueryStringSize() counts the terminator, so the caller's buffer must hold at least that many
    // characters.
    const size_t length = std::min<size_t>(std::wcslen(text), QueryStringSize() - 1);
    std::wmemcpy(out, text, length);
    out[length] = L'\0';
}

// Formats through the wide version and narrows the result; if the conversion fails, the output is
// an empty string.
void EKVTimeCode::QueryString(char* out, const EKVTimeBase& timeBase, bool dropFrame) const
{
    if (out == nullptr)
    {
        return;
    }
    wchar_t wide[QueryStringSize()];
    QueryString(wide, timeBase, dropFrame);
    char narrow[kTextLength];
    const size_t converted = std::wcstombs(narrow, wide, sizeof(narrow) - 1);
    const size_t length =
        converted == static_cast<size_t>(-1) ? 0 : std::min<size_t>(converted, QueryStringSize() - 1);
    std::memcpy(out, narrow, length);
    out[length] = '\0';
}

// Writes exactly four packed bytes with no terminator, lowest field first. At 30 frames per
// second, 01:02:03;04 becomes 0x44, 0x03, 0x02, 0x01, where 0x40 in the first byte is the
// drop-frame flag.
void EKVTimeCode::QuerySMPTEString(char* out, const EKVTimeBase& timeBase, bool dropFrame) const
{
    if (out == nullptr)
    {
        return;
    }
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    uint32_t frames = 0;
    QueryHmsf(hours, minutes, seconds, frames, timeBase, dropFrame);
    uint8_t frameByte = ToBcd(frames);
    if (dropFrame)
    {
        frameByte |= kSmpteDropFrameBit;
    }
    out[0] = static_cast<char>(frameByte);
    out[1] = static_cast<char>(ToBcd(seconds));
    out[2] = static_cast<char>(ToBcd(minutes));
    out[3] = static_cast<char>(ToBcd(hours));
}

void EKVTimeCode::SetSMPTEString(const char* in, const EKVTimeBase& timeBase)
{
    if (in == nullptr)
    {
        return;
    }
    const uint8_t b0 = static_cast<uint8_t>(in[0]);
    const uint8_t b1 = static_cast<uint8_t>(in[1]);
    const uint8_t b2 = static_cast<uint8_t>(in[2]);
    const uint8_t b3 = static_cast<uint8_t>(in[3]);
    // The tens masks keep only the digit bits, so the drop-frame flag in the frame byte does not
    // count as tens: 0x44 reads as 4 frames.
    const uint32_t frames = ((b0 >> 4) & 0x3) * 10u + (b0 & 0xF);
    const uint32_t seconds = ((b1 >> 4) & 0x7) * 10u + (b1 & 0xF);
    const uint32_t minutes = ((b2 >> 4) & 0x7) * 10u + (b2 & 0xF);
    const uint32_t hours = ((b3 >> 4) & 0x3) * 10u + (b3 & 0xF);
    // The drop-frame choice comes from the data, so the caller supplies only the rate. Null input
    // returns earlier and keeps the current count.
    const bool dropFrame = (b0 & kSmpteDropFrameBit) != 0;
    SetHmsf(hours, minutes, seconds, frames, timeBase, dropFrame);
}

void EKVTimeCode::QueryRP188(uint32_t* dbb, uint32_t* low, uint32_t* high, const EKVTimeBase& timeBase,
                             bool dropFrame) const
{
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    uint32_t frames = 0;
    QueryHmsf(hours, minutes, seconds, frames, timeBase, dropFrame);

    const FieldFlag fieldFlag = FieldFlagOf(timeBase);
    uint32_t field = 0;
    if (fieldFlag != FieldFlag::None)
    {
        // The frame tens have only two bits, so the frame number is halved before it is split into
        // digits. At 59.94 frame 45 becomes pair 22 with field 1, stored as 0x08000202 when the
        // seconds are 0 and drop-frame is off.
        field = frames % 2;
        frames /= 2;
    }

    uint32_t lowWord = (frames % 10) | (((frames / 10) & kFrameTensMask) << kFrameTensShift) |
                       ((seconds % 10) << kSecondsUnitsShift) |
                       (((seconds / 10) & kSecondsTensMask) << kSecondsTensShift);
    if (dropFrame)
    {
        lowWord |= kDropFrameBit;
    }
    uint32_t highWord = (minutes % 10) | (((minutes / 10) & kMinutesTensMask) << kMinutesTensShift) |
                        ((hours % 10) << kHoursUnitsShift) |
                        (((hours / 10) & kHoursTensMask) << kHoursTensShift);
    if (fieldFlag == FieldFlag::LowWord)
    {
        lowWord |= field << kFieldFlagShift;
    }
    else if (fieldFlag == FieldFlag::HighWord)
    {
        highWord |= field << kFieldFlagShift;
    }

    // Each output is optional; a null pointer skips that word.
    if (dbb != nullptr)
    {
        *dbb = 0;
    }
    if (low != nullptr)
    {
        *low = lowWord;
    }
    if (high != nullptr)
    {
        *high = highWord;
    }
}

// Undoes QueryRP188. The rate must be the one used for writing, since it decides whether the
// digits count pairs and which word holds the odd frame: pair 22 with field 1 gives 2 * 22 + 1 =
// 45.
void EKVTimeCode::SetRP188(uint32_t dbb, uint32_t low, uint32_t high, const EKVTimeBase& timeBase)
{
    uint32_t frames = ((low >> kFrameTensShift) & kFrameTensMask) * 10 + (low & kUnitsMask);
    const FieldFlag fieldFlag = FieldFlagOf(timeBase);
    if (fieldFlag == FieldFlag::LowWord)
    {
        frames = 2 * frames + ((low >> kFieldFlagShift) & 1);
    }
    else if (fieldFlag == FieldFlag::HighWord)
    {
        frames = 2 * frames + ((high >> kFieldFlagShift) & 1);
    }
    const uint32_t seconds =
        ((low >> kSecondsTensShift) & kSecondsTensMask) * 10 + ((low >> kSecondsUnitsShift) & kUnitsMask);
    const uint32_t minutes = ((high >> kMinutesTensShift) & kMinutesTensMask) * 10 + (high & kUnitsMask);
    const uint32_t hours =
        ((high >> kHoursTensShift) & kHoursTensMask) * 10 + ((high >> kHoursUnitsShift) & kUnitsMask);
    SetHmsf(hours, minutes, seconds, frames, timeBase, QueryIsRP188DropFrame(dbb, low, high));
}

bool EKVTimeCode::QueryIsRP188DropFrame(uint32_t dbb, uint32_t low, uint32_t high)
{
    return (low & kDropFrameBit) != 0;
}

EKVTimeCode& EKVTimeCode::operator+=(const EKVTimeCode& other)
{
    mFrame += other.mFrame;
    return *this;
}

// A negative value works through unsigned wraparound: 10 plus -3 gives 7.
EKVTimeCode& EKVTimeCode::operator+=(int value)
{
    mFrame += static_cast<uint32_t>(value);
    return *this;
}

EKVTimeCode& EKVTimeCode::operator-=(const EKVTimeCode& other)
{
    // A count cannot go below zero, so subtracting 8 from 5 gives 0 instead of wrapping to a huge
    // frame number.
    mFrame = other.mFrame > mFrame ? 0 : mFrame - other.mFrame;
    return *this;
}

EKVTimeCode& EKVTimeCode::operator-=(int value)
{
    const uint32_t amount = static_cast<uint32_t>(value);
    mFrame = amount > mFrame ? 0 : mFrame - amount;
    return *this;
}

// The binary operators copy the left side and apply the compound form, so they share its limits
// and leave both operands unchanged.
EKVTimeCode EKVTimeCode::operator+(const EKVTimeCode& other) const
{
    EKVTimeCode result(*this);
    result += other;
    return result;
}

EKVTimeCode EKVTimeCode::operator+(int value) const
{
    EKVTimeCode result(*this);
    result += value;
    return result;
}

EKVTimeCode EKVTimeCode::operator-(const EKVTimeCode& other) const
{
    EKVTimeCode result(*this);
    result -= other;
    return result;
}

EKVTimeCode EKVTimeCode::operator-(int value) const
{
    EKVTimeCode result(*this);
    result -= value;
    return result;
}
