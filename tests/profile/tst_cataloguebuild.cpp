// The catalogue build program on small sources made here: what it writes,
// that it writes the same twice, and that it refuses, naming the profile,
// what this machine's FFmpeg cannot produce or the program cannot show.
#include "cxfileinputfilter.h"
#include "cxprofileallgroup.h"
#include "cxprofilegroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Elements = QList<QPair<QString, QString>>;
using Changes = QMap<QString, QString>;

// The profile most cases change: MP4 with H.264 and AAC, shown as a 3D profile.
Elements fixtureProfile()
{
    // The values agree with one another: each default, such as 640*480, 25000 or 44100, is also an
    // entry of its list. A case can therefore break one thing and expect the complaint to be about
    // that. A list of pairs keeps the elements in this order when they are written.
    return { { "Id", "12" },
             { "Groups", "4" },
             { "ProfileName", "Fixture MP4" },
             { "Description", "A profile for the tests" },
             { "ProfileIcon", "video.png" },
             { "ProfileIconLarge", "video_large.png" },
             { "Flags", "1" },
             { "FormatExt", ".mp4" },
             { "FormatName", "mp4" },
             { "AudioFormat", "0" },
             { "A3DOutput", "12" },
             { "A3DDepth", "5" },
             { "VideoCodecName", "libx264" },
             { "Width", "640" },
             { "Height", "480" },
             { "FrameRate", "25000" },
             { "VideoBitRate", "0" },
             { "AudioCodecName", "aac" },
             { "SampleRate", "44100" },
             { "Channel", "2" },
             { "AudioBitRate", "128000" },
             { "VideoCodecs", "libx264$H.264" },
             { "Resolutions", "0*0,640*480" },
             { "FrameRates", "-1$Keep Original,25000$25" },
             { "VideoBitRates", "0$Auto,1000000$1 Mbps" },
             { "AudioCodecs", "aac$AAC" },
             { "SampleRates", "44100$44100 Hz,48000$48000 Hz" },
             { "Channels", "1$Mono,2$Stereo" },
             { "AudioBitRates", "96000$96 kbps,128000$128 kbps" } };
}

// A second profile in the same group that the cases leave unchanged. It has no video elements,
// description or 3D values, so a good build also shows that these may be left out. Its name
// differs from "Fixture MP4", which the refusal cases look for in the messages.
Elements audioProfile()
{
    return { { "Id", "13" }, { "Groups", "4" }, { "ProfileName", "Fixture MP3" }, { "ProfileIcon", "video.png" }, { "ProfileIconLarge", "video_large.png" }, { "FormatExt", ".mp3" }, { "FormatName", "mp3" }, { "AudioFormat", "1" }, { "AudioCodecName", "libmp3lame" }, { "SampleRate", "44100" }, { "Channel", "2" }, { "AudioBitRate", "128000" }, { "AudioCodecs", "libmp3lame$MP3" }, { "SampleRates", "44100$44100 Hz" }, { "Channels", "2$Stereo" }, { "AudioBitRates", "128000$128 kbps" } };
}

// Each pair becomes an empty element named after its first part, with the second part in the value
// attribute. Escaping keeps a quote or an ampersand in a value from breaking the XML.
QByteArray entry(const QString& tag, const Elements& elements)
{
    QByteArray xml = "  <" + tag.toUtf8() + ">\n";
    for (const auto& e : elements)
        xml += QStringLiteral("    <%1 value=\"%2\"/>\n").arg(e.first, e.second.toHtmlEscaped()).toUtf8();
    return xml + "  </" + tag.toUtf8() + ">\n";
}

// Works on its own copy of the elements. A change whose name exists replaces that value in place;
// take() removes it from the rest, so what remains is new and goes to the end in key order.
// "ProfileIcon" is replaced this way, while "SampleRatez" is appended, which is how a case adds an
// element the fixture lacks.
Elements changed(Elements elements, const QMap<QString, QString>& changes)
{
    QMap<QString, QString> rest = changes;
    for (auto& e : elements) {
        if (rest.contains(e.first))
            e.second = rest.take(e.first);
    }
    for (auto it = rest.cbegin(); it != rest.cend(); ++it)
        elements.append({ it.key(), it.value() });
    return elements;
}

