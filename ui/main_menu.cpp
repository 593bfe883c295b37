// The simulation window's main menu: the table of items with their captions, shortcuts and
// check marks, the marks that follow the world's flags, and the commands that only flip a mark or
// show another window.
#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "scene/asset_folder.h"
#include "sim/simulation.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/start_dialog.h"

namespace tirhan::ui {

void TForm1::CreateMenu() {
    struct Entry {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        int check;  // -1: no check mark; 0 or 1: checkable, its start state
        void (TForm1::*handler)();
    };
    auto add = [this](QMenu* menu, const Entry& e) -> QAction* {
        QAction* action = menu->addAction(QString::fromUtf8(e.caption));
        action->setObjectName(QString::fromLatin1(e.name));
        action->setShortcut(e.shortcut);
        if (e.check >= 0) {
            action->setCheckable(true);
            action->setChecked(e.check == 1);
        }
        const auto handler = e.handler;
        connect(action, &QAction::triggered, this, [this, handler] {
            (this->*handler)();
            SyncMarks();  // a checkable item has already flipped itself: the world decides
        });
        items_.insert(action->objectName(), action);
        return action;
    };
    auto separator = [this](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        items_.insert(action->objectName(), action);
    };
    auto submenu = [this](QMenu* parent, const char* name, const char* caption) {
        QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        items_.insert(QString::fromLatin1(name), menu->menuAction());
        return menu;
    };

    QMenu* n1 = menuBar()->addMenu(QStringLiteral("Действия"));
    n1->setObjectName(QStringLiteral("N1"));
    n1->menuAction()->setObjectName(QStringLiteral("N1"));
    items_.insert(QStringLiteral("N1"), n1->menuAction());

    QMenu* n4 = submenu(n1, "N4", "Кормежка");
    add(n4, {"N8", "Очистить дно то корма", QKeySequence("Ctrl+C"), -1, &TForm1::N8Click});
    add(n4, {"N9", "Скорость роста корма...", QKeySequence("Ctrl+G"), -1, &TForm1::N9Click});
    add(n4, {"N10", "Покормить Чудиков...", QKeySequence("Ctrl+F"), -1, &TForm1::N10Click});
    add(n4, {"N21", "Корм не растёт", QKeySequence("Ctrl+I"), 0, &TForm1::N21Click});

    QMenu* n18 = submenu(n1, "N18", "Время суток");
    add(n18, {"N19", "День", QKeySequence("Ctrl+D"), 0, &TForm1::N19Click});
    add(n18, {"N20", "Ночь", QKeySequence("Ctrl+N"), 1, &TForm1::N20Click});
    add(n18, {"N22", "Менять сутки автоматически", QKeySequence("Ctrl+A"), 1, &TForm1::N22Click});

    QMenu* n24 = submenu(n1, "N24", "Чудища");
    add(n24, {"N25", "Аппетит Чудищ...", QKeySequence("Ctrl+F2"), -1, &TForm1::N25Click});
    add(n24, {"N23", "Чудища не хочтят есть", QKeySequence("Ctrl+F3"), 0, &TForm1::N23Click});

    QMenu* n26 = submenu(n1, "N26", "Чудики");
    add(n26, {"N27", "Аппетит Чудиков...", QKeySequence("Shift+F2"), -1, &TForm1::N27Click});
    add(n26, {"N28", "Чудики не хотят есть", QKeySequence("Shift+F3"), 0, &TForm1::N28Click});
    add(n26, {"N34", "Строго половинное деление", QKeySequence("Ctrl+E"), 0, &TForm1::N34Click});
    add(n26,
        {"N35", "Настройка амплитуды мутации...", QKeySequence("Ctrl+Y"), -1, &TForm1::N35Click});
    add(n26, {"N36", "Сообщить чудикам скорость", QKeySequence("Ctrl+L"), -1, &TForm1::N36Click});
    add(n26,
        {"N37", "Настройка времени голодания...", QKeySequence("Ctrl+B"), -1, &TForm1::N37Click});
    add(n26, {"N39", "Интенсивность тирхана...", QKeySequence("Ctrl+M"), -1, &TForm1::N39Click});

    QMenu* n29 = submenu(n1, "N29", "Другие");
    n29->setToolTipsVisible(true);  // a greyed "Озвучка" says why
    add(n29, {"N3", "Перезапуск", QKeySequence("Ctrl+R"), -1, &TForm1::N3Click});
    add(n29, {"N5", "Показывать подводный мир", QKeySequence("Ctrl+W"), 0, &TForm1::N5Click});
    add(n29, {"N15", "Озвучка", QKeySequence("Ctrl+P"), 0, &TForm1::N15Click});
    add(n29, {"N30", "Показывать Чудищ", QKeySequence("Ctrl+U"), 1, &TForm1::N30Click});
    add(n29, {"N38", "Посмотреть гамму чудиков", QKeySequence("Ctrl+Z"), -1, &TForm1::N38Click});
    add(n29,
        {"N40", "Ничего не рисовать", QKeySequence("Shift+Alt+Backspace"), 0, &TForm1::N40Click});
    add(n29,
        {"N41", "Показывать зону опасности", QKeySequence("Ctrl+Alt+D"), 0, &TForm1::N41Click});
    separator(n29, "N17");
    add(n29,
        {"N16", "Сохранить картинку в файл...", QKeySequence("Ctrl+S"), -1, &TForm1::N16Click});
    separator(n29, "N31");
    add(n29, {"N32", "Сохранить состояние планеты...", QKeySequence("Shift+Insert"), -1,
              &TForm1::N32Click});
    add(n29, {"N33", "Загрузить состояние планеты...", QKeySequence("Ctrl+Insert"), -1,
              &TForm1::N33Click});

    separator(n1, "N6");
    add(n1, {"N7", "Выход", QKeySequence("Ctrl+Q"), -1, &TForm1::N7Click});

    // Watching the world: the observation window, the pace, the data and the charts. Space
    // pauses as well (the menu shows the Pause key; the feeding box keeps its spaces).
    QMenu* n42 = menuBar()->addMenu(QStringLiteral("Наблюдение"));
    n42->setObjectName(QStringLiteral("N42"));
    n42->menuAction()->setObjectName(QStringLiteral("N42"));
    items_.insert(QStringLiteral("N42"), n42->menuAction());
    add(n42, {"N43", "Окно наблюдения...", QKeySequence("Ctrl+O"), -1, &TForm1::N43Click});
    QAction* n44 = add(n42, {"N44", "Пауза", QKeySequence(Qt::Key_Pause), 0, &TForm1::N44Click});
    n44->setShortcuts({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::Key_Space)});
    add(n42, {"N45", "Один шаг", QKeySequence("Ctrl+T"), -1, &TForm1::N45Click});
    QMenu* n46 = submenu(n42, "N46", "Скорость");
    speeds_ = new QActionGroup(this);
    speeds_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* speed : {
             add(n46, {"N47", "1 такт в секунду", {}, 0, &TForm1::N47Click}),
             add(n46, {"N48", "4 такта в секунду", {}, 0, &TForm1::N48Click}),
             add(n46, {"N49", "16 тактов в секунду", {}, 0, &TForm1::N49Click}),
             add(n46, {"N50", "64 такта в секунду", {}, 0, &TForm1::N50Click}),
             add(n46, {"N51", "256 тактов в секунду", {}, 0, &TForm1::N51Click}),
             add(n46, {"N52", "1024 такта в секунду", {}, 0, &TForm1::N52Click}),
             add(n46, {"N53", "Предельная", {}, 0, &TForm1::N53Click}),
         }) {
        speeds_->addAction(speed);
    }
    separator(n42, "N54");
    add(n42, {"N55", "Сохранить данные наблюдения (CSV)...", {}, -1, &TForm1::N55Click});
    add(n42, {"N56", "Сохранить график...", {}, -1, &TForm1::N56Click});
    add(n42, {"N57", "Сохранить эксперимент...", {}, -1, &TForm1::N57Click});

    QMenu* n2 = menuBar()->addMenu(QStringLiteral("Справка"));
    n2->setObjectName(QStringLiteral("N2"));
    n2->menuAction()->setObjectName(QStringLiteral("N2"));
    items_.insert(QStringLiteral("N2"), n2->menuAction());
    add(n2, {"N14", "Вызов справки.", QKeySequence("Ctrl+H"), -1, &TForm1::N14Click});
    separator(n2, "N13");
    add(n2, {"N12", "О программе...", QKeySequence("F1"), -1, &TForm1::N12Click});

    // The pop-up menu of the scene. Its shortcut is shown but belongs to "N16": the pop-up menu
    // is not part of the window while it is closed.
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    add(popupMenu1_,
        {"N11", "Сохранить картинку в файл...", QKeySequence("Ctrl+S"), -1, &TForm1::N16Click});
}

