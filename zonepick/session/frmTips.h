#pragma once
// The usage-notes window: one note of Newuser.TXT at a time.

#include "zonepick/session/tipcursor.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace zonepick::session {

class frmTips : public QWidget {
    Q_OBJECT
public:
    explicit frmTips(QWidget* parent = nullptr);
    // The one window of the process; the notes file is read when it is made.
    static frmTips& instance();

    // Reads the notes; false (nothing read) for an empty path or a missing file.
    bool LoadTips(const QString& sFile);
    void DisplayCurrentTip();
    void NextTip();
    void PreviousTip();

    void cmdNextTip_Click();
    void cmdLastTip_Click();
    void cmdOK_Click();

    TipCursor tips;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdLastTip = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QPushButton* cmdOK = nullptr;

    static QString missingFileText();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void setCounter();
    bool loaded_ = false;
};

}  // namespace zonepick::session
