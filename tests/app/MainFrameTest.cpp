// The main window's resources: menu state, toolbar buttons with their images
// and tooltips, accelerators that do nothing, and the About box. (The menu
// tree in each language is LanguageTest's.)
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "AppTestSupport.h"
#include "app/AboutDlg.h"
#include "app/AppResources.h"
#include "app/DialogUnits.h"
#include "app/MainFrame.h"
#include "doc/KavoDoc.h"
#include "render/KavoView.h"

using namespace apptest;

namespace {

// Runs the application inside the test process and compares its main window with fixed
// expectations. Most tests create a Sandbox, start a RunningApp with the wanted arguments and wait
// for the window before touching any widget; the bitmap test only loads image resources.
// FindMenuItem and ToolbarButtons turn menu texts and toolbar positions into objects to trigger or
// inspect, and ShowAndHideMenus refreshes the menu state first. Tests that open the modal About
// box register a callback beforehand, because the call that opens the box does not return until it
// closes.
QAction* FindMenuItem(QMenuBar* bar, const QString& text) {
    // findChildren searches recursively, so items of nested menus such as the window sizes are
    // found as well.
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            // The whole text must match, mnemonic included: "終了(&X)" is found, "終了" alone is not.
            // The first match wins.
            if (action->text() == text) return action;
        }
    }
    return nullptr;
}

// Opens each top-level menu the way the user does, so its items are updated.
void ShowAndHideMenus(QMenuBar* bar) {
    for (QAction* top : bar->actions()) {
        // Emitting the signal runs whatever is connected to it without putting a popup on screen.
        // Each top-level action must own a menu, since the pointer is used directly.
        emit top->menu()->aboutToShow();
    }
}

// Returns the buttons in toolbar order without the separators, so the tests can index them: 0
// open, 1 render switch, 2 previous, 3 next, 4 inertia, 5 about.
QList<QToolButton*> ToolbarButtons(QToolBar* toolbar) {
    QList<QToolButton*> buttons;
    for (QAction* action : toolbar->actions()) {
        if (!action->isSeparator())
            buttons << qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    }
    return buttons;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name.
class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void menuItemsFollowTheUpdateHandlers();
    void toolbarIsFixedAlongTheTopWithoutStatusBar();
    void toolbarButtonsShowTheirImagesAndTooltips();
    void restingOnTheThirdButtonShowsItsTooltip();
    void toolbarBitmapIsSixImagesOf16Colours();
    void toolbarButtonsNeverLookPressed();
    void acceleratorsWithoutHandlersDoNothing_data();
    void acceleratorsWithoutHandlersDoNothing();
    void fileExitClosesTheWindow();
    void aboutBoxShowsItsContents();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
};

// Reads the menu twice: with an empty document in wireframe mode, then with a model loaded and
// shading chosen.
void MainFrameTest::menuItemsFollowTheUpdateHandlers() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("one.LZS"));
    QVERIFY(WriteFile(file, ModelFile(1)));
    RunningApp run({});
    QVERIFY(run.WaitShown());
    QMenuBar* bar = run.Frame().menuBar();
    ShowAndHideMenus(bar);

    // The text must name an existing item, because the action found is dereferenced at once.
    const auto checked = [bar](const char* text) {
        QAction* action = FindMenuItem(bar, QString::fromUtf8(text));
        return action->isCheckable() && action->isChecked();
    };
    QVERIFY(checked("ﾜｲﾔｰﾌｰﾚﾑ"));
    QVERIFY(!checked("ｼｪｰﾃﾞｨﾝｸﾞ"));
    QVERIFY(checked("320x320"));
    QVERIFY(!checked("320x240"));
    QVERIFY(!FindMenuItem(bar, QStringLiteral("ﾃﾞｰﾀ情報(&D)"))->isEnabled());

    QVERIFY(run.App().OpenDocumentFile(file));
    FindMenuItem(bar, QStringLiteral("ｼｪｰﾃﾞｨﾝｸﾞ"))->trigger();
    // The check marks are brought up to date by an update, not by the trigger itself, so the menus
    // are refreshed again before the second reading.
    ShowAndHideMenus(bar);
    QVERIFY(!checked("ﾜｲﾔｰﾌｰﾚﾑ"));
    QVERIFY(checked("ｼｪｰﾃﾞｨﾝｸﾞ"));
    QVERIFY(FindMenuItem(bar, QStringLiteral("ﾃﾞｰﾀ情報(&D)"))->isEnabled());
}

