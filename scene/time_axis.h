// The time axis of the charts: its labels in short forms ("250 тыс.", "10 млн") and as many
// marks as fit its width.
#pragma once

#include <QFontMetricsF>
#include <QString>
#include <vector>

#include "scene/chart_texts.h"

namespace tirhan {

// A number of ticks in its short form: "750", "250 тыс.", "1,25 млн", "10 млн" (in the texts'
// locale and words).
QString ShortTicks(double ticks, const ChartTexts& texts);
// The marks of a time axis from `first` to `last` that is `width` pixels wide: multiples of 1, 2,
// 2.5 or 5 times a power of ten, none finer than `finest` (1: whole ticks), as many as fit with
// their labels (ShortTicks in this font, centred on their marks) at least two average characters
// apart and each narrower than the axis's width shared among the marks and its start, leaving out
// those whose label would reach more than `room` pixels past the axis's right end.
std::vector<double> TimeMarks(double first, double last, qreal width, qreal room,
                              const QFontMetricsF& font, const ChartTexts& texts,
                              double finest = 1);

}  // namespace tirhan
