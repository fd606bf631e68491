#pragma once
// A FetchMonitor for tests: records what the work reported and cancels when
// told to, as a user pressing Cancel on the progress dialog would.

#include "common/history/fetchmonitor.h"

#include <QStringList>

#include <functional>

namespace testing_support {

class FakeMonitor : public common::FetchMonitor {
public:
    bool stage(const QString& text, int, int) override {
        stages << text;
        showing = true;
        return !cancelled;
    }
    bool transfer(qint64, qint64) override {
        ++polls;
        if (cancelAtPoll > 0 && polls >= cancelAtPoll) cancelled = true;
        return !cancelled;
    }
    void finish() override {
        ++finishes;
        showing = false;
    }

    int cancelAtPoll = 0;  // > 0: Cancel is pressed at that poll of a transfer
    bool cancelled = false;
    bool showing = false;  // between a stage and finish()
    QStringList stages;
    int polls = 0;
    int finishes = 0;
};

}  // namespace testing_support