void MainFrameTest::toolbarIsFixedAlongTheTopWithoutStatusBar() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    QToolBar* toolbar = run.Frame().GetToolBar();
    QCOMPARE(run.Frame().toolBarArea(toolbar), Qt::TopToolBarArea);
    QVERIFY(!toolbar->isMovable());
    QVERIFY(!toolbar->isFloatable());
    QVERIFY(toolbar->isVisible());
    // Looked up with findChild because QMainWindow::statusBar() would create a status bar when
    // there is none.
    QCOMPARE(run.Frame().findChild<QStatusBar*>(), nullptr);
    // No menu comes up on the toolbar to hide it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                            toolbar->mapToGlobal(QPoint(2, 2)));
    // By default QMainWindow answers such an event with a popup that can hide its toolbars. The
    // short wait afterwards lets a popup appear if one was going to.
    QApplication::sendEvent(toolbar, &click);
    QTest::qWait(20);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void MainFrameTest::toolbarButtonsShowTheirImagesAndTooltips() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    QToolBar* toolbar = run.Frame().GetToolBar();

    // Open | switch, previous, next, inertia | about.
    QStringList layout;
    // Flattens the toolbar into one list, with "-" for each separator, so a single comparison
    // covers order, grouping and tooltips.
    for (QAction* action : toolbar->actions())
        layout << (action->isSeparator() ? QStringLiteral("-") : action->toolTip());
    QCOMPARE(layout, (QStringList{QStringLiteral("開く"), QStringLiteral("-"),
                                  QStringLiteral("ﾚﾝﾀﾞﾘﾝｸﾞ切り替え"), QStringLiteral("前のﾓﾃﾞﾙ"),
                                  QStringLiteral("次のﾓﾃﾞﾙ"), QStringLiteral("慣性"),
                                  QStringLiteral("-"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")}));

    const QImage bitmap(QStringLiteral(":/res/toolbar.bmp"));
    const QList<QToolButton*> buttons = ToolbarButtons(toolbar);
    QCOMPARE(buttons.size(), 6);
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->size(), QSize(24, 24));
        QCOMPARE(buttons[i]->iconSize(), QSize(17, 17));
        // The image is the bitmap's slice, its grey background left out.
        const QImage shown =
            buttons[i]->icon().pixmap(17, 17).toImage().convertToFormat(QImage::Format_ARGB32);
        // Button i owns the columns from 17 * i: button 2 takes x = 34 to 50, and button 5 ends at
        // x = 101, the last column of the 102-pixel bitmap.
        const QImage slice = bitmap.copy(17 * i, 0, 17, 17).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 17; ++x) {
                // Pixels of exactly (192, 192, 192) must be fully transparent and the others
                // unchanged. Both images were converted to ARGB32 so that alpha takes part in the
                // comparison.
                const QRgb expected = slice.pixel(x, y) == qRgb(192, 192, 192) ? qRgba(0, 0, 0, 0)
                                                                               : slice.pixel(x, y);
                QCOMPARE(shown.pixel(x, y), expected);
            }
        }
    }
}

void MainFrameTest::restingOnTheThirdButtonShowsItsTooltip() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    QToolButton* third = ToolbarButtons(run.Frame().GetToolBar())[2];
    // The second move changes the position within the button. Qt shows a tooltip only after a
    // delay, hence the retrying check that follows.
    QTest::mouseMove(third, QPoint(5, 5));
    QTest::mouseMove(third, QPoint(12, 12));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("前のﾓﾃﾞﾙ"));
}

