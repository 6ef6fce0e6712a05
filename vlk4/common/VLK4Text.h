#pragma once

#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4VideoColorSpace.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoStandard.h"

#include <map>
#include <string>

// Short display names of video formats, standards, frame rates, colour spaces and pixel formats
// ("1080i2500", "2398", "YCbCr10"), derived from the enumerator names by fixed rewriting, for the setup
// utilities that print what a device runs.
//
// One process-wide object, built by the first GetInstance. It takes no lock: the first GetInstance must
// not race another, and readers subscript the maps directly, which adds an empty entry for a missing key,
// so readers that may do so must not run beside other readers.
class VLK4Text
{
public:
    virtual ~VLK4Text() = default;

    static VLK4Text* GetInstance();
    // Destroys the object, if any; the next GetInstance builds a new one.
    static void ReleaseInstance();

    // Replaces every needle in text, left to right, resuming after each replacement, so that inserted
    // text is never searched again. An empty needle changes nothing.
    static void Replace(std::string& text, const std::string& needle, const std::string& replacement);

    // Every map holds the consecutive keys from 0 to its largest value; a value without a name reads as
    // an empty string.
    std::map<VLK4VideoFormat, std::string> mVideoFormatNames;
    std::map<VLK4VideoStandard, std::string> mVideoStandardNames;
    std::map<VLK4VideoRate, std::string> mVideoRateNames;
    std::map<VLK4VideoColorSpace, std::string> mColorSpaceNames;
    std::map<VLK4PixelFormat, std::string> mPixelFormatNames;

    static VLK4Text* mpThis;

protected:
    VLK4Text();

    // Enters the enumerator names into every map that is still empty, then rewrites every map.
    virtual void initializeEnumToStringMappings();
};
