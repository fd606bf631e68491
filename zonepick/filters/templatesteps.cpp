/*
 * Converts filter template steps between FilterStep and rows of the table moban, puts a step into
 * the list window's state and describes it in words. appendStep writes only the fields that hold a
 * value, and readSteps and readStep rebuild steps from rows. takeStep copies a step's values into
 * the state, with more of them on a replay. describeStep takes the total, numbers and group size
 * of number and group steps from that state and not from the step, so takeStep has to run first
 * for the same step.
 */
#include "zonepick/filters/templatesteps.h"

#include "common/platform/db.h"
#include "zonepick/filters/filters_groups.h"
#include "zonepick/filters/filters_numbers.h"

#include <algorithm>

namespace zonepick::filters {

namespace {

// Columns a template of an earlier version does not have.
struct AddedColumn {
    // Both texts go straight into the ALTER TABLE statement, so they must be plain column names
    // and types.
    const char* name;
    const char* type;
};
// Added without a default, these columns are null in the rows that already exist, so code reading
// them has to accept null.
constexpr AddedColumn kAdded[] = {{"rcon", "INTEGER"}, {"chkbt", "TEXT"}, {"jiou", "TEXT"}, {"dan", "TEXT"}};

using common::filters::textValue;

QVariant value(const QVariantMap& row, const char* name) {
    return common::filters::rowValue(row, QString::fromLatin1(name));
}

FilterStep stepFromRow(const QVariantMap& row) {
    FilterStep s;
    // This index is provisional: stepsOf and readStep both replace it with the step's place.
    s.idx = value(row, "Idx").toLongLong();
    s.kind = int16Of(value(row, "intCmdnb"));
    s.zone = int16Of(value(row, "intQianHou"));
    s.settings = settingsFromRow(row);
    for (int k = 0; k < lists::ParamMemberCount; ++k)
        s.ticks[size_t(k)] = int16Of(row.value(QStringLiteral("chk%1").arg(k)));
    s.andLogic = truthOf(value(row, "ljh"));
    s.keep = truthOf(value(row, "baoliu"));
    s.toleranceOn = truthOf(value(row, "rcon"));
    s.positions = textOf(value(row, "chkbt"));
    s.parities = textOf(value(row, "jiou"));
    // A null column leaves the answer unset, so takeStep and describeStep need to test only
    // isValid().
    const QVariant answer = value(row, "sknum");
    if (answer.isValid() && !answer.isNull()) s.answer = answer;
    s.groupSize = int16Of(value(row, "skzu"));
    for (int i = 0; i < 10; ++i) s.numbers[size_t(i)] = int16Of(row.value(QStringLiteral("sk%1").arg(i)));
    s.bankers = textOf(value(row, "dan"));
    return s;
}

// Steps are renumbered by their order in the list: stored indexes 1, 2 and 5 come out as 1, 2 and
// 3.
std::vector<FilterStep> stepsOf(const std::vector<QVariantMap>& rows) {
    std::vector<FilterStep> out;
    out.reserve(rows.size());
    for (const QVariantMap& r : rows) {
        out.push_back(stepFromRow(r));
        out.back().idx = static_cast<long long>(out.size());
    }
    return out;
}

// The listed part of a number or group step: "5，12，20。" for three numbers.
QString numberList(const lists::ListWindowState& st, int shown) {
    QString s;
    for (int i = 0; i < shown; ++i) {
        s += QString::number(st.EnteredNumbers[size_t(i)]);
        s += i + 1 < shown ? QStringLiteral("，") : QStringLiteral("。");
    }
    return s;
}

// The caption the tab of `zone` gives a history filter of `level`; the
// button's caption on screen where that tab leaves it as it is.
QString historyCaption(int level, std::optional<int> zone, const StepCaptions& c) {
    const QString& live = level == 1 ? c.option27 : level == 2 ? c.option28 : c.option26;
    // A step with no zone, or one outside 1 to 3, has no tab to take a caption from.
    if (!zone || *zone < 1 || *zone > 3) return live;
    const lists::ZoneControls z = lists::zoneControls(*zone);
    const QString& own = level == 1 ? z.option27Caption : level == 2 ? z.option28Caption : z.option26Caption;
    return own.isEmpty() ? live : own;
}

}  // namespace

// The one kind that depends on the window is KindTemplateSame, which a group template window does
// not accept. takeStep refuses a step by this answer, so a new kind must be added here as well as
// in its switch.
bool knownKind(int kind, bool groupTemplateWindow) {
    switch (kind) {
    case KindIntegrated:
    case KindInvertLast:
    case KindInvertAll:
    case KindHistory1:
    case KindHistory2:
    case KindHistory3:
    case KindConflictNumbers:
    case KindCompanionNumbers:
    case KindKeepNumbers:
    case KindConflictGroups:
    case KindKeepGroups: return true;
    case KindTemplateSame: return !groupTemplateWindow;
    default: return false;
    }
}

// Only missing columns are added, so repeated calls are harmless; appendStep makes one before each
// insert.
void ensureStepColumns(plat::Database& db) {
    for (const AddedColumn& c : kAdded)
        if (!db.columnExists(QStringLiteral("moban"), QString::fromLatin1(c.name)))
            db.execute(QStringLiteral("ALTER TABLE moban ADD COLUMN %1 %2")
                           .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.type)));
}

