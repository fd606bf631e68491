#pragma once
// What the harnesses of the programs' files set up alike: the files they lay
// out and read whole, the prompter that stands for the user, who opens no
// file and picks no font, colour or printer, and each program's state afresh
// for user u, whose files are <app folder>/u/.

#include "common/platform/prompter.h"
#include "digitpick/session/useraccount.h"
#include "digitpick/state/state.h"
#include "fuzz/fuzz_support.h"
#include "zonepick/state/state.h"

#include <QByteArray>
#include <QDateTime>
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

// A settings file of the input's bytes. QSettings keeps the files it read
// and reads one again only when its size or time changed; an input of the
// size of the one before, written within a step of the file clock, keeps
// both and would be read as that one: each file gets a time of its own.
inline void putSettingsFile(const QString& path, const QByteArray& bytes) {
    static qint64 written = 0;
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush());
    FUZZ_CHECK(f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++written), QFileDevice::FileModificationTime));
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

// zonepick's state, user u playing 35 front and 12 back numbers.
inline zonepick::state::State& freshZonepickUser() {
    zonepick::state::resetState();
    zonepick::state::State& s = zonepick::state::state();
    s.user.CurrentUser = QStringLiteral("u");
    s.user.UserDbRelPath = QStringLiteral("/u/u.mdb");
    s.shape.Bitnum = 35;
    s.shape.BitnumHou = 12;
    return s;
}

inline digitpick::state::State& freshDigitpickUser() {
    digitpick::state::resetState();
    digitpick::session::enterUser(QStringLiteral("u"));
    return digitpick::state::state();
}

}  // namespace fuzzing
