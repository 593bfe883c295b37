// The lab window "Опыт": a lab built from the world on screen (its settings, counts and curve
// are the reference condition), more conditions added by name and changed settings or from the
// curve drawn in the survival-curve dialog, replicates and length; or a plan file opened. The
// lab runs in the background on all cores but one (tools/lab_job.h) into the same folder as
// `tirhan-sim lab`; the comparison chart grows as runs finish, redrawn at most once a second.
// A paused or cancelled lab, or any lab folder opened later, resumes from its folder.
// Keys: F5 "Запустить", F6 "Пауза", F7 "Продолжить", F8 "Отменить", F9 "Начало прогона", F10
// "Конец прогона", Ctrl+O the folder of a lab, Ctrl+S its chart; Return in the changes adds the
// condition.
//
// Owns: its widgets, the plan and the running lab. Touches: the world (read when the window
// builds its lab, or a condition from the curve), the curve dialog (shown), the dialog seam, the
// simulation window (a run's start or end loaded into it).
#pragma once

#include <QImage>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "sim/world.h"
#include "tools/sweep_plan.h"
#include "ui/platform.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tirhan {
class LabJob;
class LabProgress;
struct LabFolder;
}  // namespace tirhan

namespace tirhan::ui {

class TForm1;
class TForm3;

class LabWindow : public QWidget {
    Q_OBJECT
public:
    LabWindow(World& world, Dialogs& dialogs, TForm1& window, TForm3& curveDialog);
    ~LabWindow() override;

    // "Опыт...": a new lab from the world on screen, unless one is running; shows the window.
    void ShowWindow();
    // The plan anew from the world on screen: its one condition is the reference.
    void FromWorld();

    // The editor's commands, also for tests. Each reports a refusal in a box and returns false.
    bool AddCondition(const QString& name, const QString& changes);  // "curve-left=1,..."
    bool AddCurveCondition(const QString& name);  // the curve the world holds now
    bool OpenPlan(const QString& file);
    bool SavePlan(const QString& file);
    bool OpenFolder(const QString& folder);  // shows its chart; it may be resumed
    bool SaveChart(const QString& file);
    // Run `index`'s start in the simulation window, rebuilt from the plan and its seed as the
    // lab seeds it, paused there.
    bool OpenRunStart(int index);
    // Run `index`'s end in the simulation window, paused: its experiment file in the lab's
    // folder (tools/lab_tables.h, EndName), with the history and ancestry observed through the
    // run, so that the charts show the whole run and the world goes on as the run would have.
    // A run without one (not finished, or a folder written before the lab kept them) is refused
    // with what is the matter.
    bool OpenRunEnd(int index);

    void Start();   // "Запустить": a fresh lab into the folder
    void Pause();   // "Пауза": the runs stop, the folder is kept
    void Resume();  // "Продолжить": goes on from the folder
    void Cancel();  // "Отменить": as a pause; the lab is left to be resumed later

    // What the window shows, for tests.
    const SweepPlan& Plan();  // with the fields of the editor taken in
    QString Folder() const;
    void SetFolder(const QString& folder);
    void SetLength(int replicates, int ticks);
    bool Running() const;
    bool Complete() const { return complete_; }
    QString Status() const;
    QString ProgressText() const;
    std::uint64_t RunsDone() const;  // the finished runs the window has seen
    const QImage& ChartPicture() const { return chart_; }
    // Looks at the running lab now (the timer does so once a second).
    void Look();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;  // the chart follows the window's size

private:
    void Build();
    void ShowFields();  // the editor's fields and conditions from the plan
    void ShowPlan();    // the conditions alone (the fields keep what the user typed)
    bool TakeFields();
    bool TakeRun(int index);  // the fields taken in and a run of the plan, else refused
    void ShowLoadedRun();     // the simulation window with a run loaded, paused
    bool Refuse(const QString& text);
    void Launch(bool resume);
    void Redraw(const LabFolder& lab);
    void ShowChart();  // the chart scaled to its place
    void UpdateButtons();

    World& world_;
    Dialogs& dialogs_;
    TForm1& window_;
    TForm3& curveDialog_;
    SweepPlan plan_;
    std::unique_ptr<LabJob> job_;
    std::unique_ptr<LabProgress> progress_;
    bool complete_ = false;
    QTimer look_;
    QImage chart_;

    QLineEdit* name_ = nullptr;
    QSpinBox* replicates_ = nullptr;
    QSpinBox* ticks_ = nullptr;
    QListWidget* conditions_ = nullptr;
    QLineEdit* conditionName_ = nullptr;
    QLineEdit* changes_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QSpinBox* run_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* resume_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* perCondition_ = nullptr;
    QLabel* picture_ = nullptr;
};

}  // namespace tirhan::ui
