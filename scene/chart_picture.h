// Writing charts to a picture file: a PNG (pixels) or an SVG (lines and text, for print and
// for slides), chosen by the file name's suffix; all or nothing.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QImage;
class QPainter;

namespace tirhan {

enum class PictureFormat { kPng, kSvg };

// The format a file name asks for: SVG for ".svg" (any case), PNG otherwise.
PictureFormat PictureFormatOf(const QString& fileName);

// Writes `paint`'s picture of `size` (painted from the top left corner) as the file name asks;
// for a PNG, `pixels` when given, as it is, instead of painting. Returns the cause of a failure
// (the file is then left as it was), nothing on success.
std::optional<QString> WriteChartPicture(const QString& fileName, QSize size,
                                         const std::function<void(QPainter&)>& paint,
                                         const QImage* pixels = nullptr, const QString& title = {});

}  // namespace tirhan
