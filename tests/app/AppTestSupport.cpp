/*
 * Builds model files in memory, starts the application on them, works it with mouse clicks and
 * reads back what the screen shows. The file builders fill fixture structures, turn them into
 * model data and pack that with MakeLzsFile; WriteFile then puts the bytes on disk. A test makes
 * its Sandbox before its RunningApp and calls WaitShown before it sends keys or reads pixels.
 * Whatever answers a modal box must be in place before the action that opens it, since that action
 * does not return until the box closes.
 */
#include "AppTestSupport.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "app/AppResources.h"
#include "app/MainFrame.h"
#include "app/ViewWidget.h"
#include "export/OutputFile.h"
#include "lzs/LzsEncoder.h"
#include "render/KavoView.h"
#include "support/ModelDataBuilder.h"

namespace apptest {

// A texture of scrambled indices keeps the file from expanding to more than
// three times its length.
std::vector<unsigned char> LzsFileWithTexture(fixtures::ModelData model) {
    // 2 * 8 * 32 is 512 index bytes for 32 x 32 = 1024 texels, so each byte holds two texels.
    fixtures::ImageData image;
    image.palettes.resize(1);
    image.widthField = 8;
    image.height = 32;
    // The fixed seed makes the same bytes on every run. The unsigned arithmetic wraps at 32 bits,
    // and the top byte is taken because the low bits of such a sequence repeat after a few steps.
    uint32_t seed = 12345;
    for (int i = 0; i < 2 * image.widthField * image.height; ++i) {
        seed = seed * 1103515245u + 12345u;
        image.indexBytes.push_back(static_cast<uint8_t>(seed >> 24));
    }
    // model is a copy, so the caller's sections are left alone.
    model.sections.push_back(fixtures::BuildImageSection(image));
    const std::vector<unsigned char> data = fixtures::BuildModelData(model);
    return MakeLzsFile(data.data(), data.size());
}

std::vector<unsigned char> ModelFile(int objects) {
    fixtures::ModelData model;
    for (int i = 0; i < objects; ++i) {
        fixtures::ObjectData object;
        // One file unit from the origin each way, a hundredth of the squares in SquaresFile. The
        // vertices run round the square and the corners use them in that order.
        object.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        fixtures::ColoredQuad quad;
        for (int corner = 0; corner < 4; ++corner) quad.corners[corner] = {corner, 255, 0, 0};
        object.coloredQuads = {quad};
        model.objects.push_back(object);
    }
    return LzsFileWithTexture(model);
}

// File units: 100 is 1.0. The file stores a polygon's first two corners the
// other way round, so bottom right comes before bottom left.
std::vector<unsigned char> SquaresFile(const std::vector<QRgb>& colours) {
    fixtures::ModelData model;
    for (QRgb colour : colours) {
        fixtures::ObjectData object;
        object.vertices = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
        fixtures::ColoredQuad quad;
        // Vertices 0 to 3 are bottom left, bottom right, top right and top left. This order stores
        // bottom right, bottom left, top right, top left.
        const int fileOrder[4] = {1, 0, 2, 3};
        for (int corner = 0; corner < 4; ++corner) {
            quad.corners[corner] = {fileOrder[corner], static_cast<uint8_t>(qRed(colour)),
                                    static_cast<uint8_t>(qGreen(colour)),
                                    static_cast<uint8_t>(qBlue(colour))};
        }
        object.coloredQuads = {quad};
        model.objects.push_back(object);
    }
    return LzsFileWithTexture(model);
}

// Packs its file itself instead of calling LzsFileWithTexture, because it brings its own image
// section.
std::vector<unsigned char> LayerSquaresFile() {
    fixtures::ObjectData object;
    for (int layer = 0; layer < 3; ++layer) {
        // x0 is -150, -50 and 50 and x1 is 100 more, so the squares touch and their centres lie at
        // -100, 0 and 100.
        const auto x0 = static_cast<int16_t>(-150 + 100 * layer);
        const auto x1 = static_cast<int16_t>(x0 + 100);
        // Taken before the insert: 0, 4 and 8, the index of this square's first vertex.
        const int first = static_cast<int>(object.vertices.size());
        object.vertices.insert(object.vertices.end(),
                               {{x1, -50, 0}, {x0, -50, 0}, {x1, 50, 0}, {x0, 50, 0}});
        fixtures::TexturedQuad quad;
        quad.corners = {
            {{first, 56, 8}, {first + 1, 8, 8}, {first + 2, 56, 56}, {first + 3, 8, 56}}};
        // The palette number picks the layer, which gives each square its colour.
        quad.palette = layer;
        object.texturedQuads.push_back(quad);
    }
    fixtures::ModelData model;
    model.objects = {object};
    // Five bits a channel with red lowest: 0x001F is full red, 0x03E0 full green and 0x7C00 full
    // blue.
    model.sections = {fixtures::BuildSolidLayersImage({0x001F, 0x03E0, 0x7C00})};
    const std::vector<unsigned char> data = fixtures::BuildModelData(model);
    return MakeLzsFile(data.data(), data.size());
}

bool WriteFile(const QString& path, const std::vector<unsigned char>& bytes) {
    // The reason for a failure is dropped; callers get only false.
    QString reason;
    return WriteWholeFile(path, reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()),
                          &reason);
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A modal box runs an event loop of its own, in which this timer still fires. That is how a box
// can be answered while the code that opened it is waiting.
MessageBoxRecorder::MessageBoxRecorder() {
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxRecorder::Answer);
    m_timer.start(10);
}

