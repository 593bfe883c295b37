// The simulation window's widgets: the menus with their items (captions, shortcuts, check marks;
// what each item does is the menu's, ui/main_menu.cpp), the paint box, the setting bars with their
// labels and buttons, the feeding box and the palette button; and the check marks that follow
// the world and the timer.
#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

#include "scene/translate.h"
#include "sim/words.h"
#include "ui/key_menu.h"
#include "ui/main_window.h"
#include "ui/paint_box.h"

namespace tirhan::ui {

namespace {

// The speed items in the order of kSpeeds.
constexpr const char* kSpeedItems[] = {"N47", "N48", "N49", "N50", "N51", "N52", "N53"};

}  // namespace

// Builds the whole menu bar and the scene's pop-up menu from the local helpers below. Each item,
// separator and submenu lands in items_ under its object name, and that name is how SyncMarks,
// SyncObservationMarks and IsMenuShortcut reach it later. Renaming an item here therefore means
// renaming it in SyncMarks and kSpeedItems too. It must run before CreateControls, which hands
// popupMenu1_ to the paint box.
void TForm1::CreateMenu() {
    struct Entry {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        int check;  // -1: no check mark; 0 or 1: checkable, its start state
    };
    // The caption is looked up at run time in the context "Menu". QT_TRANSLATE_NOOP at the call
    // sites only marks the literal for extraction and yields it unchanged, so both must name the
    // same context or the translation is not found.
    auto add = [this](QMenu* menu, const Entry& e) -> QAction* {
        QAction* action = menu->addAction(Tr("Menu", e.caption));
        action->setObjectName(QString::fromLatin1(e.name));
        action->setShortcut(e.shortcut);
        if (e.check >= 0) {
            action->setCheckable(true);
            action->setChecked(e.check == 1);
        }
        items_.insert(action->objectName(), action);
        return action;
    };
    // Separators are actions as well and are registered like items. They carry no shortcut, so
    // IsMenuShortcut passes over them.
    auto separator = [this](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        items_.insert(action->objectName(), action);
    };
    // The menu and its menuAction share one object name, but items_ keeps the action: enabling,
    // hiding or renaming a submenu as an entry of its parent goes through that action.
    auto submenu = [this](QMenu* parent, const char* name, const char* caption) {
        QMenu* menu = parent->addMenu(Tr("Menu", caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        items_.insert(QString::fromLatin1(name), menu->menuAction());
        return menu;
    };

    QMenu* n1 = menuBar()->addMenu(Tr("MainWindow", "Действия"));
    n1->setObjectName(QStringLiteral("N1"));
    n1->menuAction()->setObjectName(QStringLiteral("N1"));
    items_.insert(QStringLiteral("N1"), n1->menuAction());

    QMenu* n4 = submenu(n1, "N4", QT_TRANSLATE_NOOP("Menu", "Кормежка"));
    add(n4, {"N8", QT_TRANSLATE_NOOP("Menu", "Очистить дно то корма"), QKeySequence("Ctrl+C"), -1});
    add(n4,
        {"N9", QT_TRANSLATE_NOOP("Menu", "Скорость роста корма..."), QKeySequence("Ctrl+G"), -1});
    add(n4, {"N10", QT_TRANSLATE_NOOP("Menu", "Покормить Чудиков..."), QKeySequence("Ctrl+F"), -1});
    add(n4, {"N21", QT_TRANSLATE_NOOP("Menu", "Корм не растёт"), QKeySequence("Ctrl+I"), 0});

    QMenu* n18 = submenu(n1, "N18", QT_TRANSLATE_NOOP("Menu", "Время суток"));
    // "N19" and "N20" sit in no QActionGroup, so Qt does not keep them exclusive. They agree
    // because their start states are opposite (0 and 1) and SyncMarks later writes both from the
    // world's marks.
    add(n18, {"N19", QT_TRANSLATE_NOOP("Menu", "День"), QKeySequence("Ctrl+D"), 0});
    add(n18, {"N20", QT_TRANSLATE_NOOP("Menu", "Ночь"), QKeySequence("Ctrl+N"), 1});
    add(n18, {"N22", QT_TRANSLATE_NOOP("Menu", "Менять сутки автоматически"),
              QKeySequence("Ctrl+A"), 1});

    QMenu* n24 = submenu(n1, "N24", QT_TRANSLATE_NOOP("Menu", "Чудища"));
    add(n24, {"N25", QT_TRANSLATE_NOOP("Menu", "Аппетит Чудищ..."), QKeySequence("Ctrl+F2"), -1});
    add(n24,
        {"N23", QT_TRANSLATE_NOOP("Menu", "Чудища не хочтят есть"), QKeySequence("Ctrl+F3"), 0});

    QMenu* n26 = submenu(n1, "N26", QT_TRANSLATE_NOOP("Menu", "Чудики"));
    add(n26,
        {"N27", QT_TRANSLATE_NOOP("Menu", "Аппетит Чудиков..."), QKeySequence("Shift+F2"), -1});
    add(n26,
        {"N28", QT_TRANSLATE_NOOP("Menu", "Чудики не хотят есть"), QKeySequence("Shift+F3"), 0});
    add(n26,
        {"N34", QT_TRANSLATE_NOOP("Menu", "Строго половинное деление"), QKeySequence("Ctrl+E"), 0});
    add(n26, {"N35", QT_TRANSLATE_NOOP("Menu", "Настройка амплитуды мутации..."),
              QKeySequence("Ctrl+Y"), -1});
    add(n26, {"N36", QT_TRANSLATE_NOOP("Menu", "Сообщить чудикам скорость"), QKeySequence("Ctrl+L"),
              -1});
    add(n26, {"N37", QT_TRANSLATE_NOOP("Menu", "Настройка времени голодания..."),
              QKeySequence("Ctrl+B"), -1});
    add(n26,
        {"N39", QT_TRANSLATE_NOOP("Menu", "Интенсивность тирхана..."), QKeySequence("Ctrl+M"), -1});

    QMenu* n29 = submenu(n1, "N29", QT_TRANSLATE_NOOP("Menu", "Другие"));
    n29->setToolTipsVisible(true);  // a greyed "Озвучка" says why
    add(n29, {"N3", QT_TRANSLATE_NOOP("Menu", "Перезапуск"), QKeySequence("Ctrl+R"), -1});
    add(n29,
        {"N5", QT_TRANSLATE_NOOP("Menu", "Показывать подводный мир"), QKeySequence("Ctrl+W"), 0});
    add(n29, {"N15", QT_TRANSLATE_NOOP("Menu", "Озвучка"), QKeySequence("Ctrl+P"), 0});
    add(n29, {"N30", QT_TRANSLATE_NOOP("Menu", "Показывать Чудищ"), QKeySequence("Ctrl+U"), 1});
    add(n29,
        {"N38", QT_TRANSLATE_NOOP("Menu", "Посмотреть гамму чудиков"), QKeySequence("Ctrl+Z"), -1});
    add(n29, {"N40", QT_TRANSLATE_NOOP("Menu", "Ничего не рисовать"),
              QKeySequence("Shift+Alt+Backspace"), 0});
    add(n29, {"N41", QT_TRANSLATE_NOOP("Menu", "Показывать зону опасности"),
              QKeySequence("Ctrl+Alt+D"), 0});
    separator(n29, "N17");
    add(n29, {"N16", QT_TRANSLATE_NOOP("Menu", "Сохранить картинку в файл..."),
              QKeySequence("Ctrl+S"), -1});
    separator(n29, "N31");
    add(n29, {"N32", QT_TRANSLATE_NOOP("Menu", "Сохранить состояние планеты..."),
              QKeySequence("Shift+Insert"), -1});
    add(n29, {"N33", QT_TRANSLATE_NOOP("Menu", "Загрузить состояние планеты..."),
              QKeySequence("Ctrl+Insert"), -1});

    separator(n1, "N6");
    add(n1, {"N7", QT_TRANSLATE_NOOP("Menu", "Выход"), QKeySequence("Ctrl+Q"), -1});

    // Watching the world: the observation window and the lab window, the pace (Ctrl+1 to
    // Ctrl+7, slowest first), the data and the charts. Space pauses as well and is the key the menu
    // shows (Pause stays the first key, so that the feeding box keeps its spaces).
    QMenu* n42 = new KeyMenu(Tr("MainWindow", "Наблюдение"), menuBar());
    // Built by hand because addMenu with a caption would create a plain QMenu, not a KeyMenu.
    // addMenu with a ready menu takes no ownership, so the menu bar passed as the parent is what
    // deletes it.
    menuBar()->addMenu(n42);
    n42->setObjectName(QStringLiteral("N42"));
    n42->menuAction()->setObjectName(QStringLiteral("N42"));
    items_.insert(QStringLiteral("N42"), n42->menuAction());
    add(n42, {"N43", QT_TRANSLATE_NOOP("Menu", "Окно наблюдения..."), QKeySequence("Ctrl+O"), -1});
    add(n42, {"N58", QT_TRANSLATE_NOOP("Menu", "Опыт..."), QKeySequence("Ctrl+K"), -1});
    QAction* n44 =
        add(n42, {"N44", QT_TRANSLATE_NOOP("Menu", "Пауза"), QKeySequence(Qt::Key_Pause), 0});
    // Replaces the single key set by add with a list of two. QAction::shortcut() returns the first
    // of them, and IsMenuShortcut compares only that one: with Space in front, eventFilter would
    // keep spaces from the feeding box.
    n44->setShortcuts({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::Key_Space)});
    // A plain Qt menu would show the first shortcut, Pause, so the key to show is passed along as
    // a property of the action.
    n44->setProperty(KeyMenu::kShownKey, QKeySequence(Qt::Key_Space));
    add(n42, {"N45", QT_TRANSLATE_NOOP("Menu", "Один шаг"), QKeySequence("Ctrl+T"), -1});
    QMenu* n46 = submenu(n42, "N46", QT_TRANSLATE_NOOP("Menu", "Скорость"));
    speeds_ = new QActionGroup(this);
    // At most one speed is marked, and none is allowed too. That second case arises in
    // SyncObservationMarks when the timer's pace equals no entry of kSpeeds.
    speeds_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The elements of a braced list are evaluated from left to right, so these add calls also fix
    // the order of the items in the menu. As function arguments they would have no such guaranteed
    // order.
    for (QAction* speed : {
             add(n46,
                 {"N47", QT_TRANSLATE_NOOP("Menu", "1 такт в секунду"), QKeySequence("Ctrl+1"), 0}),
             add(n46, {"N48", QT_TRANSLATE_NOOP("Menu", "4 такта в секунду"),
                       QKeySequence("Ctrl+2"), 0}),
             add(n46, {"N49", QT_TRANSLATE_NOOP("Menu", "16 тактов в секунду"),
                       QKeySequence("Ctrl+3"), 0}),
             add(n46, {"N50", QT_TRANSLATE_NOOP("Menu", "64 такта в секунду"),
                       QKeySequence("Ctrl+4"), 0}),
             add(n46, {"N51", QT_TRANSLATE_NOOP("Menu", "256 тактов в секунду"),
                       QKeySequence("Ctrl+5"), 0}),
             add(n46, {"N52", QT_TRANSLATE_NOOP("Menu", "1024 такта в секунду"),
                       QKeySequence("Ctrl+6"), 0}),
             add(n46, {"N53", QT_TRANSLATE_NOOP("Menu", "Предельная"), QKeySequence("Ctrl+7"), 0}),
         }) {
        speeds_->addAction(speed);
    }
    separator(n42, "N54");
    // An empty key sequence means no shortcut; IsMenuShortcut skips such items.
    add(n42, {"N55", QT_TRANSLATE_NOOP("Menu", "Сохранить данные наблюдения (CSV)..."), {}, -1});
    add(n42, {"N56", QT_TRANSLATE_NOOP("Menu", "Сохранить график..."), {}, -1});
    add(n42, {"N57", QT_TRANSLATE_NOOP("Menu", "Сохранить эксперимент..."), {}, -1});

    QMenu* n2 = menuBar()->addMenu(Tr("MainWindow", "Справка"));
    n2->setObjectName(QStringLiteral("N2"));
    n2->menuAction()->setObjectName(QStringLiteral("N2"));
    items_.insert(QStringLiteral("N2"), n2->menuAction());
    add(n2, {"N14", QT_TRANSLATE_NOOP("Menu", "Вызов справки."), QKeySequence("Ctrl+H"), -1});
    separator(n2, "N13");
    add(n2, {"N12", QT_TRANSLATE_NOOP("Menu", "О программе..."), QKeySequence("F1"), -1});
    // The language of the next start (ui/language.h), each named in its own language.
    QMenu* n59 = submenu(n2, "N59", QT_TRANSLATE_NOOP("Menu", "Язык"));
    // A QActionGroup is exclusive by default, so choosing one language clears the mark of the
    // other. The window is its parent and deletes it.
    auto* languages = new QActionGroup(this);
    const bool english = ChosenLanguage() == Language::kEnglish;
    // Exactly one of the two starts checked: with English chosen, "N60" gets 0 and "N61" gets 1;
    // otherwise the other way round.
    languages->addAction(add(n59, {"N60", "Русский", {}, english ? 0 : 1}));
    languages->addAction(add(n59, {"N61", "English", {}, english ? 1 : 0}));

    // The pop-up menu of the scene. Its shortcut is shown but belongs to "N16": the pop-up menu
    // is not part of the window while it is closed.
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    add(popupMenu1_, {"N11", QT_TRANSLATE_NOOP("Menu", "Сохранить картинку в файл..."),
                      QKeySequence("Ctrl+S"), -1});
}

// Creates the client area with the paint box, bars, labels, buttons and feeding box. All but the
// paint box are hidden explicitly, since Qt shows a child along with its parent unless it was
// hidden by a call. Needs popupMenu1_, so CreateMenu comes first.
void TForm1::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    // Made before the other children of the client area: Qt stacks siblings in the order of
    // creation, so the controls lie above the picture wherever they overlap it.
    paintBox1_ = new PaintBox(scene_.Image(), client);
    paintBox1_->popup = popupMenu1_;
    paintBox1_->leftClick = [this](QPoint at) { ClickScene(at); };

    auto bar = [client](int number) {
        auto* b = new QScrollBar(Qt::Horizontal, client);
        b->setObjectName(QStringLiteral("ScrollBar%1").arg(number));
        b->setGeometry(0, 0, 121, 16);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSingleStep(1);
        b->setPageStep(1);
        b->setRange(0, 100);
        b->hide();
        return b;
    };
    auto button = [client](int number, const char* caption, int left) {
        auto* b = new QPushButton(Tr("MainWindow", caption), client);
        b->setObjectName(QStringLiteral("Button%1").arg(number));
        b->setGeometry(left, 0, 129, 17);
        b->hide();
        return b;
    };
    // The arrays are indexed by the widget's number, starting at 1, so slot 0 is not filled.
    // ScrollBar and SettingLabel accept the same range.
    for (int k = 1; k <= 5; ++k) {
        bars_[k] = bar(k);
        auto* label = new QLabel(client);
        label->setObjectName(QStringLiteral("SettingLabel%1").arg(k));
        // Without its own background the label would let the scene behind it show through the
        // text.
        label->setAutoFillBackground(true);
        label->setContentsMargins(2, 0, 2, 0);
        // Directly right of a setting button: that starts at x 120 and is 129 wide, so it ends
        // where the label begins, at 120 + 129 = 249. Changing either number means moving the
        // label.
        label->move(249, 0);
        label->hide();
        settingLabels_[k] = label;
    }
    buttons_[1] = button(1, QT_TRANSLATE_NOOP("MainWindow", "Закончить настройку"), 120);
    buttons_[2] = button(2, QT_TRANSLATE_NOOP("MainWindow", "Покормить!"), 120);
    buttons_[3] = button(3, QT_TRANSLATE_NOOP("MainWindow", "Закончить настройку"), 120);
    buttons_[4] = button(4, QT_TRANSLATE_NOOP("MainWindow", "Закончить настройку"), 120);
    buttons_[5] = button(5, QT_TRANSLATE_NOOP("MainWindow", "Закончить настройку"), 120);
    buttons_[6] = button(6, QT_TRANSLATE_NOOP("MainWindow", "Закончить настройку"), 120);
    buttons_[7] = button(7, QT_TRANSLATE_NOOP("MainWindow", "Закончить просмотр"), 144);

    // One font for the captions of the small buttons, the largest in which each fits whole.
    QList<QPair<QString, QSize>> captions;
    // Runs once all seven buttons have their text and geometry. text() is already translated, so
    // the common font is fitted to the captions of the language in use.
    for (int k = 1; k <= 7; ++k) {
        captions.append({buttons_[k]->text(), buttons_[k]->size()});
    }
    const QFont buttonFont = FontFittingCaptions(font(), captions);
    for (int k = 1; k <= 7; ++k) {
        buttons_[k]->setFont(buttonFont);
    }
    for (int k = 1; k <= 5; ++k) {
        settingLabels_[k]->setFont(buttonFont);  // small, clear of the statistics at x 389
    }

    edit1_ = new QLineEdit(QStringLiteral("0"), client);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(0, 0, 121, 17);
    edit1_->hide();
    // Sends the box's events through TForm1::eventFilter first, which lets menu shortcuts win over
    // the box's own editing keys.
    edit1_->installEventFilter(this);
}

// Before running a shortcut, Qt sends the focused widget a ShortcutOverride; accepting it claims
// the key as ordinary input. A line edit claims keys such as Ctrl+C, so this filter answers in its
// place. With the feeding box focused, Ctrl+C thus triggers "N8" instead of copying. Keys that are
// no item's first shortcut, digits and Space among them, reach the box as usual.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit1_ && event->type() == QEvent::ShortcutOverride &&
        IsMenuShortcut(*static_cast<QKeyEvent*>(event))) {
        event->ignore();  // not the box's: the shortcut runs its command
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Numbers run from 1 to 5; any other, such as 0 or 6, gives nullptr, so a caller with a computed
// number has to check the result. SettingLabel and Button follow the same rule, Button up to 7.
QScrollBar* TForm1::ScrollBar(int number) const {
    return number >= 1 && number <= 5 ? bars_[number] : nullptr;
}

QLabel* TForm1::SettingLabel(int number) const {
    return number >= 1 && number <= 5 ? settingLabels_[number] : nullptr;
}

QPushButton* TForm1::Button(int number) const {
    return number >= 1 && number <= 7 ? buttons_[number] : nullptr;
}

QWidget* TForm1::PaintBox1() const {
    return paintBox1_;
}

// --- Marks ---------------------------------------------------------------------------------------

bool TForm1::IsMenuShortcut(const QKeyEvent& key) const {
    // Key and modifiers together form a one-step sequence, so Ctrl+C equals the shortcut of "N8"
    // while a bare C does not. Whether the matching item is enabled plays no part.
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* action : items_) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
            return true;
        }
    }
    return false;
}

