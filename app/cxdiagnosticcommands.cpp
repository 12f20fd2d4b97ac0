/*
 * Adds four key commands to the video form and does the work behind them: loading files with the
 * catalogue's profiles, comparing expected outputs with a folder, and writing a text report on
 * each media file. The first two jobs go through the form's CxVideoModel and hand their results
 * back to the form or to a dialog. The reports do not use the model: they go from folder choice to
 * collectFiles, then for each file through QFFPreviewWrapper, reportPath and mediaInfoReport.
 */
#include "cxdiagnosticcommands.h"

#include "cxfolderwalk.h"

#include "cxmissingfilesdlg.h"
#include "cxprofileallgroup.h"
#include "cxprofileitem.h"
#include "cxprofilemodel.h"
#include "cxvideoform.h"
#include "cxvideomodel.h"
#include "cxvideomodelitem.h"
#include "mediaglue_records.h"
#include "ommessagebox.h"
#include "ommodalscript.h"
#include "qffpreviewwrapper.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

// The engine's texts are NUL-terminated UTF-8 within their field.
QString engineText(const char* field, std::size_t size)
{
    // strnlen stops at the field's end, so a text that fills its field without a NUL is still read
    // within bounds.
    return QString::fromUtf8(field, qsizetype(strnlen(field, size)));
}

// Takes the size from the array type, so callers cannot pass a wrong one; a plain pointer does not
// match this overload.
template <std::size_t N>
QString engineText(const char (&field)[N])
{
    return engineText(field, N);
}

} // namespace

CxDiagnosticCommands::CxDiagnosticCommands(CxVideoForm* form)
    : QObject(form)
    , m_pForm(form)
{
    // The keys run the panel's slots, which come back here.
    const struct
    {
        QKeySequence keys;
        void (CxVideoForm::*slot)();
    } commands[] = {
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_P), &CxVideoForm::onAccelLoadFilesWithProfiles },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_H), &CxVideoForm::onAccelLoadFilesWithH264Profiles },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_M), &CxVideoForm::onCheckMissingFiles },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_I), &CxVideoForm::onAccelLoadFilesWithMediaInfoOut },
    };
    for (const auto& command : commands) {
        auto* action = new QAction(form);
        action->setShortcut(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, form, command.slot);
        // A shortcut works only once its action belongs to a widget, so creating it with the form
        // as parent is not enough.
        form->addAction(action);
    }
}

