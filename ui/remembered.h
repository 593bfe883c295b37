// What the user chose that outlasts a run of the program: the pace, the observation window's
// place and size, its chart choices and stop conditions, and the last folder of each kind of
// file dialog. Read from the settings file at start, kept as each choice changes and written at
// the latest when the program ends. A file that cannot be read remembers nothing and one that
// cannot be written forgets; either way the program starts as it would without one.
//
// The simulation window's place is not remembered: it has no frame, is centred when first shown
// and cannot be moved. Sound ("Озвучка") is remembered as the user last switched it; where it
// cannot be played it starts off all the same, and the switch kept stays as it was.
//
// Owns: the settings file. Touches: the simulation timer (its pace, watched), the stop
// conditions, and the observation window's place, chart switches and stop fields; the program
// hands it each of them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "ui/platform.h"

class QSettings;
class QWidget;

namespace tirhan::ui {

class ObservationWindow;
class RunStops;
class SimulationTimer;

class Remembered : public QObject {
    Q_OBJECT
public:
    // The settings file the desktop program uses: tirhan/tirhan.conf in the user's configuration
    // folder ($XDG_CONFIG_HOME, else ~/.config). Needs the application's names set (main.cpp).
    static QString UserFile();

    // Remembers in `file`; with an empty name nothing is read or kept.
    explicit Remembered(const QString& file);
    ~Remembered() override;

    bool Active() const { return settings_ != nullptr; }

    // The pace last chosen, when it is one the speed menu offers.
    std::optional<int> Pace() const;
    // Keeps every later change of the timer's pace.
    void WatchPace(const SimulationTimer& timer);

    // Whether the user last switched sound on; none when it was never switched.
    std::optional<bool> Sound() const;
    void KeepSound(bool on);

    // Puts back the stop conditions kept ("когда все вымерли" and the written ones).
    void RestoreStops(RunStops& stops) const;
    void KeepStops(const RunStops& stops);

    // A new observation window: its first showing goes where the last one was left, when that
    // lies wholly on a screen of today's; its chart switches are set as they were left; and
    // from now on its place (whenever it is put away), its switches and `stops` (as its fields
    // change) are kept.
    void Attach(ObservationWindow& window, const RunStops& stops);
    // Keeps the window's place and size (its window state too: maximised, full screen).
    void KeepPlace(const QWidget& window);
    // Puts the window where it was kept; false, leaving it alone, when no place is kept or the
    // place lies off every screen.
    bool RestorePlace(QWidget& window) const;

    // The last folder a file dialog of this kind (its default suffix) was answered in.
    QString Folder(const QString& kind) const;
    void KeepFolder(const QString& kind, const QString& folder);
    // The entry of its filter a save dialog of this kind was last answered under.
    QString Filter(const QString& kind) const;
    void KeepFilter(const QString& kind, const QString& filter);

    // Writes what is kept now.
    void Write();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QSettings> settings_;
    int keptPace_ = -1;
};

// The file dialogs of `inner` start in the last folder used for their kind of file (planets and
// experiments, tables, pictures: told by the default suffix), else in the user's own folder of
// that kind (documents; pictures), else in the home folder; never in a folder that is gone nor
// in or under the program's own folders that `programFolders` names (the asset folder, the
// program's folder). The folder of every file chosen is kept for the next dialog of its kind,
// unless it lies in those; so is the entry of the filter a save dialog was answered under
// (the table's form, the picture's format), which the next save of its kind preselects. Boxes
// and documents pass through.
std::unique_ptr<Dialogs> RememberFolders(std::unique_ptr<Dialogs> inner, Remembered& remembered,
                                         std::function<QStringList()> programFolders);

}  // namespace tirhan::ui
