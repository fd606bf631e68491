#pragma once
// The digit list window: one stored bet list of the user's working database
// (`zuhe`, `zuheRead` or `zuheMoban`, by its ListSource), shown through a grid
// model that reads the rows straight from the list. The list object is shared
// with every other window on it (a change by one is seen by all); the grid,
// its view and the keep mode belong to this window alone. The same class
// serves the four windows GAgan, GAganMb, GAganRead and GAganZhMb.

#include "common/betlist/alias.h"
#include "common/betlist/betlist.h"
#include "common/platform/alias.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/templatesteps.h"
#include "digitpick/lists/digitlist.h"
#include "digitpick/lists/listwindowstate.h"
#include "digitpick/state/paramrows.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTableView;
class QVBoxLayout;

namespace common::platform {
class Database;
class Recordset;
}  // namespace common::platform

namespace common::betlist {
class ListModel;
}

namespace common {
inline namespace filters {
class TemplateBrowser;
}  // namespace filters
}  // namespace common

namespace digitpick::listwindows {

// The template step kinds, by the names the window's handlers use.
using filters::FilterStepKind;
using enum filters::FilterStepKind;

class GAgan : public QWidget, private filters::StepExecutors {
    Q_OBJECT
public:
    explicit GAgan(lists::ListSource source = lists::ListSource::Generated, QWidget* parent = nullptr);
    ~GAgan() override;

    // Creation: the window's own connection to the working database (made
    // from the template when the file is missing), the named filter settings
    // and the filter template. False when the database cannot be opened; the
    // user has been told and the window must not show.
    bool Form_Initialize();
    // BuildGeneratedList for GAgan, OpenRecalledList for the others.
    void Form_Load();
    void Form_Unload();
    bool initialized() const { return db_ != nullptr; }
    // After the load: false when a build of the generated list did not land
    // and there is no earlier list to show; the user has been told, and the
    // window goes rather than showing an empty list.
    bool hasListToShow() const { return hasListToShow_; }

    void BuildGeneratedList();
    void OpenRecalledList();

    // Every remaining bet, with the parameter column under `header` (xianshi)
    // or without it (xianshijb); the caption counts them.
    void xianshi(const QString& header = {});
    void xianshijb();

    // Handlers.
    void Command111_Click();             // ShowPage
    void Text1_KeyPress(int& KeyAscii);  // the page box's keys
    void MSFlexGrid1_DblClick(int row);  // ToggleManualDelete
    void Command1_Click();               // ResetAllFilters
    void cmdRetn_Click();                // UndoLastFilter
    void Command2_MouseUp(int Button);   // InvertAll (Button 2 records a step)
    void Command3_MouseUp(int Button);   // InvertLastFilter (Button 2 records a step)
    void CmdPrint_Click();               // PrintList
    void cmdAdmb_Click();                // AddToGroupTemplate, ClearGroupTemplate in GAganZhMb
    void AddToGroupTemplate();
    void ClearGroupTemplate();
    void mnuAdf_Click();            // AppendTemplateStep
    void ShowTemplateStep();        // Change of HScroll1
    void ReplayTemplate();          // Command9
    void DeleteLastTemplateStep();  // Command5
    void ClearTemplate();           // Command4
    void Command7_Click();          // SaveFilterSettings
    void Command6_Click();          // LoadFilterSettings
    // 保留 / 排除 set KeepMode; 否 asks once whether the free order is meant.
    void Option1_MouseUp(int Index);
    void OptCz_Click(int Index);    // ShowFilterPanel
    void SelectMinMaxMode();        // Option22: the bound pairs
    void SelectMostProbableMode();  // Option36 selected: the value lists (Frame10)
    void LeaveMostProbableMode();   // Option36 loses the focus
    // A period picked in chooser Index fills its row (every row for 20) from
    // the history: the bound pairs, or the value lists in the most-probable mode.
    void ComputeParamBounds(int Index);
    // RunIntegratedFilter: the ticked members at once; Button 2 records the step.
    void Option29_MouseDown(int Button);
    // The option button of parameter row k (0..ParamRows - 1): its member runs, with any
    // mouse button and recording nothing; selecting the option by keyboard
    // runs nothing.
    void ParamOption_MouseDown(int k);

    // The filter panel as plain data, and back: the bounds mode, every row's
    // bound pair and value list, the ticks, AND/OR and keep/exclude. Writing
    // shows the mode's boxes and sets KeepMode to the keep/exclude shown.
    filters::FilterSettings filterSettings() const;
    void setFilterSettings(const filters::FilterSettings& s);

