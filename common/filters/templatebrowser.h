#pragma once
// The browser of the filter template in a list window: the scroll bar
// (HScroll1) stands on a step number, and moving it names the step in the
// window's label and takes its settings into the window. The bar's maximum
// follows the number of steps (1 when there is none), in every list window
// on the same working database, since they share one template.
//
// A bar whose minimum and maximum meet cannot move, so a template of one
// step could never be taken in by moving it: a press on such a bar takes in
// the step it stands on. A step the bar comes to only because the template
// shrank under it is named, not taken in.

#include "common/platform/db.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QScrollBar;

namespace common {
inline namespace filters {

struct TemplateBrowserHooks {
    // How many steps the template holds now; nullopt when it cannot be read
    // (the bar then stays as it is).
    std::function<std::optional<long long>()> count;
    // Names the step numbered `idx` in the label and, when `take`, puts its
    // settings back into the window. A step that is not there changes nothing.
    std::function<void(long long idx, bool take)> show;
};

class TemplateBrowser : public QObject {
    Q_OBJECT
public:
    // `path`: the working database file whose template the bar browses.
    TemplateBrowser(QScrollBar* bar, const QString& path, TemplateBrowserHooks hooks, QObject* parent);
    ~TemplateBrowser() override;

    // From now on the bar's moves show steps; the step it stands on is named.
    void start();
    // The bar's maximum from the template as it stands.
    void sync();
    // sync() in every browser on the file at `path`.
    static void syncAll(const QString& path);
    // After step `idx` was added: every bar follows, and this one names the
    // new step when it stands on it (the first step of a template does).
    void appended(long long idx);
    // A press on the bar: takes in the step it stands on when it cannot move.
    void pressed();

    static int maximumFor(long long steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* bar_;
    QString path_;
    TemplateBrowserHooks hooks_;
    bool started_ = false;
    bool syncing_ = false;
};

// The question before a clear of the template every list window shares;
// true for OK.
bool askClearTemplate();
// A change of the template that did not land, told with the database's reason.
void tellTemplateFailure(const QString& what, const plat::DbError& e, const QString& title);

// The commands on the whole template of the working database `db`: the last
// step deleted, or every step once the user agrees; a refusal of the database
// is told. Then every bar on the file follows.
void deleteLastTemplateStep(plat::Database& db);
void clearTemplate(plat::Database& db);

// The steps for a replay, as `read` gives them; nullopt when they cannot be
// read, which is told (the list is left as it is).
template <typename Read>
auto readForReplay(Read&& read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const plat::DbError& e) {
        tellTemplateFailure(QStringLiteral("过滤模板无法读取，列表没有改变。"), e, QStringLiteral("过滤模板调用过滤"));
        return std::nullopt;
    }
}

}  // namespace filters
}  // namespace common
