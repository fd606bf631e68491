#include "common/history/historygame.h"

#include "common/platform/prompter.h"

#include <QDir>

namespace common {
inline namespace history {

QString storeFailureText(const Status& st) {
    return QStringLiteral("历史号码未能保存，原有历史号码保持不变。\n") + st.message;
}

QString textNotWrittenText(const QString& textPath) {
    return QStringLiteral("历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
        .arg(QDir::toNativeSeparators(textPath));
}

void tellUnlessTextWritten(bool written, const QString& textPath) {
    if (!written) plat::prompter().message(textNotWrittenText(textPath), plat::mb::OKOnly | plat::mb::Exclamation);
}

}  // namespace history
}  // namespace common
