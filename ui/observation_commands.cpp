// The simulation window's menu "Наблюдение": the observation window, the user's pause and single
// step, the pace, and saving the history and the charts; the start of a new history and the
// selection of a creature by a click on the scene.
#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QPainter>
#include <QTime>

#include "observe/csv.h"
#include "observe/observation.h"
#include "persist/planet_file.h"
#include "scene/chart_picture.h"
#include "ui/main_window.h"
#include "ui/observation_charts.h"
#include "ui/observation_texts.h"
#include "ui/observation_window.h"
#include "ui/paint_box.h"
#include "ui/program.h"

namespace tirhan::ui {

namespace {

// How far outside its disc a click still picks a creature (a moving target is hard to hit).
constexpr int kClickSlack = 2;

// The speed items in the order of kSpeeds.
constexpr const char* kSpeedItems[] = {"N47", "N48", "N49", "N50", "N51", "N52", "N53"};

}  // namespace

ObservationWindow& TForm1::Observer() {
    if (!observer_) {
        observer_ = std::make_unique<ObservationWindow>(program_, *this);
    }
    return *observer_;
}

void TForm1::StartObservation(const QString& planetFile) {
    program_.observation.Reset(program_.world);
    program_.moments.Reset(program_.world, program_.observation, timer1_->interval());
    abandoned_ = {};
    const QString how =
        planetFile.isEmpty() ? texts::Seeded() : texts::Loaded(QFileInfo(planetFile).fileName());
    historyNote_ =
        texts::HistoryBegan(how, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    if (observer_) {
        observer_->ClearPick();
        if (observer_->isVisible()) {
            observer_->Refresh();
        }
    }
}

void TForm1::SelectAt(QPoint at) {
    const World& w = program_.world;
    Observation& o = program_.observation;
    std::optional<Word> hit;
    if (w.WorldActive != 0) {
        // The creature drawn last lies on top.
        for (std::size_t i = w.CreatureCount; i-- > 0;) {
            const Creature& c = w.Creatures[i];
            const qint64 dx = at.x() - c.X;
            const qint64 dy = at.y() - c.Y;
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
    ShowScene();
    if (observer_ && observer_->isVisible()) {
        observer_->Refresh();
    }
}

void TForm1::SyncObservationMarks() {
    QAction* pause = Item(QStringLiteral("N44"));
    if (pause == nullptr) {
        return;  // the menu is still being made
    }
    pause->setChecked(timer1_->Paused());
    Item(QStringLiteral("N45"))->setEnabled(timer1_->Paused() && timer1_->interval() != 0);
    for (std::size_t k = 0; k < std::size(kSpeeds); ++k) {
        Item(QString::fromLatin1(kSpeedItems[k]))
            ->setChecked(timer1_->ticksPerSecond() == kSpeeds[k]);
    }
}

void TForm1::N43Click() {
    Observer().ShowWindow();
}

void TForm1::N44Click() {
    const bool pausing = !timer1_->Paused();
    timer1_->SetPaused(pausing);
    // At a pace that shows one tick a refresh, the picture lags the world: show where it stopped.
    if (pausing && pacer_.Behind()) {
        ComposeStill();
    }
}

void TForm1::N45Click() {
    timer1_->Step();
}

void TForm1::SetPace(int ticksPerSecond) {
    timer1_->SetTicksPerSecond(ticksPerSecond);
}

void TForm1::N47Click() {
    SetPace(kSpeeds[0]);
}
void TForm1::N48Click() {
    SetPace(kSpeeds[1]);
}
void TForm1::N49Click() {
    SetPace(kSpeeds[2]);
}
void TForm1::N50Click() {
    SetPace(kSpeeds[3]);
}
void TForm1::N51Click() {
    SetPace(kSpeeds[4]);
}
void TForm1::N52Click() {
    SetPace(kSpeeds[5]);
}
void TForm1::N53Click() {
    SetPace(kSpeeds[6]);
}

// The saves' dialogs stand over the window the command came from, which gets the keyboard back.
QWidget* TForm1::SaveDialogParent() {
    if (observer_ && observer_->isVisible() && observer_->isActiveWindow()) {
        return observer_.get();
    }
    return this;
}

void TForm1::N55Click() {
    QWidget* parent = SaveDialogParent();
    const FileDialogSettings settings{texts::CsvDialogTitle(), texts::CsvFilter(),
                                      QStringLiteral("csv"),
                                      SaveFolder(QString::fromStdString(program_.world.SourceDir),
                                                 QStandardPaths::DocumentsLocation)};
    const QString name = program_.dialogs->SaveFileName(parent, settings);
    if (name.isEmpty()) {
        return;
    }
    if (const auto error = WriteHistoryCsv(program_.observation, name.toStdString())) {
        ReportError(*program_.dialogs, parent, QString::fromStdString(*error));
    }
}

void TForm1::N56Click() {
    QWidget* parent = SaveDialogParent();
    const FileDialogSettings settings{texts::ChartDialogTitle(), texts::ChartFilter(),
                                      QStringLiteral("png"),
                                      SaveFolder(QString::fromStdString(program_.world.SourceDir),
                                                 QStandardPaths::PicturesLocation)};
    const QString name = program_.dialogs->SaveFileName(parent, settings);
    if (name.isEmpty()) {
        return;
    }
    // A PNG holds the charts as they are on screen; an SVG draws the same charts as lines.
    ObservationWindow& window = Observer();
    const QImage shown = window.ChartsPicture();
    ObservationCharts& charts = window.Charts();
    if (WriteChartPicture(
            name, charts.size(), [&charts](QPainter& painter) { charts.Paint(painter); }, &shown,
            texts::WindowTitle())) {
        ReportError(*program_.dialogs, parent, texts::ChartNotWritten(name));
    }
}

// The world as it stands, with what it needs to go on exactly, through the same seam and the
// same all-or-nothing write as the planet.
void TForm1::N57Click() {
    const FileDialogSettings settings{texts::ExperimentDialogTitle(), texts::ExperimentFilter(),
                                      QStringLiteral("yelt"),
                                      SaveFolder(QString::fromStdString(program_.world.SourceDir),
                                                 QStandardPaths::DocumentsLocation)};
    const QString name = program_.dialogs->SaveFileName(this, settings);
    if (name.isEmpty()) {
        return;
    }
    if (const auto error = SaveExperiment(program_.world, name.toStdString())) {
        ReportError(*program_.dialogs, this, QString::fromStdString(error->Message()));
    }
}

}  // namespace tirhan::ui