// --- Marks ---------------------------------------------------------------------------------------

bool TForm1::IsMenuShortcut(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction* action : items_) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
            return true;
        }
    }
    return false;
}

void TForm1::SyncMarks() {
    const MenuMarks& m = program_.world.Menu;
    const std::pair<const char*, bool> marks[] = {
        {"N5", m.N5},   {"N15", m.N15}, {"N19", m.N19}, {"N20", m.N20()},
        {"N21", m.N21}, {"N22", m.N22}, {"N23", m.N23}, {"N28", m.N28},
        {"N30", m.N30}, {"N34", m.N34}, {"N40", m.N40}, {"N41", m.N41},
    };
    for (const auto& [name, on] : marks) {
        Item(QString::fromLatin1(name))->setChecked(on);
    }
    SyncObservationMarks();
}

void TForm1::ToggleMark(const char* name, bool& mark) {
    mark = !mark;
    Item(QString::fromLatin1(name))->setChecked(mark);
}

void TForm1::N5Click() {
    ToggleMark("N5", program_.world.Menu.N5);
}
void TForm1::N21Click() {
    ToggleMark("N21", program_.world.Menu.N21);
}
void TForm1::N22Click() {
    ToggleMark("N22", program_.world.Menu.N22);
}
void TForm1::N30Click() {
    ToggleMark("N30", program_.world.Menu.N30);
}
void TForm1::N40Click() {
    ToggleMark("N40", program_.world.Menu.N40);
}
void TForm1::N41Click() {
    ToggleMark("N41", program_.world.Menu.N41);
}

