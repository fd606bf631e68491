// Start-up of zonepick. The frame is a plain MDI window until the start-up and
// main windows take over.
#include "common/platform/apppaths.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zonepick"));
    plat::initAppFolder(QStringLiteral("ZONEPICK_HOME"), QStringLiteral("zonepick"));

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("zonepick"));
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 720);
    frame.show();
    return app.exec();
}
