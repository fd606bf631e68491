/*
 * Names, finds and prunes time-stamped output files. The folder itself is the record: outputCopies
 * matches its file names against the pattern freshOutputPath writes and sorts them by time and
 * number, and latestOutput and freshOutputPath build on that list. freshOutputPath creates no
 * file, so a name counts as taken once the caller has written it.
 */
#include "common/base/outputfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace common {
inline namespace base {

namespace {

QRegularExpression copyName(const QString& base, const QString& ext) {
    // Captures the stamp and the optional number: "Print-20260304-050607-2.odt" gives
    // "20260304-050607" and "2". Base and extension are escaped, so a dot in them matches just a
    // dot.
    return QRegularExpression(QStringLiteral("^%1-(\\d{8}-\\d{6})(?:-(\\d+))?\\.%2$")
                                  .arg(QRegularExpression::escape(base), QRegularExpression::escape(ext)),
                              QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

QString outputPrefix(const QString& base) { return base + QLatin1Char('-'); }

QStringList outputCopies(const QString& folder, const QString& base, const QString& ext) {
    if (folder.isEmpty()) return {};
    const QRegularExpression re = copyName(base, ext);
    struct Copy {
        QString stamp;
        int number;
        QString path;
    };
    std::vector<Copy> copies;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({outputPrefix(base) + QStringLiteral("*")}, QDir::Files)) {
        const auto m = re.match(name);
        if (!m.hasMatch()) continue;
        copies.push_back({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), dir.filePath(name)});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        // Stamps have a fixed width, so text order is time order. Numbers are compared as
        // integers, which puts -10 after -2, and a name without one counts as 1.
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    });
    QStringList out;
    for (const Copy& c : copies) out << c.path;
    return out;
}

QString latestOutput(const QString& folder, const QString& base, const QString& ext) {
    const QStringList copies = outputCopies(folder, base, ext);
    return copies.isEmpty() ? QString() : copies.last();
}

// The count to keep includes the new file: with keep 10 and 12 old copies the first three are
// removed, leaving nine beside it. A keep below 1 is taken as 1.
QString freshOutputPath(const QString& folder, const QString& base, const QString& ext, const QDateTime& now,
                        int keep) {
    if (folder.isEmpty()) return {};
    const QStringList old = outputCopies(folder, base, ext);
    const QDir dir(folder);
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString stem = outputPrefix(base) + stamp;
    // After every copy of the same second, even one about to be removed, so
    // the newest always sorts last.
    int number = 0;
    const QRegularExpression re = copyName(base, ext);
    for (const QString& p : old) {
        const auto m = re.match(QFileInfo(p).fileName());
        if (m.captured(1) == stamp) number = std::max(number, m.captured(2).isEmpty() ? 1 : m.captured(2).toInt());
    }
    // Room for the new one; a copy still locked elsewhere simply stays.
    for (qsizetype i = 0; i + std::max(keep, 1) <= old.size(); ++i) QFile::remove(old[i]);
    QString path;
    do {
        // With the plain name and -2 present for this second, number is 2 here and -3 is tried
        // first.
        ++number;
        path =
            dir.filePath(number == 1 ? stem + QLatin1Char('.') + ext : stem + QStringLiteral("-%1.").arg(number) + ext);
    } while (QFileInfo::exists(path));
    return path;
}

}  // namespace base
}  // namespace common
