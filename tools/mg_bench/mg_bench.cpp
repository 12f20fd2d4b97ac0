// Engine benchmarks, run by hand (never part of the test suite):
//
//   mg_bench convert [options]        our converter against the ffmpeg command line
//   mg_bench probe [options] PATH...  probe and thumbnail throughput
//   mg_bench disc [options] DISC...   disc loads with and without the disc reader, and conversions
//   mg_bench [options] PATH...        the same as probe
#include "benchmarks.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("convert") || mode == QLatin1String("probe") || mode == QLatin1String("disc"))
        arguments.removeAt(1);
    if (mode == QLatin1String("disc"))
        return discBenchmark(arguments);
    if (mode == QLatin1String("convert"))
        return convertBenchmark(arguments);
    return probeBenchmark(arguments);
}