// The code stays -1 when the program did not start, crashed or ran out of time, so such a run
// cannot pass for the 0 or 1 that the cases expect.
struct BuildResult
{
    int exitCode = -1;
    QString errors;
};

} // namespace

// Runs the build program as a separate process and judges it by its exit code, its error output
// and the files it leaves. Qt Test calls initTestCase() first and then the other slots in the
// order declared, with the _data slot supplying the rows for the slot of the same name. The cases
// share one temporary folder, so each uses its own names in it.
class TestCatalogueBuild : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void writesTheCatalogueTheProgramReads();
    void sameSourcesGiveTheSameDatabase();
    void refusesWhatCannotBeProduced_data();
    void refusesWhatCannotBeProduced();
    void refusesAMissingDefaultProfile();
    void shippedCatalogueIsRebuiltIdentically();

private:
    // Writes sources whose profile 12 has the changes, into a fresh folder.
    QString writeSources(const QString& name, const QMap<QString, QString>& changes = {},
                         int defaultProfile = 12);
    BuildResult build(const QString& sources, const QString& output,
                      const QString& icons = QString(), const QString& product = QString());
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QString m_icons;
};

// If a check fails here, Qt Test skips the cases, which could not run without the program or the
// icons.
void TestCatalogueBuild::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFileInfo(QStringLiteral(CXCATALOGUE_BUILD)).isExecutable());
    m_icons = file(QStringLiteral("icons"));
    QVERIFY(QDir().mkpath(m_icons));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    // One small picture is saved under each name, large icons included, as the cases depend on the
    // names and not on what the pictures show.
    for (const char* name : { "video.png", "video_large.png", "group.png", "group_more.png", "flag_cuda.png",
                              "flag_ati.png" })
        QVERIFY(picture.save(m_icons + QLatin1Char('/') + QLatin1String(name)));
}

QString TestCatalogueBuild::writeSources(const QString& name, const QMap<QString, QString>& changes,
                                         int defaultProfile)
{
    const QString folder = file(name);
    // The refusal cases use the folder "bad" again for each row, so what the previous row wrote is
    // removed first.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QByteArray groups = "<?xml version=\"1.0\"?>\n<Groups>\n";
    // The position plus one is the group id, which makes Video group 4. The profiles, the profile
    // set and product.ini refer to that number, so a change of order here has to be made there
    // too.
    const QStringList groupNames = { "All Profiles", "Recent Used", "User Defined", "Video" };
    for (int i = 0; i < groupNames.size(); ++i)
        groups += entry("ProfileGroup", { { "GroupId", QString::number(i + 1) },
                                          { "GroupName", groupNames.at(i) },
                                          { "GroupDescription", "About " + groupNames.at(i) },
                                          { "GroupIcon", "group.png" } });
    groups += "</Groups>\n";
    // The audio profile comes first in the file, so its group lists it first.
    const QByteArray profiles = "<?xml version=\"1.0\"?>\n<Profiles>\n" + entry("Profile", audioProfile())
                                + entry("Profile", changed(fixtureProfile(), changes)) + "</Profiles>\n";
    QByteArray sets = "<?xml version=\"1.0\"?>\n<Sets>\n";
    // The id 1 is the one product.ini selects and the one the test passes when it loads the
    // catalogue. The order in "Groups" is the order of the rows expected from the model.
    sets += entry("ProfileSet", { { "Id", "1" }, { "Groups", "1,2,3,4" } });
    sets += entry("InputFilter", { { "Id", "1" }, { "Name", "MP4 Video" }, { "Patterns", "*.mp4;*.m4v" }, { "Audio", "0" } });
    sets += entry("InputFilter", { { "Id", "2" }, { "Name", "CUE Sheet" }, { "Patterns", "*.cue" }, { "Audio", "1" } });
    sets += entry("InputSet", { { "Id", "1" }, { "SupportAllFiles", "0" }, { "Filters", "1,2" } });
    sets += "</Sets>\n";
    // The comment line is there on purpose: a good build has to read past it without complaint.
    // The default profile is a parameter so that a case can name one that does not exist.
    const QByteArray product = QStringLiteral("[Params]\n; the fixture's choice\ninput_set_id=1\nprofile_set_id=1\n"
                                              "profile_group_id=4\nprofile_item_id=%1\n")
                                   .arg(defaultProfile)
                                   .toUtf8();
    const QList<QPair<QString, QByteArray>> files = {
        { "groups.xml", groups }, { "profiles.xml", profiles }, { "sets.xml", sets }, { "product.ini", product }
    };
    for (const auto& f : files) {
        QFile out(folder + QLatin1Char('/') + f.first);
        // A file that cannot be opened or is written only in part gives an empty string instead of
        // the folder. Each file is closed at the end of its turn, so its text is on disk before
        // the build program starts.
        if (!out.open(QIODevice::WriteOnly) || out.write(f.second) != f.second.size())
            return QString();
    }
    return folder;
}

