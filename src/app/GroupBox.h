// A group box as the dialog's layout means it: the title at the top left,
// sitting on the frame's top line, which runs through the middle of the
// title's height and stops short of it on both sides. (Fusion draws the
// title above the frame, which then starts a whole line lower.)
#pragma once

#include <QGroupBox>

class CGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    // The row of the frame's top line, and where the title stands.
    int FrameTop() const;
    QRect TitleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
