#include "scene/chart_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSvgGenerator>

#include "persist/file_system.h"
#include "scene/translate.h"

namespace tirhan {

PictureFormat PictureFormatOf(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0
               ? PictureFormat::kSvg
               : PictureFormat::kPng;
}

std::optional<QString> WriteChartPicture(const QString& fileName, QSize size,
                                         const std::function<void(QPainter&)>& paint,
                                         const QImage* pixels, const QString& title) {
    // Encoded in memory, then written all or nothing by the replacement every saved file takes.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    if (PictureFormatOf(fileName) == PictureFormat::kSvg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        // Text as large as the charts measured it when they laid it out (on the screen, or on
        // an image without one): otherwise labels outgrow their places.
        const QScreen* screen = QGuiApplication::primaryScreen();
        svg.setResolution(screen != nullptr ? qRound(screen->logicalDotsPerInchY())
                                            : QImage(1, 1, QImage::Format_RGB32).logicalDpiY());
        QPainter painter;
        if (!painter.begin(&svg)) {
            return Tr("ChartPicture", "не удаётся нарисовать SVG");
        }
        paint(painter);
        painter.end();
    } else {
        QImage painted;
        if (pixels == nullptr) {
            painted = QImage(size, QImage::Format_RGB32);
            QPainter painter(&painted);
            paint(painter);
        }
        if (!(pixels != nullptr ? *pixels : painted).save(&file, "PNG")) {
            return Tr("ChartPicture", "не удаётся закодировать PNG");
        }
    }
    if (const auto cause = ReplaceFile(
            fileName.toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        return QString::fromStdString(*cause);
    }
    return std::nullopt;
}

}  // namespace tirhan
