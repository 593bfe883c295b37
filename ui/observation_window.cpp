#include "ui/observation_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "observe/observation.h"
#include "ui/creature_panel.h"
#include "ui/main_window.h"
#include "ui/observation_body.h"
#include "ui/observation_charts.h"
#include "ui/observation_feed.h"
#include "ui/observation_texts.h"
#include "ui/palette_view.h"
#include "ui/time_travel.h"
#include "ui/window_places.h"
#include "ui/world_view.h"

namespace tirhan::ui {

namespace {

// A chart's redraws take at most this share of the time: a twenty-fifth.
constexpr qint64 kCostShare = 25;
// Room kept above the window's first place for the simulation window's menu bar.
constexpr int kMenuClearance = 40;
constexpr int kArrowRoom = 14;
// How long a window manager may take to frame a new window.
constexpr int kFrameWaitMs = 300;

QString Words(RunState state) {
    switch (state) {
        case RunState::NoWorld:
            return texts::NoWorld();
        case RunState::Extinct:
            return texts::Extinct();
        case RunState::Paused:
            return texts::Paused();
        case RunState::Running:
            break;
    }
    return texts::Running();
}

}  // namespace

ObservationWindow::ObservationWindow(const World& world, const Observation& observation,
                                     const RunMoments& moments, TForm1& form, TimeTravel& travel,
                                     const ObservationFeed& feed)
    : QWidget(nullptr, Qt::Window),
      world_(world),
      observation_(observation),
      moments_(moments),
      form_(form),
      travel_(travel),
      feed_(feed) {
    setObjectName(QStringLiteral("ObservationWindow"));
    setWindowTitle(texts::WindowTitle());
    setWindowIcon(ProgramIcon());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 2, 6, 2);
    CreateToolBar();
    column->addWidget(toolBar_);

    auto* info = new QHBoxLayout;
    tick_ = new QLabel(this);
    tick_->setObjectName(QStringLiteral("TickCount"));
    runState_ = new QLabel(this);
    runState_->setObjectName(QStringLiteral("RunState"));
    QFont bold = runState_->font();
    bold.setBold(true);
    tick_->setFont(bold);
    runState_->setFont(bold);
    history_ = new QLabel(this);
    history_->setObjectName(QStringLiteral("HistoryNote"));
    info->addWidget(tick_);
    info->addSpacing(16);
    info->addWidget(runState_);
    info->addSpacing(16);
    info->addWidget(history_, 1);
    column->addLayout(info);
    pick_ = new QLabel(this);
    pick_->setObjectName(QStringLiteral("PickedTick"));
    column->addWidget(pick_);
    column->addLayout(CreateStopRow());
    palette_ = new PaletteView(this);
    palette_->setObjectName(QStringLiteral("LargePalette"));
    palette_->setToolTip(texts::LargePaletteTip());
    palette_->hide();
    column->addWidget(palette_);

    charts_ = new ObservationCharts(this);
    panel_ = new CreaturePanel(this);
    worldView_ = new WorldView(form_, this);
    worldView_->setToolTip(texts::WorldViewTip());
    body_ = new ObservationBody(worldView_, charts_, panel_, this);
    column->addWidget(body_, 1);
    // Long words give way to the window's width rather than hold it wide.
    history_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pick_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // The commands of the menu "Наблюдение" work here with their keys as in the main window.
    for (const char* name :
         {"N43", "N44", "N45", "N47", "N48", "N49", "N50", "N51", "N52", "N53", "N55", "N56"}) {
        addAction(form_.Item(QString::fromLatin1(name)));
    }

