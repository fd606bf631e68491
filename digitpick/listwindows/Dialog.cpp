/*
 * Shows the progress of a list build and lets the user cancel it. The build calls the function
 * from hook() as it works; each call updates the bar, shows the window once its delay is over,
 * handles waiting events and answers whether to go on. Cancelling only sets cancelled_, so the
 * work ends at the next call. The function holds a pointer to the dialog, which must outlive it.
 */
#include "digitpick/listwindows/Dialog.h"

#include "common/platform/gridmodel.h"
#include "digitpick/lists/digitlist.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace digitpick::listwindows {

namespace {

// The bar in the picture box's own scale: 183.0469 units across, 43.5 down,
// the bar 10 units high from the top.
class BarBox : public QWidget {
public:
    // Keeps a pointer to the dialog's bar_ and reads it at each paint, so a new length needs only
    // an update() call.
    BarBox(const long long* length, QWidget* parent) : QWidget(parent), length_(length) {
        setObjectName(QStringLiteral("Picture1"));
        setFixedSize(plat::twipsToPixels(11775), plat::twipsToPixels(495));
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The scale is wider than a bar gets: the longest finished one, 127 units, fills about 69
        // percent of the box.
        const double unitX = width() / 183.0469;
        const double unitY = height() / 43.5;
        const QColor blue(0, 0, 255);
        p.fillRect(QRectF(0, 0, double(*length_) * unitX, 10 * unitY), blue);
    }

private:
    const long long* length_;
};

}  // namespace

Dialog::Dialog(long long n, QWidget* parent, int showAfterMs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), n_(n),
      showAfterMs_(showAfterMs) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("组合排列进度栏"));
    setWindowModality(Qt::ApplicationModal);
    Picture1 = new BarBox(&bar_, this);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdCancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Picture1);
    lay->addLayout(row);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    move(plat::twipsToPixels(45), plat::twipsToPixels(5625));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    // The delay before showing counts from construction, not from the first progress call.
    clock_.start();
}

Dialog::~Dialog() = default;

// Escape and the close button end here too. The base class is not called, so the window stays open
// until its owner removes it.
void Dialog::reject() { cancelled_ = true; }

betlist::Progress Dialog::hook() {
    return [this](long long done, long long total) {
        const long long bar = lists::progressBarLength(n_, done, total);
        // Repaints only when the length in whole units changes, as calls can come far more often
        // than that.
        if (bar != bar_) {
            bar_ = bar;
            Picture1->update();
        }
        if (!isVisible() && clock_.elapsed() >= showAfterMs_) show();
        // While the dialog is hidden it blocks no other window, so user input is held back;
        // otherwise a click could start something else in the middle of the build.
        QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !cancelled_;
    };
}

}  // namespace digitpick::listwindows
