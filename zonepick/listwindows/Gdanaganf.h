#pragma once
// The six-number list window, one class shown as three forms: Gdanaganf
// (banker/drag), GAganf (every six-number set of the picks) and GAganfMb
// (the list as the last window left it). All three show the list `zuhef` of
// the user's working database, shared with the other windows on it; each
// window has its own grid model, view and keep mode, so closing one never
// takes another's rows away.

#include "zonepick/lists/sixnumber.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zonepick::listwindows {

enum class SixSource { BankerDrag, Generated, Recalled };

namespace six {

// The grid's rows: a run of the remaining bets by rank, read from the list
// as it stood when bound (rows never move under the user's eyes).
class SixListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Remaining bets of rank first .. first + count - 1 (clamped); with a
    // value header, column 7 shows `canshu` under it.
    void setRows(std::shared_ptr<const betlist::BetList> list, long long first, long long count,
                 const QString& valueHeader = {});
    void clear();
    long long idxAt(int row) const;
    QVariant cell(int row, int column) const;
    const std::shared_ptr<const betlist::BetList>& list() const { return list_; }
    long long firstRank() const { return first_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const betlist::BetList> list_;
    long long first_ = 0;
    int rows_ = 0;
    QString valueHeader_;
};

}  // namespace six

class Gdanaganf : public QWidget {
    Q_OBJECT
public:
    explicit Gdanaganf(SixSource source, QWidget* parent = nullptr);
    ~Gdanaganf() override;
    SixSource source() const { return source_; }
    static QString formName(SixSource source);

    // The load of the form's source: BuildSixNumberList,
    // BuildSixNumberSubsets or OpenRecalledSixNumberList.
    void Form_Load();
    void BuildSixNumberList();
    void BuildSixNumberSubsets();
    void OpenRecalledSixNumberList();

    // Shows every remaining bet and the cost; with a header, `canshu` too.
    void RefreshSixNumberList(const QString& header = {});

    // Handlers.
    void Command111_Click();  // ShowPage
    void CmdPrint_Click();    // PrintList
    void cmdQut_Click();
    void cmdRetn_Click();   // UndoLastFilter
    void Command1_Click();  // ResetAllFilters
    void Command2_Click();  // InvertAll
    void Command3_Click();  // InvertLastFilter
    void SetKeepMode(int Index);
    void Command6_Click();  // LoadFilterSettings
    void Command7_Click();  // SaveFilterSettings
    // A parameter filter (the MouseDown of its option button, any button).
    void runParamFilter(lists::six::SixParam m);
    void RunIntegratedFilter();                  // Option29
    void FilterNumbers(int Index);               // Option25
    void FilterHistorySameLevel(int level);      // 1..3: Option27, Option28, Option26
    void FilterKeepGroups();                     // Option30
    void FilterConflictGroups();                 // Option31
    static bool AcceptNumericKey(int KeyAscii);  // bound boxes
    static bool AcceptPageKey(int KeyAscii);     // page box

    // State.
    bool KeepMode = true;
    std::array<int, 10> EnteredNumbers{};
    QString NumberPattern;
    long long GeneratedCount = 0;
    // The page shown, 0 when every remaining bet is listed.
    long long shownPage() const { return shownPage_; }
    common::StoredList* storedList() const { return list_.get(); }
    six::SixListModel* gridModel() const { return model_; }

    // Controls by their design names.
    QTableView* MSFlexGrid1 = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton *Command111 = nullptr, *CmdPrint = nullptr, *cmdQut = nullptr, *Command1 = nullptr, *cmdRetn = nullptr,
                *Command2 = nullptr, *Command3 = nullptr, *Command6 = nullptr, *Command7 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    std::array<QRadioButton*, 2> Option37{};
    QRadioButton *Option21 = nullptr, *Option22 = nullptr;
    QComboBox *Combo2 = nullptr, *Combo1_20 = nullptr;
    std::array<QCheckBox*, lists::six::SixParamCount> Check1{};
    std::array<QRadioButton*, 3> Option25{};
    QRadioButton *Option26 = nullptr, *Option27 = nullptr, *Option28 = nullptr, *Option29 = nullptr,
                 *Option30 = nullptr, *Option31 = nullptr;
    // A parameter's option button and its bound boxes (0 lower, 1 upper).
    QRadioButton* paramOption(lists::six::SixParam m) const { return paramOptions_[size_t(m)]; }
    const std::array<QLineEdit*, 2>& paramBoxes(lists::six::SixParam m) const { return paramBoxes_[size_t(m)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    // Makes the sets the grid shows the rows the print command prints.
    void listRows();
    // Builds the list from `source` (confirming a very big one), then the
    // first page and the cost.
    void buildFrom(const betlist::Source& source);
    void showRows(long long firstRank, long long count, const QString& header);
    QString captionHead() const;
    lists::six::SixContext context() const;
    // Runs a command on the list with the wait cursor and the progress of a
    // long run; a failure is told and leaves the list as it was.
    bool runCommand(const std::function<betlist::CommandResult(betlist::BetList&, const betlist::Progress&)>& f);
    bool flagCommand(const std::function<betlist::CommandResult(common::StoredList&)>& f);
    void markBlue(QRadioButton* option, bool select);
    void runGroups(bool keep);
    void listChanged();

    SixSource source_;
    std::shared_ptr<common::StoredList> list_;
    six::SixListModel* model_ = nullptr;
    long long shownPage_ = 0;
    QString shownHeader_;
    bool shownAll_ = false;
    int ownCommands_ = 0;
    std::array<QRadioButton*, lists::six::SixParamCount> paramOptions_{};
    std::array<std::array<QLineEdit*, 2>, lists::six::SixParamCount> paramBoxes_{};
};

}  // namespace zonepick::listwindows
