#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"

#include <string>

class VLK4VideoSourceMap;
class VLK4Widget;

// Walks a block's register index table into the block's index through the block's own Add operations,
// so that a block's BuildRegisterIndex is one call. The input-select values are the crosspoint codes that
// the device's video source map turns into a described source.
class VLK4RegisterIndexBuilder
{
public:
    // Adds the table's rows after whatever the index holds, taking no notice of what each Add returns:
    // an entry that names a register or field that is not there is refused by the block and the walk goes
    // on. A null map (an index asked for before the block is initialised) gives the input-select fields
    // no values. A block that adds its own registers after another table's counts its rows from the
    // register the index holds next (firstRegister). Always 2.
    static EKVStatus Build(VLK4Widget& block, VLK4VideoSourceMap* map, VLK4RegisterIndexTable rows,
                           unsigned long firstRegister = 0);

    // Adds a section that a block repeats: every register's name is prefix + its own, its word offset +
    // its own. counter is the index of the next register (the number the block holds) and rises by one per
    // register added. Always 2.
    static EKVStatus BuildSection(VLK4Widget& block, const std::string& prefix, unsigned long offset,
                                  VLK4RegisterIndexTable rows, unsigned long& counter);

private:
    static void Walk(VLK4Widget& block, VLK4VideoSourceMap* map, VLK4RegisterIndexTable rows,
                     const std::string& prefix, unsigned long offset, unsigned long& counter);
    static void AddInputSelectValues(VLK4Widget& block, VLK4VideoSourceMap& map, unsigned long registerIndex,
                                     unsigned long fieldIndex);
};
