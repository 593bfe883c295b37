// tirhan-assets OUTDIR: draws the six background pictures and the program icon and synthesises
// the three cue sounds into OUTDIR. A file whose bytes are already there is left untouched, so a
// rebuild does not renew unchanged files.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <vector>

#include "scene/artwork.h"
#include "scene/cue_sounds.h"

namespace {

using tirhan::CueSound;

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) {
        bytes.clear();
    }
    return bytes;
}

// A 24-bit Windows bitmap: an RGB32 image is written without alpha.
QByteArray Bitmap(const QImage& image) {
    return Encode(image.convertToFormat(QImage::Format_RGB32), "BMP");
}

// Writes bytes to dir/name unless the file already holds exactly these bytes.
bool WriteIfChanged(const QDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "tirhan-assets: cannot encode %s\n", qPrintable(path));
        return false;
    }
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
        return true;
    }
    existing.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "tirhan-assets: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tirhan-assets OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir dir(outDir);
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "tirhan-assets: cannot create the folder %s\n", qPrintable(outDir));
        return 1;
    }

    struct Output {
        QString name;
        QByteArray bytes;
    };
    std::vector<Output> outputs = {
        {"DaySky.bmp", Bitmap(tirhan::DrawSky(true))},
        {"NightSky.bmp", Bitmap(tirhan::DrawSky(false))},
        {"DayWater.bmp", Bitmap(tirhan::DrawWater(true))},
        {"NightWater.bmp", Bitmap(tirhan::DrawWater(false))},
        {"DayGround.bmp", Bitmap(tirhan::DrawGround(true))},
        {"NightGround.bmp", Bitmap(tirhan::DrawGround(false))},
        {"Tirhan.png", Encode(tirhan::DrawProgramIcon(256), "PNG")},
    };
    for (CueSound cue : {CueSound::Go, CueSound::Food, CueSound::Div}) {
        const std::vector<std::uint8_t> wav = tirhan::CueWavFile(cue);
        outputs.push_back({QString::fromUtf8(tirhan::CueFileName(cue)),
                           QByteArray(reinterpret_cast<const char*>(wav.data()),
                                      static_cast<qsizetype>(wav.size()))});
    }

    bool ok = true;
    for (const Output& out : outputs) {
        ok = WriteIfChanged(dir, out.name, out.bytes) && ok;
    }
    return ok ? 0 : 1;
}
