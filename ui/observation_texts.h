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

namespace tirhan::ui::texts {

// n with the Russian form of its noun: 1 такт, 2 такта, 5 тактов, 21 такт, 11 тактов.
inline QString Counted(std::uint64_t n, const char* one, const char* few, const char* many) {
    const std::uint64_t last = n % 10;
    const std::uint64_t lastTwo = n % 100;
    const char* noun = (lastTwo >= 11 && lastTwo <= 14) ? many
                       : last == 1                      ? one
                       : (last >= 2 && last <= 4)       ? few
                                                        : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(noun));
}
inline QString Ticks(std::uint64_t n) {
    return Counted(n, "такт", "такта", "тактов");
}

// --- The window -------------------------------------------------------------------------------
inline QString WindowTitle() {
    return QStringLiteral("Наблюдение");
}
inline QString TickCount(std::uint64_t tick) {
    return QStringLiteral("Такт: %1").arg(tick);
}
inline QString RunStateLine(const QString& words) {
    return QStringLiteral("Мир: %1").arg(words);
}
inline QString Running() {
    return QStringLiteral("идёт");
}
inline QString Paused() {
    return QStringLiteral("пауза");
}
inline QString NoWorld() {
    return QStringLiteral("остановлено: мир не загружен");
}
inline QString Extinct() {
    return QStringLiteral("все Чудики вымерли");
}
inline QString GoOn() {
    return QStringLiteral("Продолжить");
}
inline QString Speed() {
    return QStringLiteral("Скорость");
}
// "Остановить, когда...": the stop conditions, written as tirhan-sim's --until takes them.
inline QString StopWhen() {
    return QStringLiteral("Остановить, когда...");
}
inline QString WhenExtinct() {
    return QStringLiteral("когда все вымерли");
}
inline QString StopConditionsHint() {
    return QStringLiteral("и когда: dominant:P, population>=X, population<=X, ticks:N");
}
inline QString StopConditionsTip() {
    return QStringLiteral(
        "Условия через пробел, как у tirhan-sim run --until: dominant:60 (один цвет — не меньше "
        "60 % Чудиков), population>=200, population<=10, ticks:100000 (такт от начала истории). "
        "Каждое останавливает мир один раз; Enter применяет.");
}
inline QString StopConditionRefused(const QString& why) {
    return QStringLiteral("Условие не принято: %1").arg(why);
}
// Which condition stopped the run, and at which tick.
inline QString StoppedBy(const QString& condition, std::uint64_t tick) {
    if (condition == QStringLiteral("extinct")) {
        return QStringLiteral("Остановлено на такте %1: все Чудики вымерли.").arg(tick);
    }
    return QStringLiteral("Остановлено на такте %1: выполнено условие «%2».")
        .arg(tick)
        .arg(condition);
}

// The history line: what began it and when, how many samples it keeps and how far apart.
inline QString HistoryBegan(const QString& how, const QString& time) {
    return QStringLiteral("История начата заново в %1: %2.").arg(time, how);
}
inline QString Seeded() {
    return QStringLiteral("новый мир");
}
inline QString Loaded(const QString& fileName) {
    return QStringLiteral("загружена планета «%1»").arg(fileName);
}
inline QString HistoryContinued(const QString& fileName, const QString& time) {
    return QStringLiteral("История продолжена в %1 из эксперимента «%2».").arg(time, fileName);
}
inline QString NoHistory() {
    return QStringLiteral("Истории пока нет: начните мир в окне «Ввод...».");
}
inline QString Samples(std::size_t count, std::uint64_t interval) {
    return QStringLiteral("В истории %1, шаг %2.")
        .arg(Counted(count, "точка", "точки", "точек"), Ticks(interval));
}

// --- The charts -------------------------------------------------------------------------------
// Their words are the chart code's own (scene/chart_words.h), which tirhan-draw takes too.
using ::tirhan::ChartWords;

