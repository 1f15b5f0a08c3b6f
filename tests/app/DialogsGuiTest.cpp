// The Settings and Data information dialogs opened from the real menu: the
// inertia spin stops while Settings is open and follows its answer, the
// background colour chosen or cancelled, and the figures shown for the
// bundled sample, for a set without textured polygons and after stepping.
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "AppTestSupport.h"
#include "app/DataInfoDialog.h"
#include "app/MainFrame.h"
#include "app/SettingsDialog.h"
#include "app/ViewWidget.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

using namespace apptest;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);

const QStringList kSettingsItem = {QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"), QStringLiteral("環境設定(&P)")};
const QStringList kDataInfoItem = {QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"), QStringLiteral("ﾃﾞｰﾀ情報(&D)")};

template <typename Control>
Control* Child(QWidget* dialog, const QString& text) {
    for (Control* control : dialog->findChildren<Control*>()) {
        if (control->text() == text) return control;
    }
    return nullptr;
}

void Click(QPushButton* button) {
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The spin of a 20-pixel drag to the right, with inertia on.
void StartSpin(RunningApp& run) {
    CViewWidget& view = run.ViewWidget();
    ClickToolbarButton(run.Frame(), ID_OPTION_INERTIA);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, ViewCentre(view));
    QTest::mouseMove(&view, ViewCentre(view) + QPoint(20, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, ViewCentre(view) + QPoint(20, 0));
    const std::vector<float> released = Orientation(run.View());
    QTRY_VERIFY(Orientation(run.View()) != released);
}

// Counts the timer events that reach the view.
class TickCounter : public QObject {
public:
    explicit TickCounter(QWidget& view) { view.installEventFilter(this); }
    int ticks = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++ticks;
        return false;
    }
};

// The five figures of the Data information dialog, from the top down, read
// while it is open from the menu; OK closes it.
QStringList ShowDataInfo(CMainFrame& frame) {
    QStringList figures;
    WhenModalOpens<CDataInfoDialog>([&figures](CDataInfoDialog* dialog) {
        for (const char* name :
             {"file", "objects", "totalPolygons", "currentPolygons", "texture"}) {
            auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
            figures << (label ? label->text() : QStringLiteral("no figure %1").arg(name));
        }
        Click(Child<QPushButton>(dialog, QStringLiteral("OK")));
    });
    if (!ChooseMenuItem(frame, kDataInfoItem)) figures << QStringLiteral("no menu item");
    return figures;
}

}  // namespace

class DialogsGuiTest : public QObject {
    Q_OBJECT
private slots:
    void settingsDuringASpin_data();
    void settingsDuringASpin();
    void inertiaSetInSettingsStartsTheArmedSpin();
    void backgroundColour_data();
    void backgroundColour();
    void dataInfoForTheSampleFollowsTheCurrentModel();
    void dataInfoForASetWithoutTexturedPolygons();
    void dataInfoLeavesTheSpinRunning();
};

// Nothing turns while the dialog is open: no tick reaches the view. Cancel
// and OK with inertia still set resume the same spin; OK with inertia
// cleared leaves it stopped.
void DialogsGuiTest::settingsDuringASpin_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("clearInertia");
    QTest::addColumn<bool>("resumes");
    QTest::newRow("cancel") << false << false << true;
    QTest::newRow("cancel with inertia cleared") << false << true << true;
    QTest::newRow("ok with inertia cleared") << true << true << false;
    QTest::newRow("ok with inertia set") << true << false << true;
}

