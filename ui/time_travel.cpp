#include "ui/time_travel.h"

#include <QApplication>

#include "ui/curve_dialog.h"
#include "ui/main_window.h"

namespace tirhan::ui {

TimeTravel::TimeTravel(World& world, Scene& scene, Observation& observation, RunMoments& moments,
                       TForm1& window, TForm3& curveDialog)
    : world_(world),
      scene_(scene),
      observation_(observation),
      moments_(moments),
      window_(window),
      curveDialog_(curveDialog) {
    connect(&window_, &TForm1::historyStarted, this, [this] { abandoned_ = {}; });
}

bool TimeTravel::CanReturn() const {
    return !world_.Stepping && !window_.InNotice() &&
           QApplication::activeModalWidget() == nullptr && moments_.Count() > 0;
}

// What stays as it is: the pause and the pace (the user's own switches; they decide when ticks
// come, never what they do), the asset folder, the windows and their places, a setting bar the
// user has open (its value goes to the world when the user finishes it, as any command). The
// survival-curve dialog, when open, shows the curve of the moment returned to.
std::optional<std::uint64_t> TimeTravel::ReturnTo(std::uint64_t tick) {
    if (!CanReturn()) {
        return std::nullopt;
    }
    World& w = world_;
    Observation& o = observation_;
    const auto moment = moments_.MomentAtOrBefore(tick);
    if (!moment) {
        return std::nullopt;
    }
    const auto selected = o.Selected();
    // The branch left behind, when the return leaves anything behind.
    Branch branch;
    if (!o.History().empty() && o.History().back().tick > *moment) {
        branch = {o.History(), *moment};
    }
    const bool day = w.Menu.N19;
    const std::string sourceDir = w.SourceDir;

    const auto back = moments_.ReturnTo(tick, w, o);
    w.SourceDir = sourceDir;
    abandoned_ = std::move(branch);

    o.ClearSelection();
    if (selected) {
        if (const auto index = o.IndexOf(selected->id)) {
            o.Select(w, *index);
        }
    }
    window_.Timer1().setInterval(back->runState);
    window_.SyncMarks();
    if (w.Menu.N19 != day) {
        for (const std::string& error : scene_.LoadDaytimePictures(w.SourceDir, w.Menu.N19)) {
            window_.ReportLater(QString::fromStdString(error));
        }
    }
    if (curveDialog_.isVisible()) {
        curveDialog_.FormShow();
    }
    window_.ComposeStill();
    emit returned();
    return moment;
}

}  // namespace tirhan::ui
