#pragma once

#include <QStringList>

// The modes of mg_bench; each takes the program's arguments without the mode
// and returns the exit code.
int probeBenchmark(const QStringList& arguments);
int convertBenchmark(const QStringList& arguments);
