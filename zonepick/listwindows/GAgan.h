#pragma once
// The list window: one stored bet list (`zuhe` of the user's filnum.mdb by
// default), shown through a grid model that reads the rows from the list and
// narrowed by the list commands. The list is shared with every other window
// on it (a command of one is seen by all); the window's grid, its view and
// its keep mode belong to it alone.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include "common/betlist/alias.h"
#include "common/platform/alias.h"
#include "zonepick/filters/templatesteps.h"
#include "zonepick/lists/listsources.h"
#include "zonepick/lists/listtable.h"
#include "zonepick/lists/listwindowstate.h"
#include "zonepick/lists/paramtable.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QBoxLayout;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class QTableView;
class QModelIndex;

namespace common {
inline namespace filters {
class TemplateBrowser;
}  // namespace filters
}  // namespace common

namespace common::platform {
class Database;
class Recordset;
}  // namespace common::platform

namespace common::betlist {
class Edit;
class ListModel;
struct CommandResult;
}  // namespace common::betlist

namespace zonepick::filters {
struct RunResult;
struct ParamFilterSpec;
}  // namespace zonepick::filters

namespace zonepick::listwindows {

// Template step kinds recorded by the list window.
enum FilterStepKind {
    StepNone = 0,
    StepIntegrated = 0,
    StepInvertLast = 1,
    StepInvertAll = 2,
    StepHistorySameLevel1 = 4,
    StepHistorySameLevel2 = 5,
    StepHistorySameLevel3 = 6,
    StepConflictNumbers = 10,
    StepCompanionNumbers = 11,
    StepKeepNumbers = 12,
    StepConflictGroups = 13,
    StepKeepGroups = 14,
    StepTemplateSame = 15,
};

class GAgan : public QWidget {
    Q_OBJECT
public:
    // The window of `table` (a list name). Creation opens the window's own
    // connection to the user's working database for its filter templates and
    // settings, and takes the shared list of that database.
    explicit GAgan(const QString& table = QStringLiteral("zuhe"), QWidget* parent = nullptr);
    // The window of a list source (GAganMb, GAganRead, GAganRote,
    // GAganRoteMb, GAganZhMb, Gdanagan; GAgan for Generated) on its list.
    explicit GAgan(lists::ListSource source, QWidget* parent = nullptr);
    ~GAgan() override;
    lists::ListSource source() const { return source_; }

    // Builds the list anew and shows the window, or brings it forward.
    void open();

    // Window events of the design.
    void Form_Initialize();
    void Form_Load();  // BuildGeneratedList, or the load of the window's source
    void Form_Unload();

private:
    GAgan(lists::ListSource source, const QString& table, const QString& stateKey, QWidget* parent);
    lists::ListSource source_ = lists::ListSource::Generated;

    // Outlives the window: the next window of this list finds it again.
    std::shared_ptr<lists::ListWindowState> st_;

public:
    // Plain state of the window (the list's record, see listwindowstate.h).
    QString ListTable;
    int& CurrentZone = st_->CurrentZone;
    QString& HistoryTable = st_->HistoryTable;
    int& PendingStepKind = st_->PendingStepKind;
    QVariant& StepAnswer = st_->StepAnswer;
    std::array<int, 10>& EnteredNumbers = st_->EnteredNumbers;
    QString& NumberPattern = st_->NumberPattern;
    int& GroupSize = st_->GroupSize;
    std::array<int, 10>& GroupBankers = st_->GroupBankers;
    QVariant& GroupBankerCount = st_->GroupBankerCount;
    int& CheckedCount = st_->CheckedCount;
    bool& KeepMode = st_->KeepMode;
    // Reopened with each window on its own connection; the step it stood on
    // is kept in the list's record.
    std::unique_ptr<plat::Recordset> TemplateSteps;
    std::unique_ptr<plat::Recordset> CanshuRecordset;
    // Bets of the last build; the caption counts the remaining ones.
    long long GeneratedCount = 0;

    plat::Database* database() const { return db_.get(); }
    // The list the window shows (shared with every window on it).
    lists::StoredList& storedList() const { return *list_; }
    betlist::ListModel* gridModel() const;

