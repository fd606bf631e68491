// Qt's own dialogs and buttons speak Chinese once the system's translations
// are loaded; without them Qt keeps its English texts.
#include "common/platform/translations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString cancelText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

TEST(QtTranslations, LoadedFromTheSystemsFolderTheButtonsAreChinese) {
    QTemporaryDir empty;
    EXPECT_EQ(plat::loadQtTranslations(empty.path()), 0);
    EXPECT_FALSE(cancelText().contains(QStringLiteral("取消")));

    // The setup script installs the catalogues.
    ASSERT_TRUE(
        QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm")));
    EXPECT_EQ(plat::loadQtTranslations(), 1);
    EXPECT_TRUE(cancelText().contains(QStringLiteral("取消"))) << cancelText().toStdString();
}

}  // namespace
