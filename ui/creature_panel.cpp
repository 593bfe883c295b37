/*
 * Shows one creature as named text fields, with a strip of coloured cells for its ancestors. The
 * widgets are created once in the constructor, and Show then refills or hides them on each call.
 * The names in values_ tie the two together: Show writes a field by its name and Field reads it
 * back from the label. In the strip, painting and tooltips both go through CellWidth and
 * FirstShown, so the cell under the mouse is the one drawn there.
 */
#include "ui/creature_panel.h"

#include <QFormLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "scene/palette.h"
#include "sim/simulation.h"
#include "ui/observation_texts.h"
#include "ui/platform.h"

namespace tirhan::ui {

namespace {

constexpr double kLargestCell = 24;

QPixmap Swatch(Word colour) {
    QPixmap swatch(22, 14);
    swatch.fill(QColor(DiscFill(colour)));
    QPainter painter(&swatch);
    // A pen two pixels wide reaches one pixel to each side of its line, so a 20 by 12 rectangle at
    // (1, 1) puts the outline exactly along the edges of the 22 by 14 pixmap.
    painter.setPen(QPen(QColor(DiscOutline(colour)), 2));
    painter.drawRect(QRectF(1, 1, 20, 12));
    return swatch;
}

QString Decimal(Extended value) {
    return ProgramLocale().toString(static_cast<double>(value), 'f', 2);
}

}  // namespace

ColourStrip::ColourStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AncestorStrip"));
    setMinimumHeight(22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// An unchanged list returns early, so repeated calls to Show cause no needless repaint.
void ColourStrip::SetColours(std::vector<Word> colours) {
    if (colours == colours_) {
        return;
    }
    colours_ = std::move(colours);
    update();
}

// In a strip 220 wide, 5 colours would get 44 pixels each and are held to 24, 40 colours get 5.5,
// and 1000 are held to 1. No colours give 0, which avoids the division and tells CellAt that there
// is nothing to hit.
double ColourStrip::CellWidth() const {
    if (colours_.empty()) {
        return 0;
    }
    return std::clamp(static_cast<double>(width()) / static_cast<double>(colours_.size()), 1.0,
                      kLargestCell);
}

std::size_t ColourStrip::FirstShown() const {
    // At least one pixel is assumed, so the conversion to an unsigned type never sees a negative
    // width. With 1000 colours in 220 pixels the first 780 are skipped.
    const auto fits = static_cast<std::size_t>(std::max(1, width()));
    return colours_.size() > fits ? colours_.size() - fits : 0;
}

// The result indexes the whole list, not just the visible part: with 1000 colours in 220 pixels, x
// = 10 gives 780 + 10 = 790. A position right of the last cell gives nothing, as x = 130 does with
// 5 cells of 24.
std::optional<std::size_t> ColourStrip::CellAt(int x) const {
    const double cell = CellWidth();
    if (cell <= 0 || x < 0) {
        return std::nullopt;
    }
    const std::size_t k = FirstShown() + static_cast<std::size_t>(x / cell);
    return k < colours_.size() ? std::optional<std::size_t>(k) : std::nullopt;
}

void ColourStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double cell = CellWidth();
    const std::size_t first = FirstShown();
    for (std::size_t k = first; k < colours_.size(); ++k) {
        const QRectF box(static_cast<double>(k - first) * cell, 0, cell, height());
        painter.fillRect(box, QColor(DiscFill(colours_[k])));
        // Narrower cells get no outline, which would cover much of their fill. The half-pixel
        // inset keeps the line within its own cell.
        if (cell >= 6) {
            painter.setPen(QColor(DiscOutline(colours_[k])));
            painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

bool ColourStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto k = CellAt(help->pos().x())) {
            QToolTip::showText(help->globalPos(), texts::AncestorTip(*k, colours_[*k]), this);
        } else {
            // Hides a tip left over from a cell once the mouse rests beside the cells.
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

CreaturePanel::CreaturePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CreaturePanel"));
    auto* column = new QVBoxLayout(this);
    title_ = new QLabel(texts::PanelTitle(), this);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title_->setFont(bold);
    title_->setWordWrap(true);
    column->addWidget(title_);
    hint_ = new QLabel(texts::NoneSelected(), this);
    hint_->setWordWrap(true);
    column->addWidget(hint_);

    fields_ = new QWidget(this);
    auto* form = new QFormLayout(fields_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);  // a long value goes below its name
    auto* colourRow = new QWidget(fields_);
    auto* colourLayout = new QHBoxLayout(colourRow);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    swatch_ = new QLabel(colourRow);
    auto* colourValue = new QLabel(colourRow);
    colourLayout->addWidget(swatch_);
    colourLayout->addWidget(colourValue, 1);
    form->addRow(texts::ColourField(), colourRow);
    // Registered by hand because this row's form widget holds both the swatch and the number; in
    // the rows below the value label is itself the form widget. The name must come from the same
    // text function that Show uses.
    values_.push_back({texts::ColourField(), colourValue});
    for (const QString& name :
         {texts::SizeField(), texts::HungerField(), texts::VelocityField(), texts::DangerField(),
          texts::EatenField(), texts::AgeField(), texts::GenerationField(), texts::ChildrenField(),
          texts::MealsField()}) {
        auto* value = new QLabel(fields_);
        value->setWordWrap(true);
        form->addRow(name, value);
        values_.push_back({name, value});
    }
    column->addWidget(fields_);

    ancestorsNote_ = new QLabel(texts::AncestorsField(), this);
    ancestorsNote_->setWordWrap(true);
    column->addWidget(ancestorsNote_);
    ancestors_ = new ColourStrip(this);
    column->addWidget(ancestors_);
    ending_ = new QLabel(this);
    ending_->setObjectName(QStringLiteral("CreatureEnding"));
    ending_->setWordWrap(true);
    column->addWidget(ending_);
    knownSince_ = new QLabel(texts::KnownSince(0), this);
    knownSince_->setObjectName(QStringLiteral("KnownSince"));
    knownSince_->setWordWrap(true);
    column->addWidget(knownSince_);
    column->addStretch(1);

    // Starts with nothing selected. Show returns in that case before it reads the world, so an
    // empty one will do.
    Show(std::nullopt, std::nullopt, World{}, 0);
}

// The name is the displayed one; an unknown name gives an empty string.
QString CreaturePanel::Field(const QString& name) const {
    for (const auto& [field, label] : values_) {
        if (field == name) {
            return label->text();
        }
    }
    return {};
}

void CreaturePanel::Show(const std::optional<CreatureInfo>& info, std::optional<Word> index,
                         const World& w, std::uint64_t tick, std::uint64_t knownSince) {
    // Done before the selection is looked at, since this line stays visible when no creature is
    // selected.
    if (const QString since = texts::KnownSince(knownSince); knownSince_->text() != since) {
        knownSince_->setText(since);
    }
    hint_->setVisible(!info);
    fields_->setVisible(info.has_value());
    ancestorsNote_->setVisible(info.has_value());
    ancestors_->setVisible(info.has_value());
    ending_->setVisible(info.has_value());
    // The hidden field labels keep their texts, so Field still returns the previous creature's
    // values after the selection is cleared.
    if (!info) {
        title_->setText(texts::PanelTitle());
        ancestors_->SetColours({});
        return;
    }
    title_->setText(texts::CreatureNumber(info->id));
    // Sets a label only when its text differs. A name missing from values_ is ignored without a
    // sign, so a new field has to be added in the constructor too.
    auto set = [this](const QString& name, const QString& text) {
        for (auto& [field, label] : values_) {
            if (field == name && label->text() != text) {
                label->setText(text);
            }
        }
    };
    // The index is tested for presence before it is dereferenced, and against the count before it
    // is used on Creatures.
    const bool living = info->alive && index && *index < w.CreatureCount;
    if (living) {
        const Creature& c = w.Creatures[*index];
        swatch_->setPixmap(Swatch(c.Color));
        set(texts::ColourField(), QString::number(c.Color));
        set(texts::SizeField(), texts::SizeValue(c.Size, w.MaxSize));
        set(texts::HungerField(), texts::HungerValue(c.HungerClock, w.StarveTime));
        set(texts::VelocityField(), texts::VelocityValue(Decimal(c.VX), Decimal(c.VY)));
        set(texts::DangerField(),
            c.Y > 459 - static_cast<int>(w.MaxSize) ? texts::Yes() : texts::No());
        set(texts::EatenField(), c.EatenFrame != 0 ? texts::Yes() : texts::No());
    }
    // Age stops at death: born at tick 120 and observed at 500 gives 380, but with a death at 300
    // it stays 180. Both ticks count from the start of the observation, so knownSince is not
    // added.
    const std::uint64_t end = info->alive ? tick : info->deathTick;
    set(texts::AgeField(), texts::AgeValue(end - info->bornTick, info->generation == 0));
    set(texts::GenerationField(), texts::GenerationValue(info->generation));
    set(texts::ChildrenField(), QString::number(info->children));
    set(texts::MealsField(), QString::number(info->meals));
    ancestorsNote_->setText(info->ancestorColours.empty()
                                ? texts::AncestorsField() + ' ' + texts::NoAncestors()
                                : texts::AncestorsField());
    ancestors_->SetColours(info->ancestorColours);
    // Death ticks are turned into the world's count here: an observation begun at 1000 and a death
    // at 300 show 1300. A cause other than Eaten is worded as starvation.
    if (info->alive) {
        ending_->setText(texts::Alive());
    } else if (info->cause == DeathCause::Eaten) {
        ending_->setText(texts::DiedEaten(knownSince + info->deathTick));
    } else {
        ending_->setText(texts::DiedStarved(knownSince + info->deathTick));
    }
}

}  // namespace tirhan::ui
