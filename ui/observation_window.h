// The observation window "Наблюдение": the pace on a tool bar (pause, one step, the speed), the
// tick count and the run state in words, the world itself (the simulation window's scene, where a
// click selects a creature), the four charts of the population and the panel of the selected
// creature. It shows itself without blocking, goes away with Esc (F11 fills the screen with it,
// and Esc first leaves the full screen), keeps its place and size for the run, and redraws the
// world and a chart at most about 30 times a second, and only when ticks have happened.
//
// Owns: its tool bar, labels, the world's view, charts and the creature panel with their
// arrangement (ui/observation_body.h), the pick of a tick, and its full screen.
// Touches: the world, the observation and the kept moments (read), the simulation window's items
// of the menu "Наблюдение", its timer, its scene (shown, never composed here) and, at the first
// showing, its place; going back in time (the return command) and the observation feed (the
// history note). The observation feed creates and refreshes it.
#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "observe/observation.h"
#include "sim/world.h"
#include "ui/run_moments.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QLayout;

namespace tirhan::ui {

class ObservationBody;
class ObservationCharts;
class PaletteView;
class WorldView;
class CreaturePanel;
class ObservationFeed;
class TForm1;
class TimeTravel;

class ObservationWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 33;

    // Shows the world and its observation; the kept moments, going back in time and the history
    // note for the pick and the return; the window's items and timer for its tool bar.
    ObservationWindow(const World& world, const Observation& observation, const RunMoments& moments,
                      TForm1& form, TimeTravel& travel, const ObservationFeed& feed);

    // Shows the window where it was last (centred at first), raised and with the keyboard.
    void ShowWindow();
    // The first showing puts the window where `restore` does, when it says it did, in place of
    // the first placement (a place kept from an earlier run).
    void SetFirstPlace(std::function<bool(QWidget&)> restore) { firstPlace_ = std::move(restore); }
    // Brings everything it shows up to date now (also while hidden: the saved picture).
    void Refresh();
    // The charts as they stand, as a picture.
    QImage ChartsPicture();

    ObservationCharts& Charts() { return *charts_; }
    WorldView& ShownWorld() { return *worldView_; }
    ObservationBody& Body() { return *body_; }
    // F11: the whole screen, or back to the window's place; Esc leaves the full screen first.
    void ToggleFullScreen();
    bool FullScreen() const { return fullScreen_; }
    // The first place on a screen whose free area is `area`, beside or over the simulation window
    // (ui/window_places.h), with the frame the window manager gives (`frame`: the frame's widths
    // around the window). Moves the simulation window aside when that makes the room.
    void FirstPlace(const QRect& area, const QMargins& frame);
    // The smallest and the first size of the window itself (its frame not counted).
    static constexpr QSize kFirstSize{1200, 740};
    CreaturePanel& Panel() { return *panel_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QString TickText() const;
    QString RunStateText() const;
    QString HistoryText() const;
    // "Остановить, когда...": the extinction switch, the written conditions (applied with Enter
    // or when the box loses the keyboard), and which condition stopped the run (or why the text
    // was refused).
    QCheckBox* StopWhenExtinct() const { return stopExtinct_; }
    QLineEdit* StopConditions() const { return stopWritten_; }
    QString StopText() const;
    // The palette drawn large with the colour numbers, shown by a switch on the tool bar.
    QAction* LargePaletteSwitch() const { return showPalette_; }
    PaletteView* LargePalette() const { return palette_; }
    // Whether every chart shows the observation's latest tick.
    bool ChartsCurrent() const;
    // How many times a chart has been redrawn.
    int ChartUpdates() const { return chartUpdates_; }

    // Going back in time: a tick picked on a time chart (no later than the latest tick; the
    // charts mark it) and the command "Вернуться к этому моменту", which returns the world to the
    // kept moment at or before it. A return and a new world end the pick.
    void PickTick(std::uint64_t tick);
    void ClearPick();
    std::optional<std::uint64_t> Picked() const { return picked_; }
    QAction* ReturnAction() const { return return_; }
    QString PickText() const;
    void ReturnToPicked();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateToolBar();
    void RefreshIfTicked();
    void ShowNow(qint64 now);
    void ShowHistory(qint64 now);
    void ShowSpeed();
    void ShowPause();
    // Moves and if need be shrinks the window so that its frame lies within `area`.
    void KeepFrameWithin(const QRect& area);
    // The first place again once the window manager's frame is known.
    void RefitFrame(const QRect& area);
    void LeaveOrHide();
    void LeaveFullScreen();
    void ShowPick();
    QLayout* CreateStopRow();
    void ApplyStopConditions();
    void ShowStop();

    const World& world_;
    const Observation& observation_;
    const RunMoments& moments_;
    TForm1& form_;
    TimeTravel& travel_;
    const ObservationFeed& feed_;
    QToolBar* toolBar_ = nullptr;
    QToolButton* speedButton_ = nullptr;
    QAction* absolute_ = nullptr;
    QLabel* tick_ = nullptr;
    QLabel* runState_ = nullptr;
    QLabel* history_ = nullptr;
    QAction* return_ = nullptr;
    QLabel* pick_ = nullptr;
    QCheckBox* stopExtinct_ = nullptr;
    QLineEdit* stopWritten_ = nullptr;
    QLabel* stopNote_ = nullptr;
    QAction* showPalette_ = nullptr;
    PaletteView* palette_ = nullptr;
    QString stopRefused_;  // why the written conditions were refused, until they are accepted
    std::optional<std::uint64_t> picked_;
    QString returned_;  // what the latest return did, until the next pick or new world
    ObservationCharts* charts_ = nullptr;
    WorldView* worldView_ = nullptr;
    ObservationBody* body_ = nullptr;
    qint64 worldAtNs_ = 0;  // when the world's view last repainted
    CreaturePanel* panel_ = nullptr;
    QTimer refresh_;
    bool placed_ = false;
    std::function<bool(QWidget&)> firstPlace_;
    QRect place_;              // where the window was when it was last hidden
    QRect firstFrame_;         // the frame the first place gave it
    QSize firstSize_;          // and the size inside it
    QRect beforeFullScreen_;   // the window's place before F11
    bool fullScreen_ = false;  // F11 has put it on the whole screen
    int hidings_ = 0;          // a frame check left from an earlier showing leaves the window alone
    QElapsedTimer clock_;
    // What the labels and the panel last showed.
    std::uint64_t shownTick_ = 0;
    QString shownHistory_;
    std::uint64_t shownSelected_ = 0;  // the selected creature's id; 0 for none
    // What the charts last showed, and when.
    std::uint64_t nowTick_ = 0;
    qint64 nowAtNs_ = 0;
    std::uint64_t historyTick_ = 0;
    std::size_t historySamples_ = 0;
    qint64 historyAtNs_ = 0;
    int chartUpdates_ = 0;
};

}  // namespace tirhan::ui
