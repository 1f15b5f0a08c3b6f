// The Settings and Data information dialogs on a real display: texts, layout
// in dialog units, the exchange with CSettingsDlg, the colour chooser, the
// swatch's pixels, the keys, the figures of a CDataInfoDlg, and both dialogs
// opened from the application's menu.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>
#include <cstdint>

#include "AppTestSupport.h"
#include "app/DataInfoDialog.h"
#include "app/MainFrame.h"
#include "app/SettingsDialog.h"
#include "interaction/DataInfoDlg.h"
#include "interaction/SettingsDlg.h"
#include "platform/Host.h"
#include "platform/Strings.h"
#include "render/KavoView.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The pixel rectangle of a template rectangle for the dialog's font: an x
// unit is a quarter of the average width of the Latin letters, a y unit an
// eighth of the font's height; both edges are converted.
QRect FromDialogUnits(const QFont& font, int left, int top, int width, int height) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double baseX = qRound(metrics.horizontalAdvance(letters) / 52.0);
    const double baseY = metrics.height();
    const int x0 = qRound(left * baseX / 4), x1 = qRound((left + width) * baseX / 4);
    const int y0 = qRound(top * baseY / 8), y1 = qRound((top + height) * baseY / 8);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The child of dialog of the given class that shows text (a group box's
// title, a button's or label's text) or, for controls without text, has it
// as its object name.
QWidget* FindControl(const QWidget& dialog, const char* className, const QString& text) {
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (!child->inherits(className)) continue;
        const char* property = child->inherits("QGroupBox") ? "title" : "text";
        const QString shown = child->property(property).toString();
        if (shown == text || (shown.isEmpty() && child->objectName() == text)) return child;
    }
    return nullptr;
}

// The control of class Control showing text; a test cannot go on without it.
template <typename Control>
Control* Find(const QWidget& dialog, const char* text) {
    QWidget* control = FindControl(dialog, Control::staticMetaObject.className(), Text(text));
    if (!control) qFatal("no %s shows \"%s\"", Control::staticMetaObject.className(), text);
    return static_cast<Control*>(control);
}

// Clicks at pos of control through its window, as the pointer would: the
// window decides which control is under the pointer.
void ClickThroughWindow(QWidget* control, QPoint pos) {
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(control->window(), pos));
}

void ClickCheckBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    ClickThroughWindow(box, indicator.center());
}

void ClickButton(QPushButton* button) { ClickThroughWindow(button, button->rect().center()); }

// The keyboard goes to the focused control; a key it does not use reaches
// the dialog.
void PressKey(QWidget* dialog, Qt::Key key) {
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
}

// Other tests may run on the same display at the same time, so nothing here
// depends on which window is active: keys go to the dialog's focus widget.
void Show(QWidget& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

QRgb Rgb(uint32_t colorref) {
    return qRgb(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// Checks that the swatch shows colorref inside a one-pixel black outline
// that runs along the control's edges.
void CheckSwatch(QWidget& dialog, uint32_t colorref) {
    QWidget* swatch = dialog.findChild<QWidget*>(QStringLiteral("swatch"));
    QVERIFY(swatch);
    const QImage image = dialog.grab().toImage();
    const QRect r = swatch->geometry();
    const QRgb black = qRgb(0, 0, 0);
    for (int x = r.left(); x <= r.right(); ++x) {
        QCOMPARE(image.pixel(x, r.top()), black);
        QCOMPARE(image.pixel(x, r.bottom()), black);
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QCOMPARE(image.pixel(r.left(), y), black);
        QCOMPARE(image.pixel(r.right(), y), black);
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        for (int x = r.left() + 1; x < r.right(); ++x) QCOMPARE(image.pixel(x, y), Rgb(colorref));
    }
    // The outline is the control's own edge, not drawn outside it.
    QVERIFY(image.pixel(r.left() - 1, r.center().y()) != black);
    QVERIFY(image.pixel(r.right() + 1, r.center().y()) != black);
    QVERIFY(image.pixel(r.center().x(), r.top() - 1) != black);
    QVERIFY(image.pixel(r.center().x(), r.bottom() + 1) != black);
}

void CheckDialogFont(const QWidget& dialog) {
    const QFontInfo info(dialog.font());
    QCOMPARE(info.pointSize(), 9);
    QVERIFY2(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese),
             qPrintable(info.family()));
}

// One control of a template: its class, its text (or object name), and its
// rectangle in dialog units.
void AddControlColumns() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("units");
}

void CheckControl(const QWidget& dialog) {
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QRect, units);
    QWidget* control = FindControl(dialog, qPrintable(className), text);
    QVERIFY(control);
    QCOMPARE(control->geometry(),
             FromDialogUnits(dialog.font(), units.x(), units.y(), units.width(), units.height()));
}

