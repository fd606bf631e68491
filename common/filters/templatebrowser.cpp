/*
 * Keeps the step scroll bars of several windows in line with the one template they share. Each
 * browser enters itself in a static list, and after a change of the template syncAll sets the
 * maximum of every bar on the same file from its count hook. Moves of a bar reach the show hook
 * through valueChanged, with syncing_ telling a user's move from one forced by a new maximum.
 * Until start() is called, nothing is shown.
 */
#include "common/filters/templatebrowser.h"

#include "common/base/teardown.h"
#include "common/base/waitcursor.h"
#include "common/filters/filterrecords.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace common {
inline namespace filters {

namespace {

QList<QPointer<TemplateBrowser>>& browsers() {
    static QList<QPointer<TemplateBrowser>> all;
    return all;
}

// Paths are compared as text, so both sides go through here: "a/../t.db" and "t.db" come out
// equal. Symbolic links are not resolved.
QString samePath(const QString& p) { return QDir::cleanPath(QFileInfo(p).absoluteFilePath()); }

}  // namespace

TemplateBrowser::TemplateBrowser(QScrollBar* bar, const QString& path, TemplateBrowserHooks hooks, QObject* parent)
    : QObject(parent), bar_(bar), path_(samePath(path)), hooks_(std::move(hooks)) {
    browsers().removeAll(QPointer<TemplateBrowser>());
    browsers().append(QPointer<TemplateBrowser>(this));
    bar_->installEventFilter(this);
}

TemplateBrowser::~TemplateBrowser() {
    common::dropEventFilters(this);
    browsers().removeAll(QPointer<TemplateBrowser>(this));
}

// No steps give 1, and a count beyond the int range is held at INT_MAX.
int TemplateBrowser::maximumFor(long long steps) { return int(std::clamp<long long>(steps, 1, INT_MAX)); }

void TemplateBrowser::start() {
    // A second connection would show each step twice.
    if (started_) return;
    started_ = true;
    connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (hooks_.show) hooks_.show(v, !syncing_);
    });
    // The connection reports changes only, so the step the bar already stands on has to be named
    // here.
    if (hooks_.show) hooks_.show(bar_->value(), false);
}

void TemplateBrowser::sync() {
    if (!hooks_.count) return;
    const std::optional<long long> n = hooks_.count();
    if (!n) return;
    // setMaximum emits valueChanged before it returns when it pushes the value down, so the flag
    // must be up around it. With the bar at 5 and 4 steps left, step 4 is shown with take false.
    syncing_ = true;
    bar_->setMaximum(maximumFor(*n));
    syncing_ = false;
}

void TemplateBrowser::syncAll(const QString& path) {
    const QString p = samePath(path);
    for (const QPointer<TemplateBrowser>& b : browsers())
        if (b && b->path_ == p) b->sync();
}

void TemplateBrowser::appended(long long idx) {
    syncAll(path_);
    // Adding step 1 under a bar already at 1 moves nothing, so no signal would name it.
    if (started_ && hooks_.show && bar_->value() == idx) hooks_.show(idx, false);
}

void TemplateBrowser::pressed() {
    if (!started_ || !hooks_.show || bar_->minimum() != bar_->maximum()) return;
    hooks_.show(bar_->value(), true);
}

bool TemplateBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        pressed();
    // The press is passed on, so the bar still handles it as usual.
    return QObject::eventFilter(watched, event);
}

bool askClearTemplate() {
    return plat::prompter().message(
               QStringLiteral("是否清空过滤模板？所有组合列表共用同一个过滤模板，清空后不能恢复。"),
               plat::mb::OKCancel | plat::mb::Question | plat::mb::DefaultButton2,
               QStringLiteral("过滤模板清空")) == plat::mb::OK;
}

void tellTemplateFailure(const QString& what, const plat::DbError& e, const QString& title) {
    common::NormalCursorWhile normal;
    plat::prompter().message(what + QLatin1Char('\n') + plat::describeDbFailure(e),
                             plat::mb::OKOnly | plat::mb::Exclamation, title);
}

void deleteLastTemplateStep(plat::Database& db) {
    try {
        deleteLastStepRow(db);
    } catch (const plat::DbError& e) {
        tellTemplateFailure(QStringLiteral("过滤模板的最后一步没有删除。"), e, QStringLiteral("过滤模板末次删除"));
    }
    // Runs after a failure too: the bars follow what the template holds now, whether or not the
    // step went.
    TemplateBrowser::syncAll(db.path());
}

void clearTemplate(plat::Database& db) {
    // Every list window shares the one template, and a clear cannot be undone.
    if (!askClearTemplate()) return;
    try {
        clearStepRows(db);
    } catch (const plat::DbError& e) {
        tellTemplateFailure(QStringLiteral("过滤模板没有清空。"), e, QStringLiteral("过滤模板清空"));
    }
    TemplateBrowser::syncAll(db.path());
}

}  // namespace filters
}  // namespace common
