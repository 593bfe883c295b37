// Looks at the real desktop program running on an X display with a planet: grabs the screen twice
// and checks what a person would see: the window with its menu bar at the centre of the screen,
// the scene below it, and creatures that moved between the two pictures.
// Usage (under a virtual display, with the program running): tirhan_window_probe OUT_FOLDER NAME
// The screenshots are NAME-1.png and NAME-2.png in OUT_FOLDER. With --shot FILE.png it only
// saves one screenshot. Two questions about an area of a picture (X Y W H in pixels, clipped to
// the picture), answered on standard output with no display: --colours FILE X Y W H, how many
// distinct colours it holds; --saturation FILE X Y W H, the mean saturation of its pixels (as in
// HSV: 0 grey, 100 pure colour) in per cent, rounded. Of two pictures: --difference FILE1 X1
// Y1 FILE2 X2 Y2 W H, the share of pixels, in per cent rounded, that differ between the area of
// W × H at X1, Y1 in the first and the one at X2, Y2 in the second (of the part on both).
// And --line FILE X Y W H RRGGBB, where a chart's
// line of that colour runs against its vertical axis of the same colour: the axis is the
// longest unbroken vertical run of the colour (or of its tints over white), and the answer is
// "FLOOR TOP ROW COLUMNS", the axis's lowest and highest row, the median row of the line in the
// columns right of the axis and how many columns it shows in (nothing found: "0 0 0 0");
// --vivid FILE X Y W H, the place "x y" of its most vivid pixel (saturation times value: the
// middle of a creature's disc, not the sky); --changed FILE OTHER X Y W H, how many of its
// pixels differ in the other picture; --turns FILE X Y W H RRGGBB, how often a line of that
// colour turns, its rows going one way and then back by at least 3 pixels (a line of a few
// straight pieces turns a few times; one drawn from many samples of a restless count, often).
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) {
        ++failures;
    }
}

QImage Grab() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

void Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

int DistinctColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

int ChangedPixels(const QImage& a, const QImage& b, const QRect& area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return changed;
}

int AllColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

int MeanSaturationPercent(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            sum += QColor(image.pixel(x, y)).hsvSaturationF();
        }
    }
    return static_cast<int>(std::lround(100 * sum / (area.width() * area.height())));
}

// Whether a pixel is the colour laid over white at some strength (as smoothing leaves a line's
// edges): each channel says the same share of the colour.
bool Near(QRgb pixel, QRgb colour) {
    double shares[3];
    const int got[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    const int want[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
    for (int c = 0; c < 3; ++c) {
        if (want[c] >= 250) {
            return false;  // a colour that white hides
        }
        shares[c] = (255.0 - got[c]) / (255.0 - want[c]);
    }
    const auto [least, most] = std::minmax({shares[0], shares[1], shares[2]});
    return least >= 0.3 && most <= 1.1 && most - least <= 0.15;
}

void LineAgainstAxis(const QImage& image, const QRect& area, QRgb colour) {
    // Lines of other colours that start on the axis cover parts of it: a gap of up to 60 pixels
    // does not break the run.
    constexpr int kLargestGap = 60;
    int axis = -1, floor = 0, top = 0, longest = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        int start = -1, last = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (!Near(image.pixel(x, y), colour)) {
                continue;
            }
            if (start < 0 || y - last > kLargestGap) {
                start = y;
            }
            last = y;
            if (y - start + 1 > longest) {
                longest = y - start + 1;
                axis = x;
                floor = y;
                top = start;
            }
        }
    }
    std::vector<int> rows;
    for (int x = axis + 4; axis >= 0 && x <= area.right(); ++x) {
        int sum = 0, n = 0;
        for (int y = top; y <= floor + 2 && y <= area.bottom(); ++y) {
            if (Near(image.pixel(x, y), colour)) {
                sum += y;
                ++n;
            }
        }
        if (n > 0) {
            rows.push_back(sum / n);
        }
    }
    if (rows.empty()) {
        std::printf("0 0 0 0 0\n");
        return;
    }
    std::nth_element(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2),
                     rows.end());
    std::printf("%d %d %d %d %d\n", floor, top, rows[rows.size() / 2],
                static_cast<int>(rows.size()), axis);
}