// The main window's menu item with text.
QAction* MenuItem(const QWidget& frame, const char* text) {
    for (QAction* action : frame.findChildren<QAction*>()) {
        if (action->text() == Text(text)) return action;
    }
    qFatal("no menu item \"%s\"", text);
}

// The figures' object names, from the top of the dialog down.
const char* const kFigureNames[] = {"file", "objects", "totalPolygons", "currentPolygons",
                                    "texture"};

CDataInfoDlg SomeFigures() {
    CDataInfoDlg figures;
    figures.m_strFile = "sample.LZS";
    figures.m_strObjects = "12";
    figures.m_strTotalPolygons = "3456";
    figures.m_strTexture = str::kTexturePresent;
    figures.m_strCurrentPolygons = "-7";
    return figures;
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void settingsWindow() {
        CSettingsDlg settings;
        CSettingsDialog dialog(settings);
        QCOMPARE(dialog.windowTitle(), Text("環境設定"));
        CheckDialogFont(dialog);
        const QSize size = FromDialogUnits(dialog.font(), 0, 0, 183, 95).size();
        QCOMPARE(dialog.size(), size);
        QCOMPARE(dialog.minimumSize(), size);
        QCOMPARE(dialog.maximumSize(), size);
    }

    void settingsControls_data() {
        AddControlColumns();
        QTest::newRow("flat") << "QCheckBox" << Text("ﾌﾗｯﾄ") << QRect(10, 20, 31, 10);
        QTest::newRow("linear") << "QCheckBox" << Text("ﾘﾆｱ補間") << QRect(10, 35, 41, 10);
        QTest::newRow("inertia") << "QCheckBox" << Text("慣性") << QRect(70, 20, 30, 10);
        QTest::newRow("ok") << "QPushButton" << Text("OK") << QRect(90, 70, 40, 14);
        QTest::newRow("cancel") << "QPushButton" << Text("ｷｬﾝｾﾙ") << QRect(135, 70, 40, 14);
        QTest::newRow("trackball") << "QGroupBox" << Text("ﾄﾗｯｸﾎﾞｰﾙ") << QRect(65, 5, 40, 55);
        QTest::newRow("rendering") << "QGroupBox" << Text("ﾚﾝﾀﾞﾘﾝｸﾞﾓｰﾄﾞ") << QRect(5, 5, 50, 55);
        QTest::newRow("background") << "QGroupBox" << Text("背景色") << QRect(115, 5, 60, 55);
        QTest::newRow("swatch") << "QWidget" << QStringLiteral("swatch") << QRect(120, 20, 50, 15);
        QTest::newRow("set colour")
            << "QPushButton" << Text("背景色の設定") << QRect(120, 40, 50, 14);
    }

    void settingsControls() {
        CSettingsDlg settings;
        CSettingsDialog dialog(settings);
        CheckControl(dialog);
    }

    // A group box's title sits on its frame's top line: the line, found in
    // the picture right of the title, runs through the title's height, which
    // has ink above and below it.
    void settingsGroupTitlesSitOnTheirFrames_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("trackball") << Text("ﾄﾗｯｸﾎﾞｰﾙ");
        QTest::newRow("rendering") << Text("ﾚﾝﾀﾞﾘﾝｸﾞﾓｰﾄﾞ");
        QTest::newRow("background") << Text("背景色");
    }

    void settingsGroupTitlesSitOnTheirFrames() {
        QFETCH(QString, title);
        CSettingsDlg settings;
        CSettingsDialog dialog(settings);
        Show(dialog);
        auto* group = static_cast<QGroupBox*>(FindControl(dialog, "QGroupBox", title));
        QVERIFY(group);
        const QImage image = group->grab().toImage();
        const QRgb background = dialog.palette().color(QPalette::Window).rgb();
        const auto inked = [&](int y) {
            for (int x = 3; x < image.width() - 6; ++x) {
                if (image.pixel(x, y) != background) return true;
            }
            return false;
        };
        int line = 0;
        while (line < image.height() && image.pixel(image.width() - 4, line) == background) ++line;
        const int titleHeight = QFontMetrics(group->font()).height();
        QVERIFY2(line < titleHeight, qPrintable(QString::number(line)));
        bool above = false, below = false;
        for (int y = 0; y < line; ++y) above = above || inked(y);
        for (int y = line + 2; y < titleHeight; ++y) below = below || inked(y);
        QVERIFY(above);
        QVERIFY(below);
    }

    void settingsButtons() {
        CSettingsDlg settings;
        CSettingsDialog dialog(settings);
        QVERIFY(Find<QPushButton>(dialog, "OK")->isDefault());
        QVERIFY(!Find<QPushButton>(dialog, "ｷｬﾝｾﾙ")->isDefault());
        QVERIFY(!Find<QPushButton>(dialog, "背景色の設定")->isDefault());
        QCOMPARE(dialog.findChildren<QPushButton*>().size(), 3);
        QCOMPARE(dialog.findChildren<QCheckBox*>().size(), 3);
    }

    // Focus starts on the first check box and Tab follows the template.
    void settingsTabOrder() {
        CSettingsDlg settings;
        CSettingsDialog dialog(settings);
        Show(dialog);
        QCOMPARE(dialog.focusWidget(), Find<QCheckBox>(dialog, "ﾌﾗｯﾄ"));
        const char* const order[] = {"ﾘﾆｱ補間", "慣性", "OK", "ｷｬﾝｾﾙ", "背景色の設定", "ﾌﾗｯﾄ"};
        for (const char* text : order) {
            PressKey(&dialog, Qt::Key_Tab);
            QWidget* focus = dialog.focusWidget();
            QVERIFY(focus);
            QCOMPARE(focus->property("text").toString(), Text(text));
        }
    }

    // The boxes show the members when the dialog opens; clicking every box
    // (through the window, past the group boxes) and closing with OK writes
    // the new states back, closing with Cancel writes nothing.
    void settingsExchange_data() {
        QTest::addColumn<int>("flat");
        QTest::addColumn<int>("linear");
        QTest::addColumn<int>("inertia");
        QTest::addColumn<bool>("ok");
        QTest::newRow("none set, OK") << 0 << 0 << 0 << true;
        QTest::newRow("all set, OK") << 1 << 1 << 1 << true;
        QTest::newRow("flat and inertia, OK") << 1 << 0 << 1 << true;
        QTest::newRow("linear, OK") << 0 << 1 << 0 << true;
        QTest::newRow("none set, Cancel") << 0 << 0 << 0 << false;
        QTest::newRow("flat and inertia, Cancel") << 1 << 0 << 1 << false;
    }

    void settingsExchange() {
        QFETCH(int, flat);
        QFETCH(int, linear);
        QFETCH(int, inertia);
        QFETCH(bool, ok);
        CSettingsDlg settings;
        settings.m_crBack = 0x00445566;
        settings.m_bFlat = flat;
        settings.m_bLinear = linear;
        settings.m_bInertia = inertia;
        CSettingsDialog dialog(settings);
        Show(dialog);

        QCheckBox* flatBox = Find<QCheckBox>(dialog, "ﾌﾗｯﾄ");
        QCheckBox* linearBox = Find<QCheckBox>(dialog, "ﾘﾆｱ補間");
        QCheckBox* inertiaBox = Find<QCheckBox>(dialog, "慣性");
        QCOMPARE(flatBox->isChecked(), flat == 1);
        QCOMPARE(linearBox->isChecked(), linear == 1);
        QCOMPARE(inertiaBox->isChecked(), inertia == 1);

        for (QCheckBox* box : {flatBox, linearBox, inertiaBox}) ClickCheckBox(box);
        QCOMPARE(flatBox->isChecked(), flat == 0);
        QCOMPARE(linearBox->isChecked(), linear == 0);
        QCOMPARE(inertiaBox->isChecked(), inertia == 0);
        // Nothing is read back while the dialog is open.
        QCOMPARE(settings.m_bFlat, flat);

        ClickButton(Find<QPushButton>(dialog, ok ? "OK" : "ｷｬﾝｾﾙ"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        QCOMPARE(settings.m_bFlat, ok ? 1 - flat : flat);
        QCOMPARE(settings.m_bLinear, ok ? 1 - linear : linear);
        QCOMPARE(settings.m_bInertia, ok ? 1 - inertia : inertia);
        QCOMPARE(settings.m_crBack, 0x00445566u);
    }

    // Space toggles the focused box; Enter ends the dialog with OK and reads
    // the boxes back, Escape ends it with Cancel and reads nothing.
    void settingsKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("flat");
        QTest::newRow("Enter") << int(Qt::Key_Return) << IDOK << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << IDOK << 1;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << IDCANCEL << 0;
    }

    void settingsKeys() {
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, flat);
        CSettingsDlg settings;
        settings.m_bLinear = 1;
        apptest::WhenModalOpens<CSettingsDialog>([key](CSettingsDialog* dialog) {
            PressKey(dialog, Qt::Key_Space);
            PressKey(dialog, Qt::Key(key));
        });
        QCOMPARE(ExecSettingsDialog(settings, nullptr), result);
        QCOMPARE(settings.m_bFlat, flat);
        QCOMPARE(settings.m_bLinear, 1);
        QCOMPARE(settings.m_bInertia, 0);
    }

    // The swatch is the colour inside a one-pixel black outline, drawn from
    // the current colour whenever the dialog repaints.
    void swatchPixels_data() {
        QTest::addColumn<uint>("colour");
        QTest::newRow("black") << 0x00000000u;
        QTest::newRow("white") << 0x00FFFFFFu;
        QTest::newRow("red 0x99 green 0x66 blue 0x33") << 0x00336699u;
        QTest::newRow("blue") << 0x00FF0000u;
    }

    void swatchPixels() {
        QFETCH(uint, colour);
        CSettingsDlg settings;
        settings.m_crBack = 0x0000FF00;
        CSettingsDialog dialog(settings);
        Show(dialog);
        CheckSwatch(dialog, 0x0000FF00);
        settings.m_crBack = colour;
        CheckSwatch(dialog, colour);
    }

    // The colour button opens the chooser on black with no options; a colour
    // confirmed there becomes m_crBack and shows in the swatch at once, a
    // cancelled chooser changes nothing.
    void colourChooser_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<uint>("expected");
        QTest::newRow("red 0 green 128 blue 255") << true << QColor(0, 128, 255) << 0x00FF8000u;
        QTest::newRow("red 255 green 1 blue 2") << true << QColor(255, 1, 2) << 0x000201FFu;
        QTest::newRow("black") << true << QColor(0, 0, 0) << 0x00000000u;
        QTest::newRow("cancelled") << false << QColor(0, 128, 255) << 0x00123456u;
    }

    void colourChooser() {
        QFETCH(bool, confirm);
        QFETCH(QColor, chosen);
        QFETCH(uint, expected);
        CSettingsDlg settings;
        settings.m_crBack = 0x00123456;
        CSettingsDialog dialog(settings);
        Show(dialog);

        // What the chooser showed, checked after it is answered, so that a
        // failed check cannot leave it open.
        bool opened = false;
        QWidget* owner = nullptr;
        QColor initial;
        QColorDialog::ColorDialogOptions options;
        apptest::WhenModalOpens<QColorDialog>([&](QColorDialog* chooser) {
            opened = true;
            owner = chooser->parentWidget();
            initial = chooser->currentColor();
            options = chooser->options();
            chooser->setCurrentColor(chosen);
            if (confirm)
                chooser->accept();
            else
                chooser->reject();
        });
        ClickButton(Find<QPushButton>(dialog, "背景色の設定"));
        QVERIFY(opened);
        QCOMPARE(owner, &dialog);
        QCOMPARE(initial, QColor(0, 0, 0));
        QCOMPARE(options, QColorDialog::ColorDialogOptions());
        QCOMPARE(settings.m_crBack, expected);
        CheckSwatch(dialog, expected);

        ClickButton(Find<QPushButton>(dialog, "OK"));
        QCOMPARE(dialog.result(), QDialog::Accepted);
        QCOMPARE(settings.m_crBack, expected);
    }

    void dataInfoWindow() {
        CDataInfoDialog dialog(SomeFigures());
        QCOMPARE(dialog.windowTitle(), Text("ﾃﾞｰﾀ情報"));
        CheckDialogFont(dialog);
        const QSize size = FromDialogUnits(dialog.font(), 0, 0, 119, 99).size();
        QCOMPARE(dialog.size(), size);
        QCOMPARE(dialog.minimumSize(), size);
        QCOMPARE(dialog.maximumSize(), size);
        QCOMPARE(dialog.findChildren<QPushButton*>().size(), 1);
        QVERIFY(Find<QPushButton>(dialog, "OK")->isDefault());
    }

    // Labels by their text, figures by their object name (they show the
    // figures of SomeFigures).
    void dataInfoControls_data() {
        AddControlColumns();
        QTest::newRow("OK") << "QPushButton" << Text("OK") << QRect(40, 80, 40, 14);
        QTest::newRow("file label") << "QLabel" << Text("ﾌｧｲﾙ名") << QRect(5, 5, 24, 8);
        QTest::newRow("objects label") << "QLabel" << Text("ｵﾌﾞｼﾞｪｸﾄ数") << QRect(5, 20, 40, 8);
        QTest::newRow("total label") << "QLabel" << Text("総ﾎﾟﾘｺﾞﾝ数") << QRect(5, 35, 40, 8);
        QTest::newRow("current label") << "QLabel" << Text("現在のﾎﾟﾘｺﾞﾝ数") << QRect(5, 50, 50, 8);
        QTest::newRow("texture label") << "QLabel" << Text("ﾃｸｽﾁｬﾃﾞｰﾀ") << QRect(5, 65, 40, 8);
        QTest::newRow("file") << "QLabel" << QStringLiteral("sample.LZS") << QRect(60, 5, 55, 8);
        QTest::newRow("objects") << "QLabel" << QStringLiteral("12") << QRect(60, 20, 55, 8);
        QTest::newRow("total") << "QLabel" << QStringLiteral("3456") << QRect(60, 35, 55, 8);
        QTest::newRow("current") << "QLabel" << QStringLiteral("-7") << QRect(60, 50, 55, 8);
        QTest::newRow("texture") << "QLabel" << Text("あり") << QRect(60, 65, 55, 8);
    }

    void dataInfoControls() {
        CDataInfoDialog dialog(SomeFigures());
        CheckControl(dialog);
    }

    // Every static text is left-aligned, shown as plain text (a file name
    // is no markup) and fits its rectangle in the dialog font.
    void dataInfoTexts() {
        CDataInfoDlg figures = SomeFigures();
        figures.m_strFile = "<b>a&b</b>";
        CDataInfoDialog dialog(figures);
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 10);
        const QFontMetrics metrics(dialog.font());
        for (QLabel* label : labels) {
            QVERIFY(label->alignment() & Qt::AlignLeft);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            const QByteArray text = label->text().toUtf8();
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), text.constData());
            QVERIFY2(metrics.height() <= label->height(), text.constData());
        }
        QCOMPARE(Find<QLabel>(dialog, "<b>a&b</b>")->objectName(), QStringLiteral("file"));
    }

    void dataInfoEmptyFigures() {
        CDataInfoDialog dialog{CDataInfoDlg()};
        for (const char* name : kFigureNames) {
            QLabel* figure = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(figure, name);
            QCOMPARE(figure->text(), QString());
        }
    }

    // OK (click or Enter) ends the dialog with IDOK, Escape with IDCANCEL.
    void dataInfoClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("click OK") << 0 << IDOK;
        QTest::newRow("Enter") << int(Qt::Key_Return) << IDOK;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << IDCANCEL;
    }

    void dataInfoClose() {
        QFETCH(int, key);
        QFETCH(int, result);
        apptest::WhenModalOpens<CDataInfoDialog>([key](CDataInfoDialog* dialog) {
            if (key == 0)
                ClickButton(Find<QPushButton>(*dialog, "OK"));
            else
                PressKey(dialog, Qt::Key(key));
        });
        QCOMPARE(ExecDataInfoDialog(SomeFigures(), nullptr), result);
    }

    // Through the application: the Options menu's Settings item opens the
    // dialog over the main window on the view's settings, and OK hands the
    // new ones to the view.
    void settingsFromTheMenu() {
        apptest::Sandbox sandbox;
        const QString file = sandbox.Path(QStringLiteral("two.LZS"));
        QVERIFY(apptest::WriteFile(file, apptest::ModelFile(2)));
        apptest::RunningApp run({file});
        QVERIFY(run.Started());
        QVERIFY(run.WaitShown());
        run.View().m_bLinearFilter = 1;

        QWidget* owner = nullptr;
        bool flat = true, linear = false, inertia = true;
        apptest::WhenModalOpens<CSettingsDialog>([&](CSettingsDialog* dialog) {
            owner = dialog->parentWidget();
            flat = Find<QCheckBox>(*dialog, "ﾌﾗｯﾄ")->isChecked();
            linear = Find<QCheckBox>(*dialog, "ﾘﾆｱ補間")->isChecked();
            inertia = Find<QCheckBox>(*dialog, "慣性")->isChecked();
            apptest::WhenModalOpens<QColorDialog>([](QColorDialog* chooser) {
                chooser->setCurrentColor(QColor(0, 128, 255));
                chooser->accept();
            });
            ClickButton(Find<QPushButton>(*dialog, "背景色の設定"));
            ClickCheckBox(Find<QCheckBox>(*dialog, "ﾌﾗｯﾄ"));
            ClickButton(Find<QPushButton>(*dialog, "OK"));
        });
        MenuItem(run.Frame(), "環境設定(&P)")->trigger();
        QCOMPARE(owner, &run.Frame());
        QVERIFY(!flat);
        QVERIFY(linear);
        QVERIFY(!inertia);
        QCOMPARE(run.View().m_bFlatShading, 1);
        QCOMPARE(run.View().m_bLinearFilter, 1);
        QCOMPARE(run.View().m_bInertia, 0);
        QCOMPARE(run.View().m_crBackground, 0x00FF8000u);
    }

    // Through the application: the Data information dialog, too, is modal
    // over the main window.
    void dataInfoFromTheMenu() {
        apptest::Sandbox sandbox;
        const QString file = sandbox.Path(QStringLiteral("two.LZS"));
        QVERIFY(apptest::WriteFile(file, apptest::ModelFile(2)));
        apptest::RunningApp run({file});
        QVERIFY(run.Started());
        QVERIFY(run.WaitShown());

        QWidget* owner = nullptr;
        bool modal = false;
        apptest::WhenModalOpens<CDataInfoDialog>([&](CDataInfoDialog* dialog) {
            owner = dialog->parentWidget();
            modal = dialog->isModal();
            ClickButton(Find<QPushButton>(*dialog, "OK"));
        });
        run.Frame().UpdateCommandUI();
        MenuItem(run.Frame(), "ﾃﾞｰﾀ情報(&D)")->trigger();
        QCOMPARE(owner, &run.Frame());
        QVERIFY(modal);
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
