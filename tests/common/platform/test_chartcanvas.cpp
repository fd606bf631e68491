// The chart picture of both programs: marks land where its user scale says,
// are cut at its edges, stay until cleared and survive a resize; labels
// stand over it in scale units; the chart windows' print on one page (PDF
// here) with the failure message, the right-button print menu, the chart
// cursor, and the activation of a window in the frame's area.
#include "common/platform/charts/chartcanvas.h"
#include "common/platform/charts/chartwindow.h"
#include "common/platform/prompter_scripted.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

const QColor kBackground(212, 208, 200);

QImage shot(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The drawing area's pixel at scale point p.
QColor pixelAt(plat::ChartCanvas& c, const QImage& img, QPointF p) {
    const QSize s = c.drawingSize();
    const QPointF px = c.scale().toPixels(p, s.width(), s.height()) + QPointF(c.contentsRect().topLeft());
    return img.pixelColor(int(px.x()), int(px.y()));
}

// Pixels of text in a dark blue, antialiased edges included.
int bluish(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.blue() > 120 && c.red() < 100 && c.green() < 100;
        }
    return n;
}

int countColour(const QImage& img, const QColor& c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
    return n;
}

TEST(ChartScale, MapsUserUnitsToPixelsAndBack) {
    const plat::ChartScale s{0, 0, 41, 36};
    EXPECT_EQ(s.toPixels({41, 36}, 820, 720), QPointF(820, 720));
    EXPECT_EQ(s.toPixels({20.5, 9}, 820, 720), QPointF(410, 180));
    const plat::ChartScale shifted{10, -5, 20, 10};
    EXPECT_EQ(shifted.toPixels({10, -5}, 200, 100), QPointF(0, 0));
    EXPECT_EQ(shifted.toPixels({20, 0}, 200, 100), QPointF(100, 50));
}

TEST(ChartPicture, ALabelShownTwiceKeepsItsLastPlace) {
    plat::ChartPicture p;
    p.label(3, 7, QStringLiteral("12"), {1, 2}, Qt::blue);
    p.label(3, 7, QStringLiteral("13"), {4, 5}, Qt::red);
    p.label(4, 7, QStringLiteral("14"), {0, 0}, Qt::red);
    ASSERT_EQ(p.labels.size(), 2u);
    EXPECT_EQ(p.findLabel(3, 7)->text, QStringLiteral("13"));
    EXPECT_EQ(p.findLabel(3, 7)->topLeft, QPointF(4, 5));
    EXPECT_EQ(p.findLabel(3, 8), nullptr);
    p.line({0, 0}, {1, 1}, Qt::red);
    p.dot({1, 1}, Qt::red, 3);
    p.line({1, 1}, {2, 0}, Qt::blue);
    EXPECT_EQ(p.marksOf(plat::ChartMark::Line, Qt::red).size(), 1u);
    EXPECT_EQ(p.marksOf(plat::ChartMark::Dot, Qt::red).front().width, 3);
}