// The tabs of a narrow observation window.
inline QString ChartsTab() {
    return QStringLiteral("Графики");
}
inline QString PanelTab() {
    return QStringLiteral("Чудик");
}
// The charts of a narrow window that do not fit beside the world.
inline QString MoreChartsTab() {
    return QStringLiteral("Ещё графики");
}
// What the world's view in the observation window says under the resting mouse.
inline QString WorldViewTip() {
    return QStringLiteral("Щелчок по Чудику выбирает его. F11: во весь экран, Esc: обратно.");
}
inline QString LargePaletteSwitch() {
    return QStringLiteral("Гамма с номерами");
}
inline QString LargePaletteTip() {
    return QStringLiteral("Цвета Чудиков с их номерами: по ним цвет называют числом от 0 до 47.");
}
inline QString AbsoluteSwitch() {
    return QStringLiteral("Числа Чудиков вместо долей");
}
// A bar under the mouse: its class, its count, its share of the population, its spared chance.
inline QString BarTip(int colour, std::uint32_t count, const QString& share,
                      const QString& spared) {
    return QStringLiteral("Цвет %1: %2, %3 населения; шанс уцелеть у дна %4")
        .arg(colour)
        .arg(Counted(count, "Чудик", "Чудика", "Чудиков"), share, spared);
}

// The chance through a generation, after the bar's tip.
inline QString GenerationTip(const QString& spared) {
    return QStringLiteral(", за поколение %1").arg(spared);
}
// The controls above the charts.
inline QString WholeRun() {
    return QStringLiteral("весь ход");
}
inline QString WholeRunTip() {
    return QStringLiteral(
        "Показать весь ход опыта (колесо мыши над графиком приближает, перетаскивание сдвигает)");
}
inline QStringList TimeScales() {
    return {QStringLiteral("время в тактах"), QStringLiteral("время в поколениях (оценка)")};
}
inline QStringList SparedPers() {
    return {QStringLiteral("шанс за проход у дна"), QStringLiteral("шанс за поколение")};
}
inline QString SparedPerTip() {
    return QStringLiteral(
        "Шанс уцелеть за один проход у дна или за целое поколение: за один проход, возведённый в "
        "степень числа проходов у дна за поколение (оценка по скорости Чудиков и по рождениям)");
}

