#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The catalogue as its XML sources describe it. Every record keeps the line
// it was read from, so that a message can point at it.

struct CatalogueGroupRecord
{
    int line = 0;
    int id = 0;
    QString name;
    QString description;
    QString icon;
    int flags = 0;
};

struct CatalogueProfileRecord
{
    int line = 0;
    int id = 0;
    QList<int> groupIDs;
    QString name;
    QString description;
    QString icon;
    QString iconLarge;
    int flags = 0;
    QString formatExt;
    QString formatName;
    int audioFormat = 0;
    int a3DOutput = 0;
    int a3DDepth = 0;
    int a3DSwitchLR = 0;
    QString videoCodecName;
    int width = 0;
    int height = 0;
    int keepOriFrameRate = 0;
    int frameRate = 0;
    int videoBitRate = 0;
    QString audioCodecName;
    int sampleRate = 0;
    int channel = 0;
    int audioBitRate = 0;
    QString extraParam;
    QString videoCodecs;
    QString resolutions;
    QString frameRates;
    QString videoBitRates;
    QString audioCodecs;
    QString sampleRates;
    QString channels;
    QString audioBitRates;

    bool hasVideo() const { return audioFormat != 1; }
    bool hasAudio() const { return audioFormat != 2; }
};

struct CatalogueProfileSetRecord
{
    int line = 0;
    int id = 0;
    // The set's groups, all top-level rows, in row order.
    QList<int> groupIDs;
};

struct CatalogueInputFilterRecord
{
    int line = 0;
    int id = 0;
    QString name;
    QString patterns;
    int audio = 0;
};

struct CatalogueInputSetRecord
{
    int line = 0;
    int id = 0;
    int supportAllFiles = 0;
    QList<int> filterIDs;
};

struct CatalogueRecords
{
    QList<CatalogueGroupRecord> groups;
    QList<CatalogueProfileRecord> profiles;
    QList<CatalogueProfileSetRecord> profileSets;
    QList<CatalogueInputFilterRecord> inputFilters;
    QList<CatalogueInputSetRecord> inputSets;
};

// A profile's choice lists taken apart: the values before "$" (sizes for
// the resolutions, where 0*0 keeps the source's size).
struct CatalogueProfileChoices
{
    QStringList videoCodecs;
    QList<QPair<int, int>> resolutions;
    QList<int> frameRates;
    QList<int> videoBitRates;
    QStringList audioCodecs;
    QList<int> sampleRates;
    QList<int> channels;
    QList<int> audioBitRates;
};
