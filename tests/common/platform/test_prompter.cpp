/*
 * Checks two kinds of prompter behind one interface: a scripted one that hands out queued answers
 * and records what was asked, and one that opens real Qt dialogs. The scripted tests queue
 * answers, prompt, then look at what is left and what was recorded. The dialog tests queue steps
 * on a timer-driven helper before prompting, because the prompt blocks in the dialog's own event
 * loop and the timer is what acts there. Table tests for message-box flags and file filters need
 * no dialog. The installed prompter is shared state, so tests that install one also see it
 * removed.
 */
#include "common/platform/prompter.h"
#include "common/platform/prompter_scripted.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace plat;

namespace {

// Tests report unexpected prompts as GoogleTest failures.
void failOnUnexpected(ScriptedPrompter& sp) {
    // ADD_FAILURE is not fatal: the test is marked as failed, but the prompt still returns its
    // cancelled answer and the test runs on.
    sp.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
}

TEST(ScriptedPrompter, AnswersAMixedSequenceAndRecordsIt) {
    ScriptedPrompter sp;
    failOnUnexpected(sp);
    const QFont chosenFont("WenQuanYi Micro Hei", 14);
    // Answers are used in the order they are queued, so this chain must match the order of the
    // prompts below.
    sp.expectMessage(mb::Yes, "继续")
        .expectInput(QString("12"), "期数")
        .expectPassword(QString("秘密"))
        .expectOpenFile("/tmp/history.txt")
        .expectSaveFile("")
        .expectFont(chosenFont, QColor(Qt::red))
        .expectColour(QColor(Qt::blue))
        .expectPrinter(true);
    ASSERT_EQ(sp.remaining(), 8u);

    // From here prompter() returns sp, so the calls through p take the same way as code that knows
    // nothing of the script.
    ScopedPrompter scope(sp);
    Prompter& p = prompter();
    EXPECT_EQ(p.message("是否继续？", mb::YesNo | mb::Question, "通告"), mb::Yes);
    EXPECT_EQ(p.input("请输入期数", "输入", "10"), "12");
    EXPECT_EQ(p.password("密码"), QString("秘密"));
    EXPECT_EQ(p.openFile("读入历史", "/tmp", "文本|*.txt"), "/tmp/history.txt");
    EXPECT_EQ(p.saveFile("保存", "/tmp"), "");
    // Starts as black so that the red queued with the font can be seen to arrive through the
    // pointer.
    QColor colour(Qt::black);
    const auto f = p.font(QFont("Sans", 9), &colour);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->family(), chosenFont.family());
    EXPECT_EQ(f->pointSize(), 14);
    EXPECT_EQ(colour, QColor(Qt::red));
    EXPECT_EQ(p.colour(Qt::white), QColor(Qt::blue));
    QPrinter printer(QPrinter::ScreenResolution);
    EXPECT_TRUE(p.printer(printer));

    EXPECT_TRUE(sp.allConsumed());
    EXPECT_EQ(sp.remaining(), 0u);
    const auto& shown = sp.shown();
    // Fatal on a wrong size, because the lines below index into the record.
    ASSERT_EQ(shown.size(), 8u);
    const std::vector<PromptKind> kinds = {PromptKind::Message,  PromptKind::Input,    PromptKind::Password,
                                           PromptKind::OpenFile, PromptKind::SaveFile, PromptKind::Font,
                                           PromptKind::Colour,   PromptKind::Printer};
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(shown[i].kind, kinds[i]) << i;
    EXPECT_EQ(shown[0].title, "通告");
    EXPECT_EQ(shown[0].text, "是否继续？");
    EXPECT_EQ(shown[0].buttons, mb::YesNo | mb::Question);
    EXPECT_EQ(shown[1].text, "请输入期数");
    EXPECT_EQ(shown[1].def, "10");
    EXPECT_EQ(shown[3].title, "读入历史");
    EXPECT_EQ(shown[3].def, "/tmp");
    EXPECT_EQ(shown[3].filter, "文本|*.txt");
    // Only message boxes count here: eight prompts were recorded, but one of them was a message.
    EXPECT_EQ(sp.messages(), QStringList{"是否继续？"});
}

