#pragma once
// A fixture for the start of either program: a runtime folder of its own for
// the single-instance channel, a key unique to the test process, and the
// start-up windows open at a time. `Base` is the program's user fixture,
// `StartupWindow` its start-up window class.

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

template <class Base, class StartupWindow>
class StartupFixture : public Base {
protected:
    explicit StartupFixture(const char* program) : program_(QString::fromLatin1(program)) {}

    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(runtime.isValid());
        hadRuntime = qEnvironmentVariableIsSet("ZONEPICK_RUNTIME_DIR");
        savedRuntime = qgetenv("ZONEPICK_RUNTIME_DIR");
        qputenv("ZONEPICK_RUNTIME_DIR", runtime.path().toUtf8());
        key = QStringLiteral("%1-startup-%2").arg(program_).arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<StartupWindow*>(w)) delete w;
        if (hadRuntime)
            qputenv("ZONEPICK_RUNTIME_DIR", savedRuntime);
        else
            qunsetenv("ZONEPICK_RUNTIME_DIR");
        Base::TearDown();
    }
    static std::vector<StartupWindow*> startupWindows() {
        std::vector<StartupWindow*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<StartupWindow*>(w)) out.push_back(f);
        return out;
    }

    QTemporaryDir runtime;
    QByteArray savedRuntime;
    bool hadRuntime = false;
    QString key;

private:
    QString program_;
};

}  // namespace testing_support
