#pragma once
// The profit report: the prize records of the signed-in user listed by date
// and time, one shown (a long one a part at a time), with previous/next, printing of the shown
// record (its selection when text is selected) and deletion of the ticked
// records or of all of them. Both programs show it on their own user folder.

#include "common/prize/prizerecords.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPrinter;
class QPushButton;
class QTextEdit;

namespace common::inline prize {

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
    QPushButton* Command7 = nullptr;  // the next part of a long record

    const PrizeRecordList& records() const { return records_; }

    void ListPrizeRecords();
    void List1_ItemCheck(int item);
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    // The print of Command4 on a given printer: the dialog (the selection
    // offered when text is selected), then the text. False when cancelled
    // or failed.
    bool printWith(QPrinter& printer);
    void DeleteCheckedPrizeRecords();  // Command6
    void DeleteAllPrizeRecords();      // Command5
    void Command3_Click();
    // Adds the next part of the shown record (also when the view is
    // scrolled to its end); false when it is all shown.
    bool ShowMoreOfRecord();

private:
    void build();
    void showRecord(int index);
    void fillList();

    void showRest();
    // What load() found of saves that failed, each in a message.
    void tellSaveFailures();

    PrizeRecordList records_;
    RecordText shownText_;
    bool filling_ = false;
};

// Shows the report on `userFolder`: application modal (zonepick) or not
// (digitpick); an open report is brought to the front.
frmYk* showProfitReport(const QString& userFolder, bool modal);

}  // namespace common::prize
