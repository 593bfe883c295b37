// The small desktop layer the windows stand on: the message boxes, file dialogs and document
// viewer (all through one seam that tests answer), and the simulation timer.
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QDialog;
class QUrl;
class QWidget;

namespace tirhan::ui {

enum class BoxIcon { Information, Stop, Critical };

struct FileDialogSettings {
    QString title;          // empty: the desktop's default title
    QString filter;         // Qt filter syntax, entries separated by ";;"
    QString defaultSuffix;  // added when the user types a name without one ("yelt", "bmp")
    QString folder;         // initial folder
    // The entry of `filter` preselected; empty (or one it does not have): the first.
    QString selectedFilter = {};
};

// The file chosen in a save dialog and the entry of the filter it was chosen under (the dialog's
// kind of file: "Таблица CSV (*.csv)"); an empty name when the dialog was cancelled.
struct FileChoice {
    QString name;
    QString filter;
};

// The entry of `settings.filter` that `settings.selectedFilter` names, else the first.
QString PreselectedFilter(const FileDialogSettings& settings);

// The folder a save dialog starts in: `preferred` (the asset folder) when the program can write
// there; otherwise, as for an installed program, the user's own folder of that kind (pictures,
// documents), or the home folder when that does not exist.
QString SaveFolder(const QString& preferred, QStandardPaths::StandardLocation userFolder);

// Every dialog and message box of the program goes through this seam.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box with an OK button; returns when it is closed.
    virtual void Message(QWidget* parent, BoxIcon icon, const QString& caption,
                         const QString& text) = 0;
    // The file the user chose, or an empty string when the dialog was cancelled.
    virtual QString OpenFileName(QWidget* parent, const FileDialogSettings& settings) = 0;
    virtual QString SaveFileName(QWidget* parent, const FileDialogSettings& settings) = 0;
    // A save dialog that also tells the kind of file chosen under its filter. By default the
    // name SaveFileName gives, under the preselected entry.
    virtual FileChoice SaveFile(QWidget* parent, const FileDialogSettings& settings);
    // Opens a document for reading: in the desktop's viewer, or in the program's own.
    virtual void OpenDocument(const QString& path) = 0;
};

// How the desktop opens a page.
struct PageLauncher {
    std::function<bool()> hasViewer;        // whether the desktop has a program for web pages
    std::function<bool(const QUrl&)> open;  // false when the desktop could not open it
};
PageLauncher DesktopPageLauncher();  // xdg-mime and QDesktopServices

// The real seam: QMessageBox and QFileDialog over a visible window, and pages opened by the
// desktop or, when it cannot, shown in the program's own viewer window (object name
// "PageViewer"), as is a short notice when the page does not exist.
std::unique_ptr<Dialogs> MakeDesktopDialogs(PageLauncher launcher = DesktopPageLauncher());

// The window a box or a file dialog stands over: `given` while the user sees it; otherwise a
// window of `windows` that the user sees, one that stays on top before the others and, among
// those alike, the active one first, then the earlier in the list; none when no window shows.
QWidget* ChooseBoxParent(QWidget* given, const QList<QWidget*>& windows, const QWidget* active);

// The width a window needs to show `caption` whole in a title bar: the caption in the title
// font, with room for the window icon and three title-bar buttons.
int CaptionWidth(const QString& caption);

// The largest font like `base` and no larger than it, in steps of half a point, in which every
// caption fits inside a push button of its size as the application's style draws buttons (the
// smallest step tried when none is small enough). One font for a row of buttons keeps their
// captions alike.
QFont FontFittingCaptions(QFont base, const QList<QPair<QString, QSize>>& captions);

// Refused input: `window` hides, the box "Внимание, ошибка..." with the information icon shows
// `text`, and the window shows again, with the keyboard, when the box is closed.
void ShowRefusal(Dialogs& dialogs, QWidget* window, const QString& text);

// The default error report: a box with the critical icon and the error's text.
void ReportError(Dialogs& dialogs, QWidget* parent, const QString& text);

// The program's language, for numbers, dates and sizes as for texts: the one chosen at start
// (ui/language.h), Russian unless English was asked for, whatever the desktop's.
QLocale ProgramLocale();

// The program icon at the sizes a desktop asks for; every window carries it.
QIcon ProgramIcon();

// The planet-file filter and the picture filter of the file dialogs.
QString PlanetFilter();  // Файлы "Тирхана" (*.yelt) and Все файлы (*)
QString PictureFilter();  // Точечный рисунок (*.bmp), Рисунок PNG (*.png) and Все файлы (*)
// Whether a filter entry is the one of PNG pictures.
bool FilterNamesPng(const QString& entry);

// The simulation timer. Its interval is 0 (stopped) or 1 (running): the run state of the world,
// which the timer holds (the world's state does not: a load leaves it to the caller).
// A running timer fires at the pace chosen (64 ticks a second unless the command line or the
// speed menu says otherwise; 0 = as fast as the machine goes). The user's pause is a switch of
// its own on top of the run state: a paused timer fires no tick whatever the interval says, and
// the interval comes and goes under it (a load stops and restarts it) without ending the pause.
class SimulationTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTicksPerSecond = 64;

    // Starts stopped (interval 0).
    explicit SimulationTimer(int ticksPerSecond, QObject* parent = nullptr);

    // 0 stops the timer; any other value starts it (stored as 1).
    void setInterval(int interval);
    int interval() const { return runState_; }

    int ticksPerSecond() const { return ticksPerSecond_; }
    // A new pace from the next tick on; 0 = as fast as the machine goes.
    void SetTicksPerSecond(int ticksPerSecond);

    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Whether ticks come: running and not paused.
    bool Ticking() const { return runState_ != 0 && !paused_; }
    // One tick of a paused world that runs (interval 1); does nothing otherwise. Returns whether
    // the tick was asked for.
    bool Step();

signals:
    void timeout();
    // The run state, the pause or the pace has changed.
    void stateChanged();

private:
    void Arm();
    void Fire();
    void Restart();
    void TellState();

    void Sync();

    int runState_ = 0;
    int ticksPerSecond_;
    bool paused_ = false;
    bool firing_ = false;  // a batch of ticks is under way (a tick's event loop may fire again)
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 ticks_ = 0;
    // What stateChanged last told: run state, pause, pace.
    int toldRunState_ = -1;
    bool toldPaused_ = false;
    int toldPace_ = -1;
};

}  // namespace tirhan::ui