long long stepCount(plat::Database& db) { return common::filters::stepCount(db); }

long long appendStep(plat::Database& db, const FilterStep& step) {
    // The added columns and the new row share one transaction, and the commit comes after both.
    plat::Transaction tx(db);
    ensureStepColumns(db);
    common::filters::RecordColumns cols;
    if (step.kind) cols.emplace_back(QStringLiteral("intCmdnb"), *step.kind);
    if (step.zone) cols.emplace_back(QStringLiteral("intQianHou"), *step.zone);
    for (auto& c : settingsColumnValues(step.settings)) cols.push_back(c);
    for (int k = 0; k < lists::ParamMemberCount; ++k)
        if (const auto& t = step.ticks[size_t(k)]) cols.emplace_back(QStringLiteral("chk%1").arg(k), *t);
    // These conditions ask whether the field is set, not whether it is true: a stored false is
    // written as 0, and an unset field leaves its column out.
    if (step.andLogic) cols.emplace_back(QStringLiteral("ljh"), *step.andLogic ? 1 : 0);
    if (step.keep) cols.emplace_back(QStringLiteral("baoliu"), *step.keep ? 1 : 0);
    if (step.toleranceOn) cols.emplace_back(QStringLiteral("rcon"), *step.toleranceOn ? 1 : 0);
    if (step.positions) cols.emplace_back(QStringLiteral("chkbt"), textValue(*step.positions));
    if (step.parities) cols.emplace_back(QStringLiteral("jiou"), textValue(*step.parities));
    if (step.answer.isValid() && !step.answer.isNull()) cols.emplace_back(QStringLiteral("sknum"), step.answer);
    if (step.groupSize) cols.emplace_back(QStringLiteral("skzu"), *step.groupSize);
    for (int i = 0; i < 10; ++i)
        if (const auto& n = step.numbers[size_t(i)]) cols.emplace_back(QStringLiteral("sk%1").arg(i), *n);
    if (step.bankers) cols.emplace_back(QStringLiteral("dan"), textValue(*step.bankers));
    const long long idx = common::filters::appendStepRow(db, cols);
    tx.commit();
    return idx;
}

std::vector<FilterStep> readSteps(plat::Database& db) { return stepsOf(common::filters::readStepRows(db)); }

std::optional<FilterStep> readStep(plat::Database& db, long long place) {
    const auto row = common::filters::readStepRow(db, place);
    if (!row) return std::nullopt;
    // No row at that place gives nullopt; otherwise the place asked for becomes the step's index.
    FilterStep s = stepFromRow(*row);
    s.idx = place;
    return s;
}

// With a count of 2, bankers 3 and 8 become "3 8". A count that is no number, is negative or
// exceeds MaxBankers gives an empty text, as 0 does.
QString bankersText(const std::array<int, 10>& bankers, const QVariant& count) {
    bool ok = false;
    const int n = count.toInt(&ok);
    if (!ok || n < 0 || n > MaxBankers) return QStringLiteral("");
    QStringList out;
    for (int i = 0; i < n; ++i) out << QString::number(bankers[size_t(i)]);
    return out.isEmpty() ? QStringLiteral("") : out.join(QLatin1Char(' '));
}

// The reverse of bankersText, all or nothing: numbers are gathered in a local array, so a false
// result leaves both outputs as they were. "3 8" gives 3, 8 and then zeros with a count of 2; a
// blank text succeeds with a count of 0.
bool takeBankers(const QString& text, std::array<int, 10>& bankers, QVariant& count) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() > MaxBankers) return false;
    std::array<int, 10> got{};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        if (!ok) return false;
        got[size_t(i)] = n;
    }
    bankers = got;
    count = int(parts.size());
    return true;
}