TEST(ScriptedPrompter, CancelAnswers) {
    ScriptedPrompter sp;
    failOnUnexpected(sp);
    // Two cancelled inputs are queued because the same answer is read once through input() and
    // once through inputEx(), which report it differently.
    sp.expectInput(std::nullopt)
        .expectInput(std::nullopt)
        .expectInput(QString(""))
        .expectPassword(std::nullopt)
        .expectOpenFile("")
        .expectFont(std::nullopt, QColor(Qt::red))
        .expectFont(QFont("Sans", 10))
        .expectColour(std::nullopt)
        .expectPrinter(false);

    // input() cannot tell Cancel from an empty OK; inputEx() can.
    EXPECT_EQ(sp.input("a"), "");
    EXPECT_EQ(sp.inputEx("a"), std::nullopt);
    const auto emptyOk = sp.inputEx("a");
    ASSERT_TRUE(emptyOk.has_value());
    EXPECT_TRUE(emptyOk->isEmpty());
    EXPECT_EQ(sp.password("p"), std::nullopt);
    EXPECT_EQ(sp.openFile("t"), "");
    QColor colour(Qt::green);
    // The queued answer carries red, yet it must not reach the caller, since the font itself was
    // cancelled.
    EXPECT_EQ(sp.font(QFont(), &colour), std::nullopt);
    EXPECT_EQ(colour, QColor(Qt::green)) << "a cancelled font leaves the colour";
    EXPECT_TRUE(sp.font(QFont(), &colour).has_value());
    EXPECT_EQ(colour, QColor(Qt::green)) << "no colour queued leaves the colour";
    EXPECT_EQ(sp.colour(Qt::white), std::nullopt);
    QPrinter printer(QPrinter::ScreenResolution);
    EXPECT_FALSE(sp.printer(printer));
    EXPECT_TRUE(sp.allConsumed());
}

// One way for a prompt to miss the script. Each case gets a new prompter, fills it through queue,
// and then asks the same message with the given buttons.
struct UnexpectedCase {
    const char* name;
    std::function<void(ScriptedPrompter&)> queue;
    int buttons;
    int fallback;  // what the box answers when the prompt is unexpected
    // 1 where an answer was queued but did not fit, 0 where nothing was queued.
    std::size_t remainingAfter;
};

