// Start-up of digitpick. The frame is a plain MDI window until the start-up and
// main windows take over.
#include "common/platform/apppaths.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("digitpick"));
    plat::initAppFolder(QStringLiteral("DIGITPICK_HOME"), QStringLiteral("digitpick"));

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("digitpick"));
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 720);
    frame.show();
    return app.exec();
}
