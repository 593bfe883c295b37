#include "ui/window_places.h"

#include <algorithm>
#include <array>

namespace tirhan::ui {

namespace {

// The free room on each side of `world` within `area`, with where a window of some size goes in
// it: against `world`, centred on it along that side.
struct Room {
    QRect rect;
    enum Side { Right, Left, Below, Above } side;
};

std::array<Room, 4> RoomsAround(const QRect& area, const QRect& world) {
    return {{
        {QRect(QPoint(world.right() + 1, area.top()), area.bottomRight()), Room::Right},
        {QRect(area.topLeft(), QPoint(world.left() - 1, area.bottom())), Room::Left},
        {QRect(QPoint(area.left(), world.bottom() + 1), area.bottomRight()), Room::Below},
        {QRect(area.topLeft(), QPoint(area.right(), world.top() - 1)), Room::Above},
    }};
}

int Clamped(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}

QRect PlaceIn(const Room& room, const QRect& world, const QSize& size) {
    const QRect& r = room.rect;
    const int x =
        Clamped(world.center().x() - size.width() / 2, r.left(), r.right() + 1 - size.width());
    const int y =
        Clamped(world.center().y() - size.height() / 2, r.top(), r.bottom() + 1 - size.height());
    switch (room.side) {
        case Room::Right:
            return QRect(QPoint(r.left(), y), size);
        case Room::Left:
            return QRect(QPoint(r.right() + 1 - size.width(), y), size);
        case Room::Below:
            return QRect(QPoint(x, r.top()), size);
        case Room::Above:
            break;
    }
    return QRect(QPoint(x, r.bottom() + 1 - size.height()), size);
}

// The largest room beside `world` that holds `least`, if any.
std::optional<Room> RoomBeside(const QRect& area, const QRect& world, const QSize& least) {
    std::optional<Room> best;
    for (const Room& room : RoomsAround(area, world)) {
        const QRect& r = room.rect;
        if (r.width() < least.width() || r.height() < least.height()) {
            continue;
        }
        const auto size = [](const QRect& q) { return qint64{q.width()} * q.height(); };
        if (!best || size(r) > size(best->rect)) {
            best = room;
        }
    }
    return best;
}

}  // namespace

FirstPlaces FirstPlace(const QRect& area, const QRect& world, const QSize& least,
                       const QSize& wanted, int menuClearance) {
    FirstPlaces places;
    const QSize fitting = wanted.expandedTo(least).boundedTo(area.size());
    // Beside the simulation window where it stands; else beside it moved to an edge of the area,
    // when the area holds the two side by side or one above the other.
    QRect world2 = world;
    std::optional<Room> room = RoomBeside(area, world, least);
    if (!room && world.width() + least.width() <= area.width() &&
        std::max(world.height(), least.height()) <= area.height()) {
        world2.moveLeft(area.left());
        world2.moveTop(Clamped(world.top(), area.top(), area.bottom() + 1 - world.height()));
        room = RoomBeside(area, world2, least);
    }
    if (!room && world.height() + least.height() <= area.height() &&
        std::max(world.width(), least.width()) <= area.width()) {
        world2 = world;
        world2.moveTop(area.top());
        world2.moveLeft(Clamped(world.left(), area.left(), area.right() + 1 - world.width()));
        room = RoomBeside(area, world2, least);
    }
    if (room) {
        places.observation = PlaceIn(*room, world2, fitting.boundedTo(room->rect.size()));
        places.beside = true;
        if (world2.topLeft() != world.topLeft()) {
            places.world = world2.topLeft();
        }
        return places;
    }
    // Over the world, at the bottom right of the area, below the simulation window's menu bar
    // when it can be.
    QSize size = fitting;
    const int belowMenu = area.bottom() + 1 - (world.top() + menuClearance);
    if (size.height() > belowMenu && belowMenu >= least.height()) {
        size.setHeight(belowMenu);
    }
    places.observation =
        QRect(QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height()), size);
    return places;
}

}  // namespace tirhan::ui