TEST(ChartCanvas, DrawsInItsScaleAndKeepsTheDrawing) {
    plat::ChartCanvas c;
    c.resize(412, 362);
    c.setScale({0, 0, 41, 36});
    c.show();
    plat::ChartPicture p;
    p.line({0, 18}, {41, 18}, QColor(255, 0, 0));
    p.dot({10, 10}, QColor(0, 0, 255), 3);
    // A line reaching far beyond the right edge.
    p.line({30, 30}, {100, 30}, QColor(0, 255, 0), 3);
    c.draw(p);
    QImage img = shot(c);
    EXPECT_EQ(pixelAt(c, img, {5, 18}), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(c, img, {10, 10}), QColor(0, 0, 255));
    EXPECT_EQ(pixelAt(c, img, {35, 30}), QColor(0, 255, 0));
    EXPECT_EQ(pixelAt(c, img, {5, 5}), kBackground);
    // Cut at the edge: the frame is not painted over.
    const int y30 = c.contentsRect().top() + c.drawingSize().height() * 30 / 36;
    EXPECT_NE(img.pixelColor(img.width() - 1, y30), QColor(0, 255, 0));

    // A resize draws the same marks over the new size.
    c.resize(824, 724);
    img = shot(c);
    EXPECT_EQ(pixelAt(c, img, {5, 18}), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(c, img, {10, 10}), QColor(0, 0, 255));

    // Marks added later join the drawing; clearing removes all of them.
    c.addMarks({{plat::ChartMark::Line, {20, 0}, {20, 36}, QColor(255, 0, 255), 1}});
    img = shot(c);
    EXPECT_EQ(pixelAt(c, img, {20, 5}), QColor(255, 0, 255));
    EXPECT_EQ(pixelAt(c, img, {5, 18}), QColor(255, 0, 0));
    c.Cls();
    EXPECT_TRUE(c.marks().empty());
    img = shot(c);
    EXPECT_EQ(countColour(img, QColor(255, 0, 0)), 0);
    EXPECT_EQ(pixelAt(c, img, {20, 5}), kBackground);
    // A new scale height moves what is drawn after it.
    c.setScaleHeight(72);
    c.addMarks({{plat::ChartMark::Line, {0, 36}, {41, 36}, QColor(255, 0, 0), 1}});
    img = shot(c);
    EXPECT_EQ(pixelAt(c, img, {5, 36}), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(c.contentsRect().left() + 50, c.contentsRect().top() + c.drawingSize().height() / 2),
              QColor(255, 0, 0))
        << "y 36 of 72 lies at the middle";
}

TEST(ChartCanvas, LabelsStandOverTheDrawingUntilReplaced) {
    plat::ChartCanvas c;
    c.resize(410, 360);
    c.setScale({0, 0, 41, 36});
    c.show();
    plat::ChartPicture p;
    p.label(1, 0, QStringLiteral("88"), {20, 18}, QColor(0, 0, 192));
    c.draw(p);
    EXPECT_EQ(c.labels().size(), 1u);
    const QImage with = shot(c);
    EXPECT_GT(bluish(with), 5);
    // Clearing the drawing keeps the labels; hiding them takes them off.
    c.Cls();
    EXPECT_EQ(c.labels().size(), 1u);
    c.hideLabels();
    EXPECT_EQ(bluish(shot(c)), 0);
}

TEST(ChartCursor, IsAnOpaqueSquareWithItsHotSpotInTheMiddle) {
    const QCursor cur = plat::chartCursor();
    EXPECT_EQ(cur.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cur.hotSpot(), QPoint(16, 16));
    const QImage img = cur.pixmap().toImage();
    ASSERT_EQ(img.size(), QSize(32, 32));
    int magenta = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(qAlpha(img.pixel(x, y)), 255);
            magenta += img.pixelColor(x, y) == QColor(255, 0, 255);
        }
    EXPECT_GT(magenta, 30);
}

// A chart window with a picture and a button, as the trend windows have.
class SampleChart : public plat::ChartWindow {
public:
    SampleChart() {
        setDesignSize(6000, 4500);
        Picture1 = new plat::ChartCanvas(this);
        place(Picture1, 0, 0, 6000, 3600);
        button = new QPushButton(QStringLiteral("第一位走势(&O)"), this);
        place(button, 300, 3800, 1500, 500);
        Picture1->setScale({0, 0, 10, 10});
        Picture1->addMarks({{plat::ChartMark::Line, {0, 5}, {10, 5}, Qt::red, 1}});
    }
    void Form_Activate() override { ++activations; }
    plat::ChartCanvas* Picture1;
    QPushButton* button;
    int activations = 0;
};

class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        previous = plat::installPrompter(&prompts);
    }
    void TearDown() override {
        plat::installPrompter(previous);
        EXPECT_TRUE(prompts.allConsumed());
    }
    std::unique_ptr<QPrinter> pdf(const QString& name) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(dir.filePath(name));
        return p;
    }
    static int pages(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        return int(
            QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"))));
    }
    QTemporaryDir dir;
    plat::ScriptedPrompter prompts;
    plat::Prompter* previous = nullptr;
};

