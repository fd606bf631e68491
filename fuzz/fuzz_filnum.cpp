// The filter records of both programs' working database (filnum.mdb): the
// template's steps (moban) and the named filter settings (Canshu) of a good
// file, a step of every kind and two settings rows written by the programs'
// own writers, changed in rows and schema by the input's edit program
// (sqlite_edits.h). Every step read is taken into a window's state, for the
// browser and for a replay, and described; every settings row is loaded by
// name and by row. What a reader takes is what its writer stores again and
// it reads back the same: a step or a row it misread would not.
#include "common/filters/filterrecords.h"
#include "common/platform/db.h"
#include "digitpick/filters/filtersettings.h"
#include "digitpick/filters/templatesteps.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "fuzz/sqlite_edits.h"
#include "zonepick/filters/filtersettings.h"
#include "zonepick/filters/templatesteps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

namespace zf = zonepick::filters;
namespace df = digitpick::filters;

// The bytes of a writable copy at `path` of template `from`, after `fill`
// wrote into it.
template <typename Fill>
QByteArray filledTemplate(const QString& from, const QString& path, Fill&& fill) {
    QFile::remove(path);
    FUZZ_CHECK(QFile::copy(from, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        auto db = plat::Database::open(path);
        fill(*db);
    }
    return fuzzing::fileBytes(path);
}

// The tables the records live in, as the file read makes them (the same
// columns of the same types), in a new database in memory: where a record
// read is written again. A file whose table its writer cannot write (a
// column gone) has no such check.
std::unique_ptr<plat::Database> emptyRecords(plat::Database& from) {
    auto db = plat::Database::memory();
    for (const auto& r : from.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name IN"
                                                  " ('moban', 'Canshu')")))
        db->executeScript(r.at(0).toString());
    return db;
}

zf::FilterSettings zonepickSettings(bool mostProbable) {
    zf::FilterSettings s;
    s.opt36 = mostProbable;
    for (int k = 0; k < zonepick::lists::ParamMemberCount; k += 3) {
        s.low[std::size_t(k)] = QString::number(k % 7);
        s.high[std::size_t(k)] = QString::number(10 + k);
        s.list[std::size_t(k)] = QStringLiteral("1 3 %1").arg(k);
    }
    s.countLow = QStringLiteral("0");
    s.countHigh = QStringLiteral("3");
    s.percent = QStringLiteral("10");
    s.count = QStringLiteral("2");
    return s;
}

df::FilterSettings digitpickSettings(bool mostProbable) {
    df::FilterSettings s;
    s.mostProbable = mostProbable;
    for (int k = 0; k < df::DigitParamCount; k += 2) {
        s.low[std::size_t(k)] = QString::number(k % 5);
        s.high[std::size_t(k)] = QString::number(9 + k);
        s.list[std::size_t(k)] = QStringLiteral("0 2 %1").arg(k);
        s.ticks[std::size_t(k)] = 1 + k % 2;
    }
    s.andLogic = false;
    return s;
}

common::filters::RecordColumns columnsOf(const QVariantMap& m) {
    common::filters::RecordColumns out;
    for (auto it = m.begin(); it != m.end(); ++it) out.emplace_back(it.key(), it.value());
    return out;
}

// The template with a step of every kind and two settings rows.
QByteArray zonepickFixture(const QString& path) {
    return filledTemplate(QStringLiteral(ZONEPICK_BUILD_DIR "/filnum.mdb"), path, [](plat::Database& db) {
        for (int kind : {0, 1, 2, 4, 5, 6, 10, 11, 12, 13, 14, 15}) {
            zf::FilterStep s;
            s.kind = kind;
            s.zone = 1 + kind % 3;
            if (kind == 0) {
                s.settings = zonepickSettings(false);
                for (int k = 0; k < zonepick::lists::ParamMemberCount; ++k) s.ticks[std::size_t(k)] = k % 2;
                s.andLogic = true;
                s.keep = false;
                s.toleranceOn = true;
                s.positions = QStringLiteral("1101111");
                s.parities = QStringLiteral("0101010101");
            } else if (kind >= 4) {
                s.answer = kind < 10 ? 30 : 4;
                for (int i = 0; i < 5; ++i) s.numbers[std::size_t(i)] = 3 + 4 * i;
                if (kind >= 13) {
                    s.groupSize = 2;
                    s.bankers = QStringLiteral("3 7");
                }
            }
            zf::appendStep(db, s);
        }
        zf::saveFilterSettings(db, QStringLiteral("过滤设置甲"), zonepickSettings(false));
        zf::saveFilterSettings(db, QStringLiteral("过滤设置乙"), zonepickSettings(true));
    });
}

