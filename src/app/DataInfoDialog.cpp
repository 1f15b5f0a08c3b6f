#include "app/DataInfoDialog.h"

#include <QLabel>
#include <QPushButton>
#include <string>

#include "app/DialogUnits.h"
#include "app/Language.h"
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
    bool tableText;                     // a figure that is a text of the string table
};

// In template order.
const StaticText kTexts[] = {
    {5, 65, 40, 8, str::kDataInfoTexture, nullptr, nullptr, false},
    {5, 35, 40, 8, str::kDataInfoTotalPolygons, nullptr, nullptr, false},
    {5, 20, 40, 8, str::kDataInfoObjects, nullptr, nullptr, false},
    {60, 20, 55, 8, nullptr, &CDataInfoDlg::m_strObjects, "objects", false},
    {60, 35, 55, 8, nullptr, &CDataInfoDlg::m_strTotalPolygons, "totalPolygons", false},
    {60, 50, 55, 8, nullptr, &CDataInfoDlg::m_strCurrentPolygons, "currentPolygons", false},
    {60, 65, 55, 8, nullptr, &CDataInfoDlg::m_strTexture, "texture", true},
    {5, 50, 50, 8, str::kDataInfoCurrentPolygons, nullptr, nullptr, false},
    {5, 5, 24, 8, str::kDataInfoFile, nullptr, nullptr, false},
    {60, 5, 55, 8, nullptr, &CDataInfoDlg::m_strFile, "file", false},
};

}  // namespace

CDataInfoDialog::CDataInfoDialog(const CDataInfoDlg& figures, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(Tr(str::kDataInfoCaption));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.ToPixelsX(kWidth), units.ToPixelsY(kHeight));

    auto* ok = new QPushButton(Tr(str::kDataInfoOk), this);
    ok->setGeometry(units.ToPixels(40, 80, 40, 14));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Plain text (a file name is no markup). A figure is wrapped at words
    // and cut at the control's edges like a static text control; a label is
    // widened to its text.
    for (const StaticText& text : kTexts) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const QRect box = units.ToPixels(text.left, text.top, text.width, text.height);
        if (text.figure) {
            const std::string& figure = figures.*text.figure;
            label->setObjectName(QString::fromLatin1(text.name));
            label->setText(text.tableText ? Tr(figure.c_str()) : QString::fromStdString(figure));
            label->setWordWrap(true);
            label->setGeometry(box);
        } else {
            label->setText(Tr(text.label));
            PlaceUnclipped(*label, box);
        }
    }
}

int ExecDataInfoDialog(const CDataInfoDlg& figures, QWidget* owner) {
    CDataInfoDialog dialog(figures, owner);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
