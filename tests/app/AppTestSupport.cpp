#include "AppTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTest>

#include "app/MainFrame.h"
#include "app/ViewWidget.h"
#include "lzs/LzsEncoder.h"
#include "render/KavoView.h"
#include "support/ModelDataBuilder.h"

namespace apptest {

std::vector<unsigned char> ModelFile(int objects)
{
    fixtures::ModelData model;
    for (int i = 0; i < objects; ++i) {
        fixtures::ObjectData object;
        object.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        fixtures::ColoredQuad quad;
        for (int corner = 0; corner < 4; ++corner)
            quad.corners[corner] = {corner, 255, 0, 0};
        object.coloredQuads = {quad};
        model.objects.push_back(object);
    }
    // A texture of scrambled indices keeps the file from expanding to more
    // than three times its length.
    fixtures::ImageData image;
    image.palettes.resize(1);
    image.widthField = 8;
    image.height = 32;
    uint32_t seed = 12345;
    for (int i = 0; i < 2 * image.widthField * image.height; ++i) {
        seed = seed * 1103515245u + 12345u;
        image.indexBytes.push_back(static_cast<uint8_t>(seed >> 24));
    }
    model.sections.push_back(fixtures::BuildImageSection(image));
    const std::vector<unsigned char> data = fixtures::BuildModelData(model);
    return MakeLzsFile(data.data(), data.size());
}

bool WriteFile(const QString& path, const std::vector<unsigned char>& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
               qint64(bytes.size());
}

MessageBoxRecorder::MessageBoxRecorder()
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxRecorder::Answer);
    m_timer.start(10);
}

void MessageBoxRecorder::Answer()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = int(box->buttons().size());
    seen.okIsTheButton = box->button(QMessageBox::Ok) != nullptr;
    boxes.append(seen);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

Sandbox::Sandbox()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
}

RunningApp::RunningApp(const QStringList& arguments) : m_pApp(std::make_unique<CKavoApp>())
{
    m_bStarted = m_pApp->InitInstance(arguments);
}

RunningApp::~RunningApp()
{
    m_pApp->ExitInstance();
}

CMainFrame& RunningApp::Frame()
{
    return *m_pApp->GetMainFrame();
}

CKavoView& RunningApp::View()
{
    return Frame().GetActiveView();
}

CViewWidget& RunningApp::ViewWidget()
{
    return *Frame().GetViewWidget();
}

CKavoDoc& RunningApp::Doc()
{
    return *m_pApp->GetDocument();
}

bool RunningApp::WaitShown()
{
    if (!m_pApp->GetMainFrame() || !QTest::qWaitForWindowExposed(&Frame()))
        return false;
    // Keys reach the window's accelerators only while it is the active window.
    Frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&Frame()))
        return false;
    return QTest::qWaitFor([this] { return ViewWidget().isValid(); });
}

}  // namespace apptest