QByteArray digitpickFixture(const QString& path) {
    return filledTemplate(QStringLiteral(DIGITPICK_BUILD_DIR "/filnum.mdb"), path, [](plat::Database& db) {
        for (int kind = 0; kind <= 15; ++kind) {
            df::FilterStep s;
            s.kind = kind;
            if (kind >= 3) s.answer = kind < 10 ? 20 + kind : 3;
            s.inOrder = kind % 2 == 0;
            if (df::isGroupKind(kind)) s.groupSize = 3;
            for (int i = 0; i < 7; ++i) s.numbers[std::size_t(i)] = (2 * i + kind) % 10;
            df::appendStep(db, s,
                           kind == 0 ? columnsOf(df::integratedStepColumns(digitpickSettings(false)))
                                     : common::filters::RecordColumns{});
        }
        common::filters::saveSettingsRow(db, QStringLiteral("过滤设置甲"),
                                         columnsOf(df::settingsColumns(digitpickSettings(false))));
        common::filters::saveSettingsRow(db, QStringLiteral("过滤设置乙"),
                                         columnsOf(df::settingsColumns(digitpickSettings(true))));
    });
}

// The settings as their writer keeps them: the group of their mode alone
// (a row may hold both; the reader takes both, the writer one).
zf::FilterSettings asWritten(zf::FilterSettings s) {
    if (s.opt36.value_or(false))
        s.low = s.high = {};
    else
        s.list = {};
    return s;
}

// A field read as none is not written, and reads back as what the table
// holds by default: the field as read back stands for it.
template <typename T>
void fill(std::optional<T>& expected, const std::optional<T>& back) {
    if (!expected) expected = back;
}
template <typename T, std::size_t N>
void fill(std::array<std::optional<T>, N>& expected, const std::array<std::optional<T>, N>& back) {
    for (std::size_t i = 0; i < N; ++i) fill(expected[i], back[i]);
}
void fill(QVariant& expected, const QVariant& back) {
    if (!expected.isValid() || expected.isNull()) expected = back;
}
// Each of `fields` of `expected`.
template <typename T, typename... Field>
void fillFields(T& expected, const T& back, Field T::*... fields) {
    (fill(expected.*fields, back.*fields), ...);
}
void fillUnset(zf::FilterSettings& e, const zf::FilterSettings& b) {
    if (!e.opt36) {
        // No mode: the default's group is the one written.
        e = asWritten(zf::FilterSettings{b.opt36, e.low, e.high, e.list, e.countLow, e.countHigh, e.percent, e.count});
    }
    using S = zf::FilterSettings;
    fillFields(e, b, &S::low, &S::high, &S::list, &S::countLow, &S::countHigh, &S::percent, &S::count);
}
void fillUnset(zf::FilterStep& e, const zf::FilterStep& b) {
    fillUnset(e.settings, b.settings);
    using S = zf::FilterStep;
    fillFields(e, b, &S::kind, &S::zone, &S::ticks, &S::andLogic, &S::keep, &S::toleranceOn, &S::positions,
               &S::parities, &S::answer, &S::groupSize, &S::numbers, &S::bankers);
}
void fillUnset(df::FilterStep& e, const df::FilterStep& b) {
    using S = df::FilterStep;
    fillFields(e, b, &S::kind, &S::answer, &S::inOrder, &S::groupSize, &S::numbers);
}

// What a writer returns, or nullopt when the table it writes is not one it
// can write.
template <typename F>
std::optional<long long> written(F&& write) {
    try {
        return write();
    } catch (const plat::DbError&) {
        return std::nullopt;
    }
}

QVariantMap extraRow(const common::filters::RecordColumns& columns) {
    QVariantMap m;
    for (const auto& [k, v] : columns) m.insert(k.toLower(), v);
    return m;
}

QStringList settingsNames(plat::Database& db) {
    QStringList out;
    // Names a user can type: texts whose bytes are UTF-8 (a name the file
    // holds otherwise is recalled by its row, as the picker does).
    for (const auto& r :
         db.rows(QStringLiteral("SELECT DISTINCT Name, CAST(Name AS BLOB) FROM Canshu WHERE typeof(Name) = 'text'")))
        if (r.at(0).toString().toUtf8() == r.at(1).toByteArray()) out << r.at(0).toString();
    return out;
}
std::vector<long long> settingsRows(plat::Database& db) {
    std::vector<long long> out;
    for (const auto& r : db.rows(QStringLiteral("SELECT rowid FROM Canshu"))) out.push_back(r.at(0).toLongLong());
    return out;
}

