#pragma once
// The password dialog of both programs: modal, hidden rather than closed, and
// a fresh start on every showing (no earlier success, no earlier text).

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace common {
inline namespace shell {

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // The one dialog of the process, created on first use.
    static frmLogin& instance();

    // Shows the dialog modal against the stored value `strPword` (a digest or
    // a legacy plain password) and returns LoginSucceeded.
    bool ask(const QString& strPword);

    // What the user typed at the last successful OK (for a rehash).
    QString acceptedText() const { return accepted_; }

    bool LoginSucceeded = false;

    std::array<QLabel*, 2> lblLabels{};
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;  // Esc and the close box count as Cancel

private:
    QString strPword_;
    QString accepted_;
};

}  // namespace shell
}  // namespace common