TEST(ScriptedPrompter, UnexpectedPromptsAreReportedAndAnsweredAsCancelled) {
    // The fallback depends on the buttons of the box: Cancel if it has one, otherwise No for
    // Yes/No, Abort for Abort/Retry/Ignore, and OK where OK stands alone.
    const std::vector<UnexpectedCase> cases = {
        {"nothing queued", [](ScriptedPrompter&) {}, mb::YesNoCancel, mb::Cancel, 0},
        {"next answer is another kind", [](ScriptedPrompter& s) { s.expectInput(QString("x")); }, mb::OKCancel,
         mb::Cancel, 1},
        {"text does not contain the expected words", [](ScriptedPrompter& s) { s.expectMessage(mb::OK, "数据库错误"); },
         mb::OKOnly, mb::OK, 1},
        {"answer is not a button of the box", [](ScriptedPrompter& s) { s.expectMessage(mb::Yes); }, mb::OKOnly, mb::OK,
         1},
        {"Yes/No box falls back to No", [](ScriptedPrompter& s) { s.expectMessage(mb::Cancel); }, mb::YesNo, mb::No, 1},
        {"Abort/Retry/Ignore falls back to Abort", [](ScriptedPrompter&) {}, mb::AbortRetryIgnore, mb::Abort, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter sp;
        QStringList reports;
        sp.onUnexpected = [&](const QString& why) { reports << why; };
        c.queue(sp);
        EXPECT_EQ(sp.message("读入历史出错", c.buttons, "错误！"), c.fallback);
        // Exactly one report for each unexpected prompt. The size check is fatal because
        // reports[0] is read next.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].contains("读入历史出错")) << reports[0].toStdString();
        EXPECT_EQ(sp.remaining(), c.remainingAfter) << "a mismatched answer stays queued";
        EXPECT_EQ(sp.shown().size(), 1u) << "unexpected prompts are still recorded";
    }
}

// Code that asks again whenever it is cancelled must end the test program,
// not hang it: unexpected prompts are answered as cancelled.
TEST(ScriptedPrompterDeathTest, EndlessUnexpectedPromptingEndsTheProgram) {
    // The "threadsafe" style starts the test program anew for the child instead of going on from a
    // bare fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler does nothing, so the loop can end only through the prompter's own limit, and the
    // text it prints on the way out must contain "asks for ever".
    EXPECT_DEATH(
        {
            ScriptedPrompter sp;
            sp.onUnexpected = [](const QString&) {};
            while (sp.input("请输入数字").isEmpty()) {
            }
        },
        "asks for ever");
}

TEST(ScriptedPrompter, ExpectedAnswersResetTheUnexpectedCount) {
    ScriptedPrompter sp;
    int reports = 0;
    sp.onUnexpected = [&](const QString&) { ++reports; };
    for (int round = 0; round < 3; ++round) {
        // One short of the limit. Without the reset by the expected answer that follows, the count
        // would carry over and the second round would end the program.
        for (int i = 0; i < ScriptedPrompter::kMaxUnexpected - 1; ++i) sp.message("x");
        sp.expectMessage(mb::OK);
        EXPECT_EQ(sp.message("x"), mb::OK);
    }
    // The expected message in each round is not reported, which leaves kMaxUnexpected - 1 reports
    // for each of the 3 rounds.
    EXPECT_EQ(reports, 3 * (ScriptedPrompter::kMaxUnexpected - 1));
}

TEST(ScriptedPrompter, UnexpectedKindOfDialogIsReported) {
    ScriptedPrompter sp;
    QStringList reports;
    sp.onUnexpected = [&](const QString& why) { reports << why; };
    sp.expectMessage(mb::OK);
    // Three prompts of other kinds run into the queued message. Each is reported and answered as
    // cancelled, and none of them uses the message up.
    EXPECT_EQ(sp.inputEx("数量"), std::nullopt);
    EXPECT_EQ(sp.openFile("打开"), "");
    QPrinter printer(QPrinter::ScreenResolution);
    EXPECT_FALSE(sp.printer(printer));
    EXPECT_EQ(reports.size(), 3);
    // The message still queued is answered once it comes.
    EXPECT_EQ(sp.message("ok"), mb::OK);
    EXPECT_EQ(reports.size(), 3);
    EXPECT_TRUE(sp.allConsumed());
}

TEST(ScriptedPrompter, ReportsAsAGoogleTestFailure) {
    // The macro catches the failure and passes only if its text contains "unexpected message". Its
    // statement cannot use local variables of the test, so the prompter is made inside it.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter sp;
            sp.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
            sp.message("意外的消息");
        },
        "unexpected message");
}

TEST(ScriptedPrompter, ScopesNestAndRestore) {
    Prompter* real = &prompter();
    // With nothing installed, prompter() gives the Qt one. This also fails if an earlier test left
    // a scripted prompter behind.
    ASSERT_NE(dynamic_cast<QtPrompter*>(real), nullptr);
    {
        ScriptedPrompter outer;
        // Declared after outer and so destroyed before it: the scope puts the old prompter back
        // while outer still exists. The inner pair below follows the same order.
        ScopedPrompter a(outer);
        EXPECT_EQ(&prompter(), &outer);
        {
            ScriptedPrompter inner;
            ScopedPrompter b(inner);
            EXPECT_EQ(&prompter(), &inner);
        }
        EXPECT_EQ(&prompter(), &outer);
    }
    EXPECT_EQ(&prompter(), real);

    {
        ScriptedPrompter sp;
        // installPrompter returns what was installed before; null means the default was in use.
        EXPECT_EQ(installPrompter(&sp), nullptr);
        EXPECT_EQ(&prompter(), &sp);
    }
    EXPECT_EQ(&prompter(), real) << "a scripted prompter uninstalls itself when destroyed";
    // Null again shows that the destroyed sp left no pointer behind.
    EXPECT_EQ(installPrompter(nullptr), nullptr);
}

