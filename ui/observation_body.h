// The body of the observation window: the world, the charts and the creature panel (in an area of
// its own that scrolls where it lacks the height), arranged by the room there is. The charts keep
// their own smallest width (more in a wide body) and the world takes the rest beside them. The
// creature panel goes beside the charts when the body is wide, under the world when that leaves the
// world its height, and otherwise folds into a tab behind the charts ("Графики", "Чудик"). Folded,
// where two columns of charts would leave the world too little of the width, the charts go to one
// column and those that fold with it to a tab of their own ("Ещё графики").
//
// Owns: the layout and the tabs. Touches: nothing else (the three parts are given).
#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

namespace tirhan::ui {

class ObservationCharts;

class ObservationBody : public QWidget {
public:
    enum class Arrangement {
        Wide,    // world, charts, panel side by side
        Column,  // the panel under the world, the charts beside
        Folded,  // the panel in a tab behind the charts
    };
    static constexpr int kPanelWidth = 310;
    static constexpr int kSpacing = 6;
    // A wide body gives the world at least this width beside the charts and the panel.
    static constexpr int kLeastWideWorld = 480;
    // A wide body gives the charts this share of the room beside the panel (at least their own
    // smallest width).
    static constexpr double kWideChartsShare = 0.42;
    // A folded body whose world would have less than this share of the width beside two
    // columns of charts shows them in one.
    static constexpr double kLeastWorldShare = 0.45;

    // The parts become the body's children.
    ObservationBody(QWidget* world, ObservationCharts* charts, QWidget* panel, QWidget* parent);

    Arrangement Current() const { return arrangement_; }
    // The arrangement of a body of this size, and whether its charts stand in one column.
    Arrangement ArrangementFor(QSize body) const;
    bool ChartsFoldFor(QSize body) const;
    bool ChartsFolded() const;
    QTabWidget* Tabs() const { return tabs_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangeNow();
    void Arrange(QSize body);
    void Rearrange(Arrangement wanted, bool fold);
    // Whether the panel stands where this arrangement puts it.
    bool PanelWhere(Arrangement wanted) const;
    int ChartsLeast() const;
    // The world's height at the width it has beside the charts at their smallest.
    int WorldHeight(QSize body) const;

    QWidget* world_;
    ObservationCharts* charts_;
    QWidget* panel_;
    QScrollArea* panelArea_ = nullptr;  // the panel, scrolled where it lacks the height
    QTabWidget* tabs_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QVBoxLayout* worldColumn_ = nullptr;
    Arrangement arrangement_ = Arrangement::Folded;
    bool arranging_ = false;      // inside resizeEvent's arranging
    bool again_ = false;          // resized again meanwhile
    bool arrangeQueued_ = false;  // the charts' least width changed; arranged once events are done
};

}  // namespace tirhan::ui
