#pragma once
// The co-occurrence window both programs show: a lower-triangle table of how
// often two values stood together in a draw, over all draws (the pair list)
// or over the draws holding a value the user names (the triple list), with a
// right-click pop-up that switches between the two. The window knows neither
// program: what it counts comes from a source function read anew for each
// list (the draws, the values shown, the values that may be asked for). Its
// name and caption are those of the window in both programs.

#include "common/analysis/drawcounts.h"
#include "common/platform/alias.h"
#include "common/platform/cellgrid.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QAction;
class QMenu;
class QTableView;

namespace common::platform {
class Prompter;
}

namespace common {
inline namespace analysis {

inline constexpr const char* kChosenValuePrompt = "请输入其中的1个相关数,然后与剩余2个组成相关列表";
inline constexpr const char* kChosenValueTitle = "相关数输入";

// Asks for the chosen value of the triple list until the answer, rounded half
// to even, lies in `asked`: a non-number is answered "请输入数字", a number
// outside with "请输入<lo>~<hi>之间的数字" (either button asks again). An
// empty answer or Cancel gives nullopt, and so does 0 where `zeroCancels`.
std::optional<int> askChosenValue(plat::Prompter& p, ValueRange asked, bool zeroCancels);

// What a list counts and how its table reads.
struct CooccurrenceSource {
    DrawValues draws;
    ValueRange shown;                   // rows and columns, in value order
    ValueRange asked;                   // the values the triple list asks for; empty: no triple list
    bool zeroCancels = false;           // an answer of 0 ends the question like an empty one
    bool diagonal = false;              // the cells of two equal values are shown
    int columnTwips = 450;              // width of a value column
    std::function<QString(int)> label;  // a value's header text; empty: the value itself
};

// The table of one list: row 0 and column 0 the values, the cell of rows a and
// column b (b below a, or up to a with the diagonal) the count; above, empty.
struct CooccurrenceGrid {
    CountMatrix counts;
    ValueRange shown;
    bool diagonal = false;
    std::function<QString(int)> label;

    int rows() const { return shown.count() + 1; }
    int cols() const { return shown.count() + 1; }
    QString valueText(int v) const;
    plat::GridCell cell(int row, int col) const;
};

CooccurrenceGrid pairGrid(const CooccurrenceSource& s);
CooccurrenceGrid tripleGrid(const CooccurrenceSource& s, int chosen);

class CooccurrenceWindow : public QWidget {
    Q_OBJECT
public:
    enum class List { None, Pairs, Triples };
    // nullopt: nothing to count (the pair list leaves the grid hidden, the
    // triple list asks nothing).
    using SourceFunction = std::function<std::optional<CooccurrenceSource>()>;

    ~CooccurrenceWindow() override;

    // The pair list, counted anew.
    void XG2();
    // Asks for a value, then its triple list; a cancelled question keeps the list shown.
    void XG3();
    void mnuXiangguan_Click(int Index);
    // The right button pops up mnuXiang; other buttons do nothing.
    void MSFlexGrid1_MouseDown(Qt::MouseButton Button);
    // Enables or disables the triple item.
    void setTriplesOffered(bool on);

    List shownList() const { return list_; }
    // The value of the triple list shown; 0 otherwise.
    int chosenValue() const { return chosen_; }
    const CooccurrenceGrid& table() const { return grid_; }

    QTableView* MSFlexGrid1 = nullptr;
    plat::CellGridModel* model = nullptr;
    QMenu* mnuXiang = nullptr;
    std::map<int, QAction*> mnuXiangguan;  // 2: the pair list, 3: the triple list
    // How the pop-up is shown; tests replace it.
    std::function<void(QMenu*)> popupMenu;

protected:
    explicit CooccurrenceWindow(SourceFunction source, QWidget* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(CooccurrenceGrid grid, int columnTwips);

    SourceFunction source_;
    CooccurrenceGrid grid_;
    List list_ = List::None;
    int chosen_ = 0;
};

}  // namespace analysis
}  // namespace common
