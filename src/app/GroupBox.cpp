#include "app/GroupBox.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QRegion>
#include <QStyle>

namespace {

// The gap between the title and the line on either side.
constexpr int kTitleGap = 2;

}  // namespace

int CGroupBox::FrameTop() const { return fontMetrics().height() / 2; }

// The title begins one average character in from the frame's left edge.
QRect CGroupBox::TitleRect() const {
    const QFontMetrics metrics = fontMetrics();
    return QRect(metrics.averageCharWidth(), 0, metrics.horizontalAdvance(title()),
                 metrics.height());
}

// An etched frame, two lines of the palette's dark and light shades.
void CGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect titleRect = TitleRect();
    if (!title().isEmpty())
        painter.setClipRegion(QRegion(rect()) -
                              QRegion(titleRect.adjusted(-kTitleGap, 0, kTitleGap, 0)));
    qDrawShadeRect(&painter, QRect(0, FrameTop(), width(), height() - FrameTop()), palette(), true,
                   1, 0);
    painter.setClipping(false);
    style()->drawItemText(&painter, titleRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          palette(), isEnabled(), title(), QPalette::WindowText);
}