    // Esc puts the window away (without a window manager there is no other way to uncover the
    // world behind it), after leaving the full screen first; "Окно наблюдения..." brings it back
    // where it was.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &ObservationWindow::LeaveOrHide);
    auto* full = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(full, &QShortcut::activated, this, &ObservationWindow::ToggleFullScreen);
    connect(charts_, &ObservationCharts::tickPicked, this, &ObservationWindow::PickTick);
    charts_->SetReturnAction(return_);

    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ObservationWindow::RefreshIfTicked);
    connect(&form_.Timer1(), &SimulationTimer::stateChanged, this, [this] {
        ShowSpeed();
        ShowPause();
        runState_->setText(RunStateText());
        ShowStop();
    });
    connect(&form_, &TForm1::runStopped, this, [this] {
        ShowStop();
        Refresh();  // the charts end where the run stopped
    });
    connect(&form_, &TForm1::historyStarted, this, &ObservationWindow::ShowStop);
    connect(&travel_, &TimeTravel::returned, this, [this] {
        form_.Stops().Arm();
        form_.Stops().ForgetStop();
        ShowStop();
    });
    form_.Stops().SetInForce(true);
    resize(kFirstSize);
    clock_.start();
    Refresh();
}

QLayout* ObservationWindow::CreateStopRow() {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(texts::StopWhen(), this);
    stopExtinct_ = new QCheckBox(texts::WhenExtinct(), this);
    stopExtinct_->setObjectName(QStringLiteral("StopWhenExtinct"));
    stopExtinct_->setChecked(form_.Stops().WhenExtinct());
    connect(stopExtinct_, &QCheckBox::toggled, this, [this](bool on) {
        form_.Stops().SetWhenExtinct(on);
        ShowStop();
    });
    stopWritten_ = new QLineEdit(this);
    stopWritten_->setObjectName(QStringLiteral("StopConditions"));
    stopWritten_->setPlaceholderText(texts::StopConditionsHint());
    stopWritten_->setToolTip(texts::StopConditionsTip());
    stopWritten_->setText(QString::fromStdString(form_.Stops().WrittenText()));
    stopWritten_->setMinimumWidth(
        stopWritten_->fontMetrics().horizontalAdvance(texts::StopConditionsHint()) + 16);
    connect(stopWritten_, &QLineEdit::editingFinished, this,
            &ObservationWindow::ApplyStopConditions);
    stopNote_ = new QLabel(this);
    stopNote_->setObjectName(QStringLiteral("StopNote"));
    QFont bold = stopNote_->font();
    bold.setBold(true);
    stopNote_->setFont(bold);
    row->addWidget(label);
    row->addWidget(stopExtinct_);
    row->addWidget(stopWritten_);
    row->addWidget(stopNote_, 1);
    // The switch of the large palette, at the row's end (the tool bar has no room left).
    showPalette_ = new QAction(texts::LargePaletteSwitch(), this);
    showPalette_->setObjectName(QStringLiteral("ShowLargePalette"));
    showPalette_->setCheckable(true);
    connect(showPalette_, &QAction::toggled, this, [this](bool on) { palette_->setVisible(on); });
    auto* paletteButton = new QToolButton(this);
    paletteButton->setDefaultAction(showPalette_);
    row->addWidget(paletteButton);
    return row;
}

void ObservationWindow::ApplyStopConditions() {
    const QString text = stopWritten_->text();
    if (const auto why = form_.Stops().SetWritten(text.toStdString())) {
        stopRefused_ = texts::StopConditionRefused(QString::fromStdString(*why));
    } else {
        stopRefused_.clear();
    }
    ShowStop();
}

QString ObservationWindow::StopText() const {
    if (!stopRefused_.isEmpty()) {
        return stopRefused_;
    }
    if (const auto& stop = form_.Stops().LatestStop()) {
        return texts::StoppedBy(QString::fromStdString(stop->condition),
                                observation_.WorldTick(stop->tick));
    }
    return {};
}

void ObservationWindow::ShowStop() {
    stopNote_->setText(StopText());
}

