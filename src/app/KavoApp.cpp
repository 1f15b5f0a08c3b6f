#include "app/KavoApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QStandardPaths>

#include "app/AboutDlg.h"
#include "app/AppResources.h"
#include "app/CommandLine.h"
#include "app/DialogUnits.h"
#include "app/ExportDialog.h"
#include "app/MainFrame.h"
#include "app/PathNames.h"
#include "app/ProfileFile.h"
#include "app/ViewWidget.h"
#include "doc/KavoDoc.h"
#include "export/ModelExport.h"
#include "export/OutputFile.h"
#include "platform/CommandIds.h"
#include "platform/Strings.h"
#include "render/KavoView.h"

namespace {

// The interface language's place in the profile file.
const QString kSettingsSection = QStringLiteral("Settings");
const QString kLanguageKey = QStringLiteral("Language");

// Every message: the warning icon, the application title and one OK button.
void ShowMessageBox(const std::string& text, QWidget* owner) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(str::kAppTitle),
                    QString::fromStdString(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The open dialog's patterns: "*" followed by the document string's
// extension, in either case; "*.*" means every file.
QStringList FilterPatterns(int filter) {
    if (filter != 0) return {QStringLiteral("*")};
    QString pattern = QStringLiteral("*.");
    for (const QChar c : DocString(DocField::FilterExt).mid(1))
        pattern += QStringLiteral("[%1%2]").arg(c.toLower()).arg(c.toUpper());
    return {pattern};
}

}  // namespace

CKavoApp::CKavoApp() {
    Q_INIT_RESOURCE(kavo);
    QApplication::setWindowIcon(MainIcon());
    QApplication::setFont(DialogFont());
    // The box belongs to the main window once that is on screen.
    m_previousSink = SetMessageSink([this](const std::string& text) {
        CMainFrame* frame = m_pMainFrame.get();
        ShowMessageBox(text, frame && frame->isVisible() ? frame : nullptr);
    });
    m_previousTranslator = SetMessageTranslator(
        [](const std::string& text) { return Tr(text.c_str()).toStdString(); });
}

CKavoApp::~CKavoApp() {
    m_pMainFrame.reset();
    m_pDoc.reset();
    SetMessageTranslator(std::move(m_previousTranslator));
    SetMessageSink(std::move(m_previousSink));
}

bool CKavoApp::InitInstance(const QStringList& arguments) {
    // The dialogs' three-dimensional look is the toolkit's own style.
    // The profile settings: the recent-file list of 4 entries and the
    // language, which the command line may choose for this run instead.
    const CProfileFile profile(ProfilePath());
    m_recentFiles.ReadList(profile);
    const CCommandLineInfo line = ParseCommandLine(arguments);
    std::optional<Language> language = LanguageFromCode(line.m_strLanguage);
    if (!language) language = LanguageFromCode(profile.ReadString(kSettingsSection, kLanguageKey));
    m_translations.Install(language.value_or(Language::Japanese));
    // The document template binds CKavoDoc, CMainFrame and CKavoView
    // (CreateDocumentWindow). The shell association is the installed desktop
    // entry, which starts one program for each file it opens.
    switch (line.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            if (!CreateDocumentWindow()) return false;
            OnFileNew();
            break;
        case CCommandLineInfo::FileOpen:
            if (!OpenDocumentFile(line.m_strFileName)) return false;
            break;
        case CCommandLineInfo::FilePrint:
        case CCommandLineInfo::FilePrintTo:
            // Loaded in a hidden window; printing has no handler, and the program ends.
            if (!line.m_strFileName.isEmpty()) OpenDocumentFile(line.m_strFileName, false);
            return false;
    }
    m_pMainFrame->setAcceptDrops(true);
    return true;
}

void CKavoApp::ExitInstance() {
    m_pMainFrame.reset();
    m_pDoc.reset();
    m_recentFiles.WriteList(CProfileFile(ProfilePath()));
}

void CKavoApp::SetLanguage(Language language) {
    if (language == m_translations.Current()) return;
    m_translations.Install(language);
    CProfileFile(ProfilePath()).WriteString(kSettingsSection, kLanguageKey, LanguageCode(language));
}

QString CKavoApp::ProfilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return folder + QLatin1Char('/') + name + QStringLiteral(".INI");
}

bool CKavoApp::OnCommand(unsigned id) {
    switch (id) {
        case ID_APP_ABOUT:
            OnAppAbout();
            return true;
        case ID_FILE_NEW:
            OnFileNew();
            return true;
        case ID_FILE_OPEN:
            OnFileOpen();
            return true;
        case ID_FILE_EXPORT:
            OnFileExport();
            return true;
        case ID_FILE_NEXT:
            OnFileBrowse(1);
            return true;
        case ID_FILE_PREV:
            OnFileBrowse(-1);
            return true;
        case ID_APP_EXIT:
            OnAppExit();
            return true;
        default:
            return false;
    }
}

