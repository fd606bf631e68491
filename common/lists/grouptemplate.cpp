#include "common/lists/grouptemplate.h"

namespace common::list {

QString addToTemplateTitle() { return QStringLiteral("添加组号模板"); }

QString addToTemplateQuestion() {
    return QStringLiteral(
        "是否把目前组合缩水后的号码加入组号模板里面，以后可以多次加入模板，并通过调用组号模板在模板基础上进行缩水过滤（加入到模板的组号如果有与模板相重复的会自动滤除）");
}

std::shared_ptr<StoredList> templateListOf(const StoredList& list) {
    return openList(list.databasePath(), GroupTemplateTable, list.kind());
}

bool readTemplateList(StoredList& templ, const Progress& progress, TemplateAddResult::Outcome* outcome,
                       QString* error) {
    // A template the database cannot give must not be replaced.
    using S = StoredList::State;
    const S s = templ.open(progress);
    if (s == S::Present || s == S::Absent || s == S::Damaged) return true;
    if (outcome) *outcome = s == S::NotRead ? TemplateAddResult::Cancelled : TemplateAddResult::Failed;
    if (error && s == S::Failed) *error = QStringLiteral("组号模板无法读出");
    return false;
}

TemplateAddResult addBetsToTemplate(StoredList& list, const Progress& progress) {
    TemplateAddResult r;
    auto templ = templateListOf(list);
    if (!templ || !readTemplateList(*templ, progress, &r.outcome, &r.error)) return r;
    if (list.state() == StoredList::State::NotRead) list.open(progress);
    const betlist::Shape listShape = list.get() ? list.get()->shape() : list.kind().shape;
    if (templ->size() > 0) {
        const betlist::Shape& held = templ->get()->shape();
        if (held.kind != listShape.kind || held.places != listShape.places || held.frontPlaces != listShape.frontPlaces) {
            r.templatePlaces = held.places;
            r.listPlaces = listShape.places;
            r.error = QStringLiteral("组号模板中是%1个号码一注的组号，这个列表是%2个号码一注的，不能放在一起")
                          .arg(held.places)
                          .arg(listShape.places);
            return r;
        }
    }
    templ->setKind({listShape, templ->kind().reasons});
    const long long before = templ->size();
    const auto b = templ->build(betlist::distinctOf(templ->get(), list.get()), progress);
    r.outcome = b.outcome == betlist::BuildResult::Built       ? TemplateAddResult::Done
                : b.outcome == betlist::BuildResult::Cancelled ? TemplateAddResult::Cancelled
                                                               : TemplateAddResult::Failed;
    r.error = b.error;
    r.errorNumber = b.dbError;
    r.sqliteCode = b.sqliteCode;
    if (r.ok()) {
        r.templateSize = b.count;
        r.added = b.count - before;
    }
    return r;
}

}  // namespace common::list
