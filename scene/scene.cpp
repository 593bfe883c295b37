/*
 * Composes the scene in one image, back to front: BeginScene opens the painter and lays down the
 * background, Disc and the frame methods add figures, and EndScene adds the overlays and closes
 * the painter. The figure methods belong between those two calls, because they use the open
 * painter and the pixel address taken when it opened. Source pictures are cached by file path, and
 * small discs by colour and radius, so repeated frames skip decoding and ellipse drawing. The
 * functions at the end encode an image in memory and hand the bytes to ReplaceFile.
 */
#include "scene/scene.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "persist/file_system.h"
#include "scene/asset_folder.h"
#include "scene/palette.h"
#include "scene/translate.h"
#include "sim/words.h"

namespace tirhan {

namespace {

// The bands join without a gap: 320 + 49 = 369. The water picture supplies both, its rows 0 to 48
// at 320 and rows 49 to 158 at 369.
constexpr int kSkyHeight = 320;
constexpr int kUpperBandTop = 320;
constexpr int kUpperBandRows = 49;
constexpr int kGroundTop = 369;
constexpr int kLowerBandRows = 110;
constexpr int kTextLeft = Scene::kWidth - 250;
constexpr int kDiscCacheRadius =
    64;  // larger radii (only a hand-made file brings them) are drawn directly

QFont StatisticsFont() {
    QFont font(QStringLiteral("Arial Black"));
    font.setPixelSize(19);  // 14 points on a 96-dpi canvas
    font.setWeight(QFont::Black);
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    return font;
}

// The fill is needed because a new QImage of a given size holds uninitialised pixels.
QImage Blank(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

// The ellipse of a creature in the rectangle (left, top, left + 2r, top + 2r), right and bottom
// excluded: filled with the brush, outlined with a 1-pixel pen.
void PaintEllipse(QPainter& painter, int left, int top, int radius, QRgb fill, QRgb outline) {
    painter.setPen(QPen(QColor::fromRgb(outline), 1));
    painter.setBrush(QColor::fromRgb(fill));
    // The pen adds one pixel to the size: radius 5 at left 10 gives a rectangle 9 wide, drawn over
    // columns 10 to 19.
    painter.drawEllipse(QRect(left, top, 2 * radius - 1, 2 * radius - 1));
}

// Whether a picture `width` × `height` pixels with its top-left corner at (left, top) reaches
// into the scene. A creature from a hand-made file may stand anywhere in the 32-bit range; what
// cannot reach the scene is not drawn at all, so no corner or far edge beyond the int range is
// ever formed, here or in the painter.
bool ReachesScene(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
    // Touching an edge is not enough: left -10 with width 10 sums to 0 and is rejected.
    return left < Scene::kWidth && top < Scene::kHeight && left + width > 0 && top + height > 0;
}

}  // namespace

// Splits a disc picture into horizontal runs of opaque pixels, so that drawing it can become plain
// copying. Opaque columns 3 to 7 of row 2 become a run with row 2, left 3 and length 5, and its
// pixels join one shared array. A single partly transparent pixel rules this out for the whole
// disc.
Scene::CachedDisc Scene::RunsOf(QImage picture) {
    CachedDisc disc;
    for (int y = 0; y < picture.height() && disc.copyRuns; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int x = 0;
        while (x < picture.width()) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0) {
                ++x;
                continue;
            }
            if (alpha != 255) {
                disc.copyRuns = false;  // partly transparent: blend the picture
                break;
            }
            const int start = x;
            while (x < picture.width() && qAlpha(line[x]) == 255) {
                ++x;
            }
            // The run records the array's size as its offset, so this must come before its pixels
            // are appended.
            disc.runs.push_back({y, start, x - start, disc.pixels.size()});
            disc.pixels.insert(disc.pixels.end(), line + start, line + x);
        }
    }
    // The scan stopped early, so the runs gathered so far cover only part of the disc.
    if (!disc.copyRuns) {
        disc.runs.clear();
        disc.pixels.clear();
    }
    disc.picture = std::move(picture);
    return disc;
}