// Returns an empty string on cancel, which callers have to test before they build paths from it.
QString CxDiagnosticCommands::chooseFolder(const QString& title)
{
    QFileDialog dialog(m_pForm, title);
    dialog.setFileMode(QFileDialog::Directory);
    // Symbolic links stay unresolved, so the returned path is the one the user picked.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (OmModalScript::execDialog(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void CxDiagnosticCommands::loadFilesWithProfiles(bool h264Only)
{
    CxVideoModel* model = m_pForm->videoModel();
    CxProfileModel* catalogue = model ? model->profileModel() : nullptr;
    CxProfileAllGroup* all = catalogue ? catalogue->groupAll() : nullptr;
    // Also covers a missing model or catalogue, since each step above passes a null on.
    if (!all)
        return;
    QList<QModelIndex> profiles;
    for (int i = 0; i < all->itemCount(); ++i) {
        CxProfileItem* profile = all->item(i);
        if (!profile)
            continue;
        if (h264Only) {
            // The codec list decides whether a profile can be used; videoCodecName is just the
            // current choice. A profile that offers libx264 but is set to another codec is
            // therefore switched to it and kept.
            if (!profile->videoCodecs.contains(QLatin1String("libx264")))
                continue;
            // Kept in the catalogue's record for the rest of the run.
            if (profile->videoCodecName != QLatin1String("libx264"))
                profile->videoCodecName = QStringLiteral("libx264");
        }
        profiles << catalogue->indexByGroupIDAndProfileID(all->groupID(), profile->profileID());
    }
    m_pForm->addVideoFiles(profiles, true, true);
}

void CxDiagnosticCommands::checkMissingFiles()
{
    CxVideoModel* model = m_pForm->videoModel();
    if (!model)
        return;
    const QString folder = chooseFolder(QCoreApplication::translate("CxVideoForm", "Select Output Folder"));
    // A cancelled choice would prepare every entry for the root folder.
    if (folder.isEmpty())
        return;
    QList<QModelIndex> list;
    double total = 0;
    // Fills the list with the entries to convert, their outputs prepared for the chosen folder.
    // The total is needed for the call and is not used afterwards.
    model->createConvertItemList(list, total, m_pForm, folder);
    QStringList names;
    QStringList reasons;
    for (const QModelIndex& index : list) {
        CxVideoModelItem* item = model->itemByModelIndex(index);
        const COOutput* output = item ? item->output(0, false) : nullptr;
        if (!output)
            continue;
        QString path = engineText(output->path);
        // The prefix is six characters long. "ufile:/out/a.mp4" becomes "/out/a.mp4", and the name
        // taken from it is "a.mp4".
        if (path.startsWith(QLatin1String("ufile:")))
            path.remove(0, 6);
        // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole text. The
        // name is then looked up directly in the chosen folder.
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (!QFileInfo::exists(QDir(folder).filePath(name))) {
            names << name;
            // Added in step with names, so that both lists match by position.
            reasons << QStringLiteral("No File.");
        }
    }
    cxMissingFilesdlg dialog(m_pForm);
    dialog.setModal(true);
    // The dialog also opens when nothing is missing, and then shows a count of 0.
    dialog.setInfoText(QCoreApplication::translate("CxVideoForm", "Failed: %1").arg(names.size()));
    dialog.setFileList(names, reasons);
    dialog.exec();
}

// Appends to the list without clearing it, and adds nothing when the path is not a folder.
void CxDiagnosticCommands::collectFiles(QStringList& list, const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    // The add's own walk: the same files, in the same order, links to a
    // folder already entered left out.
    CxFolderWalk walk;
    walk.visit(
        folder, [&list](const QFileInfo& file) { list << file.filePath(); }, [] { return true; }, false);
}

QString CxDiagnosticCommands::reportPath(const QString& source, const QString& target, const QString& file)
{
    // When the source is itself the file, its path relative to itself would be "." and not a
    // usable name, so the file name is taken instead.
    const QString relative = file == source ? QFileInfo(file).fileName() : QDir(source).relativeFilePath(file);
    // Reports never leave the target folder.
    if (relative.startsWith(QLatin1String("../")) || relative == QLatin1String("..") || QDir::isAbsolutePath(relative))
        return QString();
    // The media extension stays in the name: with source /v and target /r, /v/a/b.mp4 gives
    // /r/a/b.mp4.txt. So b.mp4 and b.mkv in one folder get separate reports.
    return QDir(target).filePath(relative) + QStringLiteral(".txt");
}

QStringList CxDiagnosticCommands::mediaInfoReport(const AVFileMediaInfo& info, qint64 fileSize)
{
    // Limits the loops to stream indexes 0 to 63, and a negative count to none. The count lines
    // below print the engine's own figure, so 70 streams would show 70 but list 64 languages.
    const int audioCount = qBound(0, info.audioStreamCount, 64);
    const int textCount = qBound(0, info.textStreamCount, 64);
    QStringList audioLanguages;
    for (int i = 0; i < audioCount; ++i)
        audioLanguages << engineText(info.audioStreams[i].language);
    QStringList textLanguages;
    for (int i = 0; i < textCount; ++i)
        textLanguages << engineText(info.textStreams[i].language);
    QString duration;
    QTextStream(&duration) << info.duration;
    // Each line is the name, a tab, a colon, a tab and the value. The section titles are added
    // without this helper and stand alone.
    auto field = [](const char* name, const QString& value) {
        return QLatin1String(name) + QStringLiteral("\t:\t") + value;
    };
    auto number = [](qint64 n) { return QString::number(n); };
    // The video stream count is reduced to whether there is any, so three streams print as 1,
    // while the audio and text counts are printed as they are. Languages are joined with a
    // backslash, as in eng\fra.
    QStringList lines {
        QStringLiteral("General"),
        field("Count of video streams", info.videoStreamCount != 0 ? QStringLiteral("1") : QStringLiteral("0")),
        field("Count of audio streams", number(info.audioStreamCount)),
        field("Count of text streams", number(info.textStreamCount)),
        field("Audio_Language_List", audioLanguages.join(QLatin1Char('\\'))),
        field("Text_Language_List", textLanguages.join(QLatin1Char('\\'))),
        field("File size", number(fileSize)),
        field("Duration", duration),
        QStringLiteral("Video"),
        field("Bit rate", number(info.videoBitrate)),
        field("Width", number(info.width)),
        field("Height", number(info.height)),
        field("Pixel aspect ratio", number(info.pixelRatioWidth) + QLatin1Char('/') + number(info.pixelRatioHeight)),
        field("Display aspect ratio",
              number(info.displayRatioWidth) + QLatin1Char('/') + number(info.displayRatioHeight)),
        field("frame_rate_num", number(info.frameRateNumerator)),
        field("frame_rate_den", number(info.frameRateDenominator)),
        field("video_codec", engineText(info.videoCodecName)),
    };
    // Describes the first audio stream only; the other streams appear just in the count and the
    // language list. Without audio the whole section is left out.
    if (info.audioStreamCount > 0) {
        const AVAudioStreamInfo& audio = info.audioStreams[0];
        lines << QStringLiteral("Audio") << field("Codec", engineText(audio.codec))
              << field("Channel(s)", number(audio.channels)) << field("Bit rate", number(audio.bit_rate))
              << field("Sampling rate", number(audio.sample_rate)) << field("audio_id", number(audio.audio_id))
              << field("channels_desc", engineText(audio.channels_desc));
    }
    return lines;
}

void CxDiagnosticCommands::writeMediaInfoReports()
{
    const QString source = chooseFolder(QStringLiteral("Select Video Folder"));
    QStringList files;
    if (!source.isEmpty()) {
        // A path that is not a folder is taken as a single file, the case reportPath handles with
        // its file name rule.
        if (QFileInfo(source).isDir())
            collectFiles(files, source);
        else
            files << source;
    }
    const QString target = chooseFolder(QStringLiteral("Select Save Path"));
    auto info = std::make_unique<AVFileMediaInfo>();
    for (const QString& file : files) {
        // The one record is reused for all files, so it is cleared each time; otherwise values
        // from the previous file could show up in the next report.
        std::memset(info.get(), 0, sizeof(AVFileMediaInfo));
        if (!QFFPreviewWrapper::GetFileInfo(file, info.get()))
            continue;
        // Without a target folder, or for a file outside the source folder, the path is empty and
        // the file is skipped.
        const QString path = target.isEmpty() ? QString() : reportPath(source, target, file);
        if (path.isEmpty())
            continue;
        QFile report(path);
        if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        // The size comes from the file system, as the engine's record is not asked for it.
        const QStringList lines = mediaInfoReport(*info, QFileInfo(file).size());
        // The file was opened without the Text flag, so the "\r\n" line ends are written exactly
        // as given.
        QTextStream out(&report);
        for (const QString& line : lines)
            out << line << "\r\n";
    }
    OmMessageBox::message(nullptr, QString(), QStringLiteral("OK!"), OmMessageBox::NoIconCode, QMessageBox::Ok);
}
