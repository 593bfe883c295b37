#include "ui/observation_body.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/observation_charts.h"
#include "ui/observation_texts.h"
#include "ui/world_view.h"

namespace tirhan::ui {

ObservationBody::ObservationBody(QWidget* world, ObservationCharts* charts, QWidget* panel,
                                 QWidget* parent)
    : QWidget(parent), world_(world), charts_(charts), panel_(panel) {
    setObjectName(QStringLiteral("ObservationBody"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(kSpacing);
    worldColumn_ = new QVBoxLayout;
    worldColumn_->setSpacing(kSpacing);
    world_->setParent(this);
    worldColumn_->addWidget(world_, 1);
    row_->addLayout(worldColumn_, 1);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("ObservationTabs"));
    tabs_->setDocumentMode(true);
    tabs_->setTabPosition(
        QTabWidget::South);  // the charts keep their top edge in every arrangement
    tabs_->setTabBarAutoHide(true);
    tabs_->addTab(charts_, texts::ChartsTab());
    row_->addWidget(tabs_, 0);
    // The panel scrolls where it has less height than it needs, and what changes in it with
    // every tick lays out nothing outside it.
    panelArea_ = new QScrollArea(this);
    panelArea_->setObjectName(QStringLiteral("CreaturePanelArea"));
    panelArea_->setFrameShape(QFrame::NoFrame);
    panelArea_->setWidgetResizable(true);
    panelArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_->setFixedWidth(kPanelWidth);
    panelArea_->setWidget(panel_);
    panelArea_->setFixedWidth(kPanelWidth +
                              panelArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    tabs_->addTab(panelArea_, texts::PanelTab());
    arrangement_ = Arrangement::Folded;
    // What the arrangement weighs is the charts' least width as well as the body's size: where
    // that changes (a control's text, say) the body is arranged again. The panel's height is
    // weighed as it is at a resize only, so that selecting a creature moves nothing.
    charts_->installEventFilter(this);
}

// In two columns, however they stand now.
int ObservationBody::ChartsLeast() const {
    return std::max(charts_->LeastWidth(false), charts_->minimumWidth());
}

QSize ObservationBody::minimumSizeHint() const {
    // Folded: the world at its smallest beside the charts, with the tab bar under them.
    const QSize charts = charts_->minimumSizeHint().expandedTo(charts_->minimumSize());
    const int tabBar = tabs_->tabBar()->sizeHint().height();
    return QSize(WorldView::kLeast.width() + kSpacing + ChartsLeast(),
                 std::max(WorldView::kLeast.height(), charts.height() + tabBar));
}

int ObservationBody::WorldHeight(QSize body) const {
    const int worldWidth = body.width() - ChartsLeast() - kSpacing;
    return static_cast<int>(std::lround(static_cast<double>(worldWidth) *
                                        WorldView::kShown.height() / WorldView::kShown.width()));
}

ObservationBody::Arrangement ObservationBody::ArrangementFor(QSize body) const {
    const int charts = ChartsLeast();
    const int panel = panelArea_->maximumWidth();
    if (body.width() >= kLeastWideWorld + charts + panel + 2 * kSpacing) {
        return Arrangement::Wide;
    }
    const int worldWidth = body.width() - charts - kSpacing;
    const int worldHeight = WorldHeight(body);
    const int panelHeight = panel_->sizeHint().height();
    if (worldWidth >= panel && body.height() - worldHeight - kSpacing >= panelHeight) {
        return Arrangement::Column;
    }
    return Arrangement::Folded;
}

bool ObservationBody::ChartsFoldFor(QSize body) const {
    const int worldWidth = body.width() - ChartsLeast() - kSpacing;
    return ArrangementFor(body) == Arrangement::Folded &&
           worldWidth < kLeastWorldShare * body.width();
}

bool ObservationBody::ChartsFolded() const {
    return charts_->Folded();
}

void ObservationBody::Arrange(QSize body) {
    const Arrangement wanted = ArrangementFor(body);
    const bool fold = ChartsFoldFor(body);
    int chartsWidth = ChartsLeast();
    if (wanted == Arrangement::Wide) {
        const int beside = body.width() - panelArea_->maximumWidth() - 2 * kSpacing;
        chartsWidth = std::max(chartsWidth, static_cast<int>(beside * kWideChartsShare));
    }
    if (fold) {
        // One column, and what the world's picture leaves of the width at the body's height.
        const int worldFits =
            static_cast<int>(std::lround(static_cast<double>(body.height()) *
                                         WorldView::kShown.width() / WorldView::kShown.height()));
        chartsWidth = std::clamp(body.width() - kSpacing - worldFits, charts_->LeastWidth(true),
                                 ChartsLeast());
    }
    tabs_->setFixedWidth(chartsWidth);
    // Under the world, the panel takes what the world's picture leaves of the height.
    world_->setMaximumHeight(wanted == Arrangement::Column ? WorldHeight(body) : QWIDGETSIZE_MAX);
    Rearrange(wanted, fold);
}

bool ObservationBody::PanelWhere(Arrangement wanted) const {
    switch (wanted) {
        case Arrangement::Wide:
            return row_->indexOf(panelArea_) >= 0;
        case Arrangement::Column:
            return worldColumn_->indexOf(panelArea_) >= 0;
        case Arrangement::Folded:
            return tabs_->indexOf(panelArea_) >= 0;
    }
    return false;
}

// Each part is put where the arrangement wants it, whatever was done before: moving a widget can
// lay out and resize the body again before this returns. The tab shown stays in view where only
// the charts fold and it is still a tab; otherwise the charts are.
void ObservationBody::Rearrange(Arrangement wanted, bool fold) {
    const bool moreShown = tabs_->indexOf(charts_->More()) >= 0;
    if (wanted == arrangement_ && PanelWhere(wanted) && fold == charts_->Folded() &&
        fold == moreShown) {
        return;
    }
    QWidget* const current = tabs_->currentWidget();
    const bool moved = wanted != arrangement_;
    arrangement_ = wanted;
    if (const int moreTab = tabs_->indexOf(charts_->More()); moreTab >= 0) {
        tabs_->removeTab(moreTab);
    }
    if (!PanelWhere(wanted)) {
        if (const int panelTab = tabs_->indexOf(panelArea_); panelTab >= 0) {
            tabs_->removeTab(panelTab);
        }
        row_->removeWidget(panelArea_);
        worldColumn_->removeWidget(panelArea_);
        switch (wanted) {
            case Arrangement::Wide:
                row_->addWidget(panelArea_, 0);
                break;
            case Arrangement::Column:
                worldColumn_->addWidget(panelArea_, 1, Qt::AlignLeft);
                break;
            case Arrangement::Folded:
                tabs_->addTab(panelArea_, texts::PanelTab());
                break;
        }
        if (wanted != Arrangement::Folded) {
            panelArea_->show();
        }
    }
    charts_->SetFolded(fold);
    if (fold) {
        tabs_->addTab(charts_->More(), texts::MoreChartsTab());
    } else {
        charts_->More()->hide();
    }
    const bool stays = !moved && current != nullptr && tabs_->indexOf(current) >= 0;
    tabs_->setCurrentWidget(stays ? current : charts_);
}

void ObservationBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeNow();
}

bool ObservationBody::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && !arrangeQueued_) {
        arrangeQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            arrangeQueued_ = false;
            ArrangeNow();
        });
    }
    return QWidget::eventFilter(watched, event);
}

// A resize that comes while the parts are being moved is arranged once the move is done, for the
// size the body has then.
void ObservationBody::ArrangeNow() {
    if (arranging_) {
        again_ = true;
        return;
    }
    arranging_ = true;
    for (int pass = 0; pass < 3; ++pass) {  // bounded, should moving a part keep resizing
        again_ = false;
        Arrange(size());
        if (!again_) {
            break;
        }
    }
    arranging_ = false;
}

}  // namespace tirhan::ui