// Water starts as a white picture because BeginScene draws it without a null check, as it does not
// for sky and ground.
Scene::Scene()
    : image_(Blank(kWidth, kHeight)),
      water_(Blank(640, 160)),
      paletteStrip_(PaletteStrip(144, 16)),
      monsterFrames_(DrawMonsterFrames()),
      font_(StatisticsFont()) {}

// Puts the day or night set in place, decoding a file only when its size or modification time
// differs from the cached entry. A file that fails adds a message and leaves the scene's current
// picture in use, while the others still load.
std::vector<std::string> Scene::LoadDaytimePictures(const std::string& sourceDir, bool day) {
    const char* names[3][2] = {{"NightSky.bmp", "DaySky.bmp"},
                               {"NightWater.bmp", "DayWater.bmp"},
                               {"NightGround.bmp", "DayGround.bmp"}};
    std::vector<std::string> errors;
    for (int k = 0; k < 3; ++k) {
        const std::string path = AssetPath(sourceDir, names[k][day ? 1 : 0]);
        const QFileInfo file(QString::fromStdString(path));
        const qint64 modifiedMs = file.lastModified().toMSecsSinceEpoch();
        ReadPicture& read = readPictures_[path];
        if (!file.isFile() || read.size != file.size() || read.modifiedMs != modifiedMs) {
            QImageReader reader(file.filePath());
            QImage picture;
            if (!reader.canRead() || !reader.read(&picture)) {
                // Drops the entry so that the next call tries the file again. The reference `read`
                // dies here and must not be used before the next round.
                readPictures_.erase(path);
                const bool missing = reader.error() == QImageReader::FileNotFoundError ||
                                     reader.error() == QImageReader::DeviceError;
                errors.push_back((missing
                                      ? Words("Scene", "Не удаётся открыть файл \"") + path + "\""
                                      : Words("Scene", "Файл \"") + path +
                                            Words("Scene", "\" не является правильным рисунком")));
                continue;
            }
            read = {file.size(), modifiedMs, picture.convertToFormat(QImage::Format_RGB32), {}};
        }
        if (k == 0) {
            // A newly decoded sky has no stretched version yet. Keeping the result in the entry
            // lets later switches between day and night skip the smooth scaling.
            if (read.stretched.isNull()) {
                SetSky(read.picture);
                read.stretched = skyStretched_;
            } else {
                sky_ = read.picture;
                skyStretched_ = read.stretched;
            }
        } else if (k == 1) {
            SetWater(read.picture);
        } else {
            SetGround(read.picture);
        }
    }
    return errors;
}

void Scene::SetSky(const QImage& picture) {
    sky_ = picture.convertToFormat(QImage::Format_RGB32);
    // A null sky stays null, and BeginScene then skips it.
    skyStretched_ = sky_.isNull() ? QImage()
                                  : sky_.scaled(kWidth, kSkyHeight, Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation);
}

void Scene::SetWater(const QImage& picture) {
    water_ = picture.convertToFormat(QImage::Format_RGB32);
}

void Scene::SetGround(const QImage& picture) {
    ground_ = picture.convertToFormat(QImage::Format_RGB32);
}

void Scene::InitPage(World& w, WorldHost& host) {
    DrawingStep(w, host, this);
}

void Scene::BeginScene(const World& w) {
    // Scenes may nest: only the outermost call opens the painter, and the matching EndScene closes
    // it.
    if (openScenes_++ == 0) {
        painter_.begin(&image_);
        sceneBits_ = image_.bits();  // the painter has made the pixels the image's own
        sceneStride_ = image_.bytesPerLine();
    }
    if (!skyStretched_.isNull()) {
        painter_.drawImage(0, 0, skyStretched_);
    }
    painter_.drawImage(QPoint(0, kUpperBandTop), water_, QRect(0, 0, kWidth, kUpperBandRows));
    // The ground goes under the creatures, unlike the lower water band, which EndScene draws over
    // them.
    if (w.Menu.N5 && !ground_.isNull()) {
        painter_.drawImage(0, kGroundTop, ground_);
    }
}

