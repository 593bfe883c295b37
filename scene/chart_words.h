// The words of the four charts of a population's history (scene/history_charts.h), in Russian as
// the rest of the program: the observation window's charts and tirhan-sim's chart command show
// the same ones.
#pragma once

#include <QLocale>
#include <QString>

#include "scene/history_charts.h"

namespace tirhan {

// Every word of the charts, as the observation window and `tirhan-sim chart` show them.
inline ChartTexts ChartWords() {
    ChartTexts t;
    t.nowTitle = QStringLiteral("Население сейчас и шанс уцелеть");
    t.coloursTitle = QStringLiteral("Цвета во времени");
    t.totalsTitle = QStringLiteral("Чудики, корм и гибель");
    t.meanTitle = QStringLiteral("Средний цвет и разброс");
    t.colourAxis = QStringLiteral("цвет");
    t.creaturesAxis = QStringLiteral("Чудиков");
    t.sparedAxis = QStringLiteral("шанс уцелеть за один<br>проход у дна, %");
    t.tickAxis = QStringLiteral("такт");
    t.shareAxis = QStringLiteral("доля, %");
    t.foodAxis = QStringLiteral("корм");
    t.rateAxis = QStringLiteral("за 1000 тактов");
    t.generationAxis = QStringLiteral("поколения (оценка)");
    t.generationRateAxis = QStringLiteral("за поколение");
    t.sparedGenerationAxis = QStringLiteral("шанс за поколение, %<br>(проходов у дна: %1)");
    t.spared = QStringLiteral("шанс уцелеть");
    t.creatures = QStringLiteral("Чудиков");
    t.food = QStringLiteral("корм");
    t.born = QStringLiteral("родилось");
    t.eaten = QStringLiteral("съедено");
    t.starved = QStringLiteral("от голода");
    t.meanColour = QStringLiteral("средний цвет");
    t.spread = QStringLiteral("среднее ± отклонение");
    t.marker = QStringLiteral("выбранный такт");
    t.branch = QStringLiteral("прежний ход событий");
    t.locale = QLocale(QLocale::Russian, QLocale::Russia);
    return t;
}

}  // namespace tirhan
