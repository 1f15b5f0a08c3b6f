// What the viewer's Qt tests share: fixture files made by our own builders,
// a recorder that answers modal boxes, and a started application.
#pragma once

#include <QApplication>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/KavoApp.h"
#include "support/ModelDataBuilder.h"

class CKavoView;
class CViewWidget;
class QAction;
class QMenu;
class QToolButton;

namespace apptest {

// An LZS file of model with a texture image of one palette, 32 x 32 texels,
// appended as its last section.
std::vector<unsigned char> LzsFileWithTexture(fixtures::ModelData model);
// An LZS file of `objects` objects, each one red square facing the viewer,
// and a texture image.
std::vector<unsigned char> ModelFile(int objects);
// An LZS file with one object per colour: a square of that colour, 2 x 2
// units around the origin, facing the viewer; and a texture image, which no
// polygon uses.
std::vector<unsigned char> SquaresFile(const std::vector<QRgb>& colours);
// An LZS file with one object: three squares side by side, each 1 x 1 unit
// in the plane facing the viewer, centred at x = -1, 0 and 1, textured with
// layers 0, 1 and 2 of an image whose layers are red, green and blue all
// over (the texels (255, 7, 7), (7, 255, 7) and (7, 7, 255)).
std::vector<unsigned char> LayerSquaresFile();
// Writes bytes to path; false when it cannot.
bool WriteFile(const QString& path, const std::vector<unsigned char>& bytes);
// The text of a file; empty when it cannot be read.
QString ReadText(const QString& path);

// One message box as the user saw it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool okIsTheButton = false;
};

// While it lives, answers every message box that opens with OK and records it.
class MessageBoxRecorder : public QObject {
    Q_OBJECT
public:
    MessageBoxRecorder();
    QList<SeenBox> boxes;

private:
    void Answer();
    QTimer m_timer;
};

// Runs `action` once the next modal dialog of type Dialog is open. A check
// that fails inside action leaves the dialog open: it is closed then, so the
// test ends instead of hanging.
template <typename Dialog, typename Action>
void WhenModalOpens(Action action) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            action(dialog);
            if (QTest::currentTestFailed() && dialog->isVisible())
                static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
            timer->deleteLater();  // only now: waits inside action delete what is marked
        }
    });
    timer->start(10);
}

// A scratch folder with the configuration folder pointed into it, so the
// profile file of each test is its own.
class Sandbox {
public:
    Sandbox();
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString ProfilePath() const { return CKavoApp::ProfilePath(); }

private:
    QTemporaryDir m_dir;
};

// Starts the application with arguments; Started() is InitInstance's answer.
class RunningApp {
public:
    explicit RunningApp(const QStringList& arguments);
    ~RunningApp();

    bool Started() const { return m_bStarted; }
    CKavoApp& App() { return *m_pApp; }
    CMainFrame& Frame();
    CKavoView& View();
    CViewWidget& ViewWidget();
    CKavoDoc& Doc();
    // Waits until the main window is on screen, active, and its view has
    // its context.
    bool WaitShown();

private:
    std::unique_ptr<CKavoApp> m_pApp;
    bool m_bStarted = false;
};

// Runs the event loop until it has nothing left to do, as between two of the
// user's actions: the frame's idle update of the menu and toolbar has run.
void RunUntilIdle();

// What the X server shows of widget right now, and one pixel of it.
QImage ScreenImage(QWidget& widget);
QRgb ScreenPixel(QWidget& widget, QPoint at);
QPoint ViewCentre(const QWidget& widget);
// The wireframe background, (0.5, 0.5, 0.5) in 8 bits.
bool IsWireframeGrey(QRgb pixel);
// The pixel of widget where the view draws the point (x, y) of the plane
// facing the viewer at distance, with its 45-degree vertical field of view.
QPoint ViewPixel(const QWidget& widget, double x, double y, double distance);

// The toolbar button of a command, and a click on it.
QToolButton* ToolbarButton(CMainFrame& frame, unsigned id);
void ClickToolbarButton(CMainFrame& frame, unsigned id);
// The trackball's orientation quaternion.
std::vector<float> Orientation(CKavoView& view);
// Opens the menus along path (texts from the menu bar down) with the mouse,
// so their update handlers have run; the last menu, or null.
QMenu* OpenMenu(CMainFrame& frame, const QStringList& path);
// The item of an open menu showing text, or null.
QAction* MenuItem(QMenu* menu, const QString& text);
// The menu bar's tree: "text" for an item, "-" for a separator, "text>"
// followed by the items of a submenu between "[" and "]".
QStringList MenuOutline(const QList<QAction*>& actions);
// Closes every open menu.
void CloseMenus();
// Clicks the item at the end of path, the menus before it opened on the way.
bool ChooseMenuItem(CMainFrame& frame, const QStringList& path);

}  // namespace apptest
