// The texts of the observation window, its charts and its creature panel, and of the commands
// that save what it shows. Russian, as the rest of the program.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "scene/chart_words.h"
#include "scene/history_charts.h"
#include "scene/translate.h"

namespace tirhan::ui::texts {

// n with the form of its noun: 1 такт, 2 такта, 5 тактов, 21 такт, 11 тактов (in English 1 tick,
// 2 ticks), the forms marked for the catalogue under "ObservationTexts".
inline QString Counted(std::uint64_t n, const char* one, const char* few, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(
        Tr("ObservationTexts", CountedForm(n, one, few, many)));
}
inline QString Ticks(std::uint64_t n) {
    return Counted(n, QT_TRANSLATE_NOOP("ObservationTexts", "такт"),
                   QT_TRANSLATE_NOOP("ObservationTexts", "такта"),
                   QT_TRANSLATE_NOOP("ObservationTexts", "тактов"));
}

// --- The window -------------------------------------------------------------------------------
inline QString WindowTitle() {
    return Tr("ObservationTexts", "Наблюдение");
}
inline QString TickCount(std::uint64_t tick) {
    return Tr("ObservationTexts", "Такт: %1").arg(tick);
}
inline QString RunStateLine(const QString& words) {
    return Tr("ObservationTexts", "Мир: %1").arg(words);
}
inline QString Running() {
    return Tr("ObservationTexts", "идёт");
}
inline QString Paused() {
    return Tr("ObservationTexts", "пауза");
}
inline QString NoWorld() {
    return Tr("ObservationTexts", "остановлено: мир не загружен");
}
inline QString Extinct() {
    return Tr("ObservationTexts", "все Чудики вымерли");
}
inline QString GoOn() {
    return Tr("ObservationTexts", "Продолжить");
}
inline QString Speed() {
    return Tr("ObservationTexts", "Скорость");
}
// "Остановить, когда...": the stop conditions, written as tirhan-sim's --until takes them.
inline QString StopWhen() {
    return Tr("ObservationTexts", "Остановить, когда...");
}
inline QString WhenExtinct() {
    return Tr("ObservationTexts", "когда все вымерли");
}
inline QString StopConditionsHint() {
    return Tr("ObservationTexts", "и когда: dominant:P, population>=X, population<=X, ticks:N");
}
inline QString StopConditionsTip() {
    return Tr("ObservationTexts",
              "Условия через пробел, как у tirhan-sim run --until: dominant:60 (один цвет — не "
              "меньше 60 % Чудиков), population>=200, population<=10, ticks:100000 (такт от начала "
              "истории). Каждое останавливает мир один раз; Enter применяет.");
}
inline QString StopConditionRefused(const QString& why) {
    return Tr("ObservationTexts", "Условие не принято: %1").arg(why);
}
// Which condition stopped the run, and at which tick.
inline QString StoppedBy(const QString& condition, std::uint64_t tick) {
    if (condition == QStringLiteral("extinct")) {
        return Tr("ObservationTexts", "Остановлено на такте %1: все Чудики вымерли.").arg(tick);
    }
    return Tr("ObservationTexts", "Остановлено на такте %1: выполнено условие «%2».")
        .arg(tick)
        .arg(condition);
}

// The history line: what began it and when, how many samples it keeps and how far apart.
inline QString HistoryBegan(const QString& how, const QString& time) {
    return Tr("ObservationTexts", "История начата заново в %1: %2.").arg(time, how);
}
inline QString Seeded() {
    return Tr("ObservationTexts", "новый мир");
}
inline QString Loaded(const QString& fileName) {
    return Tr("ObservationTexts", "загружена планета «%1»").arg(fileName);
}
inline QString HistoryContinued(const QString& fileName, const QString& time) {
    return Tr("ObservationTexts", "История продолжена в %1 из эксперимента «%2».")
        .arg(time, fileName);
}
inline QString NoHistory() {
    return Tr("ObservationTexts", "Истории пока нет: начните мир в окне «Ввод...».");
}
inline QString Samples(std::size_t count, std::uint64_t interval) {
    return Tr("ObservationTexts", "В истории %1, шаг %2.")
        .arg(Counted(count, QT_TRANSLATE_NOOP("ObservationTexts", "точка"),
                     QT_TRANSLATE_NOOP("ObservationTexts", "точки"),
                     QT_TRANSLATE_NOOP("ObservationTexts", "точек")),
             Ticks(interval));
}

// --- The charts -------------------------------------------------------------------------------
// Their words are the chart code's own (scene/chart_words.h), which tirhan-draw takes too.
using ::tirhan::ChartWords;

// The tabs of a narrow observation window.
inline QString ChartsTab() {
    return Tr("ObservationTexts", "Графики");
}
inline QString PanelTab() {
    return Tr("ObservationTexts", "Чудик");
}
// The charts of a narrow window that do not fit beside the world.
inline QString MoreChartsTab() {
    return Tr("ObservationTexts", "Ещё графики");
}
// What the world's view in the observation window says under the resting mouse.
inline QString WorldViewTip() {
    return Tr("ObservationTexts",
              "Щелчок по Чудику выбирает его. F11: во весь экран, Esc: обратно.");
}
inline QString LargePaletteSwitch() {
    return Tr("ObservationTexts", "Гамма с номерами");
}
inline QString LargePaletteTip() {
    return Tr("ObservationTexts",
              "Цвета Чудиков с их номерами: по ним цвет называют числом от 0 до 47.");
}
inline QString AbsoluteSwitch() {
    return Tr("ObservationTexts", "Числа Чудиков вместо долей");
}
// A bar under the mouse: its class, its count, its share of the population, its spared chance.
inline QString BarTip(int colour, std::uint32_t count, const QString& share,
                      const QString& spared) {
    return Tr("ObservationTexts", "Цвет %1: %2, %3 населения; шанс уцелеть у дна %4")
        .arg(colour)
        .arg(Counted(count, QT_TRANSLATE_NOOP("ObservationTexts", "Чудик"),
                     QT_TRANSLATE_NOOP("ObservationTexts", "Чудика"),
                     QT_TRANSLATE_NOOP("ObservationTexts", "Чудиков")),
             share, spared);
}

// The chance through a generation, after the bar's tip.
inline QString GenerationTip(const QString& spared) {
    return Tr("ObservationTexts", ", за поколение %1").arg(spared);
}
// The controls above the charts.
inline QString WholeRun() {
    return Tr("ObservationTexts", "весь ход");
}
inline QString WholeRunTip() {
    return Tr(
        "ObservationTexts",
        "Показать весь ход опыта (колесо мыши над графиком приближает, перетаскивание сдвигает)");
}
inline QStringList TimeScales() {
    return {Tr("ObservationTexts", "время в тактах"),
            Tr("ObservationTexts", "время в поколениях (оценка)")};
}
inline QStringList SparedPers() {
    return {Tr("ObservationTexts", "шанс за проход у дна"),
            Tr("ObservationTexts", "шанс за поколение")};
}
inline QString SparedPerTip() {
    return Tr(
        "ObservationTexts",
        "Шанс уцелеть за один проход у дна или за целое поколение: за один проход, возведённый в "
        "степень числа проходов у дна за поколение (оценка по скорости Чудиков и по рождениям)");
}

// --- The creature panel -----------------------------------------------------------------------
inline QString PanelTitle() {
    return Tr("ObservationTexts", "Выбранный Чудик");
}
inline QString NoneSelected() {
    return Tr(
        "ObservationTexts",
        "Щёлкните левой кнопкой мыши по Чудику в окне мира, и здесь появится он сам и его предки.");
}
inline QString CreatureNumber(std::uint64_t id) {
    return Tr("ObservationTexts", "Чудик № %1").arg(id);
}
inline QString ColourField() {
    return Tr("ObservationTexts", "Цвет");
}
inline QString SizeField() {
    return Tr("ObservationTexts", "Размер");
}
inline QString SizeValue(int size, int maxSize) {
    return Tr("ObservationTexts", "%1 (наибольший %2)").arg(size).arg(maxSize);
}
inline QString HungerField() {
    return Tr("ObservationTexts", "Часы голода");
}
// The clock counts the ticks left before the next hunger step, which comes on the tick that finds
// it at 0: after clock + 1 ticks, then every StarveTime + 1 while the creature finds no food.
inline QString HungerValue(int clock, int starveTime) {
    return Tr("ObservationTexts", "%1 (похудеет через %2, дальше каждые %3 без еды)")
        .arg(Ticks(static_cast<std::uint64_t>(clock)))
        .arg(clock + 1)
        .arg(starveTime + 1);
}
inline QString VelocityField() {
    return Tr("ObservationTexts", "Скорость");
}
inline QString VelocityValue(const QString& vx, const QString& vy) {
    return Tr("ObservationTexts", "%1 вправо, %2 вниз (пикселей за такт)").arg(vx, vy);
}
inline QString DangerField() {
    return Tr("ObservationTexts", "В зоне опасности");
}
inline QString EatenField() {
    return Tr("ObservationTexts", "Его ест Чудище");
}
inline QString Yes() {
    return Tr("ObservationTexts", "да");
}
inline QString No() {
    return Tr("ObservationTexts", "нет");
}
inline QString AgeField() {
    return Tr("ObservationTexts", "Возраст");
}
inline QString AgeValue(std::uint64_t ticks, bool sinceStart) {
    return sinceStart ? Tr("ObservationTexts", "%1 (жил с начала истории)").arg(Ticks(ticks))
                      : Ticks(ticks);
}
inline QString GenerationField() {
    return Tr("ObservationTexts", "Поколение");
}
inline QString GenerationValue(std::uint32_t generation) {
    return generation == 0 ? Tr("ObservationTexts", "первое (был в мире с начала истории)")
                           : QString::number(generation);
}
inline QString ChildrenField() {
    return Tr("ObservationTexts", "Детей");
}
inline QString MealsField() {
    return Tr("ObservationTexts", "Поел раз");
}
// Where the panel's knowledge of ancestors begins: the world's tick when the observation began.
inline QString KnownSince(std::uint64_t tick) {
    return Tr("ObservationTexts", "родословная известна с такта %1").arg(tick);
}
inline QString AncestorsField() {
    return Tr("ObservationTexts", "Предки, от первого поколения к нему:");
}
inline QString NoAncestors() {
    return Tr("ObservationTexts", "нет: он из первого поколения");
}
inline QString AncestorTip(std::size_t generation, int colour) {
    return Tr("ObservationTexts", "поколение %1: цвет %2").arg(generation).arg(colour);
}
inline QString DiedEaten(std::uint64_t tick) {
    return Tr("ObservationTexts", "Съеден Чудищем на такте %1.").arg(tick);
}
inline QString DiedStarved(std::uint64_t tick) {
    return Tr("ObservationTexts", "Умер от голода на такте %1.").arg(tick);
}
inline QString Alive() {
    return Tr("ObservationTexts", "Жив.");
}

// --- Saving -----------------------------------------------------------------------------------
inline QString ExperimentDialogTitle() {
    return Tr("ObservationTexts", "Сохранение эксперимента...");
}
// The experiment file is a planet file with its continuation: the same extension, so that every
// open dialog and every reader of planets finds it.
inline QString ExperimentFilter() {
    return Tr("ObservationTexts", "Эксперименты \"Тирхана\" (*.yelt);;Все файлы (*)");
}
inline QString CsvDialogTitle() {
    return Tr("ObservationTexts", "Сохранение данных наблюдения...");
}
inline QString CsvButton() {
    return Tr("ObservationTexts", "Сохранить CSV");
}
// The second entry writes the table for a spreadsheet in a Russian locale (observe/csv_form.h).
inline QString CsvFilter() {
    return Tr("ObservationTexts",
              "Таблица CSV (*.csv);;Таблица CSV с «;» и десятичной запятой (*.csv);;Все файлы (*)");
}
inline QString RussianCsvEntry() {
    return Tr("ObservationTexts", "Таблица CSV с «;» и десятичной запятой (*.csv)");
}
inline QString ChartDialogTitle() {
    return Tr("ObservationTexts", "Сохранение графика...");
}
inline QString ChartFilter() {
    return Tr("ObservationTexts", "Рисунок PNG (*.png);;Рисунок SVG (*.svg);;Все файлы (*)");
}
inline QString ChartNotWritten(const QString& fileName) {
    return Tr("ObservationTexts", "Не удаётся записать график в файл \"%1\"").arg(fileName);
}

// --- Going back in time ------------------------------------------------------------------
inline QString ReturnCommand() {
    return Tr("ObservationTexts", "Вернуться к этому моменту");
}
inline QString PickHint() {
    return Tr("ObservationTexts", "Щелчок по графику выбирает такт на оси времени.");
}
inline QString PickedTick(std::uint64_t tick, std::uint64_t moment) {
    if (tick == moment) {
        return Tr("ObservationTexts", "Выбран такт %1.").arg(tick);
    }
    return Tr("ObservationTexts", "Выбран такт %1; ближайший сохранённый момент до него: такт %2.")
        .arg(tick)
        .arg(moment);
}
inline QString Returned(std::uint64_t tick, std::uint64_t from) {
    return Tr("ObservationTexts",
              "Мир возвращён к такту %1 (с такта %2); прежний ход событий показан бледно.")
        .arg(tick)
        .arg(from);
}
inline QString ReturnRefused() {
    return Tr("ObservationTexts",
              "Сейчас вернуться нельзя: сначала закройте открытое окно сообщения.");
}

}  // namespace tirhan::ui::texts