int LineTurns(const QImage& image, const QRect& area, QRgb colour) {
    constexpr int kLeast = 3;    // a turn moves back by this many rows
    constexpr int kWidest = 40;  // more rows of the colour in a column: an axis, not the line
    int turns = 0, way = 0;
    double extreme = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        int sum = 0, n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (Near(image.pixel(x, y), colour)) {
                sum += y;
                ++n;
            }
        }
        if (n == 0 || n > kWidest) {
            continue;
        }
        const double row = static_cast<double>(sum) / n;
        if (extreme < 0) {
            extreme = row;
        } else if (way == 0) {
            way = row > extreme + kLeast ? 1 : row < extreme - kLeast ? -1 : 0;
            extreme = way == 0 ? extreme : row;
        } else if ((way > 0 && row > extreme) || (way < 0 && row < extreme)) {
            extreme = row;  // further the same way
        } else if (std::abs(row - extreme) > kLeast) {
            ++turns;
            way = -way;
            extreme = row;
        }
    }
    return turns;
}

QPoint MostVivid(const QImage& image, const QRect& area) {
    QPoint best = area.topLeft();
    double most = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            const double vivid = c.hsvSaturationF() * c.valueF();
            if (vivid > most) {
                most = vivid;
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

// --colours / --saturation / --vivid FILE X Y W H and --changed FILE OTHER X Y W H: prints the
// answer; 2 for a picture that cannot be read or an area outside it.
int AreaQuestion(const char* question, char** args) {
    const bool changed = std::strcmp(question, "--changed") == 0;
    QImage other;
    if (changed) {
        other = QImage(QString::fromLocal8Bit(args[0])).convertToFormat(QImage::Format_RGB32);
        if (other.isNull()) {
            std::fprintf(stderr, "tirhan_window_probe: cannot read the picture %s\n", args[0]);
            return 2;
        }
        ++args;
    }
    const QImage image =
        QImage(QString::fromLocal8Bit(args[0])).convertToFormat(QImage::Format_RGB32);
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = QString::fromLatin1(args[i + 1]).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "tirhan_window_probe: not a number: %s\n", args[i + 1]);
            return 2;
        }
    }
    if (image.isNull()) {
        std::fprintf(stderr, "tirhan_window_probe: cannot read the picture %s\n", args[0]);
        return 2;
    }
    const QRect area =
        QRect(numbers[0], numbers[1], numbers[2], numbers[3]).intersected(image.rect());
    if (area.isEmpty()) {
        std::fprintf(stderr, "tirhan_window_probe: no such area in %s\n", args[0]);
        return 2;
    }
    if (changed) {
        if (other.size() != image.size()) {
            std::fprintf(stderr, "tirhan_window_probe: the pictures differ in size\n");
            return 2;
        }
        std::printf("%d\n", ChangedPixels(other, image, area));
        return 0;
    }
    if (std::strcmp(question, "--vivid") == 0) {
        const QPoint at = MostVivid(image, area);
        std::printf("%d %d\n", at.x(), at.y());
        return 0;
    }
    if (std::strcmp(question, "--line") == 0 || std::strcmp(question, "--turns") == 0) {
        bool ok = false;
        const QRgb colour = QString::fromLatin1(args[5]).toUInt(&ok, 16);
        if (!ok) {
            std::fprintf(stderr, "tirhan_window_probe: not a colour: %s\n", args[5]);
            return 2;
        }
        if (std::strcmp(question, "--turns") == 0) {
            std::printf("%d\n", LineTurns(image, area, colour));
        } else {
            LineAgainstAxis(image, area, colour);
        }
        return 0;
    }
    const bool colours = std::strcmp(question, "--colours") == 0;
    std::printf("%d\n", colours ? AllColours(image, area) : MeanSaturationPercent(image, area));
    return 0;
}

