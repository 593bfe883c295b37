#include "ui/program.h"

#include <QCoreApplication>
#include <QTimer>

#include "sim/simulation.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/observation_feed.h"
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
      dialogs_(std::move(seam)),
      options_(programOptions) {
    form1_ = std::make_unique<TForm1>(world_, scene_, sound_, *dialogs_, observation_, moments_,
                                      options_.ticksPerSecond);
    aboutBox_ = std::make_unique<TAboutBox>();
    form3_ = std::make_unique<TForm3>(world_);
    form2_ = std::make_unique<TForm2>(world_, sound_, *dialogs_, options_.programPath, *form1_,
                                      *aboutBox_);
    travel_ =
        std::make_unique<TimeTravel>(world_, scene_, observation_, moments_, *form1_, *form3_);
    feed_ = std::make_unique<ObservationFeed>(world_, observation_, moments_, *form1_, *travel_);
    bars_ = std::make_unique<SettingBars>(world_, *dialogs_, *form1_);
    commands_ = std::make_unique<MenuCommands>(world_, scene_, *dialogs_, observation_, *form1_,
                                               *bars_, *feed_, *form2_, *aboutBox_, *form3_);
    form2_->FormCreate();
    form1_->FormCreate(options_.planetFile);
    leave_ = [] { QCoreApplication::exit(0); };
    QObject::connect(form2_.get(), &TForm2::closed, form2_.get(), [this] { End(); });
}

Program::~Program() {
    // The simulation window's timer must not fire into windows that are going away.
    if (form1_) {
        form1_->Timer1().setInterval(0);
    }
}

void Program::End() {
    form1_->Timer1().setInterval(0);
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
