#pragma once

#include "ekvstuff/common/EKVTimeBase.h"

#include <cstdint>
#include <cwchar>

// A timecode held as a count of frames since 00:00:00:00. The count carries neither a rate nor a
// drop-frame flag: every conversion is given both. Count arithmetic is unsigned 32-bit.
class EKVTimeCode
{
public:
    EKVTimeCode() = default;
    explicit EKVTimeCode(uint32_t frame);
    EKVTimeCode(const wchar_t* text, const EKVTimeBase& timeBase, bool dropFrame);
    EKVTimeCode(const char* text, const EKVTimeBase& timeBase, bool dropFrame);
    // Drop frame when the text holds "." or ";".
    EKVTimeCode(const wchar_t* text, const EKVTimeBase& timeBase);
    EKVTimeCode(const char* text, const EKVTimeBase& timeBase);
    virtual ~EKVTimeCode() = default;

    EKVTimeCode(const EKVTimeCode&) = default;
    EKVTimeCode& operator=(const EKVTimeCode&) = default;

    void Set(uint32_t frame) { mFrame = frame; }
    uint32_t QueryFrame() const { return mFrame; }

    void Set(const wchar_t* text, const EKVTimeBase& timeBase, bool dropFrame);
    void Set(const char* text, const EKVTimeBase& timeBase, bool dropFrame);
    void Set(const wchar_t* text, const EKVTimeBase& timeBase);
    void Set(const char* text, const EKVTimeBase& timeBase);
    // Also takes a bare run of digits ("1234" is 00:00:12:34).
    void SetWithCleanup(const char* text, const EKVTimeBase& timeBase, bool dropFrame);

    // True when the text holds ";" ("." does not count here).
    static bool QueryIsDropFrame(const wchar_t* text);
    static bool QueryIsDropFrame(const char* text);

    // The buffer sizes that QueryString and QuerySMPTEString need.
    static constexpr uint32_t QueryStringSize() { return 12; }
    static constexpr uint32_t QuerySMPTEStringSize() { return 4; }

    void SetHmsf(uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t frames,
                 const EKVTimeBase& timeBase, bool dropFrame);
    void QueryHmsf(uint32_t& hours, uint32_t& minutes, uint32_t& seconds, uint32_t& frames,
                   const EKVTimeBase& timeBase, bool dropFrame) const;

    // "hh:mm:ss:ff" (";" before the frames for drop frame); at most QueryStringSize() elements are
    // written, the terminator included.
    void QueryString(wchar_t* out, const EKVTimeBase& timeBase, bool dropFrame) const;
    void QueryString(char* out, const EKVTimeBase& timeBase, bool dropFrame) const;

    // The four BCD bytes of SMPTE 12M: frames, seconds, minutes, hours; bit 6 of the frames byte is the
    // drop-frame flag.
    void QuerySMPTEString(char* out, const EKVTimeBase& timeBase, bool dropFrame) const;
    void SetSMPTEString(const char* in, const EKVTimeBase& timeBase);

    // The SMPTE RP 188 words; each is written only when its pointer is given. The DBB word is 0.
    void QueryRP188(uint32_t* dbb, uint32_t* low, uint32_t* high, const EKVTimeBase& timeBase,
                    bool dropFrame) const;
    void SetRP188(uint32_t dbb, uint32_t low, uint32_t high, const EKVTimeBase& timeBase);
    static bool QueryIsRP188DropFrame(uint32_t dbb, uint32_t low, uint32_t high);

    bool operator==(const EKVTimeCode& other) const { return mFrame == other.mFrame; }
    bool operator!=(const EKVTimeCode& other) const { return mFrame != other.mFrame; }
    bool operator<(const EKVTimeCode& other) const { return mFrame < other.mFrame; }
    bool operator>(const EKVTimeCode& other) const { return mFrame > other.mFrame; }
    // The int is compared as an unsigned value: a negative int is larger than every count.
    bool operator<(int value) const { return mFrame < static_cast<uint32_t>(value); }
    bool operator>(int value) const { return mFrame > static_cast<uint32_t>(value); }

    // Addition wraps modulo 2^32; subtraction stops at 0.
    EKVTimeCode& operator+=(const EKVTimeCode& other);
    EKVTimeCode& operator+=(int value);
    EKVTimeCode& operator-=(const EKVTimeCode& other);
    EKVTimeCode& operator-=(int value);
    EKVTimeCode operator+(const EKVTimeCode& other) const;
    EKVTimeCode operator+(int value) const;
    EKVTimeCode operator-(const EKVTimeCode& other) const;
    EKVTimeCode operator-(int value) const;

private:
    uint32_t mFrame = 0;
};
