// The evidence of a lab on one picture (Qt Charts): a title from the plan; the mean colour of
// each condition with its 95 % band and each replicate as a thin line, against ticks and against
// generations; the final mean colours of each condition's runs as dots with their mean and
// interval; and the table of the contrasts with the reference. Built for one size (the fonts
// grow with it, so that it reads on a projector); painted on any QPainter with no display
// (offscreen platform, inside a QApplication, as the history charts).
#pragma once

#include <QChart>
#include <QColor>
#include <QLocale>
#include <QPainter>
#include <QSize>
#include <QString>
#include <array>
#include <memory>

#include "observe/lab_folder.h"
#include "scene/translate.h"

class QGraphicsScene;
class QValueAxis;

namespace tirhan {

// The colour of condition `index` (the reference's first): lines, bands and dots.
QColor ConditionColour(std::size_t index);

// "< 0,001", "0,034": a p in the locale, to three decimals.
QString PText(double p, const QLocale& locale);

class LabCharts {
public:
    enum ChartIndex { kByTicks, kByGenerations, kFinal, kChartCount };

    // Keeps a reference to `lab`, which must outlive the charts; a run of no listed condition is
    // left out.
    LabCharts(const LabFolder& lab, QSize size);
    ~LabCharts();
    LabCharts(const LabCharts&) = delete;
    LabCharts& operator=(const LabCharts&) = delete;

    // The whole picture on white, filling the size it was built for, from the top left corner.
    void Paint(QPainter& painter);
    QSize Size() const { return size_; }
    QString Title() const { return title_; }

    // The parts, for whoever checks what is drawn.
    QChart* Chart(int index) const { return charts_[static_cast<std::size_t>(index)]; }
    // The rows of the contrasts table as painted (the header first), cells apart.
    const std::vector<QStringList>& TableRows() const { return tableRows_; }

private:
    void CreateTimeChart(int index);
    void CreateFinalChart();
    void CreateTable();
    QRectF Cell(int part) const;
    void PaintTable(QPainter& painter, QRectF area) const;
    void PaintExtinct(QPainter& painter) const;

    const LabFolder& lab_;
    QSize size_;
    double scale_;  // the fonts' size against a picture of 1600 x 1000
    QLocale locale_ = TextLocale();
    QString title_;
    QString subtitle_;
    std::array<QChart*, kChartCount> charts_{};
    std::array<std::unique_ptr<QGraphicsScene>, kChartCount> scenes_;
    std::vector<QStringList> tableRows_;
    std::vector<bool> tableStrong_;     // rows whose Welch p is below 0.05
    std::vector<std::size_t> extinct_;  // per condition, the runs that died out
    QValueAxis* finalColourAxis_ = nullptr;
};

}  // namespace tirhan