bool zonepickRecords(plat::Database& db, plat::Database& again) {
    const zf::StepCaptions captions{
        QStringLiteral("上次过滤反选(&R)"),
        QStringLiteral("全部组号反选(&U)"),
        {QStringLiteral("相克号过滤"), QStringLiteral("相生号过滤"), QStringLiteral("保留号过滤")},
        QStringLiteral("同号过滤1"),
        QStringLiteral("同号过滤2"),
        QStringLiteral("同号过滤3"),
        QStringLiteral("相克号分组过滤"),
        QStringLiteral("保留号分组过滤"),
        QStringLiteral("模板过滤")};
    const std::vector<zf::FilterStep> steps = zf::readSteps(db);
    for (const zf::FilterStep& step : steps) {
        for (const bool groupWindow : {false, true}) {
            for (const bool replay : {false, true}) {
                zonepick::lists::ListWindowState st;
                zf::takeStep(step, st, replay, groupWindow);
                const QString text = zf::describeStep(step, st, captions, groupWindow);
                FUZZ_CHECK(
                    text.contains(QStringLiteral("模板过滤第") + QString::number(step.idx) + QStringLiteral("步")));
            }
        }
        // Stored again, the step reads back as it was read.
        if (const auto idx = written([&] { return zf::appendStep(again, step); })) {
            auto back = zf::readStep(again, *idx);
            FUZZ_CHECK(back);
            back->idx = step.idx;
            zf::FilterStep expected = step;
            expected.settings = asWritten(step.settings);
            fillUnset(expected, *back);
            FUZZ_CHECK(*back == expected);
        }
    }
    for (const QString& name : settingsNames(db)) {
        const auto s = zf::loadFilterSettings(db, name);
        FUZZ_CHECK(s);
        if (written([&] { return (zf::saveFilterSettings(again, name, *s), 1LL); })) {
            const auto back = zf::loadFilterSettings(again, name);
            FUZZ_CHECK(back);
            zf::FilterSettings expected = asWritten(*s);
            fillUnset(expected, *back);
            FUZZ_CHECK(*back == expected);
            again.execute(QStringLiteral("DELETE FROM Canshu"));
        }
    }
    for (const long long row : settingsRows(db)) FUZZ_CHECK(zf::loadFilterSettingsAt(db, row));
    return !steps.empty();
}

bool digitpickRecords(plat::Database& db, plat::Database& again) {
    df::StepCaptions captions;
    captions.command3 = QStringLiteral("上次反选(&R)");
    captions.command2 = QStringLiteral("全部反选(&U)");
    for (int i = 0; i < 7; ++i) captions.history[std::size_t(i)] = QStringLiteral("历史%1").arg(i);
    captions.option25 = {QStringLiteral("相克号过滤"), QStringLiteral("相生号过滤"), QStringLiteral("保留号过滤")};
    captions.option3 = QStringLiteral("相克号分组过滤");
    captions.option4 = QStringLiteral("保留号分组过滤");
    const std::vector<df::FilterStep> steps = df::readSteps(db);
    for (const df::FilterStep& step : steps) {
        for (const bool replay : {false, true}) {
            digitpick::lists::DigitListWindowState st;
            df::takeStep(step, st, replay);
            const QString text = df::describeStep(step, st, captions);
            FUZZ_CHECK(
                text.startsWith(QStringLiteral("模板过滤第") + QString::number(step.idx) + QStringLiteral("步，")));
        }
        const df::FilterSettings panel = df::settingsFromRow(step.row);
        // Stored again (an integrated step with its panel), the step reads
        // back as it was read.
        const bool integrated = step.kind.value_or(0) == df::StepIntegrated;
        const auto extra = integrated ? columnsOf(df::integratedStepColumns(panel)) : common::filters::RecordColumns{};
        if (const auto idx = written([&] { return df::appendStep(again, step, extra); })) {
            auto back = df::readStep(again, *idx);
            FUZZ_CHECK(back);
            back->idx = step.idx;
            df::FilterStep expected = step;
            fillUnset(expected, *back);
            FUZZ_CHECK(*back == expected);
            if (integrated) FUZZ_CHECK(df::settingsFromRow(back->row) == df::settingsFromRow(extraRow(extra)));
        }
    }
    for (const QString& name : settingsNames(db)) {
        for (const auto which : {common::filters::SameName::Oldest, common::filters::SameName::Newest}) {
            const auto row = common::filters::loadSettingsRow(db, name, which);
            FUZZ_CHECK(row);
            const df::FilterSettings s = df::settingsFromRow(*row);
            const auto columns = columnsOf(df::settingsColumns(s));
            if (!written([&] { return (common::filters::saveSettingsRow(again, name, columns), 1LL); })) continue;
            const auto back = common::filters::loadSettingsRow(again, name, which);
            FUZZ_CHECK(back && df::settingsFromRow(*back) == s);
            again.execute(QStringLiteral("DELETE FROM Canshu"));
        }
    }
    for (const long long row : settingsRows(db)) FUZZ_CHECK(common::filters::loadSettingsRowAt(db, row));
    return !steps.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static fuzzing::Tally tally("fuzz_filnum", "steps read");
    static const QByteArray zp = zonepickFixture(QDir(dir.path()).filePath(QStringLiteral("zp.mdb")));
    static const QByteArray dp = digitpickFixture(QDir(dir.path()).filePath(QStringLiteral("dp.mdb")));
    fuzzing::Input in(data, size);
    const bool digits = in.choose(2) == 1;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("filnum.mdb"));
    fuzzing::editedCopy(digits ? dp : zp, path, in.rest());
    bool passed = false;
    try {
        auto db = plat::Database::open(path);
        auto again = emptyRecords(*db);
        passed = digits ? digitpickRecords(*db, *again) : zonepickRecords(*db, *again);
    } catch (const plat::DbError&) {
        // A file whose tables the records cannot be read from is refused as
        // the window refuses it: in words, nothing read.
    }
    tally.ran(passed);
    return 0;
}
