#include <QApplication>

#include "app/KavoApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CKavoApp app;
    const bool run = app.InitInstance(QApplication::arguments().mid(1));
    const int result = run ? application.exec() : 1;
    app.ExitInstance();
    return result;
}
