#pragma once
// The menu bars of the history analysis windows as data: per window its
// top-level menus and, per item, the selector it sets, the window it opens and
// how that window is shown, or the main window's pick it runs. The windows
// build their menu bars from these tables and run every item from them.

#include "zonepick/analysis/analysiswindows.h"
#include "zonepick/state/state.h"

#include <QString>

#include <optional>
#include <vector>

namespace zonepick::analysis {

// The three history analysis windows.
enum class HistoryKind {
    Combined,  // frmpic: front and back
    Back,      // frmpicHou
    Front,     // frmpicQian
};

enum class Selector { None, Column, FollowStep, ParityKind, PieMode };

// The main window's frequency and omission picks of the window's zone.
enum class PickCommand { None, HighFrequency, LowFrequency, HighOmission, LowOmission };

struct TopMenu {
    QString name;
    QString caption;
};

struct MenuItem {
    QString menu;     // top-level menu name
    QString submenu;  // submenu name, or empty
    QString name;     // object name; arrays carry their index ("mnuTjwei7")
    QString caption;  // empty: a separator
    Selector selector = Selector::None;
    QString column;  // Selector::Column
    int value = 0;   // FollowStep, ParityKind, PieMode
    std::optional<AnalysisWindow> window;
    ShowHow how = ShowHow::Show;
    PickCommand pick = PickCommand::None;

    bool separator() const { return caption.isEmpty(); }
};

struct SubMenu {
    QString menu;
    QString name;
    QString caption;
};

struct MenuTable {
    std::vector<TopMenu> menus;  // in menu-bar order
    std::vector<SubMenu> submenus;
    std::vector<MenuItem> items;  // in menu order

    const MenuItem* find(const QString& name) const;
};

const MenuTable& menuTable(HistoryKind kind);

// Writes the item's selector, if any.
void applySelector(state::AnalysisSelectors& s, const MenuItem& item);

}  // namespace zonepick::analysis
