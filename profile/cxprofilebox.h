#pragma once

#include "cxprofile_global.h"

#include <QComboBox>
#include <QModelIndex>

class CxProfileModel;
class CxProfileModelItem;
class CxProfileView;
class QStyleOptionComboBox;

// The combo box through which the user picks an output profile. It shows the
// current profile (small picture and name, or only the large picture) and
// opens the profile browser as its popup. Callers read the pick through
// currentItemIndex and currentItemIndexChanged.
class CXPROFILE_EXPORT CxProfileBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QModelIndex currentItemIndex READ currentItemIndex WRITE setCurrentItemIndex
                   NOTIFY currentItemIndexChanged)
public:
    enum ShowMode {
        ShowIconName = 1,
        ShowLargeIcon = 2
    };
    Q_ENUM(ShowMode)

    explicit CxProfileBox(QWidget* parent = nullptr);
    ~CxProfileBox() override;

    void setShowMode(int mode);
    int showMode() const;

    bool setProfileModel(CxProfileModel* model, const QModelIndex& index);
    CxProfileModel* profileModel() const;

    // The chosen profile at its present row: a stored index keeps its old
    // row when rows above it come or go, so it is looked up again by its
    // identifier.
    QModelIndex currentItemIndex() const;
    void setCurrentItemIndex(const QModelIndex& index);

    // Null until the first popup, and with profile change disabled.
    CxProfileView* profileView() const;

    void showPopup() override;

signals:
    void currentItemIndexChanged(const QModelIndex& idxItem);

public slots:
    void on_view_currentItemIndexChanged(const QModelIndex& idxItem);

protected:
    void paintEvent(QPaintEvent* event) override;
    void initStyleOption(QStyleOptionComboBox* option) const override;

private:
    static bool isProfileChangeDisabled();
    void placeBrowser();
    // The profile the current index names, found by its identifier.
    CxProfileModelItem* currentEntry() const;

    CxProfileModel* m_pModel = nullptr;
    CxProfileView* m_pView = nullptr;
    QModelIndex m_currentItemIndex;
    int m_nShowMode = ShowIconName;
};
