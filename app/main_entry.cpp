#include "main_entry.h"

#include <cstdio>

int main_entry(int argc, char** argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    std::fprintf(stderr, "transcoder: the program is not built yet.\n");
    return 0;
}
