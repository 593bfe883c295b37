// The words of the charts of a population's history (scene/history_charts.h): titles, axes and
// the names of the lines, and the locale of numbers.
#pragma once

#include <QLocale>
#include <QString>

#include "scene/translate.h"

namespace tirhan {

// The words of the charts: titles, axes and the names of the lines, and the locale of numbers.
struct ChartTexts {
    QString nowTitle;
    QString coloursTitle;
    QString totalsTitle;
    QString meanTitle;
    QString colourAxis;
    QString creaturesAxis;
    QString sparedAxis;
    QString tickAxis;
    QString shareAxis;
    QString foodAxis;
    QString rateAxis;              // births and deaths per kRateTicks ticks
    QString generationAxis;        // the time axis in generations
    QString generationRateAxis;    // births and deaths per generation
    QString sparedGenerationAxis;  // the chance of being spared through a whole generation
    QString spared;
    QString creatures;
    QString food;
    QString born;
    QString eaten;
    QString starved;
    QString meanColour;
    QString spread;
    QString marker;  // the picked tick's line
    QString branch;  // the lines of a branch the run has left
    // The short forms of large numbers of ticks: "250 тыс.", "10 млн", "2 млрд".
    QString thousands = Tr("ChartWords", "тыс.");
    QString millions = Tr("ChartWords", "млн");
    QString billions = Tr("ChartWords", "млрд");
    QLocale locale = QLocale::c();
};

}  // namespace tirhan
