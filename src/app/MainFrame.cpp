#include "app/MainFrame.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <iterator>

#include "app/AppResources.h"
#include "app/KavoApp.h"
#include "app/Language.h"
#include "app/ViewWidget.h"
#include "platform/Strings.h"
#include "render/KavoView.h"

namespace {

// The toolbar bitmap's background colour shows the button face instead.
constexpr QRgb kBitmapBackground = qRgb(192, 192, 192);

QImage ButtonImage(const QImage& bitmap, int index) {
    QImage image = bitmap.copy(index * kToolbarImageSize, 0, kToolbarImageSize, kToolbarImageSize)
                       .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == kBitmapBackground) image.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return image;
}

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files.append(url.toLocalFile());
    }
    return files;
}

// Dropped files are taken as a copy, whatever the source proposes: a source
// told that its files were moved may delete them. A source that offers no
// copy is refused.
bool AcceptAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction) || LocalFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

CMainFrame::CMainFrame(CKavoApp& app, CKavoDoc& doc)
    : m_app(app), m_pViewWidget(new CViewWidget(this)) {
    // The caption is the document string's window title, whatever is loaded.
    setWindowTitle(DocString(DocField::WindowTitle));
    resize(kInitialWidth, kInitialHeight);
    // No menu offers to hide or move the toolbar.
    setContextMenuPolicy(Qt::PreventContextMenu);

    m_pView = std::make_unique<CKavoView>(doc, *m_pViewWidget);
    m_pViewWidget->Attach(m_pView.get());
    setCentralWidget(m_pViewWidget);
}

CMainFrame::~CMainFrame() { delete m_pViewWidget; }

int CMainFrame::OnCreate() {
    LoadMenu();
    LoadAccelerators();
    if (!LoadToolBar()) return -1;
    RetranslateUi();
    // Menu state is asked for when the program goes idle, and before a menu opens.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CMainFrame::UpdateCommandUI);
    return 0;
}

// Menus and items get their texts from RetranslateUi.
QMenu* CMainFrame::AddMenu(QWidget* parent, const char* text) {
    QMenu* menu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        menu = bar->addMenu(QString());
    else
        menu = static_cast<QMenu*>(parent)->addMenu(QString());
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    m_menuTexts.push_back({menu->menuAction(), text});
    return menu;
}

// The shortcut shown beside an item is part of its text after "\t"; the keys
// themselves are accelerators.
void CMainFrame::AddCommand(QMenu* menu, const char* text, unsigned id) {
    QAction* action = menu->addAction(QString());
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_commandActions.push_back({id, action, true});
    m_menuTexts.push_back({action, text});
}

void CMainFrame::AddLanguage(QMenu* menu, const char* name, Language language) {
    QAction* action = menu->addAction(QString());
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, language] {
        m_app.SetLanguage(language);
        RetranslateUi();  // a click on the language in use would clear its check mark
    });
    m_languageActions.push_back({language, action});
    m_menuTexts.push_back({action, name});
}

void CMainFrame::LoadMenu() {
    QMenuBar* bar = menuBar();

    QMenu* file = AddMenu(bar, str::kMenuFile);
    AddCommand(file, str::kMenuFileOpen, ID_FILE_OPEN);
    AddCommand(file, str::kMenuFileExport, ID_FILE_EXPORT);
    AddCommand(file, str::kMenuFileNext, ID_FILE_NEXT);
    AddCommand(file, str::kMenuFilePrev, ID_FILE_PREV);
    file->addSeparator();
    AddCommand(file, str::kMenuFileExit, ID_APP_EXIT);

    QMenu* render = AddMenu(bar, str::kMenuRender);
    AddCommand(render, str::kMenuWireframe, ID_RENDER_WIREFRAME);
    AddCommand(render, str::kMenuShading, ID_RENDER_SHADING);

    QMenu* option = AddMenu(bar, str::kMenuOption);
    AddCommand(option, str::kMenuSettings, ID_OPTION_SETTINGS);
    QMenu* size = AddMenu(option, str::kMenuWindowSize);
    AddCommand(size, str::kMenuSize320x240, ID_SIZE_320X240);
    AddCommand(size, str::kMenuSize320x320, ID_SIZE_320X320);
    AddCommand(size, str::kMenuSize512x512, ID_SIZE_512X512);
    AddCommand(size, str::kMenuSize640x480, ID_SIZE_640X480);
    AddCommand(option, str::kMenuDataInfo, ID_OPTION_DATAINFO);
    option->addSeparator();
    QMenu* language = AddMenu(option, str::kMenuLanguage);
    AddLanguage(language, str::kLanguageJapanese, Language::Japanese);
    AddLanguage(language, str::kLanguageEnglish, Language::English);

    QMenu* help = AddMenu(bar, str::kMenuHelp);
    AddCommand(help, str::kMenuAbout, ID_APP_ABOUT);
}

