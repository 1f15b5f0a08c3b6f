/*
 * Builds a fixed-size modal box from a template in dialog units. The constructor sets the font,
 * derives one pixel scale from it, and places the texts, the images and the button by that scale.
 * The two images keep their own pixel size, so only their positions follow the font.
 */
#include "app/AboutDlg.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/AppResources.h"
#include "app/DialogUnits.h"
#include "app/Language.h"
#include "platform/Strings.h"

namespace {

// Template size and control positions in dialog units.
constexpr int kWidth = 134, kHeight = 119;

struct TextControl {
    int left, top, width, height;
    const char* text;
};
constexpr TextControl kTexts[] = {
    {35, 5, 72, 8, str::kAboutProgram},  {40, 15, 55, 8, str::kAboutPlatform},
    {50, 25, 37, 8, str::kAboutVersion}, {40, 40, 55, 8, str::kAboutOpenGL},
    {20, 55, 98, 8, str::kAboutCredit},
};

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(Tr(str::kAboutCaption));
    setFont(DialogFont());
    // The scale is measured from the dialog's own font, so setFont has to come first; otherwise
    // the positions would fit a different font from the one the labels show.
    const DialogUnits units(font());
    setFixedSize(units.ToPixelsX(kWidth), units.ToPixelsY(kHeight));

    // An icon or a picture control takes the size of its image.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(MainIcon().pixmap(32, 32));
    icon->setGeometry(units.ToPixelsX(5), units.ToPixelsY(10), 32, 32);

    for (const TextControl& control : kTexts) {
        auto* label = new QLabel(Tr(control.text), this);
        label->setTextFormat(Qt::PlainText);  // "&" is no mnemonic here
        PlaceUnclipped(*label,
                       units.ToPixels(control.left, control.top, control.width, control.height));
    }

    const QPixmap picture(QStringLiteral(":/res/about.bmp"));
    auto* pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("picture"));
    pictureLabel->setPixmap(picture);
    pictureLabel->setGeometry(units.ToPixelsX(10), units.ToPixelsY(65), picture.width(),
                              picture.height());

    m_pOk = new QPushButton(Tr(str::kAboutOk), this);
    // With a base of 6 x 12 pixels, the left edge at 50 units becomes 75 and the right edge at 82
    // becomes 123, so the button is 48 pixels wide.
    m_pOk->setGeometry(units.ToPixels(50, 100, 32, 14));
    m_pOk->setDefault(true);
    m_pOk->setFocus();
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
}