void MessageBoxRecorder::Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The cast gives null when no modal widget is open or it is another kind of dialog, which is
    // left alone. A box not yet visible waits for a later tick.
    if (!box || !box->isVisible()) return;
    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = int(box->buttons().size());
    // True when there is an OK button, even among others. Only together with a buttons count of 1
    // does it mean the sole one.
    seen.okIsTheButton = box->button(QMessageBox::Ok) != nullptr;
    // Recorded before the click, which closes the box and lets its opener go on.
    boxes.append(seen);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

// The application must start after this, so that it finds the configuration folder here. Only the
// path is set; the folder itself is not made.
Sandbox::Sandbox() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
}

RunningApp::RunningApp(const QStringList& arguments) : m_pApp(std::make_unique<CKavoApp>()) {
    m_bStarted = m_pApp->InitInstance(arguments);
}

// ExitInstance runs before the application object is destroyed, whatever InitInstance answered.
RunningApp::~RunningApp() { m_pApp->ExitInstance(); }

// Needs a main window. After a start that may have failed, check Started() or WaitShown() first,
// as this dereferences the pointer unchecked.
CMainFrame& RunningApp::Frame() { return *m_pApp->GetMainFrame(); }

CKavoView& RunningApp::View() { return Frame().GetActiveView(); }

CViewWidget& RunningApp::ViewWidget() { return *Frame().GetViewWidget(); }

CKavoDoc& RunningApp::Doc() { return *m_pApp->GetDocument(); }

bool RunningApp::WaitShown() {
    // The pointer is tested first because Frame() would dereference it.
    if (!m_pApp->GetMainFrame() || !QTest::qWaitForWindowExposed(&Frame())) return false;
    // Keys reach the window's accelerators only while it is the active window.
    Frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&Frame())) return false;
    return QTest::qWaitFor([this] { return ViewWidget().isValid(); });
}

// The dispatcher signals aboutToBlock when no event is left to handle and it is about to sleep.
// With nothing pending that comes at once, so the loop still ends.
void RunUntilIdle() {
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, &QEventLoop::quit);
    loop.exec();
}

// Grabs the area of the screen that the widget covers, so a menu or window lying over it is in the
// picture too.
QImage ScreenImage(QWidget& widget) {
    const QPoint global = widget.mapToGlobal(QPoint(0, 0));
    return widget.screen()
        ->grabWindow(0, global.x(), global.y(), widget.width(), widget.height())
        .toImage();
}

// Grabs the whole widget for one pixel; to compare several of the same moment, take ScreenImage
// once. The point is in widget coordinates and must lie inside.
QRgb ScreenPixel(QWidget& widget, QPoint at) { return ScreenImage(widget).pixel(at); }