// An empty icon folder or product file means the ones made by this test; only the case with the
// shipped catalogue passes its own.
BuildResult TestCatalogueBuild::build(const QString& sources, const QString& output, const QString& icons,
                                      const QString& product)
{
    QProcess process;
    process.start(QStringLiteral(CXCATALOGUE_BUILD),
                  { "--sources", sources, "--icons", icons.isEmpty() ? m_icons : icons, "--product",
                    product.isEmpty() ? sources + QStringLiteral("/product.ini") : product, "--output", output });
    BuildResult result;
    // A run may take up to two minutes. The exit code means something only after a normal exit, so
    // a crash, a timeout or a failed start is reported in the error text instead.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        result.errors = QStringLiteral("the build program did not finish");
        return result;
    }
    result.exitCode = process.exitCode();
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Reads the result back with the program's own model and filter classes rather than with database
// queries, so it also fails when the build and the program disagree about the format.
void TestCatalogueBuild::writesTheCatalogueTheProgramReads()
{
    const QString sources = writeSources(QStringLiteral("good"));
    const QString db = file(QStringLiteral("good.db"));
    const BuildResult result = build(sources, db);
    // Compared before the exit code, so that a failure shows what the program said. It also means
    // that a good build must print nothing to the error output, not even a warning.
    QCOMPARE(result.errors, QString());
    QCOMPARE(result.exitCode, 0);

    CxProfileModel model;
    // The test writes neither of the two XML files, so the model holds only what comes from the
    // database.
    QVERIFY(model.loadProfileFromDB(db, 1, m_icons, file("none.xml"), file("none2.xml")));
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, 0).data().toString();
    QCOMPARE(rows, (QStringList { "All Profiles", "Recent Used", "User Defined", "Video" }));
    QVERIFY(model.groupUserDefined());
    QVERIFY(model.groupRecentUsed());

    // The group keeps the file's order; "All Profiles" goes by id.
    const CxProfileGroup* pVideo = model.groupByID(4);
    QCOMPARE(pVideo->itemCount(), 2);
    QCOMPARE(pVideo->item(0)->profileID(), 13);
    QCOMPARE(pVideo->item(1)->profileID(), 12);
    QCOMPARE(model.groupAll()->item(0)->profileID(), 12);
    QCOMPARE(pVideo->nativeDescription(), QStringLiteral("About Video"));

    const CxProfileItem* p = model.profileByID(12);
    QCOMPARE(p->nativeName(), QStringLiteral("Fixture MP4"));
    QCOMPARE(p->a3DOutput, 12);
    QCOMPARE(p->a3DDepth, 5);
    QVERIFY(p->is3DProfile());
    QCOMPARE(p->resolutions, QStringLiteral("0*0,640*480"));
    QCOMPARE(p->frameRate, 25000);
    QVERIFY(!p->iconLarge().isNull());
    QCOMPARE(model.profileByID(13)->audioFormat, 1);

    CxFileInputFilter filter;
    QVERIFY(filter.loadFileInputFilterFromDB(db, 1));
    // Within MP4 Video the patterns keep their plain ";", while the combined entry puts "; "
    // between one filter and the next. The order follows the "1,2" of the input set.
    QCOMPARE(filter.openFileInputfilterString(),
             QStringLiteral("All Supported Files (*.mp4;*.m4v; *.cue);;MP4 Video (*.mp4;*.m4v);;CUE Sheet (*.cue)"));
    QVERIFY(filter.isInputFileExtSupported(QStringLiteral("cue")));
    QVERIFY(!filter.isInputFileExtSupported(QStringLiteral("avi")));
}