TEST(MessageFlags, ButtonsAnswersAndEscape) {
    struct Case {
        int flags;
        std::vector<int> answers;
        // What closing the box with Escape answers: Cancel where there is one, No for Yes/No,
        // Abort for Abort/Retry/Ignore, OK for a lone OK.
        int escape;
        // Counted from zero in the order of answers: DefaultButton2 gives 1, and no default flag
        // gives 0.
        int defaultIndex;
    };
    const std::vector<Case> cases = {
        {mb::OKOnly | mb::Exclamation, {mb::OK}, mb::OK, 0},
        {mb::OKCancel | mb::DefaultButton2, {mb::OK, mb::Cancel}, mb::Cancel, 1},
        {mb::AbortRetryIgnore | mb::Critical, {mb::Abort, mb::Retry, mb::Ignore}, mb::Abort, 0},
        {mb::YesNoCancel | mb::DefaultButton3, {mb::Yes, mb::No, mb::Cancel}, mb::Cancel, 2},
        {mb::YesNo | mb::Question, {mb::Yes, mb::No}, mb::No, 0},
        {mb::RetryCancel | mb::Information, {mb::Retry, mb::Cancel}, mb::Cancel, 0},
        {mb::YesCancel | mb::DefaultButton2, {mb::Yes, mb::Cancel}, mb::Cancel, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Walks the whole range from OK to No, so the answers a box lacks are checked to be
        // refused as well.
        for (int a = mb::OK; a <= mb::No; ++a) {
            const bool expected = std::find(c.answers.begin(), c.answers.end(), a) != c.answers.end();
            EXPECT_EQ(mb::hasAnswer(c.flags, a), expected) << a;
        }
        EXPECT_EQ(mb::escapeAnswer(c.flags), c.escape);
        EXPECT_EQ(mb::defaultIndex(c.flags), c.defaultIndex);
    }
    // The icon must come out alone, without the button and default bits that share the same
    // integer.
    EXPECT_EQ(mb::icon(mb::YesNo | mb::Question | mb::DefaultButton2), mb::Question);
}

TEST(FileFilter, ClassicFiltersBecomeQtFilters) {
    // The classic form alternates description and patterns, split by '|'. "数据库|*.mdb;*.db" becomes
    // "数据库 (*.mdb *.db)": semicolons turn into spaces. A description that already ends in its
    // pattern does not get it twice, "*.*" becomes "*", and a filter already in Qt's form passes
    // unchanged.
    const std::vector<std::pair<QString, QString>> cases = {
        {"", ""},
        {"文本文件 (*.txt);;所有文件 (*)", "文本文件 (*.txt);;所有文件 (*)"},
        {"文本文件|*.txt", "文本文件 (*.txt)"},
        {"文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*", "文本文件 (*.txt);;所有文件 (*)"},
        {"数据库|*.mdb;*.db", "数据库 (*.mdb *.db)"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(toQtFileFilter(in), out) << in.toStdString();
}

// ---- the real dialogs, driven offscreen ----

// Acts on the modal dialogs as they come up, one step per dialog, from the
// event loop the dialog itself runs.
class DialogDriver {
public:
    // Starts ticking at once, every 5 ms, but a tick is delivered only while an event loop runs,
    // which here is the one inside the dialog. Create the driver and queue its steps before the
    // call that prompts, since that call does not return until the dialog closes.
    DialogDriver() {
        // No receiver object is given, but the connection ends with timer_, which belongs to this
        // driver, so tick() is not called after the driver is gone.
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
    }
    // Queues an action for the next dialog of type Dlg. Returning the driver lets steps be chained
    // in the order the dialogs come up.
    template <class Dlg>
    DialogDriver& then(std::function<void(Dlg*)> act) {
        steps_.push_back([act](QWidget* w) {
            auto* d = qobject_cast<Dlg*>(w);
            // False means "not yet": another type of dialog is up, or this one is not visible so
            // far. The step stays queued and the next tick tries again.
            if (!d || !d->isVisible()) return false;
            act(d);
            return true;
        });
        return *this;
    }
    // True once each queued step has acted on a dialog. It does not show whether a further dialog
    // came up afterwards.
    bool done() const { return steps_.empty(); }

private:
    // Offers the active modal dialog to the front step only. The step is removed after it reports
    // that it acted, so one tick handles at most one dialog and later steps wait their turn.
    void tick() {
        if (steps_.empty()) return;
        if (QWidget* w = QApplication::activeModalWidget()) {
            auto step = steps_.front();
            if (step(w)) steps_.pop_front();
        }
    }
    QTimer timer_;
    // The front is the next step to run; a step returns true when it has acted.
    std::deque<std::function<bool(QWidget*)>> steps_;
};

// Compares the whole label, mnemonic included, so 是 is found as "是(&Y)". Gives null if no button
// has that text.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return b;
    return nullptr;
}

TEST(QtPrompter, MessageBoxShowsTheGivenBoxAndReturnsTheClickedButton) {
    QtPrompter p;
    DialogDriver driver;
    // A fatal assertion inside the lambda leaves only the lambda, not the test. This flag shows
    // that the lambda got past its checks.
    bool checked = false;
    driver.then<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "通告");
        EXPECT_EQ(box->text(), "删除<b>全部</b>？");
        // The message holds <b> tags on purpose: as plain text they are shown as typed and not
        // taken for markup.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->buttons().size(), 3);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << "second is default";
        QAbstractButton* yes = buttonWithText(box, "是(&Y)");
        ASSERT_NE(yes, nullptr);
        checked = true;
        yes->click();
    });
    // Blocks until the driver has clicked 是, so the lambda above runs during this call.
    EXPECT_EQ(p.message("删除<b>全部</b>？", mb::YesNoCancel | mb::Question | mb::DefaultButton2, "通告"), mb::Yes);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(driver.done());
}

