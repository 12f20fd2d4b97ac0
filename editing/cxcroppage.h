#pragma once

#include "cxcrophelper.h"
#include "mediaglue_records.h"

#include <QObject>

class CxVideoEditorExForm;
class QRect;

// The edit panel's Crop page: its controls, the source viewer's rectangle and
// the crop and zoom mode of the panel's working input record, with the
// page's own keep-aspect choice.
class CxCropPage : public QObject
{
    Q_OBJECT
public:
    CxCropPage(QObject* parent, CxVideoEditorExForm* form, CIInput* input);

    void retranslate(bool loaded);
    void load(const CxCropHelper& theirs);
    CxCropHelper helper() const;
    void fill();
    bool isChanged(const CIInput& theirs, const CxCropHelper& theirCrop) const;

public slots:
    void onSpinCropLeftChanged(int nVal);
    void onSpinCropTopChanged(int nVal);
    void onSpinCropWidthChanged(int nVal);
    void onSpinCropHeightChanged(int nVal);
    void onZoomModeCurrendIndexChanged(int nIndex);
    void onKeepAspectRatioStateChanged(int nState);
    void onAspectRatioModeCurrentIndexChanged(int nIndex);
    void onProcKeepAspectRatio(bool bInit);
    void onOrgVideoFocusRectChanged(const QRect& rcCrop);
    void onCropSettingChanged();
    void onCropSettingReset();

signals:
    // The record's crop rectangle or zoom mode changed.
    void cropChanged();
    // Only the keep-aspect choice changed; the record is as it was.
    void aspectChanged();

private:
    int sourceWidth() const { return m_pInput->mediaInfo.width; }
    int sourceHeight() const { return m_pInput->mediaInfo.height; }

    CxVideoEditorExForm* ui;
    CIInput* m_pInput;
    bool m_bKeepAspect = true;
    int m_nCropAspectMode = CropAspectOriginal;
    bool m_bGuard = false;
};