void ObservationWindow::CreateToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ObservationToolBar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* pause = form_.Item(QStringLiteral("N44"));
    QAction* step = form_.Item(QStringLiteral("N45"));
    step->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QAction* action : {pause, step}) {
        action->setIconVisibleInMenu(false);  // the menu's items carry no pictures
        toolBar_->addAction(action);
    }
    speedButton_ = new QToolButton(toolBar_);
    speedButton_->setObjectName(QStringLiteral("SpeedButton"));
    speedButton_->setMenu(form_.Item(QStringLiteral("N46"))->menu());
    speedButton_->setPopupMode(QToolButton::InstantPopup);
    speedButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->addWidget(speedButton_);
    toolBar_->addSeparator();
    absolute_ = toolBar_->addAction(texts::AbsoluteSwitch());
    absolute_->setObjectName(QStringLiteral("AbsoluteCounts"));
    absolute_->setCheckable(true);
    connect(absolute_, &QAction::toggled, this, [this](bool on) { charts_->SetAbsolute(on); });
    return_ = toolBar_->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward),
                                  texts::ReturnCommand());
    return_->setObjectName(QStringLiteral("ReturnToMoment"));
    return_->setEnabled(false);
    connect(return_, &QAction::triggered, this, &ObservationWindow::ReturnToPicked);
    toolBar_->addSeparator();
    // The saves under short names, so that the whole tool bar fits the window's first width; the
    // menu keeps the full ones, which the buttons' tips give.
    QAction* csv = form_.Item(QStringLiteral("N55"));
    csv->setIconText(texts::CsvButton());
    csv->setToolTip(csv->text());
    toolBar_->addAction(csv);
    toolBar_->addAction(form_.Item(QStringLiteral("N56")));
    ShowSpeed();
    ShowPause();
}

// The pause button shows what pressing it does: go on (while paused) or pause.
void ObservationWindow::ShowPause() {
    QAction* pause = form_.Item(QStringLiteral("N44"));
    const bool paused = form_.Timer1().Paused();
    pause->setIcon(style()->standardIcon(paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    // The button's words (the menu keeps its caption).
    pause->setIconText(paused ? texts::GoOn() : pause->text());
}

void ObservationWindow::ShowSpeed() {
    QString pace;
    for (QAction* speed : speedButton_->menu()->actions()) {
        if (speed->isChecked()) {
            pace = speed->text();
        }
    }
    if (pace.isEmpty()) {  // a pace from the command line that the menu does not offer
        pace = QString::number(form_.Timer1().ticksPerSecond());
    }
    speedButton_->setText(texts::Speed() + QStringLiteral(": ") + pace);
    // Room for the menu's arrow beside the words, which the style draws over their end.
    speedButton_->setMinimumWidth(0);
    speedButton_->setMinimumWidth(speedButton_->sizeHint().width() + kArrowRoom);
}

void ObservationWindow::ShowWindow() {
    if (!placed_ && firstPlace_ && firstPlace_(*this)) {
        placed_ = true;
    }
    if (!placed_) {
        placed_ = true;
        const QScreen* screen = form_.screen();
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen != nullptr) {
            // Frame widths as a window manager usually gives them, until the real ones are known.
            const QRect area = screen->availableGeometry();
            FirstPlace(area, QMargins(1, 24, 1, 1));
            // Once the window has been hidden, its place is the one it had then.
            QTimer::singleShot(kFrameWaitMs, this, [this, area, hidings = hidings_] {
                if (hidings == hidings_) {
                    RefitFrame(area);
                }
            });
        }
    } else if (!place_.isNull() && !isVisible()) {  // a shown window stays where it is
        setGeometry(place_);
    }
    show();
    raise();
    activateWindow();
    Refresh();
}

void ObservationWindow::FirstPlace(const QRect& area, const QMargins& frame) {
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize least = minimumSizeHint().expandedTo(minimumSize()) + extra;
    const FirstPlaces places =
        ui::FirstPlace(area, form_.frameGeometry(), least, kFirstSize + extra, kMenuClearance);
    if (places.world) {
        form_.move(*places.world);
    }
    const QRect& f = places.observation;
    firstSize_ = f.size() - extra;
    resize(firstSize_);
    move(f.topLeft());
    firstFrame_ = f;
}

void ObservationWindow::RefitFrame(const QRect& area) {
    // A size given since (by the user, a window manager or the program) is theirs to keep.
    if (!isVisible() || fullScreen_ || isMaximized() || size() != firstSize_) {
        return;
    }
    const QRect frame = frameGeometry();
    const QRect inside = geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                           frame.right() - inside.right(), frame.bottom() - inside.bottom());
    if (frame == firstFrame_ && area.contains(frame)) {
        return;
    }
    FirstPlace(area, margins);
    KeepFrameWithin(area);
}

