#pragma once

#include <string>

// Calls into the late library, which it does not link.
class __attribute__((visibility("default"))) LateCaller
{
public:
    static double mix(int base, double scale);
    static std::string format(int number, double value, const char* text);
};
