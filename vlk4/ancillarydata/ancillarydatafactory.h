#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

// Turns a raw packet into an object of its packet kind.
class VLK4AncillaryDataFactory
{
public:
    VLK4AncillaryDataFactory() = default;
    virtual ~VLK4AncillaryDataFactory() = default;

    // A new packet of the type's kind, owned by the caller, holding the given packet's base part (its
    // payload unparsed) under the kind's own defaults; type 0 keeps the given packet's type. A null
    // packet gives a default object of the kind; an unknown type gives null.
    virtual VLK4AncillaryData* Create(VLK4AncillaryDataType type, const VLK4AncillaryData* packet);
    // The first kind that recognises the packet, else 0.
    virtual VLK4AncillaryDataType GuessAncillaryDataType(const VLK4AncillaryData* packet);
};