bool CKavoApp::OnUpdateCommand(unsigned id, CCmdUI& ui) {
    switch (id) {
        case ID_FILE_EXPORT:
            ui.enabled = m_pDoc && m_pDoc->m_bModelLoaded;
            return true;
        case ID_FILE_NEXT:
        case ID_FILE_PREV:
            ui.enabled = !m_strPathName.isEmpty() && m_browser.HasNeighbour();
            return true;
        default:
            return false;
    }
}

void CKavoApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainFrame.get());
    dialog.exec();
}

// The one document is reused: it keeps its model set, and the view's first
// update returns to the first model.
void CKavoApp::OnFileNew() {
    if (!m_pDoc->OnNewDocument()) return;
    m_strPathName.clear();
    m_browser.SetPosition(QString());
    InitialUpdateFrame(true);
}

void CKavoApp::OnFileOpen() {
    QFileDialog dialog(m_pMainFrame.get(), Tr(str::kOpenDialogTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({DocString(DocField::FilterName), Tr(str::kAllFilesFilter)});
    dialog.setDefaultSuffix(DocString(DocField::FilterExt).mid(1));

    // The filters' names keep their texts; what they match is set here.
    auto* model = dialog.findChild<QFileSystemModel*>();
    const auto applyPatterns = [&dialog, model](const QString& filter) {
        if (model) model->setNameFilters(FilterPatterns(dialog.nameFilters().indexOf(filter)));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyPatterns);
    applyPatterns(dialog.selectedNameFilter());

    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenDocumentFile(dialog.selectedFiles().first());
}

// The model on screen, drawn as the view's settings draw it, into the file
// the user names. Nothing on screen changes; a failure says why.
void CKavoApp::OnFileExport() {
    if (!m_pDoc->m_bModelLoaded) return;
    const CKavoView& view = m_pMainFrame->GetActiveView();
    const QString name = QFile::decodeName(m_pDoc->m_strFileName.c_str());
    const QString folder =
        m_strPathName.isEmpty() ? QString() : QFileInfo(m_strPathName).absolutePath();
    const std::optional<ExportChoice> choice =
        AskExportPath(m_pMainFrame.get(), folder, QFileInfo(name).completeBaseName());
    if (!choice) return;

    QString error;
    if (!m_strPathName.isEmpty() && IsSameFile(m_strPathName, choice->path)) {
        error = choice->path + QStringLiteral(": ") + Tr(str::kExportOverModelFile);
    } else {
        const ExportSettings settings{view.m_bFlatShading != 0, view.m_bLinearFilter != 0};
        BeginWaitCursor();
        const bool written =
            ExportModelSet(*m_pDoc->m_pModelSet, settings, choice->format, choice->path,
                           static_cast<uint32_t>(view.m_nCurrentModel), &error);
        EndWaitCursor();
        if (written) return;
    }
    ShowMessage(str::kExportFailed, error.toStdString());
}

// The next or previous model file of the folder as it is now, opened as File
// Open opens a file. The next press goes on from the file tried, whether its
// open succeeded or not.
void CKavoApp::OnFileBrowse(int step) {
    if (m_strPathName.isEmpty()) return;
    const QString file = m_browser.Neighbour(step);
    if (file.isEmpty()) return;
    OpenDocumentFile(file);
    m_browser.SetPosition(FullPath(file));
}

void CKavoApp::OnAppExit() { m_pMainFrame->close(); }

bool CKavoApp::CreateDocumentWindow() {
    auto doc = std::make_unique<CKavoDoc>(*this);
    auto frame = std::make_unique<CMainFrame>(*this, *doc);
    if (frame->OnCreate() != 0) {
        ShowMessage(str::kNewDocFailed);
        return false;
    }
    m_pDoc = std::move(doc);
    m_pMainFrame = std::move(frame);
    return true;
}

bool CKavoApp::OpenDocumentFile(const QString& path, bool makeVisible) {
    const QString fullPath = FullPath(path);
    if (m_pMainFrame && !m_strPathName.isEmpty() && IsSamePath(m_strPathName, fullPath)) {
        m_pMainFrame->raise();
        m_pMainFrame->activateWindow();
        m_browser.SetPosition(m_strPathName);
        return true;
    }
    if (!m_pMainFrame && !CreateDocumentWindow()) return false;
    if (!m_pDoc->OnOpenDocument(QFile::encodeName(fullPath).toStdString()))
        return false;  // the document has told the user why
    m_strPathName = fullPath;
    m_browser.SetPosition(fullPath);
    m_recentFiles.Add(fullPath);
    InitialUpdateFrame(makeVisible);
    return true;
}

// The view's first update, and the whole view marked for repainting.
void CKavoApp::InitialUpdateFrame(bool makeVisible) {
    m_pMainFrame->GetActiveView().OnInitialUpdate();
    m_pMainFrame->GetViewWidget()->update();
    if (makeVisible && !m_pMainFrame->isVisible()) m_pMainFrame->show();
}

void CKavoApp::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void CKavoApp::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

bool CKavoApp::GetTempPath(std::string& path) {
    const QString folder = QDir::tempPath();
    if (!QFileInfo(folder).isDir()) return false;
    path = QFile::encodeName(QDir::toNativeSeparators(folder) + QLatin1Char('/')).toStdString();
    return true;
}
