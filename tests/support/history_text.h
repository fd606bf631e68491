#pragma once
// A history text that cannot be written, as both programs' tests make one,
// and what the user is then told.

#include <QDir>
#include <QFile>
#include <QString>

namespace testing_support {

// A folder in place of the file at `path`, so no write can put the file there.
inline bool folderInPlaceOf(const QString& path) {
    QFile::remove(path);
    return QDir().mkpath(path);
}

// What the user is told when the draws are stored but the history text at
// `text` is not written.
inline QString historyTextNotWritten(const QString& text) {
    return QStringLiteral("历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
        .arg(QDir::toNativeSeparators(text));
}

}  // namespace testing_support