    // The filters of 超级过滤 (GAgan_superfilters.cpp): the MouseDown of an
    // option asks, then records a step (Button 2) or runs its executor; the
    // template replay runs the executors with the recorded answers.
    void AskHistoryParity(int Button);               // Option2
    void AskHistorySameLevel1(int Button);           // Option27
    void AskHistorySameLevel2(int Button);           // Option28
    void AskHistorySameLevel3(int Button);           // Option26
    void AskHistorySameLevel4(int Button);           // Option5
    void AskHistorySameLevel5(int Button);           // Option6
    void AskHistorySameLevel6(int Button);           // Option7
    void Option25_MouseDown(int Index, int Button);  // AskNumberFilter
    void AskConflictGroups(int Button);              // Option3
    void AskKeepGroups(int Button);                  // Option4
    void Option2up();
    void Option27up();
    void Option28up();
    void Option26up();
    void Option5up();
    void Option6up();
    void Option7up();
    void Option25up(int Index);
    void Option3up();
    void Option4up();
    // Where the last position filter's window of draws began.
    std::int32_t HistoryStartIssue = 0;

    // Plain state of the window.
    QString ListTable;
    int PositionCount = 5;
    // Keep (true) or exclude (false) for the parameter filters; 保留 at every opening.
    bool KeepMode = true;
    // The record of this form that outlives the window (listwindowstate.h).
    std::shared_ptr<lists::DigitListWindowState> st;
    std::unique_ptr<plat::Recordset> CanshuRecordset;
    std::unique_ptr<plat::Recordset> TemplateSteps;

    plat::Database* database() const { return db_.get(); }
    common::StoredList* storedList() const { return list_.get(); }
    betlist::ListModel* gridModel() const { return model_; }
    // What the print command prints: the view last bound, or every remaining
    // bet after a bet was removed or restored by hand.
    const betlist::BetList::View& listedView() const { return listed_; }

    // ---- controls, by their design names
    QTableView* MSFlexGrid1 = nullptr;
    QGroupBox* Frame8 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QGroupBox*, 2> Frame7{};
    QScrollBar* HScroll1 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command9 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command111 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdRetn = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* cmdAdmb = nullptr;
    // Option column.
    QGroupBox* Frame3 = nullptr;  // 超级过滤: the history and keep/conflict filters go here
    QVBoxLayout* Frame3Layout = nullptr;
    QRadioButton* Option29 = nullptr;
    std::array<QRadioButton*, 2> OptCz{};
    QGroupBox* Frame11 = nullptr;
    std::array<QRadioButton*, 4> Option1{};  // 0 保留, 1 排除, 2 是, 3 否
    QGroupBox* Frame6 = nullptr;
    std::array<QRadioButton*, 2> Option37{};
    std::array<QGroupBox*, 2> Frame4{};
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option22 = nullptr;
    QRadioButton* Option36 = nullptr;
    std::array<QLabel*, 2> Label14{};
    // Filter, bounds and chooser columns: one row per parameter filter.
    QStackedWidget* Frame2 = nullptr;       // page 0 the option buttons, page 1 the tick boxes
    QStackedWidget* FrameBounds = nullptr;  // page 0 Frame9 (bound pairs), page 1 Frame10 (N and lists)
    QWidget* Frame9 = nullptr;
    QWidget* Frame10 = nullptr;
    QRadioButton *OptSh = nullptr, *OptDs = nullptr, *OptJs = nullptr, *OptLt = nullptr, *OptLs = nullptr,
                 *OptNs = nullptr, *OptSzgs = nullptr, *OptAcz = nullptr, *OptCsq = nullptr, *OptThs = nullptr,
                 *OptZf = nullptr, *OptJot = nullptr, *OptDxt = nullptr, *OptSjt = nullptr;
    std::array<QRadioButton*, 7> OptW{};
    std::array<QRadioButton*, 5> Opt5c{};
    std::array<QRadioButton*, 3> Opt3c{};
    std::array<QCheckBox*, state::DigitParamCount> Check1{};
    // A chooser a row, and the one of all rows (state::AllRowsChooser).
    std::array<QComboBox*, state::DigitParamCount + 1> Combo1{};
    std::array<QLineEdit*, 4> txtSh{}, txtDS{}, txtJs{}, txtLt{}, txtLs{}, txtNs{}, txtSzgs{}, txtAcz{}, txtCsq{},
        txtThs{}, txtZf{}, txtCjo{}, txtCdx{}, txtCsj{};
    std::array<QLineEdit*, 28> txtW{};
    std::array<QLineEdit*, 20> txt5c{};
    std::array<QLineEdit*, 12> txt3c{};
    QMenu* mnuAdm = nullptr;
    QAction* mnuAdf = nullptr;
    QRadioButton *Option2 = nullptr, *Option27 = nullptr, *Option28 = nullptr, *Option26 = nullptr, *Option5 = nullptr,
                 *Option6 = nullptr, *Option7 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    std::array<QRadioButton*, 3> Option25{};

