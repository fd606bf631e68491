#pragma once
// One member of a zip container (an .xlsx or .odt written by the program),
// read with the unzip tool the setup script installs. Empty when missing.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace testing_support {

inline QByteArray unzipEntry(const QString& zip, const QString& entry) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
    return unzip.readAllStandardOutput();
}

}  // namespace testing_support
