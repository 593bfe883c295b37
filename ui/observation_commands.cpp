// The menu "Наблюдение": the observation window, the user's pause and single step, the pace, and
// saving the history, the charts and the experiment.
#include <QPainter>

#include "observe/csv.h"
#include "persist/planet_file.h"
#include "scene/chart_picture.h"
#include "ui/lab_window.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/observation_charts.h"
#include "ui/observation_feed.h"
#include "ui/observation_texts.h"
#include "ui/observation_window.h"

namespace tirhan::ui {

void MenuCommands::N43Click() {
    feed_.Observer().ShowWindow();
}

void MenuCommands::N44Click() {
    SimulationTimer& timer = window_.Timer1();
    const bool pausing = !timer.Paused();
    timer.SetPaused(pausing);
    // At a pace that shows one tick a refresh, the picture lags the world: show where it stopped.
    if (pausing && window_.Pacer().Behind()) {
        window_.ComposeStill();
    }
}

void MenuCommands::N45Click() {
    window_.Timer1().Step();
}

void MenuCommands::SetPace(int ticksPerSecond) {
    window_.Timer1().SetTicksPerSecond(ticksPerSecond);
}

void MenuCommands::N47Click() {
    SetPace(kSpeeds[0]);
}
void MenuCommands::N48Click() {
    SetPace(kSpeeds[1]);
}
void MenuCommands::N49Click() {
    SetPace(kSpeeds[2]);
}
void MenuCommands::N50Click() {
    SetPace(kSpeeds[3]);
}
void MenuCommands::N51Click() {
    SetPace(kSpeeds[4]);
}
void MenuCommands::N52Click() {
    SetPace(kSpeeds[5]);
}
void MenuCommands::N53Click() {
    SetPace(kSpeeds[6]);
}

// The saves' dialogs stand over the window the command came from, which gets the keyboard back.
QWidget* MenuCommands::SaveDialogParent() {
    if (QWidget* observer = feed_.ActiveObserver()) {
        return observer;
    }
    return &window_;
}

void MenuCommands::N55Click() {
    QWidget* parent = SaveDialogParent();
    const FileDialogSettings settings{
        texts::CsvDialogTitle(), texts::CsvFilter(), QStringLiteral("csv"),
        SaveFolder(QString::fromStdString(world_.SourceDir), QStandardPaths::DocumentsLocation)};
    const FileChoice choice = SaveFile(parent, settings);
    const QString& name = choice.name;
    if (name.isEmpty()) {
        return;
    }
    const CsvForm form =
        choice.filter == texts::RussianCsvEntry() ? CsvForm::Russian : CsvForm::Standard;
    if (const auto error = WriteHistoryCsv(observation_, name.toStdString(), form)) {
        ReportError(dialogs_, parent, QString::fromStdString(*error));
    }
}

void MenuCommands::N56Click() {
    QWidget* parent = SaveDialogParent();
    const FileDialogSettings settings{
        texts::ChartDialogTitle(), texts::ChartFilter(), QStringLiteral("png"),
        SaveFolder(QString::fromStdString(world_.SourceDir), QStandardPaths::PicturesLocation)};
    const QString name = SaveFileName(parent, settings);
    if (name.isEmpty()) {
        return;
    }
    // A PNG holds the charts as they are on screen; an SVG draws the same charts as lines.
    ObservationWindow& window = feed_.Observer();
    const QImage shown = window.ChartsPicture();
    ObservationCharts& charts = window.Charts();
    if (const auto cause = WriteChartPicture(
            name, charts.PictureSize(), [&charts](QPainter& painter) { charts.Paint(painter); },
            &shown, texts::WindowTitle())) {
        ReportError(
            dialogs_, parent,
            texts::ChartNotWritten(name) + QStringLiteral(" (") + *cause + QStringLiteral(")"));
    }
}

// The world as it stands, with what it needs to go on exactly and the history and ancestry
// observed so far, through the same seam and the same all-or-nothing write as the planet.
void MenuCommands::N57Click() {
    const FileDialogSettings settings{
        texts::ExperimentDialogTitle(), texts::ExperimentFilter(), QStringLiteral("yelt"),
        SaveFolder(QString::fromStdString(world_.SourceDir), QStandardPaths::DocumentsLocation)};
    const QString name = SaveFileName(&window_, settings);
    if (name.isEmpty()) {
        return;
    }
    std::optional<ObservationRecord> kept;
    if (observation_.Follows(world_)) {
        kept = observation_.Record();
    }
    if (const auto error = SaveExperiment(world_, name.toStdString(), kept ? &*kept : nullptr)) {
        ReportError(dialogs_, &window_, QString::fromStdString(error->Message()));
    }
}

// The lab window, built from the world on screen.
void MenuCommands::N58Click() {
    lab_.ShowWindow();
}

}  // namespace tirhan::ui
