// Going back in time: the simulation window puts the world back to a kept moment of the run.
#include <QApplication>

#include "observe/observation.h"
#include "observe/snapshot_store.h"
#include "ui/curve_dialog.h"
#include "ui/main_window.h"
#include "ui/observation_window.h"
#include "ui/program.h"

namespace tirhan::ui {

bool TForm1::CanReturn() const {
    return !program_.world.Stepping && !inNotice_ && QApplication::activeModalWidget() == nullptr &&
           program_.moments.Count() > 0;
}

// What stays as it is: the pause and the pace (the user's own switches; they decide when ticks
// come, never what they do), the asset folder, the windows and their places, a setting bar the
// user has open (its value goes to the world when the user finishes it, as any command). The
// survival-curve dialog, when open, shows the curve of the moment returned to.
std::optional<std::uint64_t> TForm1::ReturnTo(std::uint64_t tick) {
    if (!CanReturn()) {
        return std::nullopt;
    }
    World& w = program_.world;
    Observation& o = program_.observation;
    const auto moment = program_.moments.MomentAtOrBefore(tick);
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

    const auto returned = program_.moments.ReturnTo(tick, w, o);
    w.SourceDir = sourceDir;
    abandoned_ = std::move(branch);

    o.ClearSelection();
    if (selected) {
        if (const auto index = o.IndexOf(selected->id)) {
            o.Select(w, *index);
        }
    }
    timer1_->setInterval(returned->runState);
    SyncMarks();
    if (w.Menu.N19 != day) {
        for (const std::string& error :
             program_.scene.LoadDaytimePictures(w.SourceDir, w.Menu.N19)) {
            ReportLater(QString::fromStdString(error));
        }
    }
    if (program_.Form3 && program_.Form3->isVisible()) {
        program_.Form3->FormShow();
    }
    ComposeStill();
    if (observer_) {
        observer_->Refresh();
    }
    return moment;
}

}  // namespace tirhan::ui
