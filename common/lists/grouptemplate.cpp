/*
 * Adds the remaining bets of one list to the stored group template and words the questions and
 * notices around it. addBetsToTemplate opens the template through readTemplateList, compares the
 * layouts of the two lists and then has the template rebuilt from both. A damaged template takes
 * two calls: the first returns Unreadable with the counts that replaceUnreadableTemplateQuestion
 * shows, the second passes replaceUnreadable once the user has agreed.
 */
#include "common/lists/grouptemplate.h"

#include "common/platform/failuretext.h"

#include <QDir>

namespace common {
inline namespace lists {

QString addToTemplateTitle() { return QStringLiteral("添加组号模板"); }

QString addToTemplateQuestion() {
    return QStringLiteral(
        "是否把目前组合缩水后的号码加入组号模板里面，以后可以多次加入模板，并通过调用组号模板在模板基础上进行缩水过滤（"
        "加入到模板的组号如果有与模板相重复的会自动滤除）");
}

QString emptyTemplateCheckTitle() { return QStringLiteral("模板中奖查询"); }

QString emptyTemplateCheckText() {
    return QStringLiteral(
        "组号模板是空的，没有组合可以对奖。\n"
        "请先在组合列表窗口中点“添加到组号模板”，把列表中的组合加入组号模板，再做模板中奖查询。");
}

// openList hands out one shared object per table and file, so a template already open elsewhere is
// this same object and sees the add.
std::shared_ptr<StoredList> templateListOf(const StoredList& list) {
    return openList(list.databasePath(), GroupTemplateTable, list.kind());
}

bool readTemplateList(StoredList& templ, const Progress& progress, TemplateAddResult::Outcome* outcome,
                      QString* error) {
    // A template the database cannot give must not be replaced, nor taken for an empty one.
    using S = StoredList::State;
    // Costs nothing when the template is in memory, as open() returns at once for Present.
    const S s = templ.open(progress);
    if (s == S::Present || s == S::Absent) return true;
    if (outcome)
        *outcome = s == S::NotRead   ? TemplateAddResult::Cancelled
                   : s == S::Damaged ? TemplateAddResult::Unreadable
                                     : TemplateAddResult::Failed;
    // A cancelled read leaves *error as it was: there is nothing to report.
    if (error && s == S::Failed) *error = QStringLiteral("组号模板无法读出");
    if (error && s == S::Damaged) *error = templ.damage();
    return false;
}

TemplateAddResult addBetsToTemplate(StoredList& list, const Progress& progress, bool replaceUnreadable) {
    TemplateAddResult r;
    auto templ = templateListOf(list);
    if (!templ) return r;
    if (!readTemplateList(*templ, progress, &r.outcome, &r.error)) {
        if (r.outcome != TemplateAddResult::Unreadable) return r;
        // An unread list has to be read first for the question to give the number of bets this add
        // would store.
        if (list.state() == StoredList::State::NotRead) list.open(progress);
        r.storedBets = templ->storedBets();
        r.adding = list.remaining();
        if (!replaceUnreadable) return r;
        // The user let the unreadable template go: it counts as empty.
        r.error.clear();
    }
    if (list.state() == StoredList::State::NotRead) list.open(progress);
    // The bets in memory decide the layout; the kind the list was opened with serves only when
    // there are none.
    const betlist::Shape listShape = list.get() ? list.get()->shape() : list.kind().shape;
    if (templ->size() > 0) {
        const betlist::Shape& held = templ->get()->shape();
        if (held.kind != listShape.kind || held.places != listShape.places ||
            held.frontPlaces != listShape.frontPlaces) {
            r.templatePlaces = held.places;
            r.listPlaces = listShape.places;
            r.error = QStringLiteral("组号模板中是%1个号码一注的组号，这个列表是%2个号码一注的，不能放在一起")
                          .arg(held.places)
                          .arg(listShape.places);
            return r;
        }
    }
    // Has to come before build, which takes the shape from the template's own kind. The reasons of
    // the template stay its own.
    templ->setKind({listShape, templ->kind().reasons});
    // Taken before build replaces the list: 100 bets held and 30 offered, 12 of them already
    // there, give a count of 118 and 18 added.
    const long long before = templ->size();
    const auto b = templ->build(betlist::distinctOf(templ->get(), list.get()), progress);
    r.outcome = b.outcome == betlist::BuildResult::Built       ? TemplateAddResult::Done
                : b.outcome == betlist::BuildResult::Cancelled ? TemplateAddResult::Cancelled
                                                               : TemplateAddResult::Failed;
    r.error = b.error;
    r.errorNumber = b.dbError;
    r.sqliteCode = b.sqliteCode;
    // On failure or cancel both figures stay 0, though the template still holds its bets.
    if (r.ok()) {
        r.templateSize = b.count;
        r.added = b.count - before;
    }
    return r;
}

QString replaceUnreadableTemplateQuestion(const TemplateAddResult& r) {
    // The store's own words on the damage are for a developer: the player
    // is told what is stored and what each answer does.
    const QString stored = r.storedBets ? QStringLiteral("组号模板中保存着%1注组号，").arg(*r.storedBets)
                                        : QStringLiteral("组号模板中保存着以前加入的组号，");
    return stored + QStringLiteral(
                        "但保存的内容已经损坏，现在无法读出。\n"
                        "如果继续，这些组号将全部丢失，组号模板只含这次的%1注组号；"
                        "如果保留，组号模板保持原样，这次的组号不加入，可以先备份用户文件夹中的filnum.mdb。\n"
                        "是否丢弃原来的组号模板，用这次的组号代替？")
                        .arg(r.adding);
}

QString damagedTemplateNotice(std::optional<long long> storedBets, const QString& databasePath) {
    const QString lost =
        storedBets ? QStringLiteral("以前加入的%1注组号").arg(*storedBets) : QStringLiteral("以前加入的组号");
    // Both values go in with one arg call, so a percent sign in the path is not taken for a place
    // marker.
    return QStringLiteral(
               "组号模板保存的内容已经损坏，无法读出：模板中%1已经丢失，现在按空模板处理。"
               "数据库%2里的其他内容不受影响。\n"
               "可以在列表窗口中用“添加到组号模板”重新加入组号（加入前会先问是否丢弃损坏的模板）；"
               "如果备份过这个文件，也可以关闭程序后用备份换回。")
        .arg(lost, QDir::toNativeSeparators(databasePath));
}

}  // namespace lists
}  // namespace common
