// Where the observation window first opens, when it has no place of its own yet: wholly within
// the screen's free area; beside the simulation window where the area has room for both (the
// simulation window, which cannot be moved by hand, moves aside when that makes the room), and
// otherwise over it, since the observation window shows the world itself. Sizes and places are
// those of the windows' frames.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace tirhan::ui {

struct FirstPlaces {
    QRect observation;  // the observation window's frame
    std::optional<QPoint>
        world;            // where the simulation window moves first (its top left), if it must
    bool beside = false;  // the two do not overlap
};

// `area`: the screen's free area; `world`: the simulation window's frame; `least` and `wanted`:
// the observation window's smallest and wished-for frame sizes. Over the world, the observation
// window keeps `menuClearance` pixels of the simulation window's top (its menu bar) uncovered
// when that leaves it at least its smallest height.
FirstPlaces FirstPlace(const QRect& area, const QRect& world, const QSize& least,
                       const QSize& wanted, int menuClearance);

}  // namespace tirhan::ui
