/*
 * Finds a board by exact, case-sensitive name; the result points into a constant table and is
 * never freed.
 */
#include "platform/sim/SimDeviceModel.h"

#include <cstring>

const SimDeviceModel* SimFindDeviceModel(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    for (const SimDeviceModel& model : cSimDeviceModels)
    {
        if (std::strcmp(model.name, name) == 0)
        {
            return &model;
        }
    }
    return nullptr;
}
