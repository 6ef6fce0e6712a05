#pragma once

#include <string>

// What a matching dictionary holds in the stand-in: the class name that a service must have.
struct IOMatchingDictionary
{
    std::string className;
};
