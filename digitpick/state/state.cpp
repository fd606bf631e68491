#include "digitpick/state/state.h"

#include "common/platform/db.h"

#include <algorithm>

namespace digitpick::state {

namespace {
constexpr int Rows = cap::MaxDraws + 1;

std::unique_ptr<State>& slot() {
    static std::unique_ptr<State> s = std::make_unique<State>();
    return s;
}
}  // namespace

DatabaseSet::DatabaseSet() = default;
DatabaseSet::~DatabaseSet() = default;
DatabaseSet::DatabaseSet(DatabaseSet&&) noexcept = default;
DatabaseSet& DatabaseSet::operator=(DatabaseSet&&) noexcept = default;

void DatabaseSet::closeHistory() {
    FigRecordset.reset();
    YlqsRecordset.reset();
    HistoryDb.reset();
}

void DatabaseSet::closeAll() {
    FigRecordset.reset();
    YlqsRecordset.reset();
    ListRecordset.reset();
    FillRecordset.reset();
    common::checkpointAndClose({&HistoryDb, &CombinationDb});
}

FigParamArrays::FigParamArrays()
    : Sumnum(Rows), Sumgwnum(Rows), Jnum(Rows), Onum(Rows), ZnumJ(Rows), ZnumO(Rows), ZnumD(Rows), ZnumX(Rows),
      ZnumY(Rows), Bignum(Rows), Smlnum(Rows), Casenum(Rows), Thsnum(Rows), intZfnum(Rows), Cpxnum(Rows), Equlnum(Rows),
      HiEqulnum(Rows), Seqnum(Rows), Hisequnum(Rows), Arrnum(Rows), Hiarrnum(Rows), Farrnum(Rows), Hifarrnum(Rows),
      CnumJo(Rows), CnumDx(Rows), CnumSj(Rows), Sumjonum(Rows), Div3(Rows), Div5(Rows), Lcz(Rows), Bitsml(Rows),
      Bitj(Rows) {}

Col16 FigParamArrays::*FigParamArrays::memberOf(const QString& name) {
    static const std::pair<const char*, Col16 FigParamArrays::*> list[] = {
        {"Sumnum", &FigParamArrays::Sumnum},       {"Sumgwnum", &FigParamArrays::Sumgwnum},
        {"Jnum", &FigParamArrays::Jnum},           {"Onum", &FigParamArrays::Onum},
        {"ZnumJ", &FigParamArrays::ZnumJ},         {"ZnumO", &FigParamArrays::ZnumO},
        {"ZnumD", &FigParamArrays::ZnumD},         {"ZnumX", &FigParamArrays::ZnumX},
        {"ZnumY", &FigParamArrays::ZnumY},         {"Bignum", &FigParamArrays::Bignum},
        {"Smlnum", &FigParamArrays::Smlnum},       {"Casenum", &FigParamArrays::Casenum},
        {"Thsnum", &FigParamArrays::Thsnum},       {"intZfnum", &FigParamArrays::intZfnum},
        {"Cpxnum", &FigParamArrays::Cpxnum},       {"Equlnum", &FigParamArrays::Equlnum},
        {"HiEqulnum", &FigParamArrays::HiEqulnum}, {"Seqnum", &FigParamArrays::Seqnum},
        {"Hisequnum", &FigParamArrays::Hisequnum}, {"Arrnum", &FigParamArrays::Arrnum},
        {"Hiarrnum", &FigParamArrays::Hiarrnum},   {"Farrnum", &FigParamArrays::Farrnum},
        {"Hifarrnum", &FigParamArrays::Hifarrnum}, {"CnumJo", &FigParamArrays::CnumJo},
        {"CnumDx", &FigParamArrays::CnumDx},       {"CnumSj", &FigParamArrays::CnumSj},
    };
    for (const auto& [n, member] : list)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return member;
    return nullptr;
}

Col16* FigParamArrays::column(const QString& name) {
    const auto member = memberOf(name);
    return member ? &(this->*member) : nullptr;
}

Status DrawHistory::checkDrawCount(long long count) {
    if (count <= cap::MaxDraws) return Status::success();
    return Status::refused(
        QStringLiteral("历史数据库中有%1期历史号码，超过了本程序最多能够载入的%2期，历史号码没有载入。")
            .arg(count)
            .arg(cap::MaxDraws));
}

std::int32_t DrawHistory::lastIssue() const { return HistoryDraws(std::clamp(DrawCount, 0, cap::MaxDraws), 0); }

State& state() { return *slot(); }

void resetState() { slot() = std::make_unique<State>(); }

}  // namespace digitpick::state
