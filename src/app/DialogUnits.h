// The dialog font and the conversion of dialog units to pixels: x units are
// a quarter of the font's average character width, y units an eighth of its
// height.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

// "ＭＳ Ｐゴシック" 9 pt, else IPAPGothic (metric-compatible), else any
// installed Japanese font.
QFont DialogFont();

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int left, int top, int width, int height) const;

    int BaseX() const { return m_nBaseX; }
    int BaseY() const { return m_nBaseY; }

private:
    int m_nBaseX;  // average character width in pixels
    int m_nBaseY;  // character height in pixels
};

// Places a static text or check box at box, widened to the width its text
// needs when that is more: a text in another language or a stand-in font is
// never cut off.
void PlaceUnclipped(QWidget& control, const QRect& box);
