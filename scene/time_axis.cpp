/*
 * Writes tick counts as short labels and picks where an axis puts its marks. TimeMarks tries ever
 * coarser intervals and returns the first whose labels, built by ShortTicks and measured in the
 * given font, fit side by side, so the result is the densest that fits. Nothing is kept between
 * calls.
 */
#include "scene/time_axis.h"

#include <algorithm>
#include <cmath>

namespace tirhan {

namespace {

// The number in at most three decimals, without the zeros that end them.
QString Trimmed(double value, const QLocale& locale) {
    QString text = locale.toString(value, 'f', 3);
    const QChar point = locale.decimalPoint().front();
    // Zeros go only after a decimal point, so "10,000" becomes "10" but a plain "100" would stay
    // whole.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(point)) {
            text.chop(1);
        }
    }
    return text;
}

}  // namespace

QString ShortTicks(double ticks, const ChartTexts& texts) {
    const struct {
        double size;
        const QString& word;
    } units[] = {{1e9, texts.billions}, {1e6, texts.millions}, {1e3, texts.thousands}};
    // Largest unit first: 1250000 must match millions before thousands.
    for (const auto& unit : units) {
        if (std::abs(ticks) >= unit.size) {
            return Trimmed(ticks / unit.size, texts.locale) + QChar(0x00A0) + unit.word;
        }
    }
    return Trimmed(ticks, texts.locale);
}

std::vector<double> TimeMarks(double first, double last, qreal width, qreal room,
                              const QFontMetricsF& font, const ChartTexts& texts, double finest) {
    // Keeps the divisions by span valid when first equals last; finest must be positive, also for
    // the logarithm.
    const double span = std::max(last - first, finest);
    const double gap = 2 * font.averageCharWidth();
    std::vector<double> marks;
    for (double power = std::pow(10.0, std::floor(std::log10(finest))); power < 1e19; power *= 10) {
        for (const double step : {1.0, 2.0, 2.5, 5.0}) {
            const double interval = step * power;
            if (interval < finest) {
                continue;
            }
            const double from = std::ceil(first / interval);
            const double to = std::floor(last / interval);
            const double count = std::max(to - from + 1, 0.0);
            const double apart = interval * width / span;  // pixels between marks
            // Rejects crowded intervals before any label is measured; otherwise a long axis would
            // loop over every tick.
            if (count > 1 && apart < gap) {
                continue;
            }
            marks.clear();
            double widest = 0;
            for (double k = from; k <= to; ++k) {
                const double mark = k * interval;
                const qreal label = font.horizontalAdvance(ShortTicks(mark, texts));
                // A label past the room right of the axis would be cut.
                if ((mark - first) * width / span + label / 2 <= width + room) {
                    marks.push_back(mark);
                    widest = std::max(widest, label);
                }
            }
            // Qt Charts cuts a label wider than the axis's share per mark (the start counts as
            // one).
            const double share = width / static_cast<double>(marks.size() + 1);
            // With width 600, five marks and gap 12, share is 100, so labels may be 94 wide. An
            // interval with at most one multiple is accepted unchecked, which ends the search,
            // perhaps with no marks.
            if (count <= 1 || (apart >= widest + gap && share >= widest + gap / 2)) {
                return marks;
            }
        }
    }
    return marks;
}

}  // namespace tirhan
