/*
 * Turns a lab's runs, summary and contrasts into one picture of three charts and a table. The
 * constructor does the reading: it words the title and subtitle, builds the charts with their
 * series and axes, and writes the table's cells as text. Paint then gives each part its rectangle
 * from Cell, lays out and renders the charts, and draws the extinction notes and the table over
 * the result. The notes need the final chart's counts, its colour axis and its finished layout, so
 * they come after the charts. A condition's index in the lab's list picks its colour in every
 * part, and one scale factor sizes the fonts.
 */
#include "scene/lab_charts.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "scene/chart_words.h"
#include "scene/history_charts.h"
#include "scene/translate.h"

namespace tirhan {

namespace {

// The most points a replicate's thin line draws.
constexpr std::size_t kMostReplicatePoints = 300;

// Rounded to whole pixels and held at 8 or more, so small pictures keep readable text and
// setPixelSize gets a positive size. Two nearby sizes may therefore give the same font.
QFont PixelFont(double pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(8, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// "1 условие", "2 условия", "5 условий" (in English "1 condition", "2 conditions").
QString Counted(std::size_t n, const char* one, const char* few, const char* many) {
    // The number picks one of the three source words and the chosen one is then translated, so
    // callers pass the words untranslated, marked with QT_TRANSLATE_NOOP.
    return QString::number(n) + QLatin1Char(' ') + Tr("LabCharts", CountedForm(n, one, few, many));
}

// A series the legend does not list.
void Unlisted(QChart* chart, QAbstractSeries* series) {
    // The legend has markers for a series once the chart holds it, so this must follow Attach.
    for (QLegendMarker* marker : chart->legend()->markers(series)) {
        marker->setVisible(false);
    }
}

// The chart must already hold both axes, and the series must be added before it is attached, or Qt
// refuses the attachment.
void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

// The colour axis over [low, high], widened to whole colours with a little room, within 0..47.
QValueAxis* ColourAxis(double low, double high, const QFont& labels, const QFont& title) {
    auto* axis = new QValueAxis;
    axis->setTitleText(Tr("LabCharts", "средний цвет"));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setLabelsFont(labels);
    axis->setTitleFont(title);
    // Written as a negation to catch the untouched infinities of a chart with no values, and NaN
    // as well; the axis then covers the whole range of colours.
    if (!(low <= high)) {
        low = 0;
        high = kObservedColors - 1;
    }
    // Marked every 5 or 10 colours from a multiple of 5, within the colours there are.
    const double room = std::max(1.0, (high - low) * 0.08);
    // Values from 12 to 20 get a room of 1, so the axis runs from 10 to 25. Near the upper end the
    // cap wins over the multiple of 5: a high of 46 would round up to 50 and stops at 47.
    const double bottom = std::max(0.0, std::floor((low - room) / 5) * 5);
    const double top = std::min(double(kObservedColors - 1), std::ceil((high + room) / 5) * 5);
    axis->setRange(bottom, top);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    // The marks count from the anchor at 0, not from the axis's lower end: an axis from 5 to 47 is
    // longer than 25 and is marked at 10, 20, 30 and 40.
    axis->setTickInterval(top - bottom > 25 ? 10 : 5);
    return axis;
}

// `text` broken at spaces into at most two lines of at most `width` (the second cut short when
// it is too long), as the rich text of an axis label.
QString TwoLines(const QString& text, const QFontMetricsF& metrics, double width) {
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString first;
    qsizetype k = 0;
    for (; k < words.size(); ++k) {
        const QString longer = first.isEmpty() ? words[k] : first + QLatin1Char(' ') + words[k];
        // The first word is taken however wide it is, so the loop always moves on; a word too wide
        // for the line is cut short below.
        if (!first.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            break;
        }
        first = longer;
    }
    const QString rest = words.mid(k).join(QLatin1Char(' '));
    // Escaped after the cut, so that the width is measured on the text as seen, an escape is not
    // cut in half, and a name holding < or & is not read as markup.
    QString label = metrics.elidedText(first, Qt::ElideRight, width).toHtmlEscaped();
    if (!rest.isEmpty()) {
        label += QStringLiteral("<br>") +
                 metrics.elidedText(rest, Qt::ElideRight, width).toHtmlEscaped();
    }
    return label;
}

QChart* NewChart(const QString& title, const QFont& titleFont, const QFont& legendFont) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(titleFont);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundVisible(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(legendFont);
    return chart;
}

}  // namespace

QColor ConditionColour(std::size_t index) {
    static const QColor kColours[] = {
        QColor(70, 70, 70),   QColor(31, 119, 180),  QColor(214, 39, 40), QColor(44, 160, 44),
        QColor(255, 127, 14), QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194),
        QColor(188, 189, 34), QColor(23, 190, 207)};
    // Ten colours, then round again: condition 10 looks like condition 0.
    return kColours[index % std::size(kColours)];
}

QString PText(double p, const QLocale& locale) {
    // Compared before rounding: 0.0004 would otherwise read as 0.000, while 0.001 itself is
    // written out.
    if (p < 0.001) {
        return QStringLiteral("< ") + locale.toString(0.001, 'f', 3);
    }
    return locale.toString(p, 'f', 3);
}

// The tighter side sets the scale: 1920 x 1200 gives 1.2, but 800 x 1000 gives 0.5.
LabCharts::LabCharts(const LabFolder& lab, QSize size)
    : lab_(lab), size_(size), scale_(std::min(size.width() / 1600.0, size.height() / 1000.0)) {
    title_ = lab.name.empty() ? Tr("LabCharts", "Опыт") : QString::fromStdString(lab.name);
    std::vector<std::size_t> runs(lab.conditions.size());
    for (const LabFolderRun& run : lab.runs) {
        if (run.condition < runs.size()) {
            ++runs[run.condition];
        }
    }
    // With no conditions the iterators would point at the end and must not be read, hence the 0.
    const std::size_t most = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    const std::size_t least = runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end());
    // Equal run counts are given as one number, unequal ones as a range such as 3–5, where the
    // word's form follows the larger number.
    subtitle_ =
        Counted(lab.conditions.size(), QT_TRANSLATE_NOOP("LabCharts", "условие"),
                QT_TRANSLATE_NOOP("LabCharts", "условия"),
                QT_TRANSLATE_NOOP("LabCharts", "условий")) +
        QStringLiteral(", ") +
        (most == least ? Counted(most, QT_TRANSLATE_NOOP("LabCharts", "повтор"),
                                 QT_TRANSLATE_NOOP("LabCharts", "повтора"),
                                 QT_TRANSLATE_NOOP("LabCharts", "повторов"))
                       : QString::number(least) + QStringLiteral("–") +
                             Counted(most, QT_TRANSLATE_NOOP("LabCharts", "повтор"),
                                     QT_TRANSLATE_NOOP("LabCharts", "повтора"),
                                     QT_TRANSLATE_NOOP("LabCharts", "повторов"))) +
        Tr("LabCharts", " в каждом; образец — «") +
        QString::fromStdString(lab.conditions.empty() ? std::string() : lab.conditions.front()) +
        Tr("LabCharts",
           "». Линия — среднее по повторам, полоса — его 95 % доверительный интервал, тонкие линии "
           "— отдельные повторы.");
    CreateTimeChart(kByTicks);
    CreateTimeChart(kByGenerations);
    CreateFinalChart();
    CreateTable();
}

LabCharts::~LabCharts() {
    for (std::size_t k = 0; k < kChartCount; ++k) {
        // A chart belongs to nobody else until Paint puts it in a scene, so charts never painted
        // are freed here.
        if (scenes_[k] == nullptr) {
            delete charts_[k];  // a scene deletes the charts it holds
        }
    }
}

// Works in three steps: the ranges of the values, the axes made from them, then the series. The
// same code serves both charts; `byTicks` decides which measure of time becomes x.
void LabCharts::CreateTimeChart(int index) {
    const bool byTicks = index == kByTicks;
    const QFont labels = PixelFont(15 * scale_);
    const QFont axisTitle = PixelFont(16 * scale_);
    QChart* chart = NewChart(byTicks ? Tr("LabCharts", "Средний цвет по тактам")
                                     : Tr("LabCharts", "Средний цвет по поколениям"),
                             PixelFont(20 * scale_, true), PixelFont(15 * scale_));
    charts_[static_cast<std::size_t>(index)] = chart;

    // Starting from the infinities lets the first value set both ends, and leaves the ends
    // infinite when there is no value.
    double low = INFINITY;
    double high = -INFINITY;
    double first = INFINITY;
    double last = -INFINITY;
    auto widen = [&](double x, double y) {
        low = std::min(low, y);
        high = std::max(high, y);
        first = std::min(first, x);
        last = std::max(last, x);
    };
    for (const SummaryRow& row : lab_.summary) {
        if (row.meanColour) {
            widen(byTicks ? static_cast<double>(row.tick) : row.meanGenerations, *row.meanColour);
        }
    }
    for (const LabFolderRun& run : lab_.runs) {
        for (const LabPoint& p : run.points) {
            if (p.meanColour) {
                widen(byTicks ? static_cast<double>(p.tick) : p.generations, *p.meanColour);
            }
        }
    }
    // An axis needs some length: a single time of 500 becomes 500 to 501, and no times at all
    // become 0 to 1.
    if (!(first < last)) {
        first = std::isfinite(first) ? first : 0;
        last = first + 1;
    }

    QAbstractAxis* xAxis = nullptr;
    if (byTicks) {
        auto* axis = new QCategoryAxis;
        axis->setTitleText(Tr("LabCharts", "такт"));
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setLabelsFont(labels);
        axis->setTitleFont(axisTitle);
        const ChartTexts words = ChartWords();
        // The marks are chosen before the chart has a layout, so the room for them is estimated at
        // 0.8 of the half picture it gets: 640 pixels of 1600.
        for (const double mark : TimeMarks(first, last, 0.8 * size_.width() / 2, 20 * scale_,
                                           QFontMetricsF(labels), words)) {
            axis->append(ShortTicks(mark, words), mark);
        }
        axis->setRange(first, last);
        xAxis = axis;
    } else {
        auto* axis = new QValueAxis;
        axis->setTitleText(Tr("LabCharts", "поколений прошло (оценка)"));
        axis->setLabelFormat(last < 5 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
        axis->setLabelsFont(labels);
        axis->setTitleFont(axisTitle);
        axis->setRange(0, last);
        // Must follow setRange, as it rounds the range already set outwards to even steps. This
        // axis starts from 0, unlike the tick axis, which starts at the first sample.
        axis->applyNiceNumbers();
        xAxis = axis;
    }
    QValueAxis* yAxis = ColourAxis(low, high, labels, axisTitle);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    // The replicates go in before the bands and means, so the thin lines lie beneath them.
    for (std::size_t c = 0; c < lab_.conditions.size(); ++c) {
        const QColor colour = ConditionColour(c);
        for (const LabFolderRun& run : lab_.runs) {
            if (run.condition != c) {
                continue;
            }
            auto* line = new QLineSeries;
            QColor thin = colour;
            thin.setAlpha(70);
            line->setPen(QPen(thin, std::max(1.0, 1.2 * scale_)));
            // DrawnSamples gives the indices to draw under the limit. Samples without a mean
            // colour are passed over, so the line joins the neighbours on either side.
            for (const std::size_t k : DrawnSamples(run.points.size(), kMostReplicatePoints)) {
                const LabPoint& p = run.points[k];
                if (p.meanColour) {
                    line->append(byTicks ? static_cast<double>(p.tick) : p.generations,
                                 *p.meanColour);
                }
            }
            Attach(chart, line, xAxis, yAxis);
            Unlisted(chart, line);
        }
    }
    for (std::size_t c = 0; c < lab_.conditions.size(); ++c) {
        const QColor colour = ConditionColour(c);
        auto* top = new QLineSeries;
        auto* bottom = new QLineSeries;
        auto* mean = new QLineSeries;
        for (const SummaryRow& row : lab_.summary) {
            // Summary rows name their condition, while runs carry its index, so here the match is
            // by text and must be exact.
            if (row.condition != lab_.conditions[c]) {
                continue;
            }
            const double x = byTicks ? static_cast<double>(row.tick) : row.meanGenerations;
            // Both ends or neither, which keeps the two edges of the band at the same x values.
            if (row.ciLow && row.ciHigh) {
                top->append(x, *row.ciHigh);
                bottom->append(x, *row.ciLow);
            }
            if (row.meanColour) {
                mean->append(x, *row.meanColour);
            }
        }
        auto* band = new QAreaSeries(top, bottom);
        top->setParent(band);  // the band does not own its edges
        bottom->setParent(band);
        QColor faint = colour;
        faint.setAlpha(60);
        band->setColor(faint);
        band->setPen(Qt::NoPen);
        Attach(chart, band, xAxis, yAxis);
        Unlisted(chart, band);
        // Bands and thin lines are hidden from the legend, so this name is the condition's one
        // entry there.
        mean->setName(QString::fromStdString(lab_.conditions[c]));
        mean->setPen(QPen(colour, std::max(2.0, 3.2 * scale_)));
        Attach(chart, mean, xAxis, yAxis);
    }
}

void LabCharts::CreateFinalChart() {
    const QFont labels = PixelFont(15 * scale_);
    const QFont axisTitle = PixelFont(16 * scale_);
    QChart* chart = NewChart(Tr("LabCharts", "Средний цвет в конце прогонов"),
                             PixelFont(20 * scale_, true), PixelFont(15 * scale_));
    charts_[kFinal] = chart;
    // The names stand under the axis, so a legend would say nothing more.
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(4, 4, 4, static_cast<int>(std::lround(8 * scale_))));
    const std::size_t count = lab_.conditions.size();
    std::vector<std::vector<double>> finals(count);
    std::vector<std::size_t>& extinct = extinct_;
    extinct.assign(count, 0);
    for (const LabFolderRun& run : lab_.runs) {
        if (run.condition >= count) {
            continue;
        }
        // A run without a final mean colour is counted as died out. It gets no dot, but
        // PaintExtinct reports it from these counts.
        if (run.finalMeanColour) {
            finals[run.condition].push_back(*run.finalMeanColour);
        } else {
            ++extinct[run.condition];
        }
    }
    double low = INFINITY;
    double high = -INFINITY;
    for (const auto& values : finals) {
        for (const double v : values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    auto* xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    xAxis->setLabelsFont(labels);
    // Condition c takes the places from c - 0.5 to c + 0.5, so its centred label and its series
    // meet at x = c.
    xAxis->setStartValue(-0.5);
    // Names in at most two lines that fit their places, the rest cut short.
    const QFontMetricsF metrics(labels);
    // The axis has no layout yet, so a label's room is estimated: 0.36 is this chart's share of
    // the width in Cell and must change with it, and 0.75 of that is taken for the plot. At 1600
    // pixels and four conditions that is 108 pixels each. The max avoids dividing by zero.
    const double place =
        0.36 * size_.width() * 0.75 / static_cast<double>(std::max<std::size_t>(count, 1));
    for (std::size_t c = 0; c < count; ++c) {
        const QString label = TwoLines(QString::fromStdString(lab_.conditions[c]), metrics, place);
        xAxis->append(label, static_cast<double>(c) + 0.5);
    }
    xAxis->setRange(-0.5, static_cast<double>(count) - 0.5);
    QValueAxis* yAxis = ColourAxis(low, high, labels, axisTitle);
    // Kept because PaintExtinct puts its text at the lower end of this axis.
    finalColourAxis_ = yAxis;
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    for (std::size_t c = 0; c < count; ++c) {
        const QColor colour = ConditionColour(c);
        const double x = static_cast<double>(c);
        auto* dots = new QScatterSeries;
        dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        dots->setMarkerSize(std::max(6.0, 11 * scale_));
        QColor fill = colour;
        fill.setAlpha(150);
        dots->setColor(fill);
        dots->setBorderColor(colour);
        const std::vector<double>& values = finals[c];
        for (std::size_t k = 0; k < values.size(); ++k) {
            // Side by side across the left part of the condition's place, in run order.
            const double spread = values.size() > 1 ? double(k) / double(values.size() - 1) : 0.5;
            // Three runs of condition 2 stand at 1.7, 1.85 and 2.0, and a lone run at 1.85. This
            // leaves the right part of the place to the mean and its interval.
            dots->append(x - 0.3 + 0.3 * spread, values[k]);
        }
        // Attached even when it has no dots, so the chart has a series whenever there is a
        // condition; PaintExtinct relies on this.
        Attach(chart, dots, xAxis, yAxis);
        const Spread s = SpreadOf(values);
        if (!s.mean) {
            continue;
        }
        const QPen pen(colour, std::max(2.0, 3.5 * scale_));
        auto* mean = new QLineSeries;
        mean->setPen(pen);
        mean->append(x + 0.1, *s.mean);
        mean->append(x + 0.34, *s.mean);
        Attach(chart, mean, xAxis, yAxis);
        if (s.ciLow && s.ciHigh) {
            auto* interval = new QLineSeries;
            interval->setPen(pen);
            // Upright through the middle of the mean's bar, which runs from x + 0.1 to x + 0.34.
            interval->append(x + 0.22, *s.ciLow);
            interval->append(x + 0.22, *s.ciHigh);
            Attach(chart, interval, xAxis, yAxis);
        }
    }
}

// The first row is the header. Each row pushed to tableRows_ needs its entry in tableStrong_, as
// PaintTable reads both by the same index.
void LabCharts::CreateTable() {
    tableRows_.push_back({Tr("LabCharts", "условие"), Tr("LabCharts", "когда"),
                          Tr("LabCharts", "разность ± ош."), QStringLiteral("t"),
                          QStringLiteral("df"), Tr("LabCharts", "p (Уэлч)"),
                          Tr("LabCharts", "пары + / − / ="), Tr("LabCharts", "p (знаки)")});
    tableStrong_.push_back(false);
    const ChartTexts words = ChartWords();
    auto number = [this](const std::optional<double>& v, int decimals, bool sign = false) {
        if (!v) {
            return QStringLiteral("—");
        }
        QString text = locale_.toString(*v, 'f', decimals);
        // The plus is added for positive values alone; a zero stays unsigned, and a missing value
        // has already become a dash.
        return sign && *v > 0 ? QLatin1Char('+') + text : text;
    };
    for (const ContrastRow& row : lab_.contrasts) {
        QString difference = number(row.difference, 2, true);
        if (row.standardError) {
            difference += QStringLiteral(" ± ") + number(row.standardError, 2);
        }
        tableRows_.push_back(
            {QString::fromStdString(row.condition),
             row.tick ? Tr("LabCharts", "такт ") + ShortTicks(static_cast<double>(*row.tick), words)
                      : Tr("LabCharts", "в конце"),
             difference, number(row.t, 2), number(row.df, 1),
             row.p ? PText(*row.p, locale_) : QStringLiteral("—"),
             QString::number(row.plus) + QStringLiteral(" / ") + QString::number(row.minus) +
                 QStringLiteral(" / ") + QString::number(row.ties),
             row.signP ? PText(*row.signP, locale_) : QStringLiteral("—")});
        // Tested on the exact p, not on its text: 0.0496 is shown as 0.050 and is still bold. A
        // missing p is never bold.
        tableStrong_.push_back(row.p && *row.p < 0.05);
    }
}

// Widths and heights after the first are what is left over, so the parts meet without gaps despite
// the rounding. At 1600 x 1000 the title takes 96, the time charts 506 and the lower row 398,
// split at x = 576. kChartCount stands for the table.
QRectF LabCharts::Cell(int part) const {
    const double width = size_.width();
    const double titleHeight = 96 * scale_;
    const double rest = size_.height() - titleHeight;
    const double top = std::round(rest * 0.56);
    const double split = std::round(width * 0.36);
    switch (part) {
        case kByTicks:
            return {0, titleHeight, std::round(width / 2), top};
        case kByGenerations:
            return {std::round(width / 2), titleHeight, width - std::round(width / 2), top};
        case kFinal:
            return {0, titleHeight + top, split, rest - top};
        default:  // the table
            return {split, titleHeight + top, width - split, rest - top};
    }
}

void LabCharts::PaintTable(QPainter& painter, QRectF area) const {
    const double margin = 14 * scale_;
    area.adjust(margin, margin, -margin, -margin);
    painter.setPen(Qt::black);
    painter.setFont(PixelFont(20 * scale_, true));
    const QString heading =
        Tr("LabCharts", "Сравнение с образцом «") +
        QString::fromStdString(lab_.conditions.empty() ? std::string() : lab_.conditions.front()) +
        QStringLiteral("»");
    const double headingHeight = QFontMetricsF(painter.font()).height() * 1.4;
    painter.drawText(QRectF(area.left(), area.top(), area.width(), headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, heading);
    area.setTop(area.top() + headingHeight);

    // The font as large as lets every column and row fit, at most the size of the axes' labels
    // and at least two thirds of it; long names cut short to a third of the width.
    std::vector<QStringList> rows = tableRows_;
    // Measured in bold at the largest size the table may use, so a cut name does not outgrow its
    // share when the font shrinks. The header is left whole.
    const QFontMetricsF nameMetrics(PixelFont(16 * scale_, true));
    for (std::size_t r = 1; r < rows.size(); ++r) {
        rows[r][0] = nameMetrics.elidedText(rows[r][0], Qt::ElideRight, area.width() / 3);
    }
    const std::size_t columns = rows.front().size();
    double pixels = 16 * scale_;
    std::vector<double> widths(columns);
    // Each pass measures every column at the present size, in bold because some rows are, and
    // stops when width and height both fit. Otherwise the font loses 6 %, so the lower bound is
    // reached and the loop ends even when nothing fits.
    while (true) {
        const QFontMetricsF metrics(PixelFont(pixels, true));
        double total = 0;
        for (std::size_t k = 0; k < columns; ++k) {
            widths[k] = 0;
            for (const QStringList& row : rows) {
                widths[k] = std::max(widths[k], metrics.horizontalAdvance(row[int(k)]));
            }
            widths[k] += metrics.averageCharWidth() * 2;
            total += widths[k];
        }
        const double tall = QFontMetricsF(PixelFont(pixels)).height() * 1.45 *
                            static_cast<double>(rows.size() + 1);  // and the note
        if ((total <= area.width() && tall <= area.height()) || pixels <= 10 * scale_) {
            break;
        }
        pixels *= 0.94;
    }
    const double rowHeight = QFontMetricsF(PixelFont(pixels)).height() * 1.45;
    // The rows that fit above the note's line, the header always among them.
    const std::size_t fits =
        static_cast<std::size_t>(std::max(2.0, std::floor(area.height() / rowHeight) - 1));
    const std::size_t shown = std::min(tableRows_.size(), fits);
    double tableWidth = 0;
    for (const double w : widths) {
        tableWidth += w;
    }
    for (std::size_t r = 0; r < shown; ++r) {
        const double y = area.top() + static_cast<double>(r) * rowHeight;
        if (r % 2 == 1) {
            painter.fillRect(QRectF(area.left(), y, std::min(tableWidth, area.width()), rowHeight),
                             QColor(242, 242, 242));
        }
        painter.setFont(PixelFont(pixels, r == 0 || tableStrong_[r]));
        double x = area.left();
        for (std::size_t k = 0; k < columns; ++k) {
            QColor ink = Qt::black;
            if (r > 0 && k == 0) {
                // Looked up by the full name, so the colour matches the charts. A name not in the
                // list takes the colour next after the last condition's.
                const auto at = std::find(lab_.conditions.begin(), lab_.conditions.end(),
                                          tableRows_[r][0].toStdString());
                ink = ConditionColour(static_cast<std::size_t>(at - lab_.conditions.begin()));
            }
            painter.setPen(ink);
            // The text comes from the cut copy. The two columns of words align left, the numbers
            // right.
            painter.drawText(QRectF(x, y, widths[k], rowHeight),
                             (k < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                             rows[r][int(k)]);
            x += widths[k];
        }
    }
    painter.setPen(Qt::black);
    painter.setFont(PixelFont(pixels * 0.9));
    const double y = area.top() + static_cast<double>(shown) * rowHeight;
    QString note =
        tableRows_.size() == 1
            ? Tr("LabCharts", "Одно условие: сравнивать не с чем.")
            : Tr("LabCharts", "Жирным — p (Уэлч) < 0,05. Пары — повторы с одним зерном.");
    if (shown < tableRows_.size()) {
        note = Tr("LabCharts", "… и ещё ") +
               Counted(tableRows_.size() - shown, QT_TRANSLATE_NOOP("LabCharts", "строка"),
                       QT_TRANSLATE_NOOP("LabCharts", "строки"),
                       QT_TRANSLATE_NOOP("LabCharts", "строк")) +
               Tr("LabCharts", " в contrasts.csv. ") + note;
    }
    painter.drawText(QRectF(area.left(), y, area.width(), area.bottom() - y),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
}

// Call after the charts are laid out and rendered: the positions come from the final chart's
// layout, and the text goes over its picture.
void LabCharts::PaintExtinct(QPainter& painter) const {
    QChart* chart = Chart(kFinal);
    if (chart->series().isEmpty()) {
        return;
    }
    // Over the foot of each condition's place, in its colour: the runs that left no colour.
    const QPointF corner = Cell(kFinal).topLeft() - chart->sceneBoundingRect().topLeft();
    painter.setFont(PixelFont(15 * scale_, true));
    const QFontMetricsF metrics(painter.font());
    for (std::size_t c = 0; c < extinct_.size(); ++c) {
        if (extinct_[c] == 0) {
            continue;
        }
        // Counts the condition's runs whether or not they died out, for a text such as 2 of 5.
        const std::size_t runs = static_cast<std::size_t>(
            std::count_if(lab_.runs.begin(), lab_.runs.end(),
                          [c](const LabFolderRun& run) { return run.condition == c; }));
        const QString text = Tr("LabCharts", "вымерли: ") + QString::number(extinct_[c]) +
                             Tr("LabCharts", " из ") + QString::number(runs);
        const QPointF foot =
            chart->mapToPosition(QPointF(static_cast<double>(c), finalColourAxis_->min())) + corner;
        painter.setPen(ConditionColour(c));
        // A box centred on the condition, ending 0.6 of a line above the axis so that the text
        // stands clear of it.
        painter.drawText(QRectF(foot.x() - 100 * scale_, foot.y() - 1.6 * metrics.height(),
                                200 * scale_, metrics.height()),
                         Qt::AlignCenter, text);
    }
}

void LabCharts::Paint(QPainter& painter) {
    painter.fillRect(QRect(QPoint(0, 0), size_), Qt::white);
    const double margin = 16 * scale_;
    painter.setPen(Qt::black);
    // The title as large as fits the width, down to two thirds of its size, then cut short.
    const double room = size_.width() - 2 * margin;
    double pixels = 30 * scale_;
    // Shrinks by 5 % a step; a title still too wide at the lower bound is cut short when drawn.
    while (QFontMetricsF(PixelFont(pixels, true)).horizontalAdvance(title_) > room &&
           pixels > 20 * scale_) {
        pixels *= 0.95;
    }
    painter.setFont(PixelFont(pixels, true));
    const QFontMetricsF titleMetrics(painter.font());
    // Taken from the full size, not the shrunken one, so the subtitle stays in place whatever the
    // title's length. At scale 1 the title's box is 43.5 high, and the subtitle has the 44.5 left
    // of the 96 that Cell sets aside.
    const double titleHeight = PixelFont(30 * scale_, true).pixelSize() * 1.45;
    painter.drawText(QRectF(margin, margin * 0.5, room, titleHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter,
                     titleMetrics.elidedText(title_, Qt::ElideRight, room));
    painter.setFont(PixelFont(15 * scale_));
    painter.drawText(QRectF(margin, margin * 0.5 + titleHeight, size_.width() - 2 * margin,
                            96 * scale_ - margin * 0.5 - titleHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, subtitle_);
    for (int k = 0; k < kChartCount; ++k) {
        QChart* chart = Chart(k);
        const QRectF cell = Cell(k);
        auto& own = scenes_[static_cast<std::size_t>(k)];
        // Made on the first painting and kept, so painting again reuses it. From here on the scene
        // owns the chart.
        if (!own) {
            own = std::make_unique<QGraphicsScene>();
            own->addItem(chart);
        }
        chart->setGeometry(QRectF(QPointF(0, 0), cell.size()));
        // Layout changes arrive as posted events, and no event loop need be running here, so they
        // are delivered by hand. The second pass settles what the first one set off; without this
        // the chart could be rendered with an old geometry.
        for (int pass = 0; pass < 2; ++pass) {
            QCoreApplication::sendPostedEvents();
            chart->layout()->activate();
        }
        // Keeps the render hint and whatever the scene sets on the painter from reaching the next
        // part.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        own->render(&painter, cell, chart->sceneBoundingRect());
        painter.restore();
    }
    // After the loop, since it needs the final chart's finished layout and must not be painted
    // over by it.
    PaintExtinct(painter);
    PaintTable(painter, Cell(kChartCount));
}

}  // namespace tirhan
