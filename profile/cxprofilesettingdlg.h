#pragma once

#include "cxprofile_global.h"
#include "omdialogbase.h"

#include <QDialogButtonBox>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>

#include <functional>

class CxProfileItem;
class CxProfileModel;
class QAbstractButton;
class QComboBox;
struct CIInput;
struct COOutput;

// The advanced profile settings dialog: the values of one catalogue profile
// (or of an entry's engine records for the profile it was opened with), the
// choice of another profile, the checks of the values, and saving them as a
// user profile or deleting one. It never writes the records it is given;
// only Save As and Delete change the catalogue.
class CXPROFILE_EXPORT CxProfileSettingDlg : public OmDialogBase
{
    Q_OBJECT
    Q_PROPERTY(QString image3D_SBS_LR READ image3D_SBS_LR WRITE setImage3D_SBS_LR)
    Q_PROPERTY(QString image3D_SBS_LR_HALF READ image3D_SBS_LR_HALF WRITE setImage3D_SBS_LR_HALF)
    Q_PROPERTY(QString image3D_SBS_TB READ image3D_SBS_TB WRITE setImage3D_SBS_TB)
    Q_PROPERTY(QString image3D_SBS_TB_HALF READ image3D_SBS_TB_HALF WRITE setImage3D_SBS_TB_HALF)
    Q_PROPERTY(QString image3D_ANAGLYPH_RC_GRAY READ image3D_ANAGLYPH_RC_GRAY WRITE setImage3D_ANAGLYPH_RC_GRAY)
    Q_PROPERTY(QString image3D_ANAGLYPH_RC_HALF READ image3D_ANAGLYPH_RC_HALF WRITE setImage3D_ANAGLYPH_RC_HALF)
    Q_PROPERTY(QString image3D_ANAGLYPH_RC_COLOR READ image3D_ANAGLYPH_RC_COLOR WRITE setImage3D_ANAGLYPH_RC_COLOR)
    Q_PROPERTY(QString image3D_ANAGLYPH_RC_DUBOIS READ image3D_ANAGLYPH_RC_DUBOIS WRITE setImage3D_ANAGLYPH_RC_DUBOIS)
    Q_PROPERTY(QString image3D_ANAGLYPH_GM_GRAY READ image3D_ANAGLYPH_GM_GRAY WRITE setImage3D_ANAGLYPH_GM_GRAY)
    Q_PROPERTY(QString image3D_ANAGLYPH_GM_HALF READ image3D_ANAGLYPH_GM_HALF WRITE setImage3D_ANAGLYPH_GM_HALF)
    Q_PROPERTY(QString image3D_ANAGLYPH_GM_COLOR READ image3D_ANAGLYPH_GM_COLOR WRITE setImage3D_ANAGLYPH_GM_COLOR)
    Q_PROPERTY(QString image3D_ANAGLYPH_YB_GRAY READ image3D_ANAGLYPH_YB_GRAY WRITE setImage3D_ANAGLYPH_YB_GRAY)
    Q_PROPERTY(QString image3D_ANAGLYPH_YB_HALF READ image3D_ANAGLYPH_YB_HALF WRITE setImage3D_ANAGLYPH_YB_HALF)
    Q_PROPERTY(QString image3D_ANAGLYPH_YB_COLOR READ image3D_ANAGLYPH_YB_COLOR WRITE setImage3D_ANAGLYPH_YB_COLOR)
public:
    using CheckProfileUsableCallBack = bool (*)(void* userData, CxProfileItem* profile);

    explicit CxProfileSettingDlg(QWidget* parent = nullptr);
    ~CxProfileSettingDlg() override;

    // False, and nothing done, without a catalogue.
    bool init(CxProfileModel* model, const QModelIndex& index, const CIInput* input,
              const COOutput* output, bool loop);
    void setCheckProfileUsableCallBack(CheckProfileUsableCallBack callback, void* userData);
    QModelIndex selectedItemIndex() const;
    // Whether accepting changes the entry the dialog was opened for; false
    // when it was opened without records or no profile is chosen.
    bool isModified();
    // The chosen profile with the dialog's values, without messages; false
    // when nothing is chosen or a value is invalid.
    bool getUserSettings(CxProfileItem* profile);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Only takes effect when set before init.
    void setZoomSettingEnabled(bool enabled);
    // The chosen zoom mode; 0 while the zoom control is empty.
    int getzoomSetting() const;