// Without a window manager nobody honours the full-screen state (and the window system reports
// the window as normal again), so the window also takes the screen's whole area itself, gives it
// back on the way out, and keeps its own account of which it is in.
void ObservationWindow::ToggleFullScreen() {
    if (fullScreen_) {
        LeaveFullScreen();
        return;
    }
    fullScreen_ = true;
    beforeFullScreen_ = geometry();
    const QScreen* where = screen();
    showFullScreen();
    if (where != nullptr) {
        setGeometry(where->geometry());
    }
    raise();
    activateWindow();
}

void ObservationWindow::LeaveFullScreen() {
    fullScreen_ = false;
    showNormal();
    if (!beforeFullScreen_.isNull()) {
        setGeometry(beforeFullScreen_);
    }
    raise();
    activateWindow();
}

void ObservationWindow::LeaveOrHide() {
    if (fullScreen_) {
        LeaveFullScreen();
        return;
    }
    close();
}

void ObservationWindow::KeepFrameWithin(const QRect& area) {
    const QRect frame = frameGeometry();
    if (!isVisible() || area.contains(frame)) {
        return;
    }
    const int over = frame.bottom() - area.bottom();
    if (over > 0) {
        const int lower = frame.top() - area.top();  // room above, kept for the menu bar
        const int shrink = std::min(over, std::max(0, height() - minimumSizeHint().height()));
        resize(width(), height() - shrink);
        move(frame.left(), frame.top() - std::min(over - shrink, lower));
    }
    const int right = frameGeometry().right() - area.right();
    if (right > 0) {
        move(std::max(area.left(), frameGeometry().left() - right), frameGeometry().top());
    }
}

void ObservationWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        // The place and size for the next showing in this run (out of the full screen).
        place_ = fullScreen_ ? beforeFullScreen_ : geometry();
        if (fullScreen_) {
            fullScreen_ = false;
            setWindowState(windowState() & ~Qt::WindowFullScreen);
        }
        ++hidings_;
    }
    refresh_.stop();
    QWidget::hideEvent(event);
}

void ObservationWindow::showEvent(QShowEvent* event) {
    refresh_.start();
    QWidget::showEvent(event);
}

QString ObservationWindow::TickText() const {
    return texts::TickCount(observation_.WorldTick(observation_.Tick()));
}

QString ObservationWindow::RunStateText() const {
    return texts::RunStateLine(Words(RunStateOf(form_.Timer1(), world_)));
}

QString ObservationWindow::HistoryText() const {
    const Observation& o = observation_;
    if (feed_.HistoryNote().isEmpty()) {
        return texts::NoHistory();
    }
    return feed_.HistoryNote() + ' ' + texts::Samples(o.History().size(), o.SampleInterval());
}

// The words and the panel follow at once; each chart follows when what it shows has changed,
// at most every kRefreshMs and no more often than keeps what its redraws cost (the update and
// the painting) at a twenty-fifth of the time, so that a fast world is slowed little by them.
void ObservationWindow::RefreshIfTicked() {
    const Observation& o = observation_;
    const World& w = world_;
    const qint64 now = clock_.nsecsElapsed();
    runState_->setText(RunStateText());
    return_->setEnabled(picked_ && travel_.CanReturn());
    const auto selected = o.Selected();
    const std::uint64_t id = selected ? selected->id : 0;
    const bool ticked = o.Tick() != shownTick_ || feed_.HistoryNote() != shownHistory_;
    if (ticked || id != shownSelected_) {
        tick_->setText(TickText());
        history_->setText(HistoryText());
        pick_->setText(PickText());
        panel_->Show(selected, o.SelectedIndex(), w, o.Tick(), o.StartTick());
        shownSelected_ = id;
        shownTick_ = o.Tick();
        shownHistory_ = feed_.HistoryNote();
    }
    const auto due = [now](qint64 last, qint64 costNs) {
        return now - last >= std::max<qint64>(qint64{kRefreshMs} * 1'000'000, kCostShare * costNs);
    };
    if (nowTick_ != o.Tick() && due(nowAtNs_, charts_->NowCostNs())) {
        ShowNow(now);
    }
    if ((historyTick_ != o.Tick() || historySamples_ != o.History().size()) &&
        due(historyAtNs_, charts_->HistoryCostNs())) {
        ShowHistory(now);
    }
    if (due(worldAtNs_, worldView_->PaintNs()) && worldView_->ShowIfNew()) {
        worldAtNs_ = now;
    }
}

