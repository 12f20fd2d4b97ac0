// cxcatalogue-build --sources <folder> --icons <folder> --product <product.ini> --output <profile.db>
//
// Reads the catalogue sources (groups.xml, profiles.xml, sets.xml), checks
// them against the pictures, the product's parameters and the linked FFmpeg,
// and writes a new catalogue database. Any problem is printed, one a line,
// and the exit code is 1 with no database written; 2 means a bad command line.
#include "cataloguecodeccheck.h"
#include "cataloguesource.h"
#include "cataloguevalidator.h"
#include "cataloguewriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

namespace {

// Turns the catalogue sources into a database in stages, each depending on the one before: the
// command line, the product's parameters and the sources, the validator, then the writer. The
// parameters and the sources are both read before the first stop, so one run shows the problems of
// both. The output is deleted before any of the inputs is read, so an early return leaves no
// database behind. Messages from all stages go through one function to stderr.
void report(const QString& line)
{
    std::fprintf(stderr, "cxcatalogue-build: %s\n", qPrintable(line));
}

// An absent key and a text that is no whole decimal number fail the same way: "12" gives 12 and
// true, while "12a" gives 0, a printed line and false.
bool readParameter(const QSettings& product, const QString& key, int* value)
{
    bool ok = false;
    *value = product.value(QStringLiteral("Params/") + key).toString().toInt(&ok, 10);
    if (!ok)
        report(QStringLiteral("%1: [Params] %2 is missing or no number").arg(product.fileName(), key));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the profile catalogue database."));
    parser.addHelpOption();
    const QCommandLineOption sources(QStringLiteral("sources"), QStringLiteral("Folder of the catalogue sources."),
                                     QStringLiteral("folder"));
    const QCommandLineOption icons(QStringLiteral("icons"), QStringLiteral("Folder of the profile pictures."),
                                   QStringLiteral("folder"));
    const QCommandLineOption product(QStringLiteral("product"), QStringLiteral("The product's parameter file."),
                                     QStringLiteral("file"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("The database to write."),
                                    QStringLiteral("file"));
    parser.addOptions({ sources, icons, product, output });
    parser.process(app);
    // Only the presence of each option is tested here; a wrong folder or file shows up in the
    // later stages.
    for (const QCommandLineOption& option : { sources, icons, product, output }) {
        if (!parser.isSet(option)) {
            report(QStringLiteral("--%1 is missing; see --help").arg(option.names().first()));
            return 2;
        }
    }

    const QString outputPath = parser.value(output);
    // No catalogue of an earlier build may survive a failed one.
    QFile::remove(outputPath);

    // QSettings takes a missing file for an empty one, which would be reported as four missing
    // parameters instead of one missing file.
    if (!QFileInfo(parser.value(product)).isFile()) {
        report(QStringLiteral("%1: no such file").arg(parser.value(product)));
        return 1;
    }
    const QSettings productFile(parser.value(product), QSettings::IniFormat);
    CatalogueValidator::ProductChoice choice;
    bool ok = readParameter(productFile, QStringLiteral("profile_set_id"), &choice.profileSetID);
    // The &= always evaluates its right side, unlike &&, so every bad parameter is reported in one
    // run.
    ok &= readParameter(productFile, QStringLiteral("input_set_id"), &choice.inputSetID);
    ok &= readParameter(productFile, QStringLiteral("profile_group_id"), &choice.groupID);
    ok &= readParameter(productFile, QStringLiteral("profile_item_id"), &choice.profileID);

    CatalogueSource source;
    const bool read = source.read(parser.value(sources));
    for (const QString& line : source.errors())
        report(line);
    if (!ok || !read)
        return 1;

    CatalogueCodecCheck codecCheck;
    // The validator gets the address of codecCheck, which is declared first and so is destroyed
    // after it.
    CatalogueValidator validator(source.records(), parser.value(icons), choice, &codecCheck);
    if (!validator.validate()) {
        for (const QString& line : validator.errors())
            report(line);
        return 1;
    }

    CatalogueWriter writer;
    // Reached only with records that passed validation.
    if (!writer.write(source.records(), outputPath)) {
        report(QStringLiteral("%1: %2").arg(outputPath, writer.errorString()));
        return 1;
    }
    return 0;
}
