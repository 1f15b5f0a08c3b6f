// The application: start-up, the single document with its frame and view,
// the application's commands (About, New, Open, Export, Next and Previous
// File, Exit), the interface language, the recent-file list and the services
// the document asks of the window system.
#pragma once

#include <QString>
#include <memory>

#include "app/FolderBrowser.h"
#include "app/Language.h"
#include "app/RecentFileList.h"
#include "platform/Host.h"
#include "platform/Message.h"

class CKavoDoc;
class CMainFrame;
struct CCmdUI;

class CKavoApp : public IDocHost {
public:
    // Installs the message box as the program's message sink, and the
    // string table's translation as its message translator.
    CKavoApp();
    ~CKavoApp() override;
    CKavoApp(const CKavoApp&) = delete;
    CKavoApp& operator=(const CKavoApp&) = delete;

    // arguments: the command line without the program's name. False when
    // the program is to end at once.
    bool InitInstance(const QStringList& arguments);
    // Destroys the frame (view window, view) and the document, then writes
    // the recent-file list back.
    void ExitInstance();

    // The application's commands and their update handlers; false for any other.
    bool OnCommand(unsigned id);
    bool OnUpdateCommand(unsigned id, CCmdUI& ui);

    // Opens path as File Open does. The file already loaded is not loaded
    // again; the window only comes forward. False when the open failed.
    bool OpenDocumentFile(const QString& path, bool makeVisible = true);

    // Switches the whole interface to language at once and keeps the choice
    // in the profile file for the next start.
    void SetLanguage(Language language);
    Language GetLanguage() const { return m_translations.Current(); }

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CKavoDoc* GetDocument() const { return m_pDoc.get(); }
    const QString& GetPathName() const { return m_strPathName; }
    const CRecentFileList& GetRecentFiles() const { return m_recentFiles; }

    // The profile file: named after the executable, extension ".INI", in the
    // user's configuration folder.
    static QString ProfilePath();

    // IDocHost.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool GetTempPath(std::string& path) override;

private:
    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFileExport();
    void OnFileBrowse(int step);
    void OnAppExit();
    // The document template: the document, the frame and the view. False
    // after the message when the frame cannot be made.
    bool CreateDocumentWindow();
    void InitialUpdateFrame(bool makeVisible);

    std::unique_ptr<CKavoDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    QString m_strPathName;  // the document's full path; empty for a new document
    CRecentFileList m_recentFiles;
    CFolderBrowser m_browser;
    CTranslations m_translations;
    MessageSink m_previousSink;
    MessageTranslator m_previousTranslator;
};