void Scene::Disc(const Creature& c) {
    const int r = c.Size;
    // Radius 0 would give the ellipse a rectangle of width -1.
    if (r == 0) {
        return;
    }
    // The disc lies within its square of 2r + 1 pixels from (X - r, Y - r); one pixel more on
    // each side leaves room for the outline.
    const std::int64_t left64 = std::int64_t{c.X} - r;
    const std::int64_t top64 = std::int64_t{c.Y} - r;
    // With radius 5, X = -6 gives -12 + 13 = 1 and is kept; X = -7 gives 0 and is dropped.
    if (!ReachesScene(left64 - 1, top64 - 1, 2 * std::int64_t{r} + 3, 2 * std::int64_t{r} + 3)) {
        return;
    }
    const int left = static_cast<int>(left64);  // within a disc's width of the scene now
    const int top = static_cast<int>(top64);
    const QRgb fill = DiscFill(c.Color);
    const QRgb outline = DiscOutline(c.Color);
    // A cached picture takes 4 bytes for each of (2r + 1)² pixels, about 66 KB at radius 64, so
    // larger ones are not kept.
    if (r > kDiscCacheRadius) {
        PaintEllipse(painter_, left, top, r, fill, outline);
        return;
    }
    // Classes above 47 look the same as 47, since fill and outline are clamped too, so they share
    // its entry. The radius fits below the shift: class 10 with radius 5 gives 655365.
    const auto colorClass = static_cast<std::uint32_t>(std::min<Word>(c.Color, 47));
    const std::uint32_t key = colorClass << 16 | static_cast<std::uint32_t>(r);
    auto it = discs_.find(key);
    if (it == discs_.end()) {
        // An opaque pixel in this format has the same bits as in the RGB32 scene image, which is
        // what lets CopyRuns copy without converting.
        QImage picture(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter discPainter(&picture);
        PaintEllipse(discPainter, 0, 0, r, fill, outline);
        // The painter must finish before the picture it paints on is moved away.
        discPainter.end();
        it = discs_.emplace(key, RunsOf(std::move(picture))).first;
    }
    const CachedDisc& disc = it->second;
    // A copy of the image held elsewhere shares its pixels: then only the painter may write.
    if (disc.copyRuns && image_.isDetached() && image_.constBits() == sceneBits_) {
        CopyRuns(disc, left, top);
    } else {
        // This path also blends discs that have partly transparent pixels.
        painter_.drawImage(left, top, disc.picture);
    }
}

// Blending an opaque premultiplied pixel over the scene gives that pixel, a clear one leaves the
// scene's, so the opaque runs are copied into the image, clipped to it, in the painter's place.
void Scene::CopyRuns(const CachedDisc& disc, int left, int top) {
    const int width = image_.width();
    const int height = image_.height();
    for (const CachedDisc::Run& run : disc.runs) {
        const int y = top + run.row;
        if (y < 0 || y >= height) {
            continue;
        }
        int x0 = left + run.left;
        // A run starting beyond the right edge gets an end below its start, and neither copy loop
        // runs.
        const int x1 = std::min(x0 + run.length, width);
        const QRgb* from = disc.pixels.data() + run.first;
        // Skips the source pixels left of the image: a run of 5 starting at -2 moves on by 2 and
        // fills columns 0 to 2.
        if (x0 < 0) {
            from += -x0;
            x0 = 0;
        }
        // The stride counts bytes, so the row address is formed before the cast to pixels.
        auto* to = reinterpret_cast<QRgb*>(sceneBits_ + static_cast<qsizetype>(y) * sceneStride_);
        int x = x0;
        for (; x + 4 <= x1; x += 4, from += 4) {
            std::memcpy(to + x, from, 4 * sizeof(QRgb));  // runs are short: no call per run
        }
        // Copies the remainder: a run of 10 takes two blocks of four above and two pixels here.
        for (; x < x1; ++x) {
            to[x] = *from++;
        }
    }
}

// The caller must pass a valid index into the monster frames; Monster draws from the same set.
void Scene::EatenFrame(int frame, int left, int top) {
    DrawFrame(monsterFrames_[static_cast<std::size_t>(frame)], left, top);
}

void Scene::Monster(int frame, int left, int top) {
    DrawFrame(monsterFrames_[static_cast<std::size_t>(frame)], left, top);
}

void Scene::DrawFrame(const QImage& picture, int left, int top) {
    if (ReachesScene(left, top, picture.width(), picture.height())) {
        painter_.drawImage(left, top, picture);
    }
}

void Scene::EndScene(const World& w) {
    if (w.Menu.N5) {
        if (w.Menu.N41) {
            // The line rises as MaxSize grows: 40 puts it at row 419.
            painter_.fillRect(0, 459 - static_cast<int>(w.MaxSize), kWidth, 1, QColor(255, 0, 0));
        }
    } else {
        // Drawn after the creatures, so it covers whatever part of them reaches below row 369.
        painter_.drawImage(QPoint(0, kGroundTop), water_,
                           QRect(0, kUpperBandRows, kWidth, kLowerBandRows));
    }
    DrawStatistics(w);
    if (w.ShowPalette != 0) {
        painter_.drawImage(0, 0, paletteStrip_);
    }
    // Overlays are drawn at every level of nesting, but the painter closes only with the outermost
    // scene.
    if (--openScenes_ == 0) {
        painter_.end();
    }
}

void Scene::DrawStatistics(const World& w) {
    // Font, pen and brush are set each time, because opening the painter resets them and large
    // discs change the last two.
    painter_.setFont(font_);
    painter_.setPen(QColor(255, 255, 0));
    painter_.setBrush(Qt::NoBrush);
    const QString lines[3] = {
        Tr("Scene", "Запас корма: ") + QString::number(w.FoodStock),
        Tr("Scene", "Чудиков: ") + QString::number(w.CreatureCount),
        Tr("Scene", "Умерло: ") + QString::number(w.DeathCount),
    };
    for (int k = 0; k < 3; ++k) {
        // Lines start at rows 0, 20 and 40. The boxes overlap, and unclipped text may run past
        // them without being cut.
        painter_.drawText(QRect(kTextLeft, 20 * k, kWidth - kTextLeft, 40),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, lines[k]);
    }
}

namespace {

// Encodes fully in memory first, so a failed encoding returns its message before the target file
// is touched.
std::optional<std::string> WriteEncoded(const QImage& image, const std::string& fileName,
                                        const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        return Words("Scene", "не удаётся закодировать рисунок");
    }
    return ReplaceFile(fileName,
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

std::optional<std::string> WriteBitmap(const QImage& image, const std::string& fileName) {
    return WriteEncoded(image, fileName, "bmp");
}

// Chooses by the file name's ending, ignoring ASCII case, so "A.PNG" is PNG; other endings give
// the caller's default.
ScenePictureFormat PictureFormatOf(const std::string& fileName, ScenePictureFormat otherwise) {
    const auto endsWith = [&fileName](const char* suffix) {
        const std::size_t n = std::strlen(suffix);
        // Without this check the unsigned subtraction below would wrap for short names.
        if (fileName.size() < n) {
            return false;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const char c = fileName[fileName.size() - n + k];
            // Only the name's letter is lowered, so suffixes must be given in lower case.
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != suffix[k]) {
                return false;
            }
        }
        return true;
    };
    if (endsWith(".png")) {
        return ScenePictureFormat::kPng;
    }
    if (endsWith(".bmp")) {
        return ScenePictureFormat::kBitmap;
    }
    return otherwise;
}

// The format alone decides the encoding; the name's ending is not consulted here.
std::optional<std::string> WritePicture(const QImage& image, const std::string& fileName,
                                        ScenePictureFormat format) {
    return format == ScenePictureFormat::kPng ? WriteEncoded(image, fileName, "png")
                                              : WriteBitmap(image, fileName);
}

}  // namespace tirhan