void TForm1::N23Click() {
    ToggleMark("N23", program_.world.Menu.N23);
    program_.world.MonstersFeed = program_.world.MonstersFeed == 0 ? 1 : 0;
}

void TForm1::N28Click() {
    program_.world.CreaturesFeed = program_.world.CreaturesFeed == 0 ? 1 : 0;
    ToggleMark("N28", program_.world.Menu.N28);
}

void TForm1::N34Click() {
    ToggleMark("N34", program_.world.Menu.N34);
    program_.world.StrictHalving = program_.world.StrictHalving == 0 ? 1 : 0;
}

void TForm1::N15Click() {
    if (!Item("N15")->isEnabled()) {
        return;
    }
    ToggleMark("N15", program_.world.Menu.N15);
    program_.world.SoundOn = program_.world.Menu.N15 ? 1 : 0;
}

void TForm1::N19Click() {
    SwitchToDay(program_.world, *this);
    SyncMarks();
}

void TForm1::N20Click() {
    SwitchToNight(program_.world, *this);
    SyncMarks();
}

// --- Commands ------------------------------------------------------------------------------------

void TForm1::N3Click() {
    program_.Form2->show();
    program_.Form2->raise();
    program_.Form2->activateWindow();
}

void TForm1::N7Click() {
    program_.Form2->close();
}

void TForm1::N8Click() {
    program_.world.FoodStock = 0;
}

void TForm1::N12Click() {
    program_.AboutBox->show();
    program_.AboutBox->raise();
}

void TForm1::N14Click() {
    program_.dialogs->OpenDocument(
        QString::fromStdString(AssetPath(program_.world.SourceDir, "YeltHelp.htm")));
}

void TForm1::N39Click() {
    program_.Form3->ShowDialog();
}

}  // namespace tirhan::ui