void MainFrameTest::toolbarBitmapIsSixImagesOf16Colours() {
    const QImage bitmap(QStringLiteral(":/res/toolbar.bmp"));
    // Six images of 17 x 17 side by side: 6 * 17 = 102.
    QCOMPARE(bitmap.size(), QSize(102, 17));
    // colorCount() is 0 for an image without a colour table, so the lower bound rules out
    // true-colour images and images that failed to load.
    QVERIFY(bitmap.colorCount() > 0 && bitmap.colorCount() <= 16);
    const QImage picture(QStringLiteral(":/res/about.bmp"));
    QCOMPARE(picture.size(), QSize(200, 40));
    QVERIFY(picture.colorCount() > 16 && picture.colorCount() <= 256);
}

void MainFrameTest::toolbarButtonsNeverLookPressed() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("two.LZS"));
    QVERIFY(WriteFile(file, ModelFile(2)));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    const QList<QToolButton*> buttons = ToolbarButtons(run.Frame().GetToolBar());
    QTest::mouseClick(buttons[1], Qt::LeftButton);  // render switch
    QTest::mouseClick(buttons[4], Qt::LeftButton);  // inertia
    // Proves that both clicks switched their modes on; otherwise buttons that look unpressed would
    // prove nothing.
    QCOMPARE(run.View().m_bShaded, 1);
    QCOMPARE(run.View().m_bInertia, 1);
    // Calls the update directly instead of waiting for the idle one, so the enabled states read
    // below are current.
    run.Frame().UpdateCommandUI();
    for (QToolButton* button : buttons) {
        QVERIFY(!button->isCheckable());
        QVERIFY(!button->isDown());
    }
    // Previous is greyed on the first model, next on the last.
    QVERIFY(!buttons[2]->isEnabled());
    QVERIFY(buttons[3]->isEnabled());
    // With two models this step goes from index 0 to 1, the last one, so the two buttons swap
    // their enabled states after the next update.
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    run.Frame().UpdateCommandUI();
    QCOMPARE(run.Doc().m_nModelIndex, 1);
    QVERIFY(buttons[2]->isEnabled());
    QVERIFY(!buttons[3]->isEnabled());
}

void MainFrameTest::acceleratorsWithoutHandlersDoNothing_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("Ctrl+X") << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("Ctrl+C") << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("Ctrl+V") << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Alt+Backspace") << QKeySequence(Qt::ALT | Qt::Key_Backspace);
    QTest::newRow("Shift+Delete") << QKeySequence(Qt::SHIFT | Qt::Key_Delete);
    QTest::newRow("Ctrl+Insert") << QKeySequence(Qt::CTRL | Qt::Key_Insert);
    QTest::newRow("Shift+Insert") << QKeySequence(Qt::SHIFT | Qt::Key_Insert);
    QTest::newRow("F6") << QKeySequence(Qt::Key_F6);
    QTest::newRow("Shift+F6") << QKeySequence(Qt::SHIFT | Qt::Key_F6);
}