bool ObservationWindow::ChartsCurrent() const {
    const Observation& o = observation_;
    return nowTick_ == o.Tick() && historyTick_ == o.Tick() &&
           historySamples_ == o.History().size();
}

void ObservationWindow::PickTick(std::uint64_t tick) {
    picked_ = std::min(tick, observation_.Tick());
    returned_.clear();
    ShowPick();
}

void ObservationWindow::ClearPick() {
    picked_.reset();
    returned_.clear();
    ShowPick();
}

QString ObservationWindow::PickText() const {
    if (!returned_.isEmpty()) {
        return returned_;
    }
    if (!picked_) {
        return texts::PickHint();
    }
    const auto moment = moments_.MomentAtOrBefore(*picked_);
    const Observation& o = observation_;
    return texts::PickedTick(o.WorldTick(*picked_), o.WorldTick(moment.value_or(0)));
}

void ObservationWindow::ShowPick() {
    pick_->setText(PickText());
    return_->setEnabled(picked_ && travel_.CanReturn());
    charts_->SetMarker(picked_);
}

void ObservationWindow::ReturnToPicked() {
    if (!picked_) {
        return;
    }
    const std::uint64_t from = observation_.Tick();
    if (const auto moment = travel_.ReturnTo(*picked_)) {
        picked_.reset();
        returned_ = texts::Returned(observation_.WorldTick(*moment), observation_.WorldTick(from));
        ShowPick();
        Refresh();
    } else {
        pick_->setText(texts::ReturnRefused());
    }
}

void ObservationWindow::ShowNow(qint64 now) {
    const Observation& o = observation_;
    charts_->ShowNow(o.Now(world_), world_);
    nowTick_ = o.Tick();
    nowAtNs_ = now;
    ++chartUpdates_;
}

void ObservationWindow::ShowHistory(qint64 now) {
    const Observation& o = observation_;
    charts_->SetTickOrigin(o.StartTick());
    charts_->ShowHistory(o.History(), travel_.AbandonedBranch());
    historyTick_ = o.Tick();
    historySamples_ = o.History().size();
    historyAtNs_ = now;
    ++chartUpdates_;
}

void ObservationWindow::Refresh() {
    const Observation& o = observation_;
    const World& w = world_;
    tick_->setText(TickText());
    runState_->setText(RunStateText());
    history_->setText(HistoryText());
    const qint64 now = clock_.nsecsElapsed();
    ShowNow(now);
    ShowHistory(now);
    worldView_->ShowNow();
    worldAtNs_ = now;
    ShowPick();
    const auto selected = o.Selected();
    panel_->Show(selected, o.SelectedIndex(), w, o.Tick(), o.StartTick());
    shownSelected_ = selected ? selected->id : 0;
    shownTick_ = o.Tick();
    shownHistory_ = feed_.HistoryNote();
}

QImage ObservationWindow::ChartsPicture() {
    Refresh();
    if (!isVisible()) {
        // A window never shown has laid nothing out yet, and holds back the resize events that
        // arrange its body: a grab delivers them.
        ensurePolished();
        for (int pass = 0; pass < 2; ++pass) {
            if (layout() != nullptr) {
                layout()->activate();
            }
            grab(QRect(0, 0, 1, 1));
        }
    }
    return charts_->Picture();
}

}  // namespace tirhan::ui
