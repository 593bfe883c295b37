// The underwater scene, composed layer by layer in an off-screen image of 639 x 461 pixels: the
// sky, the water, the ground, the creatures, the bottom monster, the danger line, the statistics
// and the palette strip. The scene is the drawing sink of the tick's drawing step: it draws what
// the step names and changes nothing in the world. Qt Gui only; the window copies Image() to the
// screen.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene/artwork.h"
#include "sim/drawing.h"
#include "sim/host.h"
#include "sim/world.h"

namespace tirhan {

class Scene : public DrawingSink {
public:
    static constexpr int kWidth = 639;
    static constexpr int kHeight = 461;

    Scene();

    // Loads "DaySky.bmp", "DayWater.bmp", "DayGround.bmp" (or the Night ones) from the asset
    // folder into the sky, water and ground pictures, in that order. A picture that cannot be
    // loaded keeps the one it had; the returned messages name each file that failed. A file read
    // before and unchanged on disk since is not read again.
    std::vector<std::string> LoadDaytimePictures(const std::string& sourceDir, bool day);

    // Replace one background picture (the scene keeps its own copy).
    void SetSky(const QImage& picture);
    void SetWater(const QImage& picture);
    void SetGround(const QImage& picture);

    // Runs the drawing step with this scene as its sink: composes one scene from the world and
    // its menu switches (Menu.N5, N30, N41, ShowPalette) while the eaten animations advance
    // (finished creatures are removed through the host) and the monster crawls.
    void InitPage(World& w, WorldHost& host);

    // DrawingSink: the layers of one composition, in the order the drawing step names them. A
    // composition opened while another is open (a tick under the extinction notice) paints over
    // it on the same painter.
    void BeginScene(const World& w) override;
    void Disc(const Creature& c) override;
    void EatenFrame(int frame, int left, int top) override;
    void Monster(int frame, int left, int top) override;
    void EndScene(const World& w) override;

    // The off-screen image in the state the last composition left it (Format_RGB32).
    const QImage& Image() const { return image_; }

private:
    void DrawStatistics(const World& w);

    QImage image_;
    QPainter painter_;  // active on image_ from BeginScene to the matching EndScene
    int openScenes_ = 0;
    uchar* sceneBits_ = nullptr;  // image_'s pixels while a composition is open
    qsizetype sceneStride_ = 0;
    QImage sky_;
    QImage skyStretched_;  // the sky fitted to 639 x 320, redone only when the sky changes
    QImage water_;
    QImage ground_;
    QImage paletteStrip_;
    std::array<QImage, kMonsterFrameCount> monsterFrames_;
    QFont
        font_;  // the statistics: "Arial Black", 14 points (19 pixels), heavy, or the nearest face
    // A disc drawn once, kept as its picture and the runs of opaque pixels of each row: the
    // ellipse has no partly transparent pixel, so copying the runs lays down exactly what
    // blending the picture would, at the cost of a copy. A picture with partly transparent
    // pixels keeps being blended.
    struct CachedDisc {
        struct Run {
            int row;
            int left;
            int length;
            std::size_t first;  // its first pixel in `pixels`
        };
        std::vector<Run> runs;
        std::vector<QRgb> pixels;
        QImage picture;        // blended instead when the runs cannot be copied
        bool copyRuns = true;  // every pixel is opaque or clear
    };
    static CachedDisc RunsOf(QImage picture);
    void CopyRuns(const CachedDisc& disc, int left, int top);
    // A monster picture with its top-left corner at (left, top), unless it misses the scene.
    void DrawFrame(const QImage& picture, int left, int top);

    // Discs already drawn, by colour class and radius: a copy is many times cheaper than an
    // ellipse, and it lays down exactly the ellipse's pixels.
    std::unordered_map<std::uint32_t, CachedDisc> discs_;
    // The background pictures read so far, by file. A file is read again only when its size or
    // time on disk has changed: the day and night switch costs no disk read.
    struct ReadPicture {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        QImage picture;    // Format_RGB32
        QImage stretched;  // the picture fitted to the sky's rows, once it has been the sky
    };
    std::unordered_map<std::string, ReadPicture> readPictures_;
};

// Writes the image as a 24-bit Windows bitmap, all or nothing (ReplaceFile, persist/file_system.h):
// the file that was there is kept on failure. Nothing on success, otherwise the cause, in Russian.
std::optional<std::string> WriteBitmap(const QImage& image, const std::string& fileName);
// The same, true on success.
inline bool SaveBitmap(const QImage& image, const std::string& fileName) {
    return !WriteBitmap(image, fileName).has_value();
}

// What a scene picture is saved as: the bitmap, as always, or a PNG picture (lossless and a
// fraction of the size), which pages and slides take.
enum class ScenePictureFormat { kBitmap, kPng };
// The format a file name asks for by its ending, ".png" or ".bmp" in any case; `otherwise` for a
// name with neither.
ScenePictureFormat PictureFormatOf(const std::string& fileName,
                                   ScenePictureFormat otherwise = ScenePictureFormat::kBitmap);
// Writes the image in `format`, all or nothing as WriteBitmap does (the bitmap is WriteBitmap's).
std::optional<std::string> WritePicture(const QImage& image, const std::string& fileName,
                                        ScenePictureFormat format);

}  // namespace tirhan