// A question whose "否" would mislead shows 是 and 取消 alone.
TEST(QtPrompter, YesCancelShowsTwoButtons) {
    QtPrompter p;
    DialogDriver driver;
    driver.then<QMessageBox>([](QMessageBox* box) {
        QStringList texts;
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        // Sorting makes the check independent of the button order of the platform's style; 取 comes
        // before 是 by code point.
        texts.sort();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("取消"), QStringLiteral("是(&Y)")}));
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
        buttonWithText(box, QStringLiteral("是(&Y)"))->click();
    });
    EXPECT_EQ(p.message(QStringLiteral("x"), mb::YesCancel | mb::DefaultButton2, QStringLiteral("t")), mb::Yes);
    EXPECT_TRUE(driver.done());
}

TEST(QtPrompter, EscapeAnswersTheCancellingButton) {
    QtPrompter p;
    struct Case {
        int flags;
        int expected;
    };
    // Boxes with a Cancel answer Cancel. The box with OK alone has nothing to cancel with, and
    // Escape answers OK.
    for (const Case& c : {Case{mb::OKCancel, mb::Cancel}, Case{mb::OKOnly | mb::Critical, mb::OK},
                          Case{mb::RetryCancel, mb::Cancel}, Case{mb::YesCancel, mb::Cancel}}) {
        SCOPED_TRACE(c.flags);
        DialogDriver driver;
        // A real key press, so this tests the escape button set on the box and not just the flag
        // arithmetic.
        driver.then<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        EXPECT_EQ(p.message("x", c.flags, "t"), c.expected);
        EXPECT_TRUE(driver.done());
    }
}

