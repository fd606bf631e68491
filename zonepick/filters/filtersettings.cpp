/*
 * Translates filter settings to and from the columns of a stored row, driven by one table that
 * ties each parameter member to its column names. Saving flattens the settings into name and value
 * pairs, with opt36 choosing between bounds and lists, and hands them to the shared row writer.
 * Loading fetches a row by id or by name and reads both groups back. A value that is not set is
 * left out when writing.
 */
#include "zonepick/filters/filtersettings.h"

#include "common/platform/db.h"

namespace zonepick::filters {

namespace {

using M = lists::ParamMember;

// Row order is the order in which columns are written. The arrays of FilterSettings are indexed by
// the member named in the row, not by the row's position, so moving a row changes only the written
// order.
constexpr auto kColumns = std::to_array<SettingsColumns>({
    {M::Count1To10, "1to10_1", "1to10_2", "qj1"},
    {M::Count11To20, "11to20_1", "11to20_2", "qj2"},
    {M::Count21Up, "21up_1", "21up_2", "qj3"},
    {M::ConsecutiveCount, "lsh_1", "lsh_2", "lhg"},
    {M::RepeatCount, "csq_1", "csq_2", "csq"},
    {M::Sum, "sh_1", "sh_2", "sh"},
    {M::AcValue, "fzd_1", "fzd_2", "fzd"},
    {M::BigCount, "ds_1", "ds_2", "dsg"},
    {M::MaxGap, "zdzj_1", "zdzj_2", "zdc"},
    {M::FirstLastDiff, "czzj_1", "czzj_2", "swc"},
    {M::EvenCount, "os_1", "os_2", "osg"},
    {M::Position1, "1z_1", "1z_2", "1w"},
    {M::Position2, "2z_1", "2z_2", "2w"},
    {M::Position3, "3z_1", "3z_2", "3w"},
    {M::Position4, "4z_1", "4z_2", "4w"},
    {M::Position5, "5z_1", "5z_2", "5w"},
    {M::SumLastDigit, "shgw_1", "shgw_2", "shg"},
    {M::BigLastDigitCount, "Gwds_1", "Gwds_2", "Gwd"},
    {M::LastDigitSum, "Gwh_1", "Gwh_2", "Gwh"},
    {M::OddSum, "Jsh_1", "Jsh_2", "Jsh"},
    {M::EvenSum, "Osh_1", "Osh_2", "Osh"},
    {M::OmissionSum, "Ylh_1", "Ylh_2", "Ylh"},
    {M::OmissionSpread, "Ylc_1", "Ylc_2", "Ylc"},
    {M::BigSum, "Dsh_1", "Dsh_2", "Dsh"},
    {M::SmallSum, "Xsh_1", "Xsh_2", "Xsh"},
    {M::SameLastDigitCount, "Tws_1", "Tws_2", "Tws"},
    {M::CustomInterval, "Zdqj_1", "Zdqj_2", "Zdqj"},
});

constexpr bool everyMemberOnce() {
    std::array<int, lists::ParamMemberCount> seen{};
    // The range test comes first so that the index is valid. The increment yields the old count: 0
    // lets the first row of a member pass, 1 stops at the second.
    for (const SettingsColumns& c : kColumns)
        if (int(c.member) < 0 || int(c.member) >= lists::ParamMemberCount || seen[size_t(c.member)]++) return false;
    return true;
}
// With as many rows as members and none repeated, no member can be missing.
static_assert(kColumns.size() == lists::ParamMemberCount && everyMemberOnce(), "a row for each parameter member");

QString col(const char* name) { return QString::fromLatin1(name); }

using common::filters::textValue;

// The name is lowered before the lookup, so the row must have lower case keys: "Gwds_1" is looked
// up as "gwds_1". A column absent from the row gives nullopt.
std::optional<QString> column(const QVariantMap& row, const char* name) {
    const auto it = row.constFind(col(name).toLower());
    return it == row.constEnd() ? std::nullopt : textOf(*it);
}

}  // namespace

const std::array<SettingsColumns, lists::ParamMemberCount>& settingsColumns() { return kColumns; }

std::vector<std::pair<QString, QVariant>> settingsColumnValues(const FilterSettings& s) {
    std::vector<std::pair<QString, QVariant>> out;
    // An unset opt36 writes the bounds, like false, but leaves out its own column. With opt36
    // true, Sum writes "sh" and skips "sh_1" and "sh_2", even if those bounds are set.
    const bool lists = s.opt36.value_or(false);
    if (s.opt36) out.emplace_back(QStringLiteral("opt36"), *s.opt36 ? 1 : 0);
    auto put = [&out](const char* name, const std::optional<QString>& v) {
        if (v) out.emplace_back(col(name), textValue(*v));
    };
    for (const SettingsColumns& c : kColumns) {
        const size_t m = size_t(c.member);
        if (lists) {
            put(c.list, s.list[m]);
        } else {
            put(c.low, s.low[m]);
            put(c.high, s.high[m]);
        }
    }
    put("ZdqjNum_1", s.countLow);
    put("ZdqjNum_2", s.countHigh);
    put("RCperct", s.percent);
    put("RCcount", s.count);
    return out;
}

FilterSettings settingsFromRow(const QVariantMap& row) {
    FilterSettings s;
    if (const auto it = row.constFind(QStringLiteral("opt36")); it != row.constEnd()) s.opt36 = truthOf(*it);
    // Both groups are read whatever opt36 says; the choice between them is made only when writing.
    for (const SettingsColumns& c : kColumns) {
        const size_t m = size_t(c.member);
        s.low[m] = column(row, c.low);
        s.high[m] = column(row, c.high);
        s.list[m] = column(row, c.list);
    }
    s.countLow = column(row, "ZdqjNum_1");
    s.countHigh = column(row, "ZdqjNum_2");
    s.percent = column(row, "RCperct");
    s.count = column(row, "RCcount");
    return s;
}

void saveFilterSettings(plat::Database& db, const QString& name, const FilterSettings& s) {
    common::filters::saveSettingsRow(db, name, settingsColumnValues(s));
}

std::optional<FilterSettings> loadFilterSettingsAt(plat::Database& db, long long rowid) {
    const auto row = common::filters::loadSettingsRowAt(db, rowid);
    if (!row) return std::nullopt;
    return settingsFromRow(*row);
}

std::optional<FilterSettings> loadFilterSettings(plat::Database& db, const QString& name) {
    // Saving appends a row, so a name may occur more than once and the lookup has to say which one
    // it wants.
    const auto row = common::filters::loadSettingsRow(db, name, common::filters::SameName::Oldest);
    if (!row) return std::nullopt;
    return settingsFromRow(*row);
}

}  // namespace zonepick::filters
