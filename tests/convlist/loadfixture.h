#pragma once

// What the tests of adding files share: small media written on the spot,
// input filters from a catalogue of their own, product parameters, and a way
// to let the add's modal progress run until the list closes it.

#include "cxaddfileresultdlg.h"
#include "cxfileinputfilter.h"
#include "ommodalscript.h"
#include "omproductinfo.h"

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>

#include <functional>

// A PCM WAV file of silence: 8 kHz, mono, 16 bit. WAV lengths are exact.
inline bool writeWav(const QString& path, double seconds)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const quint32 rate = 8000;
    const quint32 samples = quint32(seconds * rate);
    const quint32 dataBytes = samples * 2;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    const QByteArray silence(int(dataBytes), '\0');
    out.writeRawData(silence.constData(), int(silence.size()));
    return out.status() == QDataStream::Ok;
}

inline bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

inline bool copyMedia(const QString& fixture, const QString& target)
{
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    return QFile::copy(QStringLiteral(TRANSCODER_FIXTURE_DIR "/") + fixture, target);
}

// An input filter admitting exactly these patterns ("*.mp4;*.m4v" and so on).
inline bool loadTestFilter(CxFileInputFilter& filter, const QString& folder, const QStringList& patterns,
                           bool allFiles = false)
{
    const QString path = folder + QStringLiteral("/filters.db");
    QFile::remove(path);
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery query(db);
        bool made = query.exec(QStringLiteral("create table input_filter (id integer primary key, name text, "
                                              "extern_fmt text, audio_fmt integer)"))
                    && query.exec(QStringLiteral("create table input_set (id integer primary key, support_allfiles integer)"))
                    && query.exec(QStringLiteral("create table input_set_filter (set_id integer, filter_id integer)"))
                    && query.exec(QStringLiteral("insert into input_set values (1, %1)").arg(allFiles ? 1 : 0));
        for (int i = 0; made && i < patterns.size(); ++i) {
            query.prepare(QStringLiteral("insert into input_filter values (?, ?, ?, 0)"));
            query.addBindValue(i + 1);
            query.addBindValue(QStringLiteral("Filter %1").arg(i + 1));
            query.addBindValue(patterns.at(i));
            made = query.exec() && query.exec(QStringLiteral("insert into input_set_filter values (1, %1)").arg(i + 1));
        }
        db.close();
        if (!made)
            return false;
    }
    QSqlDatabase::removeDatabase(connection);
    return filter.loadFileInputFilterFromDB(path, 1);
}

// Product parameters for one test; the shipped ones come back on destruction.
class ProductParams
{
public:
    ProductParams(const QString& folder, const QByteArray& params)
        : m_previous(qgetenv("TRANSCODER_PRODUCT_FILE"))
    {
        // A new name each time: the settings reader caches a file by its time
        // and size, so a rewrite of the same size within a second goes unseen.
        static int serial = 0;
        const QString path = folder + QStringLiteral("/product-%1.ini").arg(++serial);
        writeText(path, QByteArray("[Params]\n") + params + '\n');
        qputenv("TRANSCODER_PRODUCT_FILE", QFile::encodeName(path));
        OmProductInfo::instance()->reload();
    }
    ~ProductParams()
    {
        if (m_previous.isEmpty())
            qunsetenv("TRANSCODER_PRODUCT_FILE");
        else
            qputenv("TRANSCODER_PRODUCT_FILE", m_previous);
        OmProductInfo::instance()->reload();
    }

private:
    QByteArray m_previous;
};

// A modal-run step that lets the dialog run until someone else closes it
// (the list, when its load has ended). The limit only keeps a broken build
// from hanging the suite.
inline OmModalScript::DialogAction runUntilClosed(const std::function<void(QDialog*)>& first = {})
{
    return [first](QDialog* dialog) {
        QPointer<QDialog> guard(dialog);
        if (first)
            first(dialog);
        if (!guard || !guard->isVisible())
            return;
        QEventLoop loop;
        QObject::connect(guard, &QDialog::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    };
}

// Runs the event loop until done() holds, within the same limit.
inline bool spinUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    poll.start(1);
    if (!done())
        loop.exec();
    return done();
}

// Calls back once a top-level dialog of class T is shown: at once, to read
// it, or from the event loop, to act on it.
template <typename T>
class OnDialogShown : public QObject
{
public:
    explicit OnDialogShown(std::function<void(T*)> action, bool queued = true, bool once = true)
        : m_action(std::move(action))
        , m_bQueued(queued)
        , m_bOnce(once)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        T* dialog = event->type() == QEvent::Show && m_action ? qobject_cast<T*>(watched) : nullptr;
        if (dialog) {
            auto action = m_action;
            if (m_bOnce)
                m_action = nullptr;
            if (!m_bQueued) {
                action(dialog);
            } else {
                QPointer<T> guard(dialog);
                QTimer::singleShot(0, this, [action, guard] {
                    if (guard)
                        action(guard);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(T*)> m_action;
    bool m_bQueued;
    bool m_bOnce;
};

inline QProgressBar* loadProgress(QDialog* dialog)
{
    return dialog->findChild<QProgressBar*>(QStringLiteral("loadProgress"));
}

inline void click(QDialog* dialog, const char* button)
{
    if (auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button)))
        found->click();
}

// The rows of a result dialog, "path|reason".
inline QStringList failureRows(QDialog* dialog)
{
    QStringList rows;
    const auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("tblFailedFiles"));
    for (int row = 0; table && row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text();
    return rows;
}

// Runs one add that request starts, through its progress to its end; the
// failures the list reported, "path|reason" (none when it showed no list).
inline QStringList runAdd(const std::function<void()>& request)
{
    QStringList failures;
    bool ended = false;
    const OnDialogShown<CxAddFileResultDlg> reader(
        [&failures](CxAddFileResultDlg* dialog) { failures = failureRows(dialog); }, false);
    OmModalScript::pushDialogAction([&ended](QDialog* dialog) {
        runUntilClosed()(dialog);
        ended = true;
    });
    request();
    spinUntil([&ended] { return ended; });
    return failures;
}
