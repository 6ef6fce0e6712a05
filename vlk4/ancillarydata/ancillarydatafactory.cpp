/*
 * Identifies raw packets and builds the matching typed object. The two steps are separate:
 * guessing asks each kind's static recogniser in turn, and creation takes a type from that guess
 * or from elsewhere, such as a table of line numbers. Creation does not check that the packet fits
 * the type, and it does not parse, so the caller still has to run the payload parser on the
 * result.
 */
#include "vlk4/ancillarydata/ancillarydatafactory.h"

#include "vlk4/ancillarydata/ancillarydata_cea608_line21.h"
#include "vlk4/ancillarydata/ancillarydata_cea608_vanc.h"
#include "vlk4/ancillarydata/ancillarydata_cea708.h"
#include "vlk4/ancillarydata/ancillarydata_framestatusinfo524D.h"
#include "vlk4/ancillarydata/ancillarydata_framestatusinfo5251.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2016-3.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2051.h"
#include "vlk4/ancillarydata/ancillarydata_smpte352.h"
#include "vlk4/ancillarydata/ancillarydata_timecode_atc.h"
#include "vlk4/ancillarydata/ancillarydata_timecode_vitc.h"

#include <array>
#include <new>

namespace
{

using Recognizer = VLK4AncillaryDataType (*)(const VLK4AncillaryData*);

// In the order the kinds are asked.
constexpr std::array<Recognizer, 10> cRecognizers = {
    &VLK4AncillaryData_Smpte2016_3::RecognizeThisAncillaryData,
    &VLK4AncillaryData_Timecode_ATC::RecognizeThisAncillaryData,
    &VLK4AncillaryData_Timecode_VITC::RecognizeThisAncillaryData,
    &VLK4AncillaryData_Cea708::RecognizeThisAncillaryData,
    &VLK4AncillaryData_Cea608_Vanc::RecognizeThisAncillaryData,
    &VLK4AncillaryData_Cea608_Line21::RecognizeThisAncillaryData,
    &VLK4AncillaryData_Smpte352::RecognizeThisAncillaryData,
    &VLK4AncillaryData_Smpte2051::RecognizeThisAncillaryData,
    &VLK4AncillaryData_FrameStatusInfo524D::RecognizeThisAncillaryData,
    &VLK4AncillaryData_FrameStatusInfo5251::RecognizeThisAncillaryData,
};

// The argument's static type is the base pointer, so for the timecode kinds the constructor that
// copies just the base part is chosen, even if the packet is already of that kind; DBBs or a VITC
// data type are not carried over. A failed allocation of the object gives null rather than an
// exception.
template <typename Kind> VLK4AncillaryData* Make(const VLK4AncillaryData* packet)
{
    return new (std::nothrow) Kind(packet);
}

} // namespace

VLK4AncillaryData* VLK4AncillaryDataFactory::Create(VLK4AncillaryDataType type,
                                                    const VLK4AncillaryData* packet)
{
    switch (type)
    {
    case VLK4_AncillaryDataType_Unknown:
        // An unrecognised packet still becomes an object, of the plain base class, so its raw
        // content is kept.
        return Make<VLK4AncillaryData>(packet);
    case VLK4_AncillaryDataType_Smpte2016_3:
        return Make<VLK4AncillaryData_Smpte2016_3>(packet);
    case VLK4_AncillaryDataType_Timecode_ATC:
        return Make<VLK4AncillaryData_Timecode_ATC>(packet);
    case VLK4_AncillaryDataType_Timecode_VITC:
        return Make<VLK4AncillaryData_Timecode_VITC>(packet);
    case VLK4_AncillaryDataType_Cea708:
        return Make<VLK4AncillaryData_Cea708>(packet);
    case VLK4_AncillaryDataType_Cea608_Vanc:
        return Make<VLK4AncillaryData_Cea608_Vanc>(packet);
    case VLK4_AncillaryDataType_Cea608_Line21:
        return Make<VLK4AncillaryData_Cea608_Line21>(packet);
    case VLK4_AncillaryDataType_Smpte352:
        return Make<VLK4AncillaryData_Smpte352>(packet);
    case VLK4_AncillaryDataType_Smpte2051:
        return Make<VLK4AncillaryData_Smpte2051>(packet);
    case VLK4_AncillaryDataType_FrameStatusInfo524D:
        return Make<VLK4AncillaryData_FrameStatusInfo524D>(packet);
    case VLK4_AncillaryDataType_FrameStatusInfo5251:
        return Make<VLK4AncillaryData_FrameStatusInfo5251>(packet);
    }
    return nullptr;
}

VLK4AncillaryDataType VLK4AncillaryDataFactory::GuessAncillaryDataType(const VLK4AncillaryData* packet)
{
    // The first answer other than unknown wins, so where two recognisers could accept the same
    // packet their order in the table decides. A new kind needs an entry there as well as a case
    // in Create.
    for (Recognizer recognize : cRecognizers)
    {
        const VLK4AncillaryDataType type = recognize(packet);
        if (type != VLK4_AncillaryDataType_Unknown)
        {
            return type;
        }
    }
    return VLK4_AncillaryDataType_Unknown;
}
