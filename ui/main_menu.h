// The simulation window's menu commands: the table of which command each item of the window's
// menus runs, and the commands themselves, each named after its item. After every command the
// window's check marks follow the world again.
//
// Owns: nothing but the table's connections.
// Touches: the world, the scene (its picture, saved), the dialog seam, the observation (saved as
// a table), the window's items, timer and dialog settings, the setting bars (the commands that
// open them), the observation feed (the observation window) and the other windows it shows (the
// start dialog, the about box, the survival-curve dialog).
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

#include "observe/observation.h"
#include "scene/scene.h"
#include "sim/words.h"
#include "sim/world.h"
#include "ui/platform.h"

namespace tirhan::ui {

class LabWindow;
class ObservationFeed;
class SettingBars;
class TAboutBox;
class TForm1;
class TForm2;
class TForm3;

class MenuCommands : public QObject {
    Q_OBJECT
public:
    MenuCommands(World& world, Scene& scene, Dialogs& dialogs, const Observation& observation,
                 TForm1& window, SettingBars& bars, ObservationFeed& feed, TForm2& startDialog,
                 TAboutBox& aboutBox, TForm3& curveDialog, LabWindow& lab);

    void N3Click();   // "Перезапуск"
    void N5Click();   // "Показывать подводный мир"
    void N7Click();   // "Выход"
    void N8Click();   // "Очистить дно то корма"
    void N9Click();   // "Скорость роста корма..."
    void N10Click();  // "Покормить Чудиков..."
    void N12Click();  // "О программе..."
    void N14Click();  // "Вызов справки."
    void N15Click();  // "Озвучка"
    void N16Click();  // "Сохранить картинку в файл..." (and N11 of the pop-up menu)
    void N19Click();  // "День"
    void N20Click();  // "Ночь"
    void N21Click();  // "Корм не растёт"
    void N22Click();  // "Менять сутки автоматически"
    void N23Click();  // "Чудища не хочтят есть"
    void N25Click();  // "Аппетит Чудищ..."
    void N27Click();  // "Аппетит Чудиков..."
    void N28Click();  // "Чудики не хотят есть"
    void N30Click();  // "Показывать Чудищ"
    void N32Click();  // "Сохранить состояние планеты..."
    void N33Click();  // "Загрузить состояние планеты..."
    void N34Click();  // "Строго половинное деление"
    void N35Click();  // "Настройка амплитуды мутации..."
    void N36Click();  // "Сообщить чудикам скорость"
    void N37Click();  // "Настройка времени голодания..."
    void N38Click();  // "Посмотреть гамму чудиков"
    void N39Click();  // "Интенсивность тирхана..."
    void N40Click();  // "Ничего не рисовать"
    void N41Click();  // "Показывать зону опасности"
    // The menu "Наблюдение" (ui/observation_commands.cpp).
    void N43Click();  // "Окно наблюдения..."
    void N44Click();  // "Пауза"
    void N45Click();  // "Один шаг"
    void N47Click();  // "Скорость": 1, 4, 16, 64, 256, 1024 ticks a second, "Предельная"
    void N48Click();
    void N49Click();
    void N50Click();
    void N51Click();
    void N52Click();
    void N53Click();
    void N55Click();  // "Сохранить данные наблюдения (CSV)..."
    void N56Click();  // "Сохранить график..."
    void N57Click();  // "Сохранить эксперимент..."
    void N58Click();  // "Опыт..."
    // The menu "Язык" in "Справка": the language of the next start, kept by `keepLanguage`.
    void N60Click();  // "Русский"
    void N61Click();  // "English"
    void SetLanguageKeeper(std::function<void(Language)> keepLanguage) {
        keepLanguage_ = std::move(keepLanguage);
    }

private:
    void ToggleMark(const char* name, bool& mark);
    void ChooseLanguage(Language language);
    void SetPace(int ticksPerSecond);
    // The observation window when the command came from there, else the simulation window.
    QWidget* SaveDialogParent();
    // The file a save dialog gave, checked as every output is checked (persist/output_check.h):
    // a place that is no file to replace is refused with a box over `parent`, and the name is
    // then empty, as for a cancelled dialog.
    QString SaveFileName(QWidget* parent, const FileDialogSettings& settings);
    // The same, with the entry of the filter the file was chosen under.
    FileChoice SaveFile(QWidget* parent, const FileDialogSettings& settings);

    World& world_;
    Scene& scene_;
    Dialogs& dialogs_;
    const Observation& observation_;
    TForm1& window_;
    SettingBars& bars_;
    ObservationFeed& feed_;
    TForm2& startDialog_;
    TAboutBox& aboutBox_;
    TForm3& curveDialog_;
    LabWindow& lab_;
    std::function<void(Language)> keepLanguage_;
};

}  // namespace tirhan::ui
