#pragma once

#include <QStringList>

// The modes of mg_bench; each takes the program's arguments without the mode
// and returns the exit code.
int probeBenchmark(const QStringList& arguments);
int convertBenchmark(const QStringList& arguments);
int discBenchmark(const QStringList& arguments);

struct CIInput;
// One conversion with our converter to H.264/AAC in MP4 (x264 veryfast, 2000
// kbit/s); false when it failed.
bool runEngine(const CIInput& input, const QString& target, int threads, double* wallSeconds, double* cpuSpent,
               QString* log);
