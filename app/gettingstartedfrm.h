#pragma once

#include <QFrame>
#include <QStringList>

class QAbstractButton;
class QLabel;

// The page shown instead of the conversion list while the list is empty: a
// short numbered instruction whose rows name only the inputs and editors the
// product offers. Files dropped on it are handed on by fileDropped.
class GettingStartedFrm : public QFrame
{
    Q_OBJECT
public:
    explicit GettingStartedFrm(QWidget* parent = nullptr);
    ~GettingStartedFrm() override;

signals:
    void fileDropped(const QStringList& lstFiles);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void chooseRows();
    QWidget* child(const char* name) const;

    // Every text of the form, set again on a language change.
    QList<QPair<QWidget*, const char*>> m_texts;
};
