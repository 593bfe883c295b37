// The small desktop layer the windows stand on: the message boxes, file dialogs and document
// viewer (all through one seam that tests answer), and the simulation timer.
#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QWidget;

namespace tirhan::ui {

enum class BoxIcon { Information, Stop, Critical };

struct FileDialogSettings {
    QString title;          // empty: the desktop's default title
    QString filter;         // Qt filter syntax, entries separated by ";;", the first preselected
    QString defaultSuffix;  // added when the user types a name without one ("yelt", "bmp")
    QString folder;         // initial folder
};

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
    // Opens a document in the desktop's default viewer; failures are ignored.
    virtual void OpenDocument(const QString& path) = 0;
};

// The real seam: QMessageBox, QFileDialog and QDesktopServices.
std::unique_ptr<Dialogs> MakeDesktopDialogs();

// Refused input: `window` hides, the box "Внимание, ошибка..." with the information icon shows
// `text`, and the window shows again when the box is closed.
void ShowRefusal(Dialogs& dialogs, QWidget* window, const QString& text);

// The default error report: a box with the critical icon and the error's text.
void ReportError(Dialogs& dialogs, QWidget* parent, const QString& text);

// The program icon at the sizes a desktop asks for; every window carries it.
QIcon ProgramIcon();

// The planet-file filter and the picture filter of the file dialogs.
QString PlanetFilter();   // Файлы "Тирхана" (*.yelt) and Все файлы (*)
QString PictureFilter();  // Точечный рисунок (*.bmp) and Все файлы (*)

// The simulation timer. Its interval is 0 (stopped) or 1 (running): the run state of the world.
// A running timer fires at the pace chosen at start (64 ticks a second unless the command line
// says otherwise; 0 = as fast as the machine goes).
class SimulationTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTicksPerSecond = 64;

    // `runState` is the world's Timer1Interval, which the core also writes (a load stops it).
    SimulationTimer(int& runState, int ticksPerSecond, QObject* parent = nullptr);

    // 0 stops the timer; any other value starts it (stored as 1).
    void setInterval(int interval);
    int interval() const { return runState_; }
    // Makes the timer follow the run state after the core has changed it.
    void Sync();
    int ticksPerSecond() const { return ticksPerSecond_; }

signals:
    void timeout();

private:
    void Arm();
    void Fire();

    int& runState_;
    int ticksPerSecond_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 ticks_ = 0;
};

}  // namespace tirhan::ui
