// Stands for the engine: the code that calls the late library.
#include "latecaller.h"

extern "C" {
double late_mix(int a, int b, int c, int d, int e, int f, int g, int h, double x0, double x1, double x2, double x3,
                double x4, double x5, double x6, double x7, double x8);
int late_format(char* out, int size, const char* format, ...);
}

// Base 1 and scale 0.25 pass the integers 1 to 8 and the doubles 0.25 to 2.25. No two neighbours
// are alike, so a swapped argument changes the weighted sum.
double LateCaller::mix(int base, double scale)
{
    return late_mix(base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, base + 7, scale, scale * 2,
                    scale * 3, scale * 4, scale * 5, scale * 6, scale * 7, scale * 8, scale * 9);
}

std::string LateCaller::format(int number, double value, const char* text)
{
    char out[128];
    // Number 1, value 0.25 and text "late" give "1 0.250 late 2 0.5 late 3".
    late_format(out, int(sizeof(out)), "%d %.3f %s %d %.1f %s %d", number, value, text, number + 1, value * 2, text,
                number + 2);
    return out;
}