// Compares whole files, so a time stamp or an unstable row order in the database would make it
// fail.
void TestCatalogueBuild::sameSourcesGiveTheSameDatabase()
{
    const QString sources = writeSources(QStringLiteral("twice"));
    const QString first = file(QStringLiteral("first.db"));
    const QString second = file(QStringLiteral("second.db"));
    QCOMPARE(build(sources, first).exitCode, 0);
    QCOMPARE(build(sources, second).exitCode, 0);
    QFile a(first);
    QFile b(second);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = a.readAll();
    // Two empty files would also be equal, so the first must hold something.
    QVERIFY(!firstBytes.isEmpty());
    QCOMPARE(firstBytes, b.readAll());
    // Closed here because the file is about to be replaced, and the later open() has to read the
    // new one from its start.
    a.close();

    // Building over the earlier result replaces it rather than adding to it.
    QCOMPARE(build(sources, first).exitCode, 0);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), firstBytes);
}

// Each row gives the changes to profile 12 and a piece of the message they must cause. Where a
// change would upset a second rule, the row adjusts that value too, so that the expected problem
// is the one that shows.
void TestCatalogueBuild::refusesWhatCannotBeProduced_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QString>("problem");
    using M = Changes;
    // The default and the list change together, so the default is still an entry of the list.
    QTest::newRow("unknown audio encoder")
        << M { { "AudioCodecName", "libfaac" }, { "AudioCodecs", "libfaac$AAC" } } << "unknown audio encoder \"libfaac\"";
    // Only the list changes and the default encoder stays valid, so this needs a check of each
    // encoder offered and not just of the default one.
    QTest::newRow("unknown video encoder")
        << M { { "VideoCodecs", "libx264$H.264,libx263$X" } } << "unknown video encoder \"libx263\"";
    QTest::newRow("unknown muxer") << M { { "FormatName", "mp5" } } << "unknown muxer \"mp5\"";
    // 640*480 stays in the list because it is the default size; the fault is the odd width 721.
    QTest::newRow("odd size") << M { { "Resolutions", "0*0,640*480,721*576" } } << "the size \"721*576\" must be";
    // Both numbers are even here, so the size is refused for its range and not for being odd.
    QTest::newRow("size out of range") << M { { "Resolutions", "0*0,640*480,2560*1440" } } << "the size \"2560*1440\"";
    QTest::newRow("default size not offered") << M { { "Width", "800" }, { "Height", "600" } }
                                              << "the size 800*600 is not in its list";
    QTest::newRow("missing icon") << M { { "ProfileIconLarge", "missing_large.png" } }
                                  << "the large icon \"missing_large.png\" is missing";
    // The icon folder holds "video.png", so the names differ only in the first letter. The build
    // has to compare names exactly and name the near match.
    QTest::newRow("icon named in another case") << M { { "ProfileIcon", "Video.png" } }
                                                << "(there is \"video.png\"; names are case-sensitive)";
    // Opus works at 48000 Hz and some lower rates but not at 44100 Hz, which is both the default
    // and a list entry here.
    QTest::newRow("sample rate the encoder lacks")
        << M { { "AudioCodecName", "libopus" }, { "AudioCodecs", "libopus$Opus" } }
        << "the audio encoder \"libopus\" does not take the sample rate 44100";
    // The default rate 128000 stays valid and only the offered 176000 fails. The message names one
    // combination of the lists: 44100 Hz, 1 channel from "Channels" and 176000 from
    // "AudioBitRates".
    QTest::newRow("bitrate the encoder refuses")
        << M { { "AudioCodecName", "mp2" }, { "AudioCodecs", "mp2$MP2" }, { "AudioBitRates", "128000$128,176000$176" } }
        << "the audio encoder \"mp2\" refuses 44100 Hz, 1 channel at 176000 bit/s";
    // H.263 allows only a few fixed sizes, such as 352*288, and 640*480 is not among them. The
    // format becomes 3gp, which can hold this codec, so the muxer is not what is refused.
    QTest::newRow("size the encoder refuses")
        << M { { "VideoCodecs", "libx264$H.264,h263$H.263" }, { "FormatName", "3gp" } } << "the video encoder \"h263\" refuses 640*480";
    // The fixture has no "ExtraParam", so this element is appended to the profile.
    QTest::newRow("pixel format the encoder lacks") << M { { "ExtraParam", "-pix_fmt rgb24" } }
                                                    << "does not take the pixel format \"rgb24\"";
    // The correct "SampleRate" is still there beside the misspelt element, so the complaint is
    // about the unknown name and not about a missing value.
    QTest::newRow("misspelt element") << M { { "SampleRatez", "44100" } } << "unknown element \"SampleRatez\"";
    // The sources define the groups 1 to 4 only.
    QTest::newRow("no group") << M { { "Groups", "9" } } << "the group 9 does not exist";
}

