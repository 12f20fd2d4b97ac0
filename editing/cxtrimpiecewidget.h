#pragma once

#include "cxvideoeditor_global.h"

#include <QFrame>
#include <QImage>

class CxTrimMediaItem;
class OmAutoTimeEidt;
class OmPlaySeekingBar;
class QLabel;
class QTime;

// One row of the segment list: thumbnail, name, start, end and duration, and
// a bar that marks the segment inside the whole media. The current row shows
// duration editors in place of the three time texts; they keep the segment at
// least the minimum length long. All times are whole seconds.
class CXVIDEOEDITOR_EXPORT CxTrimPieceWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CxTrimPieceWidget(QWidget* parent = nullptr);
    ~CxTrimPieceWidget() override;

    void initPiece(const QString& name, int total, int start, int end, int minLength, CxTrimMediaItem* segment);
    void setName(const QString& name);
    QString name() const;
    void setSelected(bool selected);
    bool setThumbnail(const QImage& image, bool isFrame);
    QImage thumbnail() const { return m_thumbnail; }
    bool isFrame() const { return m_bFrame; }

    int total() const { return m_nTotal; }
    int start() const { return m_nStart; }
    int end() const { return m_nEnd; }
    int minLength() const { return m_nMinLength; }
    CxTrimMediaItem* segment() const { return m_pSegment; }

    void updateTrimStart();
    void updateTrimEnd();

    // "hh:mm:ss"; the hours go on past 23.
    static QString timeText(int seconds);

public slots:
    void onTrimStartChanged(int start);
    void onTrimEndChanged(int end);

signals:
    void trimStartChanged(int start);
    void trimEndChanged(int end);
    void itemClicked(CxTrimPieceWidget* item);

protected slots:
    void onTimeTrimStartChanged(const QTime& time);
    void onTimeTrimEndChanged(const QTime& time);
    void onTimeTrimDurationChanged(const QTime& time);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void editStart(int seconds);
    void editEnd(int seconds);
    void editDuration(int seconds);
    // Shows a value in an editor without running the editing rules.
    void showInEditor(OmAutoTimeEidt* editor, int seconds);

    QLabel* labelThumbnail = nullptr;
    QLabel* labelName = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* labelPieceTrimStart = nullptr;
    QLabel* labelPieceTrimEnd = nullptr;
    QLabel* labelPieceTrimDuration = nullptr;
    OmAutoTimeEidt* tmTrimStart = nullptr;
    OmAutoTimeEidt* tmTrimEnd = nullptr;
    OmAutoTimeEidt* tmTrimDuration = nullptr;
    OmPlaySeekingBar* sliderTrimRange = nullptr;

    int m_nTotal = 0;
    int m_nStart = 0;
    int m_nEnd = 0;
    int m_nMinLength = 1;
    bool m_bFrame = false;
    bool m_bShowing = false;
    QImage m_thumbnail;
    CxTrimMediaItem* m_pSegment = nullptr;
};
