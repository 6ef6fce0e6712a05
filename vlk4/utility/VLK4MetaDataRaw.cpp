/*
 * Gives the readers' base class its out-of-line destructor, which anchors its vtable here.
 */
#include "vlk4/utility/VLK4MetaDataRaw.h"

VLK4MetaDataRaw::~VLK4MetaDataRaw() = default;