    // Controls, by their design names.
    QTableView* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    // Which page the grid shows and how many the list has.
    QLabel* PageLabel = nullptr;
    QPushButton* Command111 = nullptr;
    QPushButton* cmdRetn = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* cmdAdmb = nullptr;
    QPushButton* Command9 = nullptr;
    std::array<QRadioButton*, 2> optZzuhe{};
    std::array<QRadioButton*, 2> Option1{};
    QRadioButton* Option21 = nullptr;
    QRadioButton* Option22 = nullptr;
    QRadioButton* Option36 = nullptr;
    QRadioButton* Option42 = nullptr;
    std::array<QRadioButton*, 3> Option25{};
    QRadioButton* Option26 = nullptr;
    QRadioButton* Option27 = nullptr;
    QRadioButton* Option28 = nullptr;
    QRadioButton* Option30 = nullptr;
    QRadioButton* Option31 = nullptr;
    QRadioButton* Option43 = nullptr;
    std::array<QCheckBox*, lists::ParamMemberCount> Check1{};
    std::array<QCheckBox*, 8> ChkBt{};  // 1..7
    std::array<QComboBox*, lists::PeriodRows> Combo1{};
    // Per parameter: 0 low bound, 1 high bound, 2 how many values, 3 the value list.
    using Boxes = std::array<QLineEdit*, 4>;
    Boxes Text2{}, Text3{}, Text4{}, Text5{}, Text6{}, Text7{}, Text8{}, Text9{}, Text10{}, Text12{}, Text13{},
        Text14{}, Text15{}, Text16{}, Text19{}, Text20{}, Text21{}, Text22{}, Text23{}, Text24{}, Text25{}, Text26{},
        Text27{}, Text28{}, Text29{}, Text30{}, Text66{};
    QLineEdit* TxtZdqj = nullptr;
    // The parameter filters' option buttons in the frame "参数过滤选择".
    QRadioButton *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr, *Option6 = nullptr,
                 *Option7 = nullptr, *Option8 = nullptr, *Option9 = nullptr, *Option10 = nullptr, *Option11 = nullptr,
                 *Option12 = nullptr, *Option13 = nullptr, *Option14 = nullptr, *Option15 = nullptr,
                 *Option16 = nullptr, *Option17 = nullptr, *Option20 = nullptr, *Option23 = nullptr,
                 *Option24 = nullptr, *Option32 = nullptr, *Option33 = nullptr, *Option34 = nullptr,
                 *Option35 = nullptr, *Option39 = nullptr, *Option40 = nullptr, *Option41 = nullptr,
                 *Option66 = nullptr;
    // The "奇" (even index) and "偶" (odd index) boxes of positions 1..5: 4..13.
    std::array<QCheckBox*, 14> Check2{};
    // The spread percent of the mean-spread lookup.
    QComboBox* Combo2 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QTabBar* TabStrip1 = nullptr;
    QMenu* mnuAdm = nullptr;
    QAction* mnuAdf = nullptr;
    // The integrated filter ("多参数整合过滤"), the saved settings and the
    // filter template (GAgan_integrated.cpp, GAgan_templates.cpp).
    std::array<QRadioButton*, 2> Option37{};  // "逻辑和" (AND), "逻辑或" (OR)
    QRadioButton* Option29 = nullptr;
    QCheckBox* Check3 = nullptr;
    std::array<QLineEdit*, 2> TxtRc{};  // 0 the tolerance count, 1 its percent
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QLabel* Label3 = nullptr;

    // Handlers.
    void Command111_Click();             // ShowPage
    void MSFlexGrid1_DblClick(int row);  // ToggleManualDelete
    void cmdRetn_Click();                // UndoLastFilter
    void Command1_Click();               // ResetAllFilters
    void Command2_MouseUp(int Button);   // InvertAll
    void Command3_MouseUp(int Button);   // InvertLastFilter
    void optZzuhe_Click(int Index);      // ShowAllWithReasons for 1
    void CmdPrint_Click();               // PrintList
    void Option42_Click();               // ExportToExcel
    void mnuAdf_Click();                 // AppendTemplateStep
    // MouseDown of Option29: Button 2 records the step, any other runs it.
    void RunIntegratedFilter(int Button, int Shift);
    void RecordIntegratedStep();
    void RecountTolerance(int Index);  // Click of Check1
    void SyncTolerance(int Index);     // LostFocus of TxtRc
    void SaveFilterSettings();         // Command7
    void LoadFilterSettings();         // Command6
    void ReplayTemplate();             // Command9
    void ClearTemplate();              // Command4
    void DeleteLastTemplateStep();     // Command5
    void ShowTemplateStep();           // Change of HScroll1
    // The panel as a save records it, and an integrated step as recorded now.
    filters::FilterSettings panelSettings() const;
    filters::FilterStep integratedStep() const;
    void TabStrip1_Click(int tab);  // SelectZone

