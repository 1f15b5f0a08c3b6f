// The Data information dialog: shows the five figures of a CDataInfoDlg
// (file name, object count, polygon counts, texture data); OK closes it.
#pragma once

#include <QDialog>

class CDataInfoDlg;

class CDataInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDataInfoDialog(const CDataInfoDlg& figures, QWidget* parent = nullptr);
};

// Runs the dialog modally over owner (the main window); IDOK or IDCANCEL.
int ExecDataInfoDialog(const CDataInfoDlg& figures, QWidget* owner);
