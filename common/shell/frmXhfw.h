#pragma once
// The range dialog of the frequency picks: all draws, an issue interval, or
// the newest N draws. Modal, no cancel: OK hides it and it keeps its entries
// and option for the next pick. The caller fills the interval boxes.

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace common {
inline namespace shell {

class frmXhfw : public QDialog {
    Q_OBJECT
public:
    // `title`: "frmXhfw" in zonepick, "检索设置" in digitpick.
    explicit frmXhfw(const QString& title, QWidget* parent = nullptr);
    ~frmXhfw() override;

    // The first and last stored issue into the interval boxes (0: left empty).
    void setIssueRange(std::int64_t first, std::int64_t last);

    // Leading digits of a box as a whole number: 0 when empty, at most INT32_MAX.
    static std::int32_t boxValue(const QString& text);
    // Keys the boxes take: the digits and the editing keys (Backspace,
    // Delete, arrows, Home, End). Anything else beeps.
    static bool acceptsKey(int key, const QString& text);

    // Which option is set: 0 all, 1 interval, 2 last draws.
    int selectedOption() const;

    std::int32_t XhLngMin = 0;
    std::int32_t XhLngMax = 0;
    std::int32_t XhlngQs = 100;

    std::array<QRadioButton*, 3> Option1{};
    std::array<QLineEdit*, 3> Text1{};
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 2> Label2{};
    QPushButton* Command1 = nullptr;

public slots:
    void Command1_Click();
    void Text1_Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace shell
}  // namespace common
