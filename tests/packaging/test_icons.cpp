// The PNG icons the packages install are the renders of their SVG icons, so
// an SVG changed without `--target icons` is caught here, not on a desktop.
#include <gtest/gtest.h>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdlib>

namespace {

const QString kIcons = QStringLiteral(TEST_DATA_DIR "/../../packaging/icons/");

int largestChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
                worst = std::max(worst, std::abs(d));
        }
    return worst;
}

}  // namespace

TEST(Icons, EachPngIsItsSvgRendered) {
    for (const char* program : {"zonepick", "digitpick"}) {
        SCOPED_TRACE(program);
        const QImage png(kIcons + QLatin1String(program) + QStringLiteral(".png"));
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.size(), QSize(256, 256));
        EXPECT_TRUE(png.hasAlphaChannel());

        QImageReader reader(kIcons + QLatin1String(program) + QStringLiteral(".svg"), "svg");
        reader.setScaledSize(png.size());
        const QImage svg = reader.read();
        ASSERT_FALSE(svg.isNull()) << qPrintable(reader.errorString());
        // A little room for another build of the same renderer's rounding.
        EXPECT_LE(largestChannelDifference(png.convertToFormat(QImage::Format_ARGB32),
                                           svg.convertToFormat(QImage::Format_ARGB32)),
                  4);
    }
}
