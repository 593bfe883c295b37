// The words of the four charts of a population's history (scene/history_charts.h), in Russian as
// the rest of the program: the observation window's charts and tirhan-sim's chart command show
// the same ones.
#pragma once

#include <QLocale>
#include <QString>

#include "scene/history_charts.h"
#include "scene/translate.h"

namespace tirhan {

// Every word of the charts, as the observation window and `tirhan-sim chart` show them.
inline ChartTexts ChartWords() {
    ChartTexts t;
    t.nowTitle = Tr("ChartWords", "Население сейчас и шанс уцелеть");
    t.coloursTitle = Tr("ChartWords", "Цвета во времени");
    t.totalsTitle = Tr("ChartWords", "Чудики, корм и гибель");
    t.meanTitle = Tr("ChartWords", "Средний цвет и разброс");
    t.colourAxis = Tr("ChartWords", "цвет");
    t.creaturesAxis = Tr("ChartWords", "Чудиков");
    t.sparedAxis = Tr("ChartWords", "шанс уцелеть за один<br>проход у дна, %");
    t.tickAxis = Tr("ChartWords", "такт");
    t.shareAxis = Tr("ChartWords", "доля, %");
    t.foodAxis = Tr("ChartWords", "корм");
    t.rateAxis = Tr("ChartWords", "за 1000 тактов");
    t.generationAxis = Tr("ChartWords", "поколения (оценка)");
    t.generationRateAxis = Tr("ChartWords", "за поколение");
    t.sparedGenerationAxis = Tr("ChartWords", "шанс за поколение, %<br>(проходов у дна: %1)");
    t.spared = Tr("ChartWords", "шанс уцелеть");
    t.creatures = Tr("ChartWords", "Чудиков");
    t.food = Tr("ChartWords", "корм");
    t.born = Tr("ChartWords", "родилось");
    t.eaten = Tr("ChartWords", "съедено");
    t.starved = Tr("ChartWords", "от голода");
    t.meanColour = Tr("ChartWords", "средний цвет");
    t.spread = Tr("ChartWords", "среднее ± отклонение");
    t.marker = Tr("ChartWords", "выбранный такт");
    t.branch = Tr("ChartWords", "прежний ход событий");
    t.locale = TextLocale();
    return t;
}

}  // namespace tirhan