// 0.5 * 255 is 127.5, which may become 127 or 128, hence the tolerance of 1. The channels must
// still equal each other: (127, 128, 128) is no grey.
bool IsWireframeGrey(QRgb pixel) {
    return qAbs(qRed(pixel) - 128) <= 1 && qRed(pixel) == qGreen(pixel) &&
           qGreen(pixel) == qBlue(pixel);
}

QPoint ViewCentre(const QWidget& widget) { return QPoint(widget.width() / 2, widget.height() / 2); }

// Half the view's height at that distance is distance * tan(22.5 degrees). At distance 5 in a 400
// x 400 widget that is 2.071, so the point (1, 1) lands on pixel (297, 103). y is negated because
// pixel rows count downwards.
QPoint ViewPixel(const QWidget& widget, double x, double y, double distance) {
    const double halfHeight = distance * std::tan(22.5 * M_PI / 180.0);
    const double halfWidth = halfHeight * widget.width() / widget.height();
    return QPoint(qRound((x / halfWidth + 1.0) / 2.0 * widget.width()),
                  qRound((1.0 - y / halfHeight) / 2.0 * widget.height()));
}

// Finds the button by its tooltip, so CommandTooltip(id) must be the text the toolbar shows. Null
// when no action has it.
QToolButton* ToolbarButton(CMainFrame& frame, unsigned id) {
    QToolBar* toolbar = frame.GetToolBar();
    for (QAction* action : toolbar->actions()) {
        if (!action->isSeparator() && action->toolTip() == CommandTooltip(id))
            return qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    }
    return nullptr;
}

// The button is not checked for null, so id must be a command on the toolbar.
void ClickToolbarButton(CMainFrame& frame, unsigned id) {
    QTest::mouseClick(ToolbarButton(frame, id), Qt::LeftButton);
}

// Copies the four floats, so a value taken before a drag can be compared with one taken after it.
std::vector<float> Orientation(CKavoView& view) {
    return {view.m_pTrackball->m_qRotation, view.m_pTrackball->m_qRotation + 4};
}

// The text must match in full, with the "&" of its mnemonic and any tab and shortcut. Submenus are
// not searched.
QAction* MenuItem(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

QStringList MenuOutline(const QList<QAction*>& actions) {
    QStringList outline;
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            outline << QStringLiteral("-");
        } else if (action->menu()) {
            // The submenu's entries are appended flat: a menu "A" with item "B" and a separator
            // gives "A>", "[", "B", "-", "]".
            outline << action->text() + QLatin1Char('>') << QStringLiteral("[")
                    << MenuOutline(action->menu()->actions()) << QStringLiteral("]");
        } else {
            outline << action->text();
        }
    }
    return outline;
}

// A click on a menu-bar entry opens its menu; one on a submenu item opens
// the submenu.
QMenu* OpenMenu(CMainFrame& frame, const QStringList& path) {
    QMenuBar* bar = frame.menuBar();
    QMenu* menu = nullptr;
    for (const QString& text : path) {
        QAction* item = nullptr;
        // The first text is looked up on the menu bar, each later one in the menu just opened.
        if (!menu) {
            for (QAction* top : bar->actions()) {
                if (top->text() == text) item = top;
            }
            if (!item || !item->menu()) return nullptr;
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              bar->actionGeometry(item).center());
        } else {
            item = MenuItem(menu, text);
            if (!item || !item->menu()) return nullptr;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(item).center());
        }
        menu = item->menu();
        // The next click needs this menu on screen. On failure the menus opened so far stay open,
        // and ChooseMenuItem closes them.
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return nullptr;
    }
    return menu;
}

// The active popup is the one opened last, so a submenu closes before its parent.
void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

bool ChooseMenuItem(CMainFrame& frame, const QStringList& path) {
    // All but the last text name menus. A path of one text or none opens no menu, so the answer is
    // false.
    QMenu* menu = OpenMenu(frame, path.mid(0, path.size() - 1));
    QAction* item = menu ? MenuItem(menu, path.last()) : nullptr;
    if (!item) {
        CloseMenus();
        return false;
    }
    // True means the click was sent; whether the item was enabled is not checked.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    return true;
}

}  // namespace apptest
