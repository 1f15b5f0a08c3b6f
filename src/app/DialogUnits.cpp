#include "app/DialogUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

namespace {

constexpr int kDialogFontPoints = 9;

QString DialogFontFamily() {
    const QStringList families = QFontDatabase::families();
    for (const QString& wanted :
         {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")}) {
        if (families.contains(wanted)) return wanted;
    }
    for (const QString& family : families) {
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) return family;
    }
    return QString();  // none installed: the default font
}

// a * b / c rounded to the nearest integer, as the dialog-unit conversion does.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>(product >= 0 ? (product + c / 2) / c : (product - c / 2) / c);
}

}  // namespace

QFont DialogFont() {
    QFont font;
    const QString family = DialogFontFamily();
    if (!family.isEmpty()) font.setFamily(family);
    font.setPointSize(kDialogFontPoints);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    // The average width is taken over the 52 Latin letters, rounded.
    static const QString kLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(font);
    m_nBaseX = (metrics.horizontalAdvance(kLetters) + 26) / 52;
    m_nBaseY = metrics.height();
}

int DialogUnits::ToPixelsX(int units) const { return MulDiv(units, m_nBaseX, 4); }

int DialogUnits::ToPixelsY(int units) const { return MulDiv(units, m_nBaseY, 8); }

// Both edges are converted, as a dialog template's rectangle is.
QRect DialogUnits::ToPixels(int left, int top, int width, int height) const {
    const int x0 = ToPixelsX(left), y0 = ToPixelsY(top);
    return QRect(x0, y0, ToPixelsX(left + width) - x0, ToPixelsY(top + height) - y0);
}

void PlaceUnclipped(QWidget& control, const QRect& box) {
    QRect placed = box;
    placed.setWidth(qMax(box.width(), control.sizeHint().width()));
    control.setGeometry(placed);
}
