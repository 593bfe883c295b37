// The simulation window: its creation, the tick, the scene, the host of the world, the start of
// a new world, and its keys and closing. Its widgets are made in ui/window_widgets.cpp.
#include "ui/main_window.h"

#include <cstdint>

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "persist/planet_file.h"
#include "scene/artwork.h"
#include "scene/translate.h"
#include "sim/simulation.h"
#include "sim/step_lock.h"
#include "ui/paint_box.h"

namespace tirhan::ui {

namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// One refresh of the screen the program starts on (60 a second when it does not say).
qint64 ScreenRefreshNs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen != nullptr ? screen->refreshRate() : 0;
    return static_cast<qint64>(1e9 / (rate >= 20 && rate <= 500 ? rate : 60.0));
}

}  // namespace

RunState RunStateOf(const SimulationTimer& timer, const World& w) {
    if (timer.interval() == 0) {
        return RunState::NoWorld;
    }
    if (w.WorldActive == 0) {
        return RunState::Extinct;
    }
    return timer.Paused() ? RunState::Paused : RunState::Running;
}

TForm1::TForm1(World& world, Scene& scene, SoundCues& sound, Dialogs& dialogs,
               Observation& observation, RunMoments& moments, int ticksPerSecond)
    : world_(world),
      scene_(scene),
      sound_(sound),
      dialogs_(dialogs),
      observation_(observation),
      moments_(moments),
      pacer_(ScreenRefreshNs()) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(Tr("MainWindow", "Тирхан."));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowIcon(ProgramIcon());
    timer1_ = new SimulationTimer(ticksPerSecond, this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(0);
    connect(timer1_, &SimulationTimer::timeout, this, &TForm1::Timer1Timer);
    connect(timer1_, &SimulationTimer::stateChanged, this, [this] {
        if (timer1_->Ticking()) {
            stops_.ForgetStop();  // the run goes on
        }
    });
    connect(timer1_, &SimulationTimer::stateChanged, this, &TForm1::SyncObservationMarks);
    clock_.start();
    CreateMenu();
    CreateControls();
    SyncObservationMarks();
}

TForm1::~TForm1() = default;

FileDialogSettings TForm1::SavePictureDialog1() const {
    return {Tr("MainWindow", "Сохранение картинки..."), PictureFilter(), QStringLiteral("bmp"),
            SaveFolder(FromStd(world_.SourceDir), QStandardPaths::PicturesLocation)};
}

FileDialogSettings TForm1::SaveDialog1() const {
    return {QString(), PlanetFilter(), QStringLiteral("yelt"),
            SaveFolder(FromStd(world_.SourceDir), QStandardPaths::DocumentsLocation)};
}

FileDialogSettings TForm1::OpenDialog1() const {
    return {QString(), PlanetFilter(), QStringLiteral("yelt"), FromStd(world_.SourceDir)};
}

// --- Creation, timer and drawing ---------------------------------------------------------------

void TForm1::FormCreate(const QString& planetFile) {
    World& w = world_;
    w.DayClock = 0;
    w.CreaturesFeed = 1;

    ShowSoundAvailability();
    if (w.SoundOn != 0) {
        w.SoundOn = 0;
        w.Menu.N15 = false;
    }
    setFixedSize(639, 479);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(639 / 2, 479 / 2));
    }

    const std::vector<std::string> errors = scene_.LoadDaytimePictures(w.SourceDir, false);
    SyncMarks();
    if (!errors.empty()) {
        // A picture that cannot be loaded ends the creation step: no planet is opened.
        for (const std::string& error : errors) {
            ReportError(dialogs_, nullptr, FromStd(error));
        }
        return;
    }
    if (!planetFile.isEmpty() && LoadPlanet(planetFile)) {
        timer1_->setInterval(1);
        ShowWindow();
        openedPlanetAtStart_ = true;
    }
}

void TForm1::ShowWindow() {
    show();
    raise();
    activateWindow();
}

// Up to 64 ticks a second every tick composes and shows its scene; faster, one tick a screen
// refresh does, and the others run the drawing step with nothing to draw on, which changes the
// world exactly as drawing does.
void TForm1::Timer1Timer() {
    World& w = world_;
    // A condition that holds already (at the first tick of a history, or under the extinction
    // notice, opened by the tick that ended the world) stops the run before another tick.
    if (StopIfHeld(inNotice_)) {
        return;
    }
    const qint64 now = clock_.nsecsElapsed();
    const bool compose = pacer_.Due(timer1_->ticksPerSecond(), now) || timer1_->Paused();
    if (!IsStepping(w) && !inNotice_) {
        moments_.BeforeTick(w, observation_, timer1_->interval());
    }
    if (!RunTick(w, *this, compose ? &scene_ : nullptr)) {
        return;  // asked for inside a tick: refused
    }
    observation_.OnTickEnd(w);
    moments_.AfterTick(w, timer1_->interval());
    // Paused during the tick (a stop under the extinction notice) or just after it.
    const bool stopped = StopIfHeld(false) || timer1_->Paused();
    if (w.Menu.N40) {
        return;
    }
    if (compose) {
        pacer_.Composed(now);
        ShowScene();
    } else {
        pacer_.Skipped();
        if (stopped) {
            ComposeStill();  // the picture shows the world where it stopped
        }
    }
}

bool TForm1::StopIfHeld(bool underWay) {
    if (!stops_.InForce() || timer1_->interval() == 0 || observation_.History().empty()) {
        return false;
    }
    std::uint64_t tick = observation_.Tick();
    Sample s;
    if (underWay) {
        s = observation_.Now(world_);
        ++tick;
    } else if (observation_.History().back().tick == tick) {
        s = observation_.History().back();
    } else {
        s = observation_.Now(world_);
    }
    if (stops_.Check(tick, s) == nullptr) {
        return false;
    }
    timer1_->SetPaused(true);
    emit runStopped();
    return true;
}