    // --- parameter statistics, bounds and filters (GAgan_params.cpp)
    // The controls of zone 1..3 without refilling any box.
    void applyZone(int zone);
    void FillPeriodLists();
    void FillOpeningBounds();
    void ComputeParamBounds(int Index);  // Click of Combo1
    void SetKeepMode(int Index);         // Click of Option1
    void SelectMeanSpreadMode();         // Option21 selected
    void SelectMinMaxMode();             // Option22 selected
    void SelectMostProbableMode();       // Option36 selected
    void LeaveMostProbableMode();        // Option36 left
    // Whether the boxes show the value lists (Frame10) rather than the bounds.
    bool valueListsShown() const { return valueListsShown_; }
    // Typing into a digit-only box: false to refuse the key (with a beep).
    static bool AcceptNumericKey(int KeyAscii, bool list = false);

    // The members, the MouseDown of their option buttons. Shift 32767 is the
    // integrated filter's call: the member hands that run its filter as the
    // controls give it, and the run counts every member in one pass.
    void FilterSum(int Button, int Shift);
    void FilterSumLastDigit(int Button, int Shift);
    void FilterConsecutiveCount(int Button, int Shift);
    void FilterEvenCount(int Button, int Shift);
    void FilterBigCount(int Button, int Shift);
    void FilterBigLastDigitCount(int Button, int Shift);
    void FilterCount1To10(int Button, int Shift);
    void FilterCount11To20(int Button, int Shift);
    void FilterCount21Up(int Button, int Shift);
    void FilterPosition1(int Button, int Shift);
    void FilterPosition2(int Button, int Shift);
    void FilterPosition3(int Button, int Shift);
    void FilterPosition4(int Button, int Shift);
    void FilterPosition5(int Button, int Shift);
    void FilterMaxGap(int Button, int Shift);
    void FilterFirstLastDiff(int Button, int Shift);
    void FilterRepeatCount(int Button, int Shift);
    void FilterAcValue(int Button, int Shift);
    void FilterOmissionSpread(int Button, int Shift);
    void FilterSmallSum(int Button, int Shift);
    void FilterBigSum(int Button, int Shift);
    void FilterCustomInterval(int Button, int Shift);
    void FilterOddSum(int Button, int Shift);
    void FilterEvenSum(int Button, int Shift);
    void FilterLastDigitSum(int Button, int Shift);
    void FilterOmissionSum(int Button, int Shift);
    void FilterSameLastDigitCount(int Button, int Shift);
    // A member's handler, as its option's press and the integrated filter call it.
    using MemberHandler = void (GAgan::*)(int Button, int Shift);
    static MemberHandler memberHandler(lists::ParamMember m);
    // What a member tests as the controls stand now.
    filters::ParamFilterSpec paramFilterSpec(lists::ParamMember m) const;
    QRadioButton* paramOption(lists::ParamMember m) const { return paramOptions_[size_t(m)]; }
    const Boxes& paramBoxes(lists::ParamMember m) const;

    // Super filters: MouseDown asks (Button 2 records a template step, any
    // other runs); the ...up members run with the window state as set, for
    // the prompts and the template replay.
    void Option25_MouseDown(int Index, int Button);  // AskNumberFilter
    void Option25up(int Index);
    void Option27_MouseDown(int Button);  // AskHistorySameLevel1..3
    void Option28_MouseDown(int Button);
    void Option26_MouseDown(int Button);
    void Option27up();
    void Option28up();
    void Option26up();
    void Option30_MouseDown(int Button);  // AskKeepGroups
    void Option31_MouseDown(int Button);  // AskConflictGroups
    void Option30up();
    void Option31up();
    void cmdAdmb_Click();  // AddToGroupTemplate (ClearGroupTemplate in GAganZhMb)
    void ClearGroupTemplate();
    void Option43_MouseDown(int Button);  // AskTemplateSameNumbers
    void Option43up();

