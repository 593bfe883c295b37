// What the observation window is fed: the selection of a creature by a click on the scene (the
// creature panel shows it), the note of what began the current history, and the observation
// window itself, created at its first use and brought up to date when a new history begins, a
// creature is selected or the world goes back in time.
//
// Owns: the observation window and the history note.
// Touches: the observation (its selection), the world (read), the window (its scene and its
// signals), and hands the observation window what it shows: the world, the observation, the kept
// moments, the window's items and timer, going back in time.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>

#include "observe/observation.h"
#include "sim/world.h"
#include "ui/run_moments.h"

class QWidget;

namespace tirhan::ui {

class ObservationWindow;
class TForm1;
class TimeTravel;

class ObservationFeed : public QObject {
    Q_OBJECT
public:
    ObservationFeed(const World& world, Observation& observation, const RunMoments& moments,
                    TForm1& window, TimeTravel& travel);
    ~ObservationFeed() override;

    // A left click on the scene (scene pixels): selects the creature under it, the one drawn on
    // top; a click beside every creature ends the selection.
    void SelectAt(QPoint scenePoint);

    // The observation window, created at its first use.
    ObservationWindow& Observer();
    bool ObserverCreated() const { return observer_ != nullptr; }
    // The observation window when it is shown and active; none otherwise.
    QWidget* ActiveObserver() const;

    // What began the current history and when ("" before any).
    QString HistoryNote() const { return historyNote_; }

signals:
    // The observation window has just been created, before its first showing.
    void observerCreated(ObservationWindow& window);

private:
    // A new world has been seeded (`planetFile` empty) or loaded from `planetFile`.
    void HistoryStarted(const QString& planetFile);

    const World& world_;
    Observation& observation_;
    const RunMoments& moments_;
    TForm1& window_;
    TimeTravel& travel_;
    QString historyNote_;
    std::unique_ptr<ObservationWindow> observer_;
};

}  // namespace tirhan::ui
