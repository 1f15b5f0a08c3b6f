#include <QApplication>
#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>

#include "app/KavoApp.h"

namespace {

// The toolkit's words about its platform plugin while the application object
// is made: held back, and shown once the window system has been reached.
struct PlatformMessage {
    QtMsgType type;
    const char* category;  // a category's name lives as long as the program
    QString text;
};
QList<PlatformMessage> g_platformMessages;
QtMessageHandler g_previousHandler = nullptr;

// A platform named in the environment or on the command line may need no display.
bool NamesPlatform(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0) return true;
    }
    return false;
}

// Instead of the toolkit's abort when no window system can be reached: one
// line on standard error with the first reason it gave, and status 1.
void OnStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool platform = context.category && qstrncmp(context.category, "qt.qpa.", 7) == 0;
    if (type != QtFatalMsg) {
        if (platform)
            g_platformMessages.append({type, context.category, message});
        else
            g_previousHandler(type, context, message);
        return;
    }
    const QString reason = g_platformMessages.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0)
                                                        : g_platformMessages.first().text;
    std::fprintf(stderr, "kavo: %s\n", reason.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (!NamesPlatform(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs(
            "kavo: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)\n",
            stderr);
        return 1;
    }
    g_previousHandler = qInstallMessageHandler(OnStartupMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    for (const PlatformMessage& held : g_platformMessages)
        g_previousHandler(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category),
                          held.text);

    CKavoApp app;
    const bool run = app.InitInstance(QApplication::arguments().mid(1));
    const int result = run ? application.exec() : 1;
    app.ExitInstance();
    return result;
}