    QString image3D_SBS_LR() const;
    void setImage3D_SBS_LR(const QString& path);
    QString image3D_SBS_LR_HALF() const;
    void setImage3D_SBS_LR_HALF(const QString& path);
    QString image3D_SBS_TB() const;
    void setImage3D_SBS_TB(const QString& path);
    QString image3D_SBS_TB_HALF() const;
    void setImage3D_SBS_TB_HALF(const QString& path);
    QString image3D_ANAGLYPH_RC_GRAY() const;
    void setImage3D_ANAGLYPH_RC_GRAY(const QString& path);
    QString image3D_ANAGLYPH_RC_HALF() const;
    void setImage3D_ANAGLYPH_RC_HALF(const QString& path);
    QString image3D_ANAGLYPH_RC_COLOR() const;
    void setImage3D_ANAGLYPH_RC_COLOR(const QString& path);
    QString image3D_ANAGLYPH_RC_DUBOIS() const;
    void setImage3D_ANAGLYPH_RC_DUBOIS(const QString& path);
    QString image3D_ANAGLYPH_GM_GRAY() const;
    void setImage3D_ANAGLYPH_GM_GRAY(const QString& path);
    QString image3D_ANAGLYPH_GM_HALF() const;
    void setImage3D_ANAGLYPH_GM_HALF(const QString& path);
    QString image3D_ANAGLYPH_GM_COLOR() const;
    void setImage3D_ANAGLYPH_GM_COLOR(const QString& path);
    QString image3D_ANAGLYPH_YB_GRAY() const;
    void setImage3D_ANAGLYPH_YB_GRAY(const QString& path);
    QString image3D_ANAGLYPH_YB_HALF() const;
    void setImage3D_ANAGLYPH_YB_HALF(const QString& path);
    QString image3D_ANAGLYPH_YB_COLOR() const;
    void setImage3D_ANAGLYPH_YB_COLOR(const QString& path);

    void updateHelpNotice(const QString& text);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hasUnsavedChanges() override;
    QString saveQuestionTitle() const override;
    QString saveQuestionText() const override;

    void retranslateUi();
    bool loadProfileItemData(const QModelIndex& index, const CIInput* input, const COOutput* output,
                             bool loop);
    void updateUIControlsState(const QModelIndex& index);
    bool isProfileUsable();
    void restoreDefaultSettings();

    // Value lists and their checks.
    void initcmbVideoCodecs(const CxProfileItem* profile, const COOutput* output);
    void initcmbResolutions(const CxProfileItem* profile, const COOutput* output);
    void initcmbOutputAspectRatio(const CxProfileItem* profile, const COOutput* output);
    void initcmbFrameRates(const CxProfileItem* profile, const COOutput* output);
    void initcmbVideoBitrates(const CxProfileItem* profile, const COOutput* output);
    void initcmbAudioCodecs(const CxProfileItem* profile, const COOutput* output);
    void initcmbSampleRates(const CxProfileItem* profile, const COOutput* output);
    void initcmbChannels(const CxProfileItem* profile, const COOutput* output);
    void initcmbAudioBitrates(const CxProfileItem* profile, const COOutput* output);
    bool retriveSettingValue(CxProfileItem* profile, bool showMessages);
    bool isAudioParameterValid(const QString& codec, int sampleRate, int channels, int bitrate,
                               QString& message) const;
    static bool CalcPrimeNumber(int& numerator, int& denominator);

    // 3D and zoom.
    int get3DOutputType(int& depth, bool& switchLR, bool ignoreEnableBox) const;
    void set3DOutputType(int code, int depth, bool switchLR);
    void init3DSettingsData(const CxProfileItem* profile, const CIInput* input, const COOutput* output);
    void update3DControlsState();
    void initcmbZoomMode(const CxProfileItem* profile, const CIInput* input, const COOutput* output);

private slots:
    void onCurrentItemIndexChanged(const QModelIndex& index);
    void onBtnProfileSaveAsClicked();
    void onBtnProfileDeleteClicked();
    void on3DEnableStateChanged(int state);
    void on3DOutputTypeChanged();
    void on3DSettingChanged();
    void onBtnBoxClicked(QAbstractButton* button);
    void onCmbAudioCodecsChanged(int index);
    void onCmbChannelsChanged(int index);
    void removeUserProfile();
    void onChkLoop();

private:
    struct Form;

    CxProfileItem* currentProfile() const;
    bool isStartIndex(const QModelIndex& index) const;
    // Where Delete goes when the deleted profile was the only user profile.
    QModelIndex fallbackIndexAfterDelete(const CxProfileItem* deleted) const;
    void fillAnaglyphCombo();
    void fillZoomCombo();
    void fillChoiceCombo(QComboBox* combo, const QString& list, bool integers,
                         const std::function<QString(const QString& value, const QString& label)>& labelOf);
    static bool clearForProfile(QComboBox* combo, const CxProfileItem* profile, bool videoCombo);
    void selectChannelRow(int row);
    // Whether the codec may be used with 5.1 channels.
    bool carries51(const QString& codec) const;
    QString image3DPath(int code) const;
    void informValueRefused(const QString& text);

    Form* m_pForm = nullptr;
    CxProfileModel* m_pModel = nullptr;
    QPointer<CxProfileItem> m_pDeletingProfile;
    QStringList m_51Codecs;
    bool m_bZoomEnabled = false;
    bool m_bProfileChangeDisabled = false;
    CheckProfileUsableCallBack m_pCheckCallBack = nullptr;
    void* m_pCallBackUserData = nullptr;
    QModelIndex m_startIndex;
    const CIInput* m_pStartInput = nullptr;
    const COOutput* m_pStartOutput = nullptr;
    bool m_bStartLoop = false;
    QString m_image3D[14];
};
