// The Settings dialog: flat shading, linear interpolation and inertia as
// check boxes, and the background colour as a swatch with a button that opens
// the colour chooser. It edits a CSettingsDlg: the check boxes are read back
// on OK only; a colour confirmed in the chooser is stored at once.
#pragma once

#include <QDialog>

class CSettingsDlg;
class QCheckBox;

class CSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSettingsDialog(CSettingsDlg& settings, QWidget* parent = nullptr);

    // Reads the check boxes back, then closes with OK.
    void accept() override;

private:
    void OnSetBackground();

    CSettingsDlg& m_settings;
    QCheckBox* m_pFlat;
    QCheckBox* m_pLinear;
    QCheckBox* m_pInertia;
    QWidget* m_pSwatch;
};

// Runs the dialog modally over owner (the main window); IDOK or IDCANCEL.
int ExecSettingsDialog(CSettingsDlg& settings, QWidget* owner);