// Copies marks one way, from the world and the timer to the menu, so it has to follow any change
// made to them from outside the menu. TimeTravel::ReturnTo, for one, restores the world and sets
// the timer's interval before calling it, because the step item depends on that interval.
void TForm1::SyncMarks() {
    const MenuMarks& m = world_.Menu;
    const std::pair<const char*, bool> marks[] = {
        {"N5", m.N5},   {"N15", m.N15}, {"N19", m.N19}, {"N20", m.N20()},
        {"N21", m.N21}, {"N22", m.N22}, {"N23", m.N23}, {"N28", m.N28},
        {"N30", m.N30}, {"N34", m.N34}, {"N40", m.N40}, {"N41", m.N41},
    };
    for (const auto& [name, on] : marks) {
        // The looked-up item is used unchecked, so each name in the table must be one that
        // CreateMenu registers. setChecked emits toggled but not triggered, so setting a mark does
        // not count as the user choosing the item.
        Item(QString::fromLatin1(name))->setChecked(on);
    }
    SyncObservationMarks();
}

// Brings the pause, step and speed items into line with the timer. Pause and pace are read
// separately, so a paused world still shows its chosen speed.
void TForm1::SyncObservationMarks() {
    QAction* pause = Item(QStringLiteral("N44"));
    if (pause == nullptr) {
        return;  // the menu is still being made
    }
    pause->setChecked(timer1_->Paused());
    // A single step needs a paused timer with a non-zero interval; with interval 0 the item stays
    // grey even when paused. Disabling the action silences Ctrl+T as well.
    Item(QStringLiteral("N45"))->setEnabled(timer1_->Paused() && timer1_->interval() != 0);
    // Entry k of kSpeeds belongs to entry k of kSpeedItems, so "N47" stands for kSpeeds[0]. Both
    // must keep the same order, and kSpeeds may not outgrow the seven names, or the index would
    // run past them.
    for (std::size_t k = 0; k < std::size(kSpeeds); ++k) {
        Item(QString::fromLatin1(kSpeedItems[k]))
            ->setChecked(timer1_->ticksPerSecond() == kSpeeds[k]);
    }
}

}  // namespace tirhan::ui
