// The main frame: a 320 x 320 window captioned "KAVO" with the menu, the
// accelerators and a fixed toolbar along the top, around the view's window.
// No status bar. Its texts follow the interface language as it changes.
//
// Palette notifications: the toolkit draws only on true-colour surfaces, so
// activating the frame or another window's palette change leaves the view
// no palette to realise, and the frame has no palette handlers.
#pragma once

#include <QMainWindow>
#include <memory>
#include <vector>

#include "app/Language.h"

class CKavoApp;
class CKavoDoc;
class CKavoView;
class CViewWidget;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 320;  // outer size, frame included
    static constexpr int kInitialHeight = 320;

    CMainFrame(CKavoApp& app, CKavoDoc& doc);
    // The view's window goes first, then the view, then the frame.
    ~CMainFrame() override;

    // Menu, accelerators and toolbar; -1 when the toolbar cannot be made.
    int OnCreate();

    // Offers a command to the view, then to the application; the document
    // and the frame handle none. Commands nobody handles do nothing.
    void OnCommand(unsigned id);
    // Sets the menu items and toolbar buttons from the update handlers, the
    // view's first, then the application's.
    void UpdateCommandUI();

    // Resizes the window so that its outer size, the window system's border
    // included, is width x height.
    void SetOuterSize(int width, int height);

    CKavoView& GetActiveView() { return *m_pView; }
    CViewWidget* GetViewWidget() { return m_pViewWidget; }
    QToolBar* GetToolBar() { return m_wndToolBar; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct CommandAction {
        unsigned id;
        QAction* action;
        bool showsCheck;  // menu items show check marks; toolbar buttons never look pressed
    };

    // A menu or menu item and its text in the string table.
    struct MenuText {
        QAction* action;
        const char* text;
    };
    struct LanguageAction {
        Language language;
        QAction* action;
    };

    QMenu* AddMenu(QWidget* parent, const char* text);
    void AddCommand(QMenu* menu, const char* text, unsigned id);
    void AddLanguage(QMenu* menu, const char* name, Language language);
    void LoadMenu();
    void LoadAccelerators();
    bool LoadToolBar();
    // Menu texts and tooltips in the current language, the current one
    // checked in the language submenu.
    void RetranslateUi();

    CKavoApp& m_app;
    CViewWidget* m_pViewWidget;  // a child window
    std::unique_ptr<CKavoView> m_pView;
    QToolBar* m_wndToolBar = nullptr;
    std::vector<CommandAction> m_commandActions;
    std::vector<MenuText> m_menuTexts;
    std::vector<LanguageAction> m_languageActions;
    bool m_bShown = false;
};
