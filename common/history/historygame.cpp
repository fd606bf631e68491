#include "common/history/historygame.h"

namespace common::inline history {

QString storeFailureText(const Status& st) {
    return QStringLiteral("历史号码未能保存，原有历史号码保持不变。\n") + st.message;
}

}  // namespace common::inline history
