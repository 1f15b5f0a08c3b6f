#include "app/SettingsDialog.h"

#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QPainter>
#include <QPushButton>
#include <cstdint>

#include "app/DialogUnits.h"
#include "app/GroupBox.h"
#include "app/Language.h"
#include "interaction/SettingsDlg.h"
#include "platform/Host.h"
#include "platform/Strings.h"

namespace {

// Template size in dialog units.
constexpr int kWidth = 183, kHeight = 95;

// The background-colour swatch: the colour over the control's whole
// rectangle, outlined with a one-pixel black line, drawn from the current
// colour on every repaint.
class CColourSwatch : public QWidget {
public:
    CColourSwatch(const uint32_t& colour, QWidget* parent) : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.setBrush(QColor(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF));
        // An outlined rectangle is one pixel wider and taller than its size.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const uint32_t& m_colour;  // 0x00BBGGRR
};

}  // namespace

CSettingsDialog::CSettingsDialog(CSettingsDlg& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_settings(settings) {
    setWindowTitle(Tr(str::kSettingsCaption));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.ToPixelsX(kWidth), units.ToPixelsY(kHeight));

    // Controls are made in template order, which is also the tab order.
    m_pFlat = new QCheckBox(Tr(str::kSettingsFlat), this);
    PlaceUnclipped(*m_pFlat, units.ToPixels(10, 20, 31, 10));
    m_pLinear = new QCheckBox(Tr(str::kSettingsLinear), this);
    PlaceUnclipped(*m_pLinear, units.ToPixels(10, 35, 41, 10));
    m_pInertia = new QCheckBox(Tr(str::kSettingsInertia), this);
    PlaceUnclipped(*m_pInertia, units.ToPixels(70, 20, 30, 10));
    auto* ok = new QPushButton(Tr(str::kSettingsOk), this);
    ok->setGeometry(units.ToPixels(90, 70, 40, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Tr(str::kSettingsCancel), this);
    cancel->setGeometry(units.ToPixels(135, 70, 40, 14));
    // A group box only frames: it lies under every other control, so that it
    // neither paints over them nor takes their clicks.
    const auto addGroup = [this, &units](const char* title, int left, int top, int width,
                                         int height) {
        auto* group = new CGroupBox(Tr(title), this);
        group->setGeometry(units.ToPixels(left, top, width, height));
        group->lower();
    };
    addGroup(str::kSettingsTrackballGroup, 65, 5, 40, 55);
    addGroup(str::kSettingsRenderGroup, 5, 5, 50, 55);
    addGroup(str::kSettingsBackgroundGroup, 115, 5, 60, 55);
    m_pSwatch = new CColourSwatch(m_settings.m_crBack, this);
    m_pSwatch->setObjectName(QStringLiteral("swatch"));
    m_pSwatch->setGeometry(units.ToPixels(120, 20, 50, 15));
    auto* setBackground = new QPushButton(Tr(str::kSettingsSetBackground), this);
    setBackground->setGeometry(units.ToPixels(120, 40, 50, 14));

    m_pFlat->setChecked(m_settings.m_bFlat != 0);
    m_pLinear->setChecked(m_settings.m_bLinear != 0);
    m_pInertia->setChecked(m_settings.m_bInertia != 0);
    m_pFlat->setFocus();  // the first tab stop

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(setBackground, &QPushButton::clicked, this, &CSettingsDialog::OnSetBackground);
}

void CSettingsDialog::accept() {
    m_settings.m_bFlat = m_pFlat->isChecked() ? 1 : 0;
    m_settings.m_bLinear = m_pLinear->isChecked() ? 1 : 0;
    m_settings.m_bInertia = m_pInertia->isChecked() ? 1 : 0;
    QDialog::accept();
}

// The chooser opens on black, not on the current colour. A confirmed colour
// is shown in the swatch at once.
void CSettingsDialog::OnSetBackground() {
    QColorDialog chooser(QColor(0, 0, 0), this);
    if (chooser.exec() != QDialog::Accepted) return;
    const QColor colour = chooser.selectedColor();
    m_settings.m_crBack = static_cast<uint32_t>(colour.red()) |
                          static_cast<uint32_t>(colour.green()) << 8 |
                          static_cast<uint32_t>(colour.blue()) << 16;
    m_pSwatch->update();
}

int ExecSettingsDialog(CSettingsDlg& settings, QWidget* owner) {
    CSettingsDialog dialog(settings, owner);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
