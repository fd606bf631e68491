#pragma once
// Print preview of the purchase sheet Print.txt: print (the selection when
// text is selected), font and background colour, copy of the whole text.

#include <QColor>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QPrinter;
class QPushButton;
class QTextEdit;

namespace common {
inline namespace base {

class frmPrint : public QWidget {
    Q_OBJECT
public:
    // Loads the given file (a missing or unreadable file leaves the box empty).
    explicit frmPrint(const QString& path, QWidget* parent = nullptr);
    // Shows the file anew (a sheet printed again while the window is open).
    void reload(const QString& path);

    QTextEdit* RichTextBox1 = nullptr;
    QPushButton* Command1 = nullptr;  // print
    QPushButton* Command3 = nullptr;  // font
    QPushButton* Command2 = nullptr;  // close
    QMenu* mnuContl = nullptr;
    QAction* mnuCopy = nullptr;

    // Prints the selection when text is selected, else the whole text.
    bool printTo(QPrinter& printer) const;
    // What Command1 does on a given printer: the printer dialog (with the
    // selection as the range when text is selected), then printTo.
    bool printWith(QPrinter& printer);
    QColor backgroundColour() const;
    void setBackgroundColour(const QColor& colour);

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void mnuCopy_Click();

private:
    void build();
    void Form_Load(const QString& path);
    void RichTextBox1_MouseUp(const QPoint& pos);
};

}  // namespace base
}  // namespace common
