// The About box: program name, version, credit, icon and picture; OK closes it.
#pragma once

#include <QDialog>

class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QPushButton* OkButton() const { return m_pOk; }

private:
    QPushButton* m_pOk;
};