// The keys are the window's (they reach no other handler), change nothing
// the user can see and write no file.
void MainFrameTest::acceleratorsWithoutHandlersDoNothing() {
    QFETCH(QKeySequence, keys);
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("two.LZS"));
    QVERIFY(WriteFile(file, ModelFile(2)));
    // Taken after the model file is written and before the application runs, so a file added by
    // start-up or by the key shows up as a difference.
    const QStringList before =
        QDir(sandbox.Path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    const QList<QAction*> accelerators = run.Frame().actions();
    // The key must first be registered on the frame; without this check a key bound to nothing
    // would pass the test as well.
    QVERIFY(std::any_of(accelerators.begin(), accelerators.end(),
                        [&keys](QAction* action) { return action->shortcut() == keys; }));

    MessageBoxRecorder recorder;
    QTest::keySequence(&run.Frame(), keys);
    // Gives work queued by the key time to run before the state is compared with that of a fresh
    // start: model loaded, index 0, wireframe.
    QTest::qWait(50);
    QVERIFY(recorder.boxes.isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(run.Doc().m_bModelLoaded, 1);
    QCOMPARE(run.Doc().m_nModelIndex, 0);
    QCOMPARE(run.View().m_bWireframe, 1);
    QCOMPARE(run.App().GetPathName(), file);
    QCOMPARE(QDir(sandbox.Path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             before);
}

void MainFrameTest::fileExitClosesTheWindow() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    FindMenuItem(run.Frame().menuBar(), QStringLiteral("終了(&X)"))->trigger();
    QVERIFY(!run.Frame().isVisible());
}

void MainFrameTest::aboutBoxShowsItsContents() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    bool seen = false;
    // Registered before the command, since the box runs its own event loop and the code after
    // OnCommand waits until it closes.
    WhenModalOpens<CAboutDlg>([&seen](CAboutDlg* dialog) {
        seen = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("About KAVO"));
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            // Labels without text are left out, which keeps the ones that only carry a pixmap out
            // of the count.
            if (!label->text().isEmpty()) texts << label->text();
        }
        QVERIFY(texts.contains(QStringLiteral("ZARVEK 3D model Viewer")));
        QVERIFY(texts.contains(QStringLiteral("for Windows95/NT")));
        QVERIFY(texts.contains(QStringLiteral("Version 0.01")));
        QVERIFY(texts.contains(QStringLiteral("Microsoft OpenGL")));
        QCOMPARE(texts.size(), 5);  // and the credit line
        const auto* picture = dialog->findChild<QLabel*>(QStringLiteral("picture"));
        QCOMPARE(picture->pixmap().size(), QSize(200, 40));
        QCOMPARE(picture->size(), QSize(200, 40));
        const auto* icon = dialog->findChild<QLabel*>(QStringLiteral("icon"));
        QCOMPARE(icon->pixmap().size(), QSize(32, 32));
        QVERIFY(dialog->OkButton()->isDefault());
        QCOMPARE(dialog->OkButton()->text(), QStringLiteral("OK"));
        // Laid out from dialog units of the dialog font: 134 x 119 units.
        const DialogUnits units(dialog->font());
        // The button is checked in the same units: it starts at 100 and is 14 high, so it ends at
        // 114 of the 119 units.
        QCOMPARE(dialog->size(), QSize(units.ToPixelsX(134), units.ToPixelsY(119)));
        QCOMPARE(dialog->OkButton()->geometry(), units.ToPixels(50, 100, 32, 14));
        // Closes the box, which lets OnCommand return.
        dialog->OkButton()->click();
    });
    run.Frame().OnCommand(ID_APP_ABOUT);
    // The comparisons above run only if the box opens, so this flag makes a box that never appears
    // a failure.
    QVERIFY(seen);
}

void MainFrameTest::aboutBoxCloses_data() {
    QTest::addColumn<int>("how");
    // 0 stands for a mouse click on the button; the other rows carry the key code to send, which
    // is never 0.
    QTest::newRow("OK") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void MainFrameTest::aboutBoxCloses() {
    QFETCH(int, how);
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    WhenModalOpens<CAboutDlg>([how](CAboutDlg* dialog) {
        if (how == 0)
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key(how));
    });
    QAction* about = FindMenuItem(run.Frame().menuBar(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    QTimer guard;  // a box that does not close fails the test instead of hanging it
    guard.setSingleShot(true);
    bool stuck = false;
    // The timeout is delivered by the box's own event loop while trigger() is still waiting.
    // Closing the box from here lets trigger() return, and the flag then fails the test.
    connect(&guard, &QTimer::timeout, [&stuck] {
        stuck = true;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
    });
    guard.start(5000);
    about->trigger();
    QVERIFY(!stuck);
}

QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
