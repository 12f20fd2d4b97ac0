#pragma once

#include "shellkit_global.h"

#include <QObject>

#include <memory>

class QWidget;

// One running program per user: a lock file in $XDG_RUNTIME_DIR (or, where
// none can be made there, in the program's data folder, where it is held as
// well), and a local socket beside it through which a second start asks the
// first to come forward.
class SHELLKIT_EXPORT OmSingleInstance : public QObject
{
    Q_OBJECT
public:
    static OmSingleInstance* instance();
    // Deletes the guard: the lock and the socket go with it.
    static void release();

    // False when another instance runs; that one is then asked to raise its window.
    bool isAppRunnabled();
    // The window brought forward when a second start is attempted.
    void setTopLevelWidget(QWidget* widget);
    QWidget* topLevelWidget() const;

signals:
    // A second start asked this one to come forward.
    void raiseRequested();

private:
    OmSingleInstance();
    ~OmSingleInstance() override;
    void onNewConnection();
    void raiseWindow();
    struct Private;
    const std::unique_ptr<Private> d;
};
