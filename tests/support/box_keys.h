#pragma once
// Keys a player gives a key-guarded box: characters beyond Latin-1 (which
// QTest::keyClicks cannot send) as the keyboard sends them, one press each,
// and the editing shortcuts both as QTest sends them and as an X11 keyboard
// does (Ctrl+A carries the text "\x01").

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QTimer>
#include <QtTest/QTest>

#include <string>

namespace testing_support {

// One key a player presses in a box; QTest::keyClick presses its modifiers
// first, each on its own, as a keyboard does.
struct BoxKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
inline void press(QLineEdit* box, const BoxKey& k) { QTest::keyClick(box, k.key, k.modifiers); }
inline std::string keyName(const BoxKey& k) { return QKeySequence(k.key | k.modifiers).toString().toStdString(); }

inline void typeKeys(QLineEdit* box, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Ctrl+<key>, the X11 way: with the control character as its text.
inline void controlKey(QLineEdit* box, Qt::Key key) {
    QTest::sendKeyEvent(QTest::Click, box, key, QString(QChar(key - Qt::Key_A + 1)), Qt::ControlModifier);
}

// The paste of the box's right-click menu, as a player chooses it.
inline void pasteByMenu(QLineEdit* box) {
    QTimer::singleShot(0, box, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text().contains(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)) &&
                a->isEnabled())
                a->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &event);
    QTest::qWait(20);
}

// `text` dropped on the box at its end; true when the box took the drop.
inline bool dropText(QLineEdit* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at(box->width() - 2, box->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    return drop.isAccepted();
}

// What an input method commits, as a Chinese keyboard's does.
inline void commitText(QLineEdit* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// The other ways into a box than its keys: the menu's paste, a drop and an
// input method's text take `typed` and refuse `refused`, as a typed paste.
inline void checkOtherInput(QLineEdit* box, const QString& typed, const QString& refused) {
    const std::string name = box->objectName().toStdString();
    QClipboard* clip = QGuiApplication::clipboard();
    box->clear();
    clip->setText(typed);
    pasteByMenu(box);
    EXPECT_EQ(box->text(), typed) << name << " menu paste";
    clip->setText(refused);
    pasteByMenu(box);
    EXPECT_EQ(box->text(), typed) << name << " menu paste refused";
    box->clear();
    EXPECT_FALSE(dropText(box, refused)) << name;
    EXPECT_EQ(box->text(), QString()) << name << " drop refused";
    box->clear();
    commitText(box, typed);
    EXPECT_EQ(box->text(), typed) << name << " input method";
    commitText(box, refused);
    EXPECT_EQ(box->text(), typed) << name << " input method refused";
    box->clear();
}

// Select all, copy and paste in `box`, which holds `typed`: both ways of
// sending them work; a clipboard holding `refused` pastes nothing; nor do the
// menu's paste, a drop or an input method put it in.
inline void checkEditShortcuts(QLineEdit* box, const QString& typed, const QString& refused) {
    checkOtherInput(box, typed, refused);
    const std::string name = box->objectName().toStdString();
    QClipboard* clip = QGuiApplication::clipboard();
    for (bool x11 : {false, true}) {
        auto ctrl = [&](Qt::Key k) {
            if (x11)
                controlKey(box, k);
            else
                QTest::keyClick(box, k, Qt::ControlModifier);
        };
        box->setText(typed);
        clip->clear();
        ctrl(Qt::Key_A);
        EXPECT_EQ(box->selectedText(), typed) << name << " x11=" << x11;
        ctrl(Qt::Key_C);
        EXPECT_EQ(clip->text(), typed) << name << " x11=" << x11;
        box->clear();
        ctrl(Qt::Key_V);
        ctrl(Qt::Key_V);
        EXPECT_EQ(box->text(), typed + typed) << name << " x11=" << x11;
        clip->setText(refused);
        ctrl(Qt::Key_A);
        ctrl(Qt::Key_V);
        EXPECT_EQ(box->text(), typed + typed) << name << " x11=" << x11;
    }
}

}  // namespace testing_support
