// A menu whose items may show another of their keys than the first: an action with the property
// "shownKey" (a QKeySequence) shows that key beside its caption. The first key stays the one that
// the feeding box leaves to the menu.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStyleOptionMenuItem>

namespace tirhan::ui {

class KeyMenu : public QMenu {
public:
    using QMenu::QMenu;

    static constexpr const char* kShownKey = "shownKey";

    // The option the item of `action` is drawn with.
    QStyleOptionMenuItem ItemOption(const QAction* action) const {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option;
    }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        const QVariant shown = action->property(kShownKey);
        if (!shown.isValid()) {
            return;
        }
        const qsizetype tab = option->text.indexOf(u'\t');
        const QString caption = tab < 0 ? option->text : option->text.left(tab);
        option->text =
            caption + u'\t' + shown.value<QKeySequence>().toString(QKeySequence::NativeText);
    }
};

}  // namespace tirhan::ui
