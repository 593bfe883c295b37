#include "ui/program.h"

#include <QCoreApplication>
#include <QTimer>

#include "sim/simulation.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/main_window.h"
#include "ui/start_dialog.h"

namespace tirhan::ui {

Program::Program(const ProgramOptions& programOptions, std::unique_ptr<Dialogs> seam,
                 std::unique_ptr<CuePlayer> player)
    : world(ProgramStartWorld()),
      sound(std::move(player),
            [this](const std::string& error) {
                // A player failure in the middle of a run (start-up reports nothing: sound is
                // then simply unavailable), shown once the current tick is over, so that nothing
                // the simulation does waits for the box.
                QTimer::singleShot(0, [this, text = QString::fromStdString(error)] {
                    ReportError(*dialogs, Form1.get(), text);
                });
            }),
      dialogs(std::move(seam)),
      options(programOptions) {
    Form2 = std::make_unique<TForm2>(*this);
    Form2->FormCreate();
    Form1 = std::make_unique<TForm1>(*this);
    Form1->FormCreate();
    AboutBox = std::make_unique<TAboutBox>();
    Form3 = std::make_unique<TForm3>(*this);
    leave = [] { QCoreApplication::exit(0); };
    QObject::connect(Form2.get(), &TForm2::closed, Form2.get(), [this] { End(); });
}

Program::~Program() {
    // The simulation window's timer must not fire into windows that are going away.
    if (Form1) {
        Form1->Timer1().setInterval(0);
    }
}

void Program::End() {
    Form1->Timer1().setInterval(0);
    if (leave) {
        leave();
    }
}

void Program::Start() {
    if (!Form1->OpenedPlanetAtStart()) {
        Form2->show();
    }
}

}  // namespace tirhan::ui
