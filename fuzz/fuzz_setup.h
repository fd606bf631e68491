#pragma once
// What the harnesses of the programs' files set up alike: the files they lay
// out and read whole, and the prompter that stands for the user, who opens no
// file and picks no font, colour or printer.

#include "common/platform/prompter.h"
#include "fuzz/fuzz_support.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace fuzzing {

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

inline void putBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

// Cancels every dialog but the message box, which a harness answers.
class NoDialogs : public plat::Prompter {
public:
    std::optional<QString> inputEx(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> password(const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QFont> font(const QFont&, QColor*) override { return std::nullopt; }
    std::optional<QColor> colour(const QColor&) override { return std::nullopt; }
    bool printer(QPrinter&) override { return false; }
};

// Answers every question yes or no as the input says; other prompts are
// cancelled.
class YesOrNo : public NoDialogs {
public:
    bool yes = false;
    int message(const QString&, int buttons, const QString&) override {
        // Yes: the first button (OK, Yes, Retry, Abort); no: as if closed.
        const int set = plat::mb::buttonSet(buttons);
        if (!yes || set == plat::mb::OKOnly) return plat::mb::escapeAnswer(buttons);
        if (set == plat::mb::OKCancel) return plat::mb::OK;
        if (set == plat::mb::YesNo || set == plat::mb::YesNoCancel) return plat::mb::Yes;
        return set == plat::mb::RetryCancel ? plat::mb::Retry : plat::mb::Abort;
    }
};

}  // namespace fuzzing
