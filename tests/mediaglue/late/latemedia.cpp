// Stands for a media library: functions whose arguments fill every register
// a call passes them in, and the stack beyond.
#include <cstdarg>
#include <cstdio>

extern "C" {

__attribute__((visibility("default"))) double late_mix(int a, int b, int c, int d, int e, int f, int g, int h,
                                                       double x0, double x1, double x2, double x3, double x4,
                                                       double x5, double x6, double x7, double x8)
{
    return a + 2.0 * b + 3.0 * c + 4.0 * d + 5.0 * e + 6.0 * f + 7.0 * g + 8.0 * h + 10 * x0 + 20 * x1 + 30 * x2
           + 40 * x3 + 50 * x4 + 60 * x5 + 70 * x6 + 80 * x7 + 90 * x8;
}

__attribute__((visibility("default"))) int late_format(char* out, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(out, std::size_t(size), format, args);
    va_end(args);
    return written;
}
}