TEST_F(ChartWindowTest, OpensAtItsDesignedSizeAndKeepsControlsInProportion) {
    SampleChart w;
    EXPECT_EQ(w.size(), QSize(400, 300));
    EXPECT_EQ(w.sizeHint(), QSize(400, 300));
    EXPECT_EQ(w.Picture1->geometry(), QRect(0, 0, 400, 240));
    w.show();
    w.resize(800, 600);
    EXPECT_EQ(w.Picture1->geometry(), QRect(0, 0, 800, 480));
    EXPECT_EQ(w.button->geometry(), QRect(40, 507, 200, 66));
}

TEST_F(ChartWindowTest, PrintsTheWindowOnOnePageOrSaysItCannot) {
    SampleChart w;
    w.show();
    auto ok = pdf(QStringLiteral("chart.pdf"));
    EXPECT_TRUE(plat::printChartForm(&w, *ok));
    EXPECT_EQ(pages(ok->outputFileName()), 1);
    // Lines and text, not one page-sized bitmap of the window.
    EXPECT_GT(QFileInfo(ok->outputFileName()).size(), 1000);
    EXPECT_LT(QFileInfo(ok->outputFileName()).size(), 200 * 1000);

    auto bad = pdf(QStringLiteral("missing/chart.pdf"));
    prompts.expectMessage(plat::mb::OK, QStringLiteral("抱歉！发生错误，图形不能打印！"));
    EXPECT_FALSE(plat::printChartForm(&w, *bad));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].buttons, plat::mb::OKOnly);
    EXPECT_TRUE(prompts.shown()[0].title.isEmpty());
    EXPECT_EQ(w.Picture1->marks().size(), 1u);
}

TEST_F(ChartWindowTest, RightButtonPopsThePrintMenuWhoseItemPrints) {
    SampleChart w;
    w.show();
    EXPECT_EQ(w.mnuPt->title(), QStringLiteral("打印图形窗体(&P)"));
    EXPECT_EQ(w.mnuPrint->text(), QStringLiteral("打印图形窗体(&P)"));
    EXPECT_EQ(w.mnuPt->actions().size(), 1);
    std::vector<QMenu*> popped;
    w.popupMenu = [&](QMenu* m) { popped.push_back(m); };
    w.PopupPrintMenu(Qt::LeftButton);
    w.PopupPrintMenu(Qt::MiddleButton);
    EXPECT_TRUE(popped.empty());
    w.PopupPrintMenu(Qt::RightButton);
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0], w.mnuPt);

    // A right release on the window's own background pops it; on the
    // picture or the button the window decides, and here it does not.
    popped.clear();
    QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(350, 270));
    EXPECT_EQ(popped.size(), 1u);
    QTest::mouseClick(w.Picture1, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(w.button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(popped.size(), 1u);

    // The item asks for a printer and prints to it; Cancel prints nothing.
    const QString path = dir.filePath(QStringLiteral("menu.pdf"));
    int asked = 0;
    w.choosePrinter = [&](QPrinter& p) {
        ++asked;
        EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape) << "a wide window";
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
        return asked == 1;
    };
    w.popupMenu = [](QMenu* m) { m->actions().value(0)->trigger(); };
    w.PopupPrintMenu(Qt::RightButton);
    EXPECT_EQ(pages(path), 1);
    QFile::remove(path);
    w.mnuPrint->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ChartWindowTest, ActivationInTheFramesAreaRunsEachTimeTheWindowComesForward) {
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    auto* a = new SampleChart;
    auto* b = new SampleChart;
    QMdiSubWindow* subA = area.addSubWindow(a);
    subA->show();
    area.setActiveSubWindow(subA);
    EXPECT_EQ(a->activations, 1);
    QMdiSubWindow* subB = area.addSubWindow(b);
    subB->show();
    area.setActiveSubWindow(subB);
    EXPECT_EQ(b->activations, 1);
    EXPECT_EQ(a->activations, 1);
    area.setActiveSubWindow(subA);
    area.setActiveSubWindow(subB);
    area.setActiveSubWindow(subA);
    EXPECT_EQ(a->activations, 3);
    EXPECT_EQ(b->activations, 2);
    // Bringing the active one forward again is not a new activation.
    area.setActiveSubWindow(subA);
    EXPECT_EQ(a->activations, 3);
}

}  // namespace