// --- The creature panel -----------------------------------------------------------------------
inline QString PanelTitle() {
    return QStringLiteral("Выбранный Чудик");
}
inline QString NoneSelected() {
    return QStringLiteral(
        "Щёлкните левой кнопкой мыши по Чудику в окне мира, и здесь появится он сам и его "
        "предки.");
}
inline QString CreatureNumber(std::uint64_t id) {
    return QStringLiteral("Чудик № %1").arg(id);
}
inline QString ColourField() {
    return QStringLiteral("Цвет");
}
inline QString SizeField() {
    return QStringLiteral("Размер");
}
inline QString SizeValue(int size, int maxSize) {
    return QStringLiteral("%1 (наибольший %2)").arg(size).arg(maxSize);
}
inline QString HungerField() {
    return QStringLiteral("Часы голода");
}
// The clock counts the ticks left before the next hunger step, which comes on the tick that finds
// it at 0: after clock + 1 ticks, then every StarveTime + 1 while the creature finds no food.
inline QString HungerValue(int clock, int starveTime) {
    return QStringLiteral("%1 (похудеет через %2, дальше каждые %3 без еды)")
        .arg(Ticks(static_cast<std::uint64_t>(clock)))
        .arg(clock + 1)
        .arg(starveTime + 1);
}
inline QString VelocityField() {
    return QStringLiteral("Скорость");
}
inline QString VelocityValue(const QString& vx, const QString& vy) {
    return QStringLiteral("%1 вправо, %2 вниз (пикселей за такт)").arg(vx, vy);
}
inline QString DangerField() {
    return QStringLiteral("В зоне опасности");
}
inline QString EatenField() {
    return QStringLiteral("Его ест Чудище");
}
inline QString Yes() {
    return QStringLiteral("да");
}
inline QString No() {
    return QStringLiteral("нет");
}
inline QString AgeField() {
    return QStringLiteral("Возраст");
}
inline QString AgeValue(std::uint64_t ticks, bool sinceStart) {
    return sinceStart ? QStringLiteral("%1 (жил с начала истории)").arg(Ticks(ticks))
                      : Ticks(ticks);
}
inline QString GenerationField() {
    return QStringLiteral("Поколение");
}
inline QString GenerationValue(std::uint32_t generation) {
    return generation == 0 ? QStringLiteral("первое (был в мире с начала истории)")
                           : QString::number(generation);
}
inline QString ChildrenField() {
    return QStringLiteral("Детей");
}
inline QString MealsField() {
    return QStringLiteral("Поел раз");
}
// Where the panel's knowledge of ancestors begins: the world's tick when the observation began.
inline QString KnownSince(std::uint64_t tick) {
    return QStringLiteral("родословная известна с такта %1").arg(tick);
}
inline QString AncestorsField() {
    return QStringLiteral("Предки, от первого поколения к нему:");
}
inline QString NoAncestors() {
    return QStringLiteral("нет: он из первого поколения");
}
inline QString AncestorTip(std::size_t generation, int colour) {
    return QStringLiteral("поколение %1: цвет %2").arg(generation).arg(colour);
}
inline QString DiedEaten(std::uint64_t tick) {
    return QStringLiteral("Съеден Чудищем на такте %1.").arg(tick);
}
inline QString DiedStarved(std::uint64_t tick) {
    return QStringLiteral("Умер от голода на такте %1.").arg(tick);
}
inline QString Alive() {
    return QStringLiteral("Жив.");
}

// --- Saving -----------------------------------------------------------------------------------
inline QString ExperimentDialogTitle() {
    return QStringLiteral("Сохранение эксперимента...");
}
// The experiment file is a planet file with its continuation: the same extension, so that every
// open dialog and every reader of planets finds it.
inline QString ExperimentFilter() {
    return QStringLiteral("Эксперименты \"Тирхана\" (*.yelt);;Все файлы (*)");
}
inline QString CsvDialogTitle() {
    return QStringLiteral("Сохранение данных наблюдения...");
}
inline QString CsvButton() {
    return QStringLiteral("Сохранить CSV");
}
inline QString CsvFilter() {
    return QStringLiteral("Таблица CSV (*.csv);;Все файлы (*)");
}
inline QString ChartDialogTitle() {
    return QStringLiteral("Сохранение графика...");
}
inline QString ChartFilter() {
    return QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg);;Все файлы (*)");
}
inline QString ChartNotWritten(const QString& fileName) {
    return QStringLiteral("Не удаётся записать график в файл \"%1\"").arg(fileName);
}

// --- Going back in time ------------------------------------------------------------------
inline QString ReturnCommand() {
    return QStringLiteral("Вернуться к этому моменту");
}
inline QString PickHint() {
    return QStringLiteral("Щелчок по графику выбирает такт на оси времени.");
}
inline QString PickedTick(std::uint64_t tick, std::uint64_t moment) {
    if (tick == moment) {
        return QStringLiteral("Выбран такт %1.").arg(tick);
    }
    return QStringLiteral("Выбран такт %1; ближайший сохранённый момент до него: такт %2.")
        .arg(tick)
        .arg(moment);
}
inline QString Returned(std::uint64_t tick, std::uint64_t from) {
    return QStringLiteral(
               "Мир возвращён к такту %1 (с такта %2); прежний ход событий показан "
               "бледно.")
        .arg(tick)
        .arg(from);
}
inline QString ReturnRefused() {
    return QStringLiteral("Сейчас вернуться нельзя: сначала закройте открытое окно сообщения.");
}

}  // namespace tirhan::ui::texts
