#include "app/DataInfoDialog.h"

#include <QLabel>
#include <QPushButton>
#include <string>

#include "app/DialogUnits.h"
#include "interaction/DataInfoDlg.h"
#include "platform/Host.h"
#include "platform/Strings.h"

namespace {

// Template size in dialog units.
constexpr int kWidth = 119, kHeight = 99;

// A left-aligned static text: a fixed label, or one of the figures.
struct StaticText {
    int left, top, width, height;
    const char* label;                  // null for a figure
    std::string CDataInfoDlg::*figure;  // null for a label
    const char* name;                   // object name of a figure
};

// In template order.
const StaticText kTexts[] = {
    {5, 65, 40, 8, str::kDataInfoTexture, nullptr, nullptr},
    {5, 35, 40, 8, str::kDataInfoTotalPolygons, nullptr, nullptr},
    {5, 20, 40, 8, str::kDataInfoObjects, nullptr, nullptr},
    {60, 20, 55, 8, nullptr, &CDataInfoDlg::m_strObjects, "objects"},
    {60, 35, 55, 8, nullptr, &CDataInfoDlg::m_strTotalPolygons, "totalPolygons"},
    {60, 50, 55, 8, nullptr, &CDataInfoDlg::m_strCurrentPolygons, "currentPolygons"},
    {60, 65, 55, 8, nullptr, &CDataInfoDlg::m_strTexture, "texture"},
    {5, 50, 50, 8, str::kDataInfoCurrentPolygons, nullptr, nullptr},
    {5, 5, 24, 8, str::kDataInfoFile, nullptr, nullptr},
    {60, 5, 55, 8, nullptr, &CDataInfoDlg::m_strFile, "file"},
};

}  // namespace

CDataInfoDialog::CDataInfoDialog(const CDataInfoDlg& figures, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromUtf8(str::kDataInfoCaption));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.ToPixelsX(kWidth), units.ToPixelsY(kHeight));

    auto* ok = new QPushButton(QString::fromUtf8(str::kDataInfoOk), this);
    ok->setGeometry(units.ToPixels(40, 80, 40, 14));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    for (const StaticText& text : kTexts) {
        auto* label = new QLabel(this);
        if (text.figure) {
            label->setObjectName(QString::fromLatin1(text.name));
            label->setText(QString::fromStdString(figures.*text.figure));
        } else {
            label->setText(QString::fromUtf8(text.label));
        }
        // Plain text (a file name is no markup), wrapped at words and cut
        // at the control's edges like a static text control.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        label->setGeometry(units.ToPixels(text.left, text.top, text.width, text.height));
    }
}

int ExecDataInfoDialog(const CDataInfoDlg& figures, QWidget* owner) {
    CDataInfoDialog dialog(figures, owner);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
