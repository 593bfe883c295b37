// Writing charts to a picture file: the format by the name's suffix, PNG and SVG, all or nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "scene/chart_picture.h"

namespace tirhan {
namespace {

// Covers choosing a picture format from a file name and then writing a chart in that format. The
// writing cases hand WriteChartPicture a small known painting, sometimes with a ready image of
// another size and colour, and read the file back to see which of the two was used. An empty
// result means success; otherwise it holds the error text.
struct FormatCase {
    const char* name;
    const char* fileName;
    PictureFormat format;
};

class PictureFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatTest, FollowsTheSuffix) {
    EXPECT_EQ(PictureFormatOf(QString::fromUtf8(GetParam().fileName)), GetParam().format);
}

// Only what follows the last point of the file name counts, in either case; a name without a
// suffix falls back to PNG.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureFormatTest,
    ::testing::Values(FormatCase{"Png", "/tmp/график.png", PictureFormat::kPng},
                      FormatCase{"Svg", "/tmp/график.svg", PictureFormat::kSvg},
                      FormatCase{"SvgInCapitals", "/tmp/ГРАФИК.SVG", PictureFormat::kSvg},
                      FormatCase{"NoSuffix", "/tmp/график", PictureFormat::kPng},
                      FormatCase{"SvgFolder", "/tmp/svg/график.png", PictureFormat::kPng},
                      FormatCase{"SvgBeforeTheLastPoint", "/tmp/a.svg.png", PictureFormat::kPng}),
    [](const auto& info) { return std::string(info.param.name); });

// The square covers pixels 10 to 19 each way, so (15, 15) is red and (5, 5) is white background.
void RedSquare(QPainter& painter) {
    painter.fillRect(QRect(0, 0, 40, 30), Qt::white);
    painter.fillRect(QRect(10, 10, 10, 10), QColor(200, 0, 0));
}

// A file that can't be opened reads as empty, which makes the caller's searches for expected text
// fail.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WriteChartPictureTest, PaintsAPngOrWritesTheGivenPixels) {
    QTemporaryDir dir;
    const QString painted = dir.filePath("painted.png");
    ASSERT_EQ(WriteChartPicture(painted, QSize(40, 30), RedSquare), std::nullopt);
    QImage image;
    ASSERT_TRUE(image.load(painted, "PNG"));
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixel(15, 15), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));

    // Size and colour both differ from the painting's, so the file shows which source was taken: 7
    // by 5 and blue means the pixels won over the asked 40 by 30.
    QImage pixels(7, 5, QImage::Format_RGB32);
    pixels.fill(qRgb(0, 0, 255));
    const QString given = dir.filePath("given.png");
    ASSERT_EQ(WriteChartPicture(given, QSize(40, 30), RedSquare, &pixels), std::nullopt);
    ASSERT_TRUE(image.load(given, "PNG"));
    EXPECT_EQ(image.size(), QSize(7, 5));
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 255));
}

TEST(WriteChartPictureTest, AnSvgDrawsThePaintingNotThePixels) {
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.svg");
    QImage pixels(7, 5, QImage::Format_RGB32);
    pixels.fill(qRgb(0, 0, 255));
    ASSERT_EQ(
        WriteChartPicture(path, QSize(40, 30), RedSquare, &pixels, QStringLiteral("Заголовок")),
        std::nullopt);
    const QString svg = QString::fromUtf8(Read(path));
    EXPECT_TRUE(svg.contains(QStringLiteral("<svg"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 40 30\"")));
    // Red 200 is c8 in hexadecimal, hence the colour of RedSquare; the blue looked for next could
    // come only from the pixels.
    EXPECT_TRUE(svg.contains(QStringLiteral("#c80000"), Qt::CaseInsensitive));
    EXPECT_FALSE(svg.contains(QStringLiteral("#0000ff"), Qt::CaseInsensitive));
    EXPECT_TRUE(svg.contains(QStringLiteral("<title>Заголовок</title>")));
}

TEST(WriteChartPictureTest, AFailureLeavesTheFolderAsItWas) {
    QTemporaryDir dir;
    // A file in a folder that does not exist.
    const auto missing = WriteChartPicture(dir.filePath("нет/chart.svg"), QSize(40, 30), RedSquare);
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->isEmpty());
    // Over a folder: nothing written, the folder stays, no temporary file is left beside it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("chart.png")));
    EXPECT_TRUE(WriteChartPicture(dir.filePath("chart.png"), QSize(40, 30), RedSquare).has_value());
    // The list must match exactly, so it also shows that the first attempt did not create the
    // folder it lacked.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("chart.png")});
}

}  // namespace
}  // namespace tirhan
