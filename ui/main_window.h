// The simulation window "Тирхан.": a borderless 639 x 479 window with the main menu and the paint
// box that shows the scene, copied in one block on every tick. It runs the timer and steers the
// world from its menu, and it is the simulation's host: cues, the extinction notice, pictures and
// drawing reach the program here.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "observe/observation.h"
#include "sim/host.h"
#include "sim/world.h"
#include "ui/frame_pacer.h"
#include "ui/platform.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QWidget;

namespace tirhan::ui {

class Program;
class PaintBox;
class ObservationWindow;

// Why the world moves or stands still, as the observation window says it.
enum class RunState {
    NoWorld,  // the timer stands (no world yet, or a load failed)
    Extinct,  // the ticks go on over a world whose last creature has died
    Paused,   // the user's pause
    Running,
};
RunState RunStateOf(const SimulationTimer& timer, const World& w);

// The paces of the speed menu, in its order (ticks a second; 0: as fast as the machine goes).
inline constexpr int kSpeeds[] = {1, 4, 16, 64, 256, 1024, 0};

class TForm1 : public QMainWindow, public WorldHost {
    Q_OBJECT
public:
    explicit TForm1(Program& program);
    ~TForm1() override;

    // The creation step: day clock and feeding flag, sound off, size, night pictures, and the
    // planet file of the command line (then the window shows itself and the timer runs).
    void FormCreate();
    // Whether FormCreate opened the command line's planet.
    bool OpenedPlanetAtStart() const { return openedPlanetAtStart_; }

    void Timer1Timer();  // one tick

    // Shows the window and gives it the keyboard, so that the menu's shortcuts work at once.
    void ShowWindow();

    // Commands of the menu, each named after its item.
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
    // The menu "Наблюдение".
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

    // The setting controls' buttons "Закончить настройку", the feeding button "Покормить!" and
    // the palette button "Закончить просмотр".
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

    // Loads a planet (the timer stops first); reports a failure with the file, line and cause.
    // Returns whether the planet was loaded. The caller restarts the timer after a success.
    bool LoadPlanet(const QString& fileName);
    // The check marks that follow the world's flags after a seeding or a load, and those of the
    // pause and the pace.
    void SyncMarks();

    // A new world has been seeded (`planetFile` empty) or loaded from `planetFile`: the
    // observation starts a new history, and the observation window says what began it.
    void StartObservation(const QString& planetFile = {});
    // What began the current history and when ("" before any).
    QString HistoryNote() const { return historyNote_; }
    // Going back in time: puts the world, the observation and the run state back to the kept
    // moment at or before `tick`, exactly, and forgets the later moments; the run goes on from
    // there (a paused world stays paused, at the same pace). The selected creature stays selected
    // when it lived at that moment. Refused (none) inside a tick, while a modal box or the
    // extinction notice is open, and when no moment is kept. Returns the tick returned to.
    std::optional<std::uint64_t> ReturnTo(std::uint64_t tick);
    bool CanReturn() const;
    // The run as it stood before the latest return: its whole history and the moment the return
    // went back to. Its history is empty before any return and after a new world.
    struct Branch {
        std::vector<Sample> history;
        std::uint64_t from = 0;
    };
    const Branch& AbandonedBranch() const { return abandoned_; }

    // A left click on the scene (scene pixels): selects the creature under it, the one drawn on
    // top; a click beside every creature ends the selection.
    void SelectAt(QPoint scenePoint);
    // The observation window, created at its first use.
    ObservationWindow& Observer();
    bool ObserverCreated() const { return observer_ != nullptr; }
    const FramePacer& Pacer() const { return pacer_; }

    SimulationTimer& Timer1() { return *timer1_; }
    // The menu item of that name ("N8", ...; "N11" is the pop-up menu's).
    QAction* Item(const QString& name) const { return items_.value(name); }
    QScrollBar* ScrollBar(int number) const;  // ScrollBar1..ScrollBar5
    QLabel* SettingLabel(int number) const;   // the label beside ScrollBar1..ScrollBar5
    QPushButton* Button(int number) const;    // Button1..Button7
    QLineEdit* Edit1() const { return edit1_; }
    QWidget* PaintBox1() const;
    // The settings of SavePictureDialog1, SaveDialog1 and OpenDialog1. They start in SourceDir;
    // the save dialogs start in the user's pictures or documents when SourceDir is not writable.
    FileDialogSettings SavePictureDialog1() const;
    FileDialogSettings SaveDialog1() const;
    FileDialogSettings OpenDialog1() const;

    // WorldHost
    void PlayCue(const std::string& fileName) override;
    void ShowExtinctionNotice() override;
    void LoadDaytimePictures(bool day) override;
    // The creature hooks go to the program's observation.
    void CreatureBorn(const World& w, Word parent, Word child) override;
    void CreatureDied(const World& w, Word index, DeathCause cause) override;
    void CreatureAte(const World& w, Word index) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown: Alt+F4 is swallowed
    // The feeding box leaves the menu's shortcuts to the menu (Ctrl+C, Ctrl+A, Shift+Insert and
    // Ctrl+Insert would otherwise be its own copy, select-all and paste).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateControls();
    void DrawPage();
    // Puts the ring around the selected creature as the scene shows it, then DrawPage.
    void ShowScene();
    // The scene of the world as it stands, without a tick: for a pause at a pace that does not
    // show every tick. The world is not touched (a copy is drawn).
    void ComposeStill();
    void SetPace(int ticksPerSecond);
    void SyncObservationMarks();
    // The observation window when the command came from there, else this window.
    QWidget* SaveDialogParent();
    void OpenSetting(int bar, int maximum, int position);
    // Opens a bar at the position of the world's value, with the bar's range for this world.
    void OpenSettingBar(int bar, Word value);
    // The label beside a bar's button: the setting's name and the value the bar now stands for.
    void ShowSettingValue(int bar);
    // A bar's button: hides the bar, its button and its label, and stores the bar's value.
    void FinishSetting(int bar, Word& value);
    void ToggleMark(const char* name, bool& mark);
    // Whether the key is the shortcut of one of the window's menu items.
    bool IsMenuShortcut(const QKeyEvent& key) const;
    void ShowSoundAvailability();
    // Reports a failure once the current tick has ended.
    void ReportLater(const QString& text);

    Program& program_;
    SimulationTimer* timer1_ = nullptr;
    QMap<QString, QAction*> items_;
    PaintBox* paintBox1_ = nullptr;
    QScrollBar* bars_[6] = {};
    QLabel* settingLabels_[6] = {};
    QPushButton* buttons_[8] = {};
    QLineEdit* edit1_ = nullptr;
    QMenu* popupMenu1_ = nullptr;
    QActionGroup* speeds_ = nullptr;
    bool openedPlanetAtStart_ = false;
    FramePacer pacer_;
    QElapsedTimer clock_;  // the pacer's clock
    QString historyNote_;
    bool inNotice_ = false;  // the extinction notice is open
    Branch abandoned_;
    std::unique_ptr<ObservationWindow> observer_;
};

}  // namespace tirhan::ui