void CMainFrame::LoadAccelerators() {
    for (const Accelerator& accelerator : kAccelerators) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(accelerator.keys));
        action->setShortcutContext(Qt::WindowShortcut);
        const unsigned id = accelerator.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        addAction(action);
    }
}

bool CMainFrame::LoadToolBar() {
    const QImage bitmap = ToolbarBitmap();
    const int images =
        static_cast<int>(std::count_if(std::begin(kToolbarButtons), std::end(kToolbarButtons),
                                       [](unsigned id) { return id != kSeparator; }));
    if (bitmap.width() < images * kToolbarImageSize || bitmap.height() < kToolbarImageSize)
        return false;

    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar"));
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    m_wndToolBar->toggleViewAction()->setVisible(false);

    int image = 0;
    for (unsigned id : kToolbarButtons) {
        if (id == kSeparator) {
            m_wndToolBar->addSeparator();
            continue;
        }
        QAction* action = m_wndToolBar->addAction(
            QIcon(QPixmap::fromImage(ButtonImage(bitmap, image++))), QString());
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_wndToolBar->widgetForAction(action)->setFixedSize(kToolbarButtonSize, kToolbarButtonSize);
        m_commandActions.push_back({id, action, false});
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    return true;
}

void CMainFrame::RetranslateUi() {
    for (const MenuText& item : m_menuTexts) item.action->setText(Tr(item.text));
    for (const CommandAction& command : m_commandActions) {
        if (!command.showsCheck) command.action->setToolTip(CommandTooltip(command.id));
    }
    for (const LanguageAction& item : m_languageActions)
        item.action->setChecked(item.language == m_app.GetLanguage());
}

void CMainFrame::OnCommand(unsigned id) {
    if (!m_pViewWidget->ForwardCommand(id)) m_app.OnCommand(id);
}

// A command without an update handler in the menu or the toolbar is always
// available. An item without a check mark is not checkable, so the menu
// shows nothing beside it.
void CMainFrame::UpdateCommandUI() {
    for (const CommandAction& command : m_commandActions) {
        CCmdUI ui;
        if (!m_pView->OnUpdateCommand(command.id, ui)) m_app.OnUpdateCommand(command.id, ui);
        command.action->setEnabled(ui.enabled);
        if (command.showsCheck) {
            command.action->setCheckable(ui.checked);
            command.action->setChecked(ui.checked);
        }
    }
}

void CMainFrame::SetOuterSize(int width, int height) {
    const QSize border = frameGeometry().size() - geometry().size();
    resize(width - border.width(), height - border.height());
}

// Installing the other language's translations tells every window.
void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

// The frame's extent is known once the window is on screen, and may come a
// little later from the window manager.
void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_bShown) return;
    m_bShown = true;
    SetOuterSize(kInitialWidth, kInitialHeight);
    QTimer::singleShot(0, this, [this] { SetOuterSize(kInitialWidth, kInitialHeight); });
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) { AcceptAsCopy(event); }

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) { AcceptAsCopy(event); }

// The dropped files open one after another once the drop is over; the last
// one stays loaded.
void CMainFrame::dropEvent(QDropEvent* event) {
    if (!AcceptAsCopy(event)) return;
    const QStringList files = LocalFiles(event->mimeData());
    activateWindow();
    QTimer::singleShot(0, this, [this, files] {
        for (const QString& file : files) m_app.OpenDocumentFile(file);
    });
}