    // One parameter row: its option button, tick box, chooser and boxes.
    struct ParamRow {
        QRadioButton* option = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* chooser = nullptr;
        QLineEdit* lower = nullptr;
        QLineEdit* upper = nullptr;
        QLineEdit* count = nullptr;  // N: how many most probable values
        QLineEdit* values = nullptr;
        QString column;  // the history column of fig
    };
    const ParamRow& paramRow(int k) const { return rows_[size_t(k)]; }
    static constexpr int ParamRows = state::DigitParamCount;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The parameter rows' boxes take digits, point, blank and Backspace only.
    bool paramBoxKeyPress(QObject* watched, QEvent* event);
    // A mouse press on a row's option button, any button, runs its member.
    bool paramOptionPress(QObject* watched, QEvent* event);
    void connectParamRows();
    void buildUi();
    void buildParamRows(QWidget* filters, QWidget* choosers);
    // The choosers' periods and every row's bounds and value list from the whole history.
    void fillParamBoxes();
    void resetControls();
    // Binds the grid to a view of the list as it stands now, with `headers`;
    // with no list the grid is empty.
    void bindView(const betlist::BetList::View& view, bool withValue, const QStringList& headers);
    // The bets the window lists from now on, published as the shown bets.
    void setListed(const betlist::BetList::View& view);
    // The page a load shows: the first that holds a remaining bet, its
    // number in the page box.
    void showOpeningPage();
    void sizeColumns();
    // Reads the stored list when it is not in memory yet, and tells what
    // could not be read; false when there is no list.
    bool readList();
    void tellNotice(common::StoredList& l);
    void listChanged();
    bool runFlagOp(lists::FlagOp op);
    // Tells a failed list command; true when it landed.
    bool commandLanded(const betlist::CommandResult& r, const QString& what);
    // The step's own columns go into the row the menu adds, so a menu
    // closed without its item writes nothing.
    void RecordStep(int kind, const QVariantMap& columns = {});
    // The filter template (GAgan_templates.cpp).
    void connectTemplateControls();
    // After the window's connection is open: the browser follows the bar.
    void startTemplateBrowser();
    filters::StepCaptions stepCaptions() const;
    // The label for step `idx`, nothing taken into the window.
    void describeTemplateStep(long long idx);
    // A number or group step's order option, set as values (no handler runs).
    void takeOrderOption(const filters::FilterStep& step);
    // What the left button of a step's control does, with the recorded answers.
    void replayIntegrated(const filters::FilterStep& step) override;
    void replayInvertLast() override;
    void replayInvertAll() override;
    void replayHistory(int which) override;
    void replayOrder(bool inOrder) override;
    void replayNumbers(int index) override;
    void replayGroups(bool keep) override;
    // The integrated filter's panel, as a recorded step or named settings hold it.
    void takeIntegratedPanel(const QVariantMap& row);
    void runIntegratedStep();
    QVariantMap panelSettingsColumns() const;
    void takeSettingsPanel(const QVariantMap& row);
    void buildSuperFilters();
    bool superFilterPress(QObject* watched, QEvent* event);
    void askHistory(int which, int Button);
    void runHistory(int which);
    void askGroups(bool keep, int Button);
    void runGroups(bool keep);
    bool orderBound() const;
    void confirmFreeOrder();
    int positions() const;

    lists::ListSource source_ = lists::ListSource::Generated;
    std::unique_ptr<plat::Database> db_;
    std::shared_ptr<common::StoredList> list_;
    betlist::ListModel* model_ = nullptr;
    std::array<ParamRow, ParamRows> rows_{};
    betlist::BetList::View shown_;
    bool shownValue_ = false;
    QStringList shownHeaders_;
    betlist::BetList::View listed_;
    // While this window runs a command, the list's change signal is its own.
    int ownCommands_ = 0;
    bool loaded_ = false;
    bool hasListToShow_ = true;
    QVariantMap pendingStepColumns_;
    common::filters::TemplateBrowser* browser_ = nullptr;
};

}  // namespace digitpick::listwindows