void DialogsGuiTest::settingsDuringASpin() {
    QFETCH(bool, ok);
    QFETCH(bool, clearInertia);
    QFETCH(bool, resumes);
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("square.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed})));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    StartSpin(run);
    TickCounter counter(run.ViewWidget());

    bool opened = false, inertiaShown = false;
    int ticksWhileOpen = -1;
    bool turnedWhileOpen = true;
    WhenModalOpens<CSettingsDialog>([&](CSettingsDialog* dialog) {
        opened = true;
        QCheckBox* inertia = Child<QCheckBox>(dialog, QStringLiteral("慣性"));
        inertiaShown = inertia && inertia->isChecked();
        const int ticks = counter.ticks;
        const std::vector<float> rotation = Orientation(run.View());
        QTest::qWait(150);
        ticksWhileOpen = counter.ticks - ticks;
        turnedWhileOpen = Orientation(run.View()) != rotation;
        if (clearInertia && inertia) QTest::keyClick(inertia, Qt::Key_Space);
        Click(Child<QPushButton>(dialog, ok ? QStringLiteral("OK") : QStringLiteral("ｷｬﾝｾﾙ")));
    });
    QVERIFY(ChooseMenuItem(run.Frame(), kSettingsItem));
    QVERIFY(opened);
    QVERIFY(inertiaShown);
    QCOMPARE(ticksWhileOpen, 0);
    QVERIFY(!turnedWhileOpen);

    QCOMPARE(run.View().m_bInertia, resumes ? 1 : 0);
    const std::vector<float> closed = Orientation(run.View());
    if (resumes) {
        QTRY_VERIFY(Orientation(run.View()) != closed);
    } else {
        const int ticks = counter.ticks;
        QTest::qWait(150);
        QCOMPARE(counter.ticks, ticks);
        QCOMPARE(Orientation(run.View()), closed);
    }
}

// With inertia off a released drag is armed; setting inertia in the dialog
// sets it turning as soon as OK is pressed.
void DialogsGuiTest::inertiaSetInSettingsStartsTheArmedSpin() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("square.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed})));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, ViewCentre(view));
    QTest::mouseMove(&view, ViewCentre(view) + QPoint(20, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, ViewCentre(view) + QPoint(20, 0));
    const std::vector<float> released = Orientation(run.View());

    bool inertiaShown = true;
    WhenModalOpens<CSettingsDialog>([&](CSettingsDialog* dialog) {
        QCheckBox* inertia = Child<QCheckBox>(dialog, QStringLiteral("慣性"));
        QVERIFY(inertia);
        inertiaShown = inertia->isChecked();
        QTest::keyClick(inertia, Qt::Key_Space);
        Click(Child<QPushButton>(dialog, QStringLiteral("OK")));
    });
    QVERIFY(ChooseMenuItem(run.Frame(), kSettingsItem));
    QVERIFY(!inertiaShown);
    QCOMPARE(run.View().m_bInertia, 1);
    QTRY_VERIFY(Orientation(run.View()) != released);
}

// A colour confirmed in the chooser and then in Settings clears shaded frames
// to it at once; wireframe frames stay grey. A colour chosen and then
// cancelled with Settings, or a cancelled chooser, changes nothing.
void DialogsGuiTest::backgroundColour_data() {
    QTest::addColumn<bool>("chooserOk");
    QTest::addColumn<bool>("settingsOk");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("chosen, OK") << true << true << qRgb(0, 128, 255);
    QTest::newRow("chosen, Settings cancelled") << true << false << kBlack;
    QTest::newRow("chooser cancelled, OK") << false << true << kBlack;
}

void DialogsGuiTest::backgroundColour() {
    QFETCH(bool, chooserOk);
    QFETCH(bool, settingsOk);
    QFETCH(QRgb, background);
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("square.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed})));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    ClickToolbarButton(run.Frame(), ID_RENDER_TOGGLE);
    const QPoint corner(2, 2);
    QCOMPARE(ScreenPixel(view, corner), kBlack);

    bool chooserOpened = false;
    WhenModalOpens<CSettingsDialog>([&](CSettingsDialog* dialog) {
        WhenModalOpens<QColorDialog>([&](QColorDialog* chooser) {
            chooserOpened = true;
            chooser->setCurrentColor(QColor(0, 128, 255));
            if (chooserOk)
                chooser->accept();
            else
                chooser->reject();
        });
        Click(Child<QPushButton>(dialog, QStringLiteral("背景色の設定")));
        Click(Child<QPushButton>(dialog,
                                 settingsOk ? QStringLiteral("OK") : QStringLiteral("ｷｬﾝｾﾙ")));
    });
    QVERIFY(ChooseMenuItem(run.Frame(), kSettingsItem));
    QVERIFY(chooserOpened);
    // OK draws a frame at once; after Cancel the window's repaint shows the
    // view again.
    if (settingsOk)
        QCOMPARE(ScreenPixel(view, corner), background);
    else
        QTRY_COMPARE(ScreenPixel(view, corner), background);
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kRed);
    const uint32_t colorref = qRed(background) | qGreen(background) << 8 | qBlue(background) << 16;
    QCOMPARE(run.View().m_crBackground, colorref);
    QCOMPARE(run.View().m_fBackGreen, qGreen(background) * 0.003921569f);

    ClickToolbarButton(run.Frame(), ID_RENDER_TOGGLE);
    QVERIFY(IsWireframeGrey(ScreenPixel(view, corner)));
}

// The sample's figures as kavo-tool info gives them; each step changes the
// current polygon count only.
void DialogsGuiTest::dataInfoForTheSampleFollowsTheCurrentModel() {
    const QString sample = qEnvironmentVariable("KAVO_SAMPLE");
    if (!QFile::exists(sample)) QSKIP("the bundled sample has not been made");
    Sandbox sandbox;
    RunningApp run({sample});
    QVERIFY(run.WaitShown());
    const QStringList currentPolygons = {QStringLiteral("5"), QStringLiteral("0"),
                                         QStringLiteral("39"), QStringLiteral("24")};
    for (int model = 0; model < 4; ++model) {
        if (model > 0) ClickToolbarButton(run.Frame(), ID_MODEL_NEXT);
        QCOMPARE(run.View().m_nCurrentModel, model);
        QCOMPARE(
            ShowDataInfo(run.Frame()),
            (QStringList{QStringLiteral("sample.LZS"), QStringLiteral("4"), QStringLiteral("68"),
                         currentPolygons[model], QStringLiteral("あり")}));
    }
}

// The squares' file holds a texture image but no textured polygon.
void DialogsGuiTest::dataInfoForASetWithoutTexturedPolygons() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("squares.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed, kGreen})));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    QCOMPARE(ShowDataInfo(run.Frame()),
             (QStringList{QStringLiteral("squares.LZS"), QStringLiteral("2"), QStringLiteral("2"),
                          QStringLiteral("1"), QStringLiteral("なし")}));
}

// Unlike Settings, the Data information dialog leaves the timer running.
void DialogsGuiTest::dataInfoLeavesTheSpinRunning() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("square.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed})));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    StartSpin(run);

    bool turnedWhileOpen = false;
    WhenModalOpens<CDataInfoDialog>([&](CDataInfoDialog* dialog) {
        const std::vector<float> opened = Orientation(run.View());
        turnedWhileOpen = QTest::qWaitFor([&] { return Orientation(run.View()) != opened; });
        Click(Child<QPushButton>(dialog, QStringLiteral("OK")));
    });
    QVERIFY(ChooseMenuItem(run.Frame(), kDataInfoItem));
    QVERIFY(turnedWhileOpen);
}

QTEST_MAIN(DialogsGuiTest)
#include "DialogsGuiTest.moc"
