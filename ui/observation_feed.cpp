/*
 * Connects signals of the main window and of time travel to the observation window, which may not
 * exist yet, so each handler tests `observer_` before using it. A scene click goes through a hit
 * test into the observation's selection, then the scene and the visible observer are redrawn from
 * it. A started history replaces the note and drops the observer's pick.
 */
#include "ui/observation_feed.h"

#include <QFileInfo>
#include <QTime>

#include "ui/main_window.h"
#include "ui/observation_texts.h"
#include "ui/observation_window.h"
#include "ui/time_travel.h"

namespace tirhan::ui {

namespace {

// How far outside its disc a click still picks a creature (a moving target is hard to hit).
constexpr int kClickSlack = 2;

}  // namespace

ObservationFeed::ObservationFeed(const World& world, Observation& observation,
                                 const RunMoments& moments, TForm1& window, TimeTravel& travel)
    : world_(world),
      observation_(observation),
      moments_(moments),
      window_(window),
      travel_(travel) {
    connect(&window_, &TForm1::sceneClicked, this, &ObservationFeed::SelectAt);
    connect(&window_, &TForm1::historyStarted, this, &ObservationFeed::HistoryStarted);
    connect(&travel_, &TimeTravel::returned, this, [this] {
        if (observer_) {
            observer_->Refresh();
        }
    });
}

// Defined here because the header only forward-declares ObservationWindow, and `unique_ptr` needs
// the complete type to delete it.
ObservationFeed::~ObservationFeed() = default;

ObservationWindow& ObservationFeed::Observer() {
    if (!observer_) {
        observer_ = std::make_unique<ObservationWindow>(world_, observation_, moments_, window_,
                                                        travel_, *this);
        // Emitted once `observer_` is set, so a slot that calls Observer() gets this window
        // instead of building a second.
        emit observerCreated(*observer_);
    }
    return *observer_;
}

QWidget* ObservationFeed::ActiveObserver() const {
    if (observer_ && observer_->isVisible() && observer_->isActiveWindow()) {
        return observer_.get();
    }
    return nullptr;
}

void ObservationFeed::HistoryStarted(const QString& planetFile) {
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString name = QFileInfo(planetFile).fileName();
    if (planetFile.isEmpty()) {
        historyNote_ = texts::HistoryBegan(texts::Seeded(), time);
    } else if (observation_.Tick() != 0) {
        // An experiment file that kept its history: the observation goes on past its first tick.
        historyNote_ = texts::HistoryContinued(name, time);
    } else {
        historyNote_ = texts::HistoryBegan(texts::Loaded(name), time);
    }
    if (observer_) {
        // Cleared even while the window is hidden, as a pick belongs to the history just replaced;
        // only the redraw depends on visibility.
        observer_->ClearPick();
        if (observer_->isVisible()) {
            observer_->Refresh();
        }
    }
}

void ObservationFeed::SelectAt(QPoint at) {
    const World& w = world_;
    Observation& o = observation_;
    std::optional<Word> hit;
    // With no active world there is no hit, so the click ends the selection.
    if (w.WorldActive != 0) {
        // The creature drawn last lies on top.
        for (std::size_t i = w.CreatureCount; i-- > 0;) {
            const Creature& c = w.Creatures[i];
            const qint64 dx = at.x() - c.X;
            const qint64 dy = at.y() - c.Y;
            // Size 10 gives a reach of 12: a click 8 right and 8 down (128 <= 144) hits, 8 and 9
            // (145) misses.
            const qint64 reach = qint64{c.Size} + kClickSlack;
            if (dx * dx + dy * dy <= reach * reach) {
                hit = static_cast<Word>(i);
                break;
            }
        }
    }
    if (hit) {
        o.Select(w, *hit);
    } else {
        o.ClearSelection();
    }
    window_.ShowScene();
    if (observer_ && observer_->isVisible()) {
        observer_->Refresh();
    }
}

}  // namespace tirhan::ui
