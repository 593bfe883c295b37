/*
 * Builds every part of the program in dependency order, puts the kept choices back, and takes the
 * program down again when the start dialog closes. The constructor first makes the objects that
 * are handed references to earlier ones, then connects them, and only then runs the two FormCreate
 * steps. Closing the start dialog leads to End, which stops the timer, stores the choices and
 * calls the leave step. The destructor stops the timer and stores the choices again, so a program
 * destroyed without End keeps them too.
 */
#include "ui/program.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "sim/simulation.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/lab_window.h"
#include "ui/language.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/observation_feed.h"
#include "ui/observation_window.h"
#include "ui/remembered.h"
#include "ui/setting_bars.h"
#include "ui/start_dialog.h"
#include "ui/time_travel.h"

namespace tirhan::ui {

Program::Program(const ProgramOptions& programOptions, std::unique_ptr<Dialogs> seam,
                 std::unique_ptr<CuePlayer> player)
    : world_(ProgramStartWorld()),
      sound_(std::move(player),
             [this](const std::string& error) {
                 // A player failure in the middle of a run (start-up reports nothing: sound is
                 // then simply unavailable), shown once the current tick is over, so that nothing
                 // the simulation does waits for the box.
                 QTimer::singleShot(0, &deferred_, [this, text = QString::fromStdString(error)] {
                     ReportError(*dialogs_, form1_.get(), text);
                 });
             }),
      remembered_(std::make_unique<Remembered>(programOptions.settingsFile)),
      dialogs_(remembered_->Active()
                   ? RememberFolders(std::move(seam), *remembered_,
                                     [this] {
                                         // Read afresh at each call, not when the seam is built:
                                         // options_ is initialised after dialogs_, and SourceDir
                                         // is worked out later, by the start dialog's FormCreate.
                                         QStringList own{QString::fromStdString(world_.SourceDir)};
                                         if (!options_.programPath.isEmpty()) {
                                             own.push_back(
                                                 QFileInfo(options_.programPath).absolutePath());
                                         }
                                         return own;
                                     })
                   : std::move(seam)),
      options_(programOptions) {
    // A pace of 0 is a real choice, so paceGiven decides and not the number: 0 from the command
    // line wins over a kept pace, while the default 64 gives way to it.
    const int pace = options_.paceGiven ? options_.ticksPerSecond
                                        : remembered_->Pace().value_or(options_.ticksPerSecond);
    form1_ =
        std::make_unique<TForm1>(world_, scene_, sound_, *dialogs_, observation_, moments_, pace);
    aboutBox_ = std::make_unique<TAboutBox>();
    form3_ = std::make_unique<TForm3>(world_);
    lab_ = std::make_unique<LabWindow>(world_, *dialogs_, *form1_, *form3_);
    form2_ = std::make_unique<TForm2>(world_, sound_, *dialogs_, options_.programPath, *form1_,
                                      *aboutBox_);
    travel_ =
        std::make_unique<TimeTravel>(world_, scene_, observation_, moments_, *form1_, *form3_);
    feed_ = std::make_unique<ObservationFeed>(world_, observation_, moments_, *form1_, *travel_);
    bars_ = std::make_unique<SettingBars>(world_, *dialogs_, *form1_);
    commands_ = std::make_unique<MenuCommands>(world_, scene_, *dialogs_, observation_, *form1_,
                                               *bars_, *feed_, *form2_, *aboutBox_, *form3_, *lab_);
    commands_->SetLanguageKeeper(
        [file = options_.settingsFile](Language language) { KeepLanguage(file, language); });
    // Has to follow the making of form1_, whose timer already runs at the chosen pace; that pace
    // becomes the one later changes are compared with.
    remembered_->WatchPace(form1_->Timer1());
    // Before FormCreate, which may open a planet file, so the stop conditions are already in place
    // for that world.
    remembered_->RestoreStops(form1_->Stops());
    QObject::connect(
        feed_.get(), &ObservationFeed::observerCreated, &deferred_,
        [this](ObservationWindow& window) { remembered_->Attach(window, form1_->Stops()); });
    form2_->FormCreate();
    form1_->FormCreate(options_.planetFile);
    // Sound as the user left it, where it can be played (start-up has found that out); each
    // switch of "Озвучка" by the user is kept, after the menu's command has made it.
    QAction* soundItem = form1_->Item(QStringLiteral("N15"));
    // With nothing kept, sound stays as start-up left it.
    if (remembered_->Sound().value_or(false) && soundItem->isEnabled()) {
        world_.SoundOn = 1;
        world_.Menu.N15 = true;
        form1_->SyncMarks();
    }
    // Qt emits triggered when an item is activated, not on setChecked, so bringing the marks into
    // line with the world writes nothing.
    QObject::connect(soundItem, &QAction::triggered, &deferred_,
                     [this] { remembered_->KeepSound(world_.Menu.N15); });
    leave_ = [] { QCoreApplication::exit(0); };
    QObject::connect(form2_.get(), &TForm2::closed, form2_.get(), [this] { End(); });
}

Program::~Program() {
    // The simulation window's timer must not fire into windows that are going away.
    if (form1_) {
        form1_->Timer1().setInterval(0);
    }
    // After End this stores the choices a second time, which only overwrites them. It must happen
    // in the destructor's body, while the windows it reads still exist.
    KeepChoices();
}

void Program::KeepChoices() {
    if (!remembered_->Active()) {
        return;
    }
    // A hidden window is passed over here because Remembered::eventFilter kept its place when it
    // was put away.
    if (feed_ && feed_->ObserverCreated() && feed_->Observer().isVisible()) {
        remembered_->KeepPlace(feed_->Observer());
    }
    if (form1_) {
        remembered_->KeepStops(form1_->Stops());
    }
    remembered_->Write();
}

void Program::End() {
    // Stopped first, so no new tick starts while the choices are being written.
    form1_->Timer1().setInterval(0);
    KeepChoices();
    if (leave_) {
        leave_();
    }
}

void Program::Start() {
    if (!form1_->OpenedPlanetAtStart()) {
        form2_->show();
    }
}

}  // namespace tirhan::ui