void TForm1::DrawPage() {
    if (paintBox1_->isVisible()) {
        paintBox1_->repaint(0, 0, 639, 460);
    }
}

void TForm1::ShowScene() {
    const World& w = world_;
    std::optional<QRect> ring;
    if (const auto index = observation_.SelectedIndex();
        index && *index < w.CreatureCount && w.WorldActive != 0) {
        const Creature& c = w.Creatures[*index];
        // In 64 bits: a creature may stand anywhere in the 32-bit range. A ring that cannot
        // reach the scene (its margin and pen included) is not drawn.
        const std::int64_t r = c.Size;
        const std::int64_t left = std::int64_t{c.X} - r;
        const std::int64_t top = std::int64_t{c.Y} - r;
        constexpr std::int64_t kReach = 8;
        if (left - kReach < 639 && left + 2 * r + kReach >= 0 && top - kReach < 461 &&
            top + 2 * r + kReach >= 0) {
            ring = QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(2 * r),
                         static_cast<int>(2 * r));
        }
    }
    paintBox1_->SetRing(ring);
    ++scenesShown_;
    DrawPage();
}

std::optional<QRect> TForm1::SceneRing() const {
    return paintBox1_->Ring();
}

namespace {

// Tells nobody anything: the copy of the world that a still scene is drawn from.
class StillHost final : public WorldHost {
public:
    void PlayCue(const std::string&) override {}
    void ShowExtinctionNotice() override {}
    void LoadDaytimePictures(bool) override {}
};

}  // namespace

void TForm1::ComposeStill() {
    World& w = world_;
    if (w.Menu.N40 || IsStepping(w)) {
        return;
    }
    World copy = w;
    StillHost quiet;
    DrawingStep(copy, quiet, &scene_);
    pacer_.Composed(clock_.nsecsElapsed());
    ShowScene();
}

// --- The host ----------------------------------------------------------------------------------

void TForm1::PlayCue(const std::string& fileName) {
    sound_.PlayCue(world_, fileName);
    if (!sound_.Available()) {
        ShowSoundAvailability();
        Item("N15")->setChecked(false);
    }
}

// Shown from inside the tick. The simulation timer is armed again before each tick starts, so it
// keeps firing in the box's event loop; the world has ended by then, so those ticks only grow
// food, count the day and draw.
void TForm1::ShowExtinctionNotice() {
    hide();
    inNotice_ = true;
    dialogs_.Message(this, BoxIcon::Stop, Tr("MainWindow", "Bнимание..."),
                     Tr("MainWindow", "Все Чудики вымерли!"));
    inNotice_ = false;
    ShowWindow();
}

// "Озвучка" is enabled only while sound can be played; greyed, its tooltip says why not, in the
// player's own words.
void TForm1::ShowSoundAvailability() {
    QAction* n15 = Item("N15");
    const bool available = sound_.Available();
    n15->setEnabled(available);
    n15->setToolTip(available ? QString() : FromStd(sound_.UnavailableReason()));
}

void TForm1::CreatureBorn(const World& w, Word parent, Word child) {
    observation_.OnBorn(w, parent, child);
}

void TForm1::CreatureDied(const World& w, Word index, DeathCause cause) {
    observation_.OnDied(w, index, cause);
}

void TForm1::CreatureAte(const World& w, Word index) {
    observation_.OnAte(w, index);
}

void TForm1::LoadDaytimePictures(bool day) {
    SyncMarks();  // the time of day has switched: "День" and "Ночь" follow
    for (const std::string& error : scene_.LoadDaytimePictures(world_.SourceDir, day)) {
        ReportLater(FromStd(error));
    }
}

void TForm1::ReportLater(const QString& text) {
    QTimer::singleShot(0, this, [this, text] { ReportError(dialogs_, this, text); });
}

bool TForm1::LoadPlanet(const QString& fileName) {
    const bool day = world_.Menu.N19;
    timer1_->setInterval(0);  // a load, whatever comes of it, leaves the timer stopped
    std::optional<ObservationRecord> kept;
    const auto error = LoadWorld(world_, fileName.toStdString(), ContinuationUse::kRead, &kept);
    if (error) {
        ReportError(dialogs_, this, FromStd(error->Message()));
        return false;
    }
    // An experiment file brings the time of day and the palette strip along.
    if (world_.Menu.N19 != day) {
        LoadDaytimePictures(world_.Menu.N19);
    }
    buttons_[7]->setVisible(world_.ShowPalette != 0);
    if (world_.ShowPalette != 0) {
        buttons_[7]->raise();
    }
    SyncMarks();
    StartObservation(fileName, kept ? &*kept : nullptr);
    ComposeStill();  // a paused run shows the loaded world at once, not the one it replaced
    return true;
}

void TForm1::StartObservation(const QString& planetFile, const ObservationRecord* kept) {
    if (!kept || !observation_.Adopt(*kept, world_)) {
        observation_.Reset(world_);
    }
    moments_.Reset(world_, observation_, timer1_->interval());
    stops_.Arm();
    stops_.ForgetStop();
    emit historyStarted(planetFile);
}

// --- Keys and closing ----------------------------------------------------------------------------

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept();  // Alt+F4 cannot close the simulation window
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The window is left through "Выход" or the start dialog; the window system's close request
    // (Alt+F4 handled by the window manager) is refused. A close the program itself asks for
    // goes through, so that nothing of Qt's own ending can be held up by this window.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace tirhan::ui