TEST(QtPrompter, InputBoxOffersTheDefaultAndTellsCancelFromEmpty) {
    QtPrompter p;
    {
        DialogDriver driver;
        driver.then<QInputDialog>([](QInputDialog* d) {
            EXPECT_EQ(d->windowTitle(), "输入");
            EXPECT_EQ(d->labelText(), "请输入期数");
            EXPECT_EQ(d->textValue(), "10");
            d->setTextValue("25");
            QMetaObject::invokeMethod(d, "accept");
        });
        EXPECT_EQ(p.inputEx("请输入期数", "输入", "10"), QString("25"));
    }
    {
        DialogDriver driver;
        driver.then<QInputDialog>([](QInputDialog* d) { d->reject(); });
        // Cancel gives no value at all: the offered "10" must not come back as if it had been
        // accepted.
        EXPECT_EQ(p.inputEx("p", "t", "10"), std::nullopt);
    }
    {
        DialogDriver driver;
        driver.then<QInputDialog>([](QInputDialog* d) {
            d->setTextValue("");
            QMetaObject::invokeMethod(d, "accept");
        });
        // The default was cleared and the box accepted, so the result is a value that happens to
        // be empty, not nullopt and not "10".
        const auto r = p.inputEx("p", "t", "10");
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->isEmpty());
    }
    {
        DialogDriver driver;
        driver.then<QInputDialog>([](QInputDialog* d) {
            // The password prompt uses the same kind of dialog as input; what sets it apart is
            // that the typed text is hidden.
            EXPECT_EQ(d->textEchoMode(), QLineEdit::Password);
            d->setTextValue("密码123");
            QMetaObject::invokeMethod(d, "accept");
        });
        EXPECT_EQ(p.password("密码", "登录"), QString("密码123"));
    }
}

TEST(QtPrompter, TheInputBoxShowsItsWholeDefault) {
    QtPrompter p;
    const QString name = QStringLiteral("选号保存于16-12-31日23.59.59秒");
    DialogDriver driver;
    bool looked = false;
    driver.then<QInputDialog>([&](QInputDialog* d) {
        // QInputDialog does not hand out its line edit, so it is looked up among the child
        // widgets.
        auto* edit = d->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // With the cursor at the end the text has not scrolled: it shows whole.
        edit->setCursorPosition(0);
        // The middle of the cursor rectangle is used at both ends, so the cursor's own width drops
        // out of the difference.
        const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        edit->setCursorPosition(int(name.size()));
        const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        // If the text had scrolled, the two cursor positions would lie closer together than the
        // text is wide. One pixel is allowed for rounding.
        EXPECT_GE(end - start, QFontMetrics(edit->font()).horizontalAdvance(name) - 1);
        // The end of the text must also lie inside the widget, not cut off at its right edge.
        EXPECT_LT(end, edit->width());
        looked = true;
        d->accept();
    });
    EXPECT_EQ(p.inputEx(QStringLiteral("请输入本次选号结果的名字："), QStringLiteral("选号结果保存"), name), name);
    EXPECT_TRUE(looked);
}

