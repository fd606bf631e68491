#pragma once
// Checks on what a window drew or printed: how much of a render stands out
// from its background, and how many pages a PDF the printer wrote has.

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <cstdlib>
#include <map>

namespace testing_support {

// Pixels that differ clearly from the most common colour of the image.
inline int drawnPixels(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++counts[img.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto& [c, n] : counts)
        if (n > most) most = n, background = c;
    int drawn = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            drawn += std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
                         std::abs(qBlue(c) - qBlue(background)) >
                     60;
        }
    return drawn;
}

// The pages of the PDF at `path`; -1 when it cannot be read.
inline int pdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

}  // namespace testing_support