void TestCatalogueBuild::refusesWhatCannotBeProduced()
{
    // QFETCH is a macro, and the comma in QMap<QString, QString> would split its arguments; the
    // alias avoids that.
    QFETCH(Changes, changes);
    QFETCH(QString, problem);
    const QString sources = writeSources(QStringLiteral("bad"), changes);
    // An earlier good build must not survive a failed one.
    const QString db = file(QStringLiteral("bad.db"));
    // An empty file is enough, as only its presence is checked after the build.
    QVERIFY(QFile(db).open(QIODevice::WriteOnly));
    const BuildResult result = build(sources, db);
    // Exactly 1 is expected, because a crash would show as -1 and must not count as a refusal.
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool named = false;
    // The profile and the problem must be on the same line. Other lines are allowed, since one
    // change may cause several complaints.
    for (const QString& line : lines)
        named = named || (line.contains(QStringLiteral("profile 12 \"Fixture MP4\"")) && line.contains(problem));
    // A failed QVERIFY would show only the word "named", so the program's messages are printed
    // first.
    if (!named)
        qWarning().noquote() << result.errors;
    QVERIFY(named);
    QVERIFY(!QFileInfo::exists(db));
    QVERIFY(!QFileInfo::exists(db + QStringLiteral(".part")));
}

void TestCatalogueBuild::refusesAMissingDefaultProfile()
{
    // The profiles themselves are left unchanged, so the default 99 is the only thing wrong. The
    // group 4 in the message comes from product.ini.
    const QString sources = writeSources(QStringLiteral("nodefault"), {}, 99);
    const BuildResult result = build(sources, file(QStringLiteral("nodefault.db")));
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(QStringLiteral("the default profile 99 is not in the group 4")),
             qPrintable(result.errors));
}

// Fails whenever the catalogue sources, the icons or the build program change what is written
// without the shipped database being built again. The database and icons come from the folder
// named by the environment variable, the sources from the source tree.
void TestCatalogueBuild::shippedCatalogueIsRebuiltIdentically()
{
    const QString data = qEnvironmentVariable("TRANSCODER_DATA_DIR");
    const QString shipped = data + QStringLiteral("/profile.db");
    // The path is printed on failure because an unset variable leaves just "/profile.db".
    QVERIFY2(QFileInfo::exists(shipped), qPrintable(shipped));
    const QString again = file(QStringLiteral("shipped-again.db"));
    const BuildResult result = build(QStringLiteral(TRANSCODER_SOURCE_DIR "/data/catalogue"), again,
                                     data + QStringLiteral("/profileicons"),
                                     QStringLiteral(TRANSCODER_SOURCE_DIR "/data/product.ini"));
    QCOMPARE(result.errors, QString());
    QCOMPARE(result.exitCode, 0);
    QFile a(shipped);
    QFile b(again);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Compared with == inside QVERIFY, so a difference does not print database bytes.
    QVERIFY(a.readAll() == b.readAll());
}

// The macro supplies main(). As the class with Q_OBJECT is defined in a source file, the moc
// output has to be included after it.
QTEST_MAIN(TestCatalogueBuild)
#include "tst_cataloguebuild.moc"