// The file dialogs speak Chinese in their filter list and type column (Qt's
// own dialog names a folder "Folder" and a text "txt File" otherwise); the
// file chosen comes back.
TEST(QtPrompter, FileDialogsNameFiltersAndTypesInChinese) {
    QTemporaryDir dir;
    // A folder to ask the icon provider about; its type must read 文件夹.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("历史")));
    const QString text = QDir(dir.path()).filePath(QStringLiteral("号码.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A new name to save under: an existing one would be asked about first.
    const QString fresh = QDir(dir.path()).filePath(QStringLiteral("新号码.txt"));
    QtPrompter p;
    // Opening and saving must show the same filters and type names, so both run through the same
    // checks.
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "save");
        DialogDriver driver;
        driver.then<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(d->nameFilters(),
                      (QStringList{QStringLiteral("文本文件 (*.txt)"), QStringLiteral("所有文件 (*)")}));
            // Fatal, because the provider is dereferenced on the next lines.
            ASSERT_TRUE(d->iconProvider());
            EXPECT_EQ(d->iconProvider()->type(QFileInfo(QDir(dir.path()).filePath(QStringLiteral("历史")))),
                      QStringLiteral("文件夹"));
            EXPECT_EQ(d->iconProvider()->type(QFileInfo(text)), QStringLiteral("TXT 文件"));
            d->selectFile(open ? text : fresh);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object. On the same thread that runs at once.
            QMetaObject::invokeMethod(d, "accept");
        });
        // The descriptions have no space before the bracket, yet the dialog must list "文本文件
        // (*.txt)" and "所有文件 (*)".
        const QString filter = QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");
        const QString chosen = open ? p.openFile(QStringLiteral("打开"), dir.path(), filter)
                                    : p.saveFile(QStringLiteral("保存"), dir.path(), filter);
        // Both sides are made absolute first, so only the file counts and not how its path is
        // written.
        EXPECT_EQ(QFileInfo(chosen).absoluteFilePath(), QFileInfo(open ? text : fresh).absoluteFilePath());
        EXPECT_TRUE(driver.done());
    }
}

TEST(QtPrompter, FontThenColour) {
    QtPrompter p;
    QFont chosen("WenQuanYi Micro Hei", 16);
    {
        DialogDriver driver;
        // Passing a colour pointer makes font() show two dialogs, one after the other. The colour
        // step does not fit a font dialog, so it waits until the second one is up.
        driver
            .then<QFontDialog>([&](QFontDialog* d) {
                d->setCurrentFont(chosen);
                QMetaObject::invokeMethod(d, "accept");
            })
            .then<QColorDialog>([](QColorDialog* d) {
                d->setCurrentColor(QColor(10, 20, 30));
                QMetaObject::invokeMethod(d, "accept");
            });
        QColor colour(Qt::black);
        const auto f = p.font(QFont("Sans", 9), &colour);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->pointSize(), 16);
        EXPECT_EQ(colour, QColor(10, 20, 30));
        EXPECT_TRUE(driver.done());
    }
    {
        // A cancelled colour keeps the font and the old colour.
        DialogDriver driver;
        // The font dialog is accepted as it stands, so the call still returns a font although the
        // colour is then refused.
        driver.then<QFontDialog>([](QFontDialog* d) { d->accept(); }).then<QColorDialog>([](QColorDialog* d) {
            d->reject();
        });
        QColor colour(Qt::darkGreen);
        EXPECT_TRUE(p.font(QFont("Sans", 9), &colour).has_value());
        EXPECT_EQ(colour, QColor(Qt::darkGreen));
    }
    {
        DialogDriver driver;
        // Only one step is queued. If a colour dialog followed, nothing would close it and font()
        // would not return.
        driver.then<QFontDialog>([](QFontDialog* d) { d->reject(); });
        QColor colour(Qt::darkGreen);
        EXPECT_EQ(p.font(QFont("Sans", 9), &colour), std::nullopt);
        EXPECT_TRUE(driver.done()) << "no colour dialog after a cancelled font";
    }
}

TEST(QtPrompter, OpenFileReturnsTheChosenPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("历史.txt");
    {
        // The inner scope closes the file before the dialog looks at it. An open dialog wants a
        // file that exists, so an empty one is enough.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QtPrompter p;
    {
        DialogDriver driver;
        driver.then<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(d->windowTitle(), "读入历史");
            EXPECT_TRUE(d->nameFilters().contains("文本文件 (*.txt)"));
            d->selectFile(path);
            static_cast<QDialog*>(d)->accept();  // QFileDialog hides accept()
        });
        EXPECT_EQ(p.openFile("读入历史", dir.path(), "文本文件|*.txt|所有文件|*.*"), path);
    }
    {
        DialogDriver driver;
        driver.then<QFileDialog>([](QFileDialog* d) { d->reject(); });
        // Cancel gives an empty path. This call also leaves the filter out.
        EXPECT_EQ(p.openFile("读入历史", dir.path()), "");
    }
}

}  // namespace
