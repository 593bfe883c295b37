#include "scene/chart_picture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QSvgGenerator>

namespace tirhan {

PictureFormat PictureFormatOf(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0
               ? PictureFormat::kSvg
               : PictureFormat::kPng;
}

std::optional<QString> WriteChartPicture(const QString& fileName, QSize size,
                                         const std::function<void(QPainter&)>& paint,
                                         const QImage* pixels, const QString& title) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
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
            file.cancelWriting();
            return QStringLiteral("SVG");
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
            file.cancelWriting();
            return QStringLiteral("PNG");
        }
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace tirhan