    // The refresh every filter ends with; `header` names grid column 8 when
    // the filter shows `canshu`.
    void ShowRemainingRows(bool withValue = false, const QString& header = {});
    void SetGridHeader(const QStringList& extra = {});
    // "复选组合情况排列总表（…）   合计：N注".
    static QString listCaption(long long count);
    // The list's remaining total, and the page's own count beside it when
    // the page shows fewer.
    static QString pageCaption(long long remaining, long long onPage);
    // The page shown now, 0 when the grid shows another view.
    long long shownPage() const { return shownPage_; }
    // The rows the print command prints (the list's ListRecordset): the
    // grid's view, or every remaining bet after a bet was excluded by hand.
    struct Listed {
        bool any = false;  // false: nothing listed (no list)
        betlist::BetList::View view;
        int extra = 0;  // betlist::ListModel::Extra
    };
    lists::BoundsMode boundsMode() const { return st_->Bounds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    // Makes what the grid lists the rows the print command prints.
    void listRows();
    // What the sources other than Generated change in the controls, and
    // their loads (listsources.h).
    void setupSourceControls();
    void loadSourceList();
    // Builds the window's list from `source` with the confirmation of a big
    // list, the progress and the failure told; false when not built.
    bool buildFromSource(const betlist::Source& source, const QString& title);
    // The caption after a load: the count, 0 without a list.
    void sourceCaption(long long count);
    void buildParamControls(QWidget* panel, QBoxLayout* lay);
    void buildIntegratedControls(QWidget* panel, QBoxLayout* lay);
    void buildTemplateControls(QWidget* panel, QBoxLayout* lay);
    // After the window's connection is open: the browser follows the bar.
    void startTemplateBrowser();
    // Option29 pressed, the tolerance boxes left.
    bool integratedControlEvent(QObject* watched, QEvent* event);
    // opt36 into the lookup mode, then the boxes of that mode (and the
    // tolerance boxes when asked) from the columns that hold a value.
    void applyLookup(std::optional<bool> opt36);
    void restoreBoxes(const filters::FilterSettings& s, bool tolerance);
    // What an integrated step puts back into the panel (browsing, replay).
    void restoreStepPanel(const filters::FilterStep& step);
    filters::StepCaptions stepCaptions() const;
    // The label for step `idx`, nothing taken into the window.
    void describeStep(long long idx);
    void connectParamControls();
    // Presses on the parameter buttons and keys in the digit-only boxes.
    bool paramControlEvent(QObject* watched, QEvent* event);
    // The boxes show the bounds or the value lists.
    void showValueLists(bool on);
    void customCaption(const QString& caption);
    // Binds the grid to a view of the list as it stands now, with the header
    // row (plus `headers` over the extra columns); with no list the grid is
    // empty. False when nothing is bound.
    bool bindView(const betlist::BetList::View& view, int extra = 0, const QStringList& headers = {});
    // Reads the stored list when it is not in memory yet, with progress, and
    // tells the user what could not be read.
    void readList();
    // Tells a list's notice (damaged, unreadable) once.
    void tellNotice(lists::StoredList& l);
    // Another window changed the shared list: the view again.
    void listChanged();
    void showPageRows(long long page);
    // The page a load shows: the first that holds a remaining bet, its
    // number in the page box.
    void showOpeningPage();
    void updateCaption();
    void updatePageLabel();
    // Column widths for the text they hold in the grid's font; run after
    // every rebind, which resets the header's sections.
    void sizeColumns();
    void restoreControls();
    void RecordStep(int kind);
    // Records a step whose own settings (moban columns: sknum, skzu, sk0..,
    // dan) go into the row the menu item appends.
    void recordStepWith(int kind, const QVariantMap& settings);
    void pressOption(QRadioButton* option);
    bool superFilterPress(QObject* watched, QEvent* event);
    bool finishRun(const filters::RunResult& r);
    // Tells a failed filter run, `what` first; a run that ended or was
    // cancelled tells nothing.
    void tellRunFailure(const filters::RunResult& r, const QString& what);
    // Tells a failed list command; true when it landed.
    bool commandLanded(const betlist::CommandResult& r, const QString& what);
    void askHistory(int level, int Button);
    void runHistory(int level);
    void askGroups(bool keep, int Button);
    void runGroups(bool keep);
    // Runs a flag command with the wait cursor; a failure is told and leaves
    // the list as it was.
    template <typename F>
    bool runListCommand(F&& f);

    std::unique_ptr<plat::Database> db_;
    std::shared_ptr<lists::StoredList> list_;
    betlist::ListModel* model_ = nullptr;
    long long shownPage_ = 0;
    Listed listed_;
    // The view the grid shows, with the headers over its extra columns.
    Listed shown_;
    QStringList shownHeaders_;
    long long maxIdx_ = 0;  // of the list when the grid was last bound
    // While this window runs a command, the list's change signal is its own.
    int ownCommands_ = 0;
    bool loaded_ = false;
    // What the menu item appends: the settings as the press found them.
    filters::FilterStep pendingStep_;
    common::filters::TemplateBrowser* browser_ = nullptr;
    std::array<QRadioButton*, lists::ParamMemberCount> paramOptions_{};
    // Per member: the widgets of the bounds (Frame9) and of the value lists (Frame10).
    std::array<QList<QWidget*>, lists::ParamMemberCount> boundsWidgets_, listWidgets_;
    QList<QWidget*> intervalWidgets_;  // Text66(3) 至 Text66(2), which TxtZdqj stands over
    QList<QLineEdit*> digitBoxes_;
    bool valueListsShown_ = false;
    // While the integrated filter calls its members: the filters they hand it.
    std::vector<filters::ParamFilterSpec>* integratedCalls_ = nullptr;
    // What every member's handler does (GAgan_params.cpp).
    void runParamMember(lists::ParamMember m, int Button, int Shift);
};

}  // namespace zonepick::listwindows
