// The observation window's panel of the selected creature: its fields, its age, generation and
// children, its line of ancestors as a strip of their colours, and how it ended.
#pragma once

#include <QLabel>
#include <QWidget>
#include <optional>
#include <vector>

#include "observe/observation.h"
#include "sim/world.h"

namespace tirhan::ui {

// A row of colour cells, oldest first; each cell as wide as the row allows (a pixel at least,
// the latest cells kept when even that is too many).
class ColourStrip : public QWidget {
public:
    explicit ColourStrip(QWidget* parent = nullptr);
    void SetColours(std::vector<Word> colours);
    const std::vector<Word>& Colours() const { return colours_; }
    // The index of the cell at x, if any.
    std::optional<std::size_t> CellAt(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;  // a cell's tooltip

private:
    // The first colour drawn and the width of a cell.
    std::size_t FirstShown() const;
    double CellWidth() const;

    std::vector<Word> colours_;
};

class CreaturePanel : public QWidget {
public:
    explicit CreaturePanel(QWidget* parent = nullptr);

    // Shows what `info` says of the creature, with its record from `w` while it lives (`index`);
    // `tick` is the observation's tick, `knownSince` the world's tick when it began (where the
    // lines of ancestors start). The ticks it names are the world's, as the window's: those of
    // the observation counted from `knownSince`. Nothing selected: the hint how to select. Every
    // line wraps or fits within the panel's width.
    void Show(const std::optional<CreatureInfo>& info, std::optional<Word> index, const World& w,
              std::uint64_t tick, std::uint64_t knownSince = 0);

    // The value shown for a field, by its name ("Цвет", "Размер", ...), and the ending line.
    QString Field(const QString& name) const;
    QString Ending() const { return ending_->text(); }
    QString KnownSince() const { return knownSince_->text(); }
    const ColourStrip& Ancestors() const { return *ancestors_; }

private:
    QLabel* AddField(const QString& name);

    QLabel* title_ = nullptr;
    QLabel* hint_ = nullptr;
    QWidget* fields_ = nullptr;
    std::vector<std::pair<QString, QLabel*>> values_;
    QLabel* swatch_ = nullptr;
    QLabel* ancestorsNote_ = nullptr;
    QLabel* knownSince_ = nullptr;
    ColourStrip* ancestors_ = nullptr;
    QLabel* ending_ = nullptr;
};

}  // namespace tirhan::ui
