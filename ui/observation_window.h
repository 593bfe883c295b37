// The observation window "Наблюдение": the pace on a tool bar (pause, one step, the speed), the
// tick count and the run state in words, the four charts of the population and the panel of the
// selected creature. It shows itself without blocking, keeps its place and size for the run,
// and redraws at most about 30 times a second, and only when ticks have happened.
#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>

class QAction;
class QLabel;
class QToolBar;
class QToolButton;

namespace tirhan::ui {

class ObservationCharts;
class CreaturePanel;
class Program;
class TForm1;

class ObservationWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 33;

    ObservationWindow(Program& program, TForm1& form);

    // Shows the window where it was last (centred at first), raised and with the keyboard.
    void ShowWindow();
    // Brings everything it shows up to date now (also while hidden: the saved picture).
    void Refresh();
    // The charts as they stand, as a picture.
    QImage ChartsPicture();

    ObservationCharts& Charts() { return *charts_; }
    CreaturePanel& Panel() { return *panel_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QString TickText() const;
    QString RunStateText() const;
    QString HistoryText() const;
    // How many times the charts have been redrawn.
    int ChartUpdates() const { return chartUpdates_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateToolBar();
    void RefreshIfTicked();
    void ShowSpeed();

    Program& program_;
    TForm1& form_;
    QToolBar* toolBar_ = nullptr;
    QToolButton* speedButton_ = nullptr;
    QAction* absolute_ = nullptr;
    QLabel* tick_ = nullptr;
    QLabel* runState_ = nullptr;
    QLabel* history_ = nullptr;
    ObservationCharts* charts_ = nullptr;
    CreaturePanel* panel_ = nullptr;
    QTimer refresh_;
    bool placed_ = false;
    QRect place_;  // where the window was when it was last hidden
    // What the charts last showed.
    bool shownOnce_ = false;
    std::uint64_t shownTick_ = 0;
    std::size_t shownSamples_ = 0;
    QString shownHistory_;
    std::uint64_t shownSelected_ = 0;  // the selected creature's id; 0 for none
    int chartUpdates_ = 0;
};

}  // namespace tirhan::ui