bool takeStep(const FilterStep& step, lists::ListWindowState& st, bool replay, bool groupTemplateWindow) {
    if (!step.kind) return false;
    const int kind = *step.kind;
    // Set before the kind is checked, so a step refused as unknown still leaves its kind here, and
    // on a replay its zone and the cleared pattern too. A step without a kind changes nothing.
    st.PendingStepKind = kind;
    if (replay) {
        if (step.zone && *step.zone >= 1 && *step.zone <= 3) st.CurrentZone = *step.zone;
        st.NumberPattern.clear();
    }
    if (!knownKind(kind, groupTemplateWindow)) return false;
    // A number the step does not hold leaves the state's number at that place as it was.
    auto takeNumbers = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (const auto& n = step.numbers[size_t(i)]) st.EnteredNumbers[size_t(i)] = *n;
    };
    switch (kind) {
    case KindHistory1:
    case KindHistory2:
    case KindHistory3:
        // Outside a replay the state's answer is not touched; describeStep reads a history step's
        // answer from the step itself.
        if (replay && step.answer.isValid()) st.StepAnswer = step.answer;
        break;
    case KindConflictNumbers:
    case KindCompanionNumbers:
    case KindKeepNumbers:
        // Taken even without a replay, because describeStep reads the total from the state.
        if (step.answer.isValid()) st.StepAnswer = step.answer;
        takeNumbers(MaxEnteredNumbers);
        break;
    case KindConflictGroups:
    case KindKeepGroups:
        if (step.answer.isValid()) st.StepAnswer = step.answer;
        if (step.groupSize) st.GroupSize = *step.groupSize;
        takeNumbers(10);
        // If takeBankers refuses the text, the state keeps its earlier bankers and count.
        if (replay && step.bankers) takeBankers(*step.bankers, st.GroupBankers, st.GroupBankerCount);
        break;
    default: break;
    }
    return true;
}

QString zoneWord(int zone) {
    switch (zone) {
    case 1: return QStringLiteral("前区");
    case 2: return QStringLiteral("后区");
    case 3: return QStringLiteral("全区");
    default: return {};
    }
}

QString describeStep(const FilterStep& step, const lists::ListWindowState& st, const StepCaptions& c,
                     bool groupTemplateWindow) {
    // A step without a kind becomes -1 and is described by the default branch.
    const int kind = step.kind.value_or(-1);
    // Step 3 of zone 1 starts as "前区模板过滤第3". A step with no zone starts without a zone word.
    const QString head = (kind == KindTemplateSame ? QString() : zoneWord(step.zone.value_or(0))) +
                         QStringLiteral("模板过滤第") + QString::number(step.idx);
    auto button = [&head](const QString& caption, const QString& what) {
        return head + QStringLiteral("步，使用“") + caption + QStringLiteral("”") + what;
    };
    // Head, then the numbers the step holds (at most `held`).
    auto listed = [&](const QString& caption, int held, const QString& closing) {
        bool ok = false;
        const int count = st.StepAnswer.toInt(&ok);
        const QString total = st.StepAnswer.isValid() ? st.StepAnswer.toString() : QString();
        QString s = button(caption, QStringLiteral("单选按钮功能，总个数为：")) + total + QStringLiteral("，分别为：");
        // The total is printed as stored, but the list stops at what the step can hold: an answer
        // of 12 with 10 places shows 12 as the total and lists ten numbers. An answer that is no
        // number lists none and drops the closing text as well.
        const int shown = ok ? std::clamp(count, 0, held) : 0;
        if (shown < 1) return s;
        return s + numberList(st, shown) + closing;
    };
    switch (kind) {
    case KindIntegrated: return head + QStringLiteral("步，使用“多参数整合过滤”功能，参数设置详见参数设置列表");
    case KindInvertLast: return button(c.command3, QStringLiteral("按钮功能"));
    case KindInvertAll: return button(c.command2, QStringLiteral("按钮功能"));
    case KindHistory1:
    case KindHistory2:
    case KindHistory3:
        // The level is 1 to 3 only if the three history kinds are consecutive values; the option25
        // index below relies on the same for its three kinds.
        return button(historyCaption(kind - KindHistory1 + 1, step.zone, c),
                      QStringLiteral("单选按钮功能，检索期数为：")) +
               (step.answer.isValid() ? step.answer.toString() : QString());
    case KindConflictNumbers:
    case KindCompanionNumbers:
    case KindKeepNumbers: return listed(c.option25[size_t(kind - KindConflictNumbers)], MaxEnteredNumbers, {});
    case KindConflictGroups:
    case KindKeepGroups: {
        QString closing = QStringLiteral("分为：") + QString::number(st.GroupSize) + QStringLiteral("个一组");
        // Bankers come from the step, while the group size comes from the state. "3 8" is shown as
        // "，胆码：3，8".
        if (step.bankers && !step.bankers->trimmed().isEmpty())
            closing += QStringLiteral("，胆码：") +
                       step.bankers->split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QStringLiteral("，"));
        return listed(kind == KindConflictGroups ? c.option31 : c.option30, 10, closing);
    }
    case KindTemplateSame: {
        QString s = button(c.option43, QStringLiteral("单选按钮功能"));
        if (groupTemplateWindow) s += QStringLiteral("（组号模板列表没有此过滤，调用时跳过）");
        return s;
    }
    default:
        return head + QStringLiteral("步，无法识别的过滤步骤（类型") +
               (step.kind ? QString::number(*step.kind) : QStringLiteral("空")) + QStringLiteral("），调用时跳过");
    }
}

}  // namespace zonepick::filters