// --difference FILE1 X1 Y1 FILE2 X2 Y2 W H: prints the share of pixels that differ; 2 for a
// picture that cannot be read or an area outside one.
int DifferenceQuestion(char** args) {
    const QImage first =
        QImage(QString::fromLocal8Bit(args[0])).convertToFormat(QImage::Format_RGB32);
    const QImage second =
        QImage(QString::fromLocal8Bit(args[3])).convertToFormat(QImage::Format_RGB32);
    int n[6] = {};
    const int at[6] = {1, 2, 4, 5, 6, 7};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = QString::fromLatin1(args[at[i]]).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "tirhan_window_probe: not a number: %s\n", args[at[i]]);
            return 2;
        }
    }
    // The part of the areas that lies on both pictures (a window may stand partly off screen).
    const QRect a = QRect(n[0], n[1], n[4], n[5]) & first.rect() &
                    first.rect().translated(n[0] - n[2], n[1] - n[3]);
    const QPoint shift(n[2] - n[0], n[3] - n[1]);
    if (first.isNull() || second.isNull() || a.isEmpty() ||
        !second.rect().contains(a.translated(shift))) {
        std::fprintf(stderr, "tirhan_window_probe: no such pictures or areas\n");
        return 2;
    }
    long changed = 0;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        for (int x = a.left(); x <= a.right(); ++x) {
            changed += first.pixel(x, y) != second.pixel(x + shift.x(), y + shift.y());
        }
    }
    std::printf("%ld\n", std::lround(100.0 * static_cast<double>(changed) /
                                     (static_cast<double>(a.width()) * a.height())));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 10 && std::strcmp(argv[1], "--difference") == 0) {
        return DifferenceQuestion(argv + 2);
    }
    if (argc == 7 &&
        (std::strcmp(argv[1], "--colours") == 0 || std::strcmp(argv[1], "--saturation") == 0 ||
         std::strcmp(argv[1], "--vivid") == 0)) {
        return AreaQuestion(argv[1], argv + 2);
    }
    if (argc == 8 && std::strcmp(argv[1], "--changed") == 0) {
        return AreaQuestion(argv[1], argv + 2);
    }
    if (argc == 8 &&
        (std::strcmp(argv[1], "--line") == 0 || std::strcmp(argv[1], "--turns") == 0)) {
        return AreaQuestion(argv[1], argv + 2);
    }
    QGuiApplication app(argc, argv);
    if (argc == 3 && QString::fromLatin1(argv[1]) == QLatin1String("--shot")) {
        return Grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;  // one screenshot
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: tirhan_window_probe OUT_FOLDER NAME\n"
                     "       tirhan_window_probe --shot FILE.png\n"
                     "       tirhan_window_probe --colours|--saturation|--vivid FILE.png X Y W H\n"
                     "       tirhan_window_probe --difference FILE1 X1 Y1 FILE2 X2 Y2 W H\n"
                     "       tirhan_window_probe --line FILE.png X Y W H RRGGBB\n"
                     "       tirhan_window_probe --changed FILE.png OTHER.png X Y W H\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);

    // Wait for the window to appear (a slow machine or a sanitizer build starts slowly), then
    // give the world a moment to move.
    const QSize screenSize = Grab().size();
    const QRect expected((screenSize.width() - 639) / 2, (screenSize.height() - 479) / 2 + 20, 639,
                         459);
    QImage first;
    QElapsedTimer clock;
    clock.start();
    do {
        Wait(500);
        first = Grab();
    } while (DistinctColours(first, expected) <= 200 && clock.elapsed() < 60000);
    Wait(1500);
    const QImage second = Grab();
    first.save(out + "/" + name + "-1.png");
    second.save(out + "/" + name + "-2.png");

    const QSize screen = first.size();
    const QRect window((screen.width() - 639) / 2, (screen.height() - 479) / 2, 639, 479);
    std::printf("screen %dx%d, window expected at %d,%d\n", screen.width(), screen.height(),
                window.x(), window.y());
    const QRect menu(window.x(), window.y(), 639, 18);
    const QRect scene(window.x(), window.y() + 20, 639, 459);
    const QRgb background = first.pixel(2, 2);  // the bare screen around the window
    int outside = 0;
    for (int x = 0; x < window.x() - 2; x += 3) {
        outside += first.pixel(x, window.center().y()) == background ? 1 : 0;
    }
    Check(outside > (window.x() - 2) / 3 - 2,
          "the window stands alone at the centre of the screen");
    Check(DistinctColours(first, menu) >= 3, "the menu bar shows its captions");
    Check(DistinctColours(first, scene) > 200, "the scene shows sky, water and creatures");
    const int moved = ChangedPixels(first, second, scene);
    std::printf("pixels changed in the scene: %d\n", moved);
    Check(moved > 500, "the world moves");

    return failures == 0 ? 0 : 1;
}
