#pragma once
// The profit report: the prize records of the signed-in user listed by date
// and time, one shown (a long one a page at a time below its figures), with
// previous/next, printing of the shown record (its selection when text is
// selected) and deletion of the ticked records or of all of them. Both
// programs show it on their own user folder.

#include "common/prize/prizerecords.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPrinter;
class QPushButton;
class QTextEdit;

namespace common {
inline namespace prize {

class frmYk : public QDialog {
    Q_OBJECT
public:
    // The report on the records of `userFolder` (its `duijiang` folder).
    explicit frmYk(const QString& userFolder, QWidget* parent = nullptr);

    QTextEdit* RichTextBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;  // previous
    QPushButton* Command2 = nullptr;  // next
    QPushButton* Command6 = nullptr;  // delete ticked
    QPushButton* Command5 = nullptr;  // delete all
    QPushButton* Command4 = nullptr;  // print
    QPushButton* Command3 = nullptr;  // close
    QPushButton* Command7 = nullptr;  // the next page of a long record
    QPushButton* Command8 = nullptr;  // its page before
    QLabel* Label2 = nullptr;         // which page is shown

    const PrizeRecordList& records() const { return records_; }

    void ListPrizeRecords();
    void List1_ItemCheck(int item);
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    // The print of Command4 on a given printer: the dialog (the selection
    // offered when text is selected), then the text: the selection, or the
    // whole record read a page at a time under the wait cursor and, past a
    // second, a progress dialog with Cancel. False when cancelled or failed.
    bool printWith(QPrinter& printer);
    void DeleteCheckedPrizeRecords();  // Command6
    void DeleteAllPrizeRecords();      // Command5
    void Command3_Click();
    // Shows the next page of the shown record (Command7), or the page before
    // (Command8); false when there is none.
    bool ShowMoreOfRecord();
    bool ShowEarlierOfRecord();
    const RecordText& shownRecord() const { return shownText_; }

private:
    void build();
    void showRecord(int index);
    void fillList();

    void showPage();
    // What load() found of saves that failed, each in a message.
    void tellSaveFailures();

    PrizeRecordList records_;
    RecordText shownText_;
    bool filling_ = false;
};

// Shows the report on `userFolder`: application modal (zonepick) or not
// (digitpick); an open report is brought to the front.
frmYk* showProfitReport(const QString& userFolder, bool modal);

}  // namespace prize
}  // namespace common
