#pragma once
// The About window: the version, the system-information button and the link
// to the service site.

#include <QDialog>

class QLabel;
class QPushButton;

namespace zonepick::session {

// Major, minor and revision of this build.
struct ProgramVersion {
    int major = 1, minor = 0, revision = 0;
};
ProgramVersion programVersion();
// "版本 M.m.r"
QString versionLine(const ProgramVersion& v);

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    // Opens the window modeless, or brings an open one to the front.
    static frmAbout* showAbout();

    // No system-information tool on this platform: says so.
    void StartSysInfo();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Label7_Click();

    QLabel* lblVersion = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};

}  // namespace zonepick::session
