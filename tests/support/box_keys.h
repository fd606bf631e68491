#pragma once
// Keys a player gives a key-guarded box: characters beyond Latin-1 (which
// QTest::keyClicks cannot send) as the keyboard sends them, one press each,
// and the editing shortcuts both as QTest sends them and as an X11 keyboard
// does (Ctrl+A carries the text "\x01").

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QString>
#include <QtTest/QTest>

namespace testing_support {

inline void typeKeys(QLineEdit* box, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Ctrl+<key>, the X11 way: with the control character as its text.
inline void controlKey(QLineEdit* box, Qt::Key key) {
    QTest::sendKeyEvent(QTest::Click, box, key, QString(QChar(key - Qt::Key_A + 1)), Qt::ControlModifier);
}

// Select all, copy and paste in `box`, which holds `typed`: both ways of
// sending them work; a clipboard holding `refused` pastes nothing.
inline void checkEditShortcuts(QLineEdit* box, const QString& typed, const QString& refused) {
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
