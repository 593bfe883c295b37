// The simulation window's menu commands: the table of which command each item runs, the commands
// that flip a mark, set the world or show another window, and the planet's files.
#include "ui/main_menu.h"

#include <QAction>
#include <utility>

#include "persist/output_check.h"
#include "persist/planet_file.h"
#include "scene/artwork.h"
#include "scene/asset_folder.h"
#include "scene/translate.h"
#include "sim/settings.h"
#include "sim/simulation.h"
#include "sim/start_input.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/setting_bars.h"
#include "ui/start_dialog.h"

namespace tirhan::ui {

namespace {

// Which command each item runs, in the order of the menus.
constexpr std::pair<const char*, void (MenuCommands::*)()> kCommands[] = {
    {"N8", &MenuCommands::N8Click},
    {"N9", &MenuCommands::N9Click},
    {"N10", &MenuCommands::N10Click},
    {"N21", &MenuCommands::N21Click},
    {"N19", &MenuCommands::N19Click},
    {"N20", &MenuCommands::N20Click},
    {"N22", &MenuCommands::N22Click},
    {"N25", &MenuCommands::N25Click},
    {"N23", &MenuCommands::N23Click},
    {"N27", &MenuCommands::N27Click},
    {"N28", &MenuCommands::N28Click},
    {"N34", &MenuCommands::N34Click},
    {"N35", &MenuCommands::N35Click},
    {"N36", &MenuCommands::N36Click},
    {"N37", &MenuCommands::N37Click},
    {"N39", &MenuCommands::N39Click},
    {"N3", &MenuCommands::N3Click},
    {"N5", &MenuCommands::N5Click},
    {"N15", &MenuCommands::N15Click},
    {"N30", &MenuCommands::N30Click},
    {"N38", &MenuCommands::N38Click},
    {"N40", &MenuCommands::N40Click},
    {"N41", &MenuCommands::N41Click},
    {"N16", &MenuCommands::N16Click},
    {"N32", &MenuCommands::N32Click},
    {"N33", &MenuCommands::N33Click},
    {"N7", &MenuCommands::N7Click},
    {"N43", &MenuCommands::N43Click},
    {"N44", &MenuCommands::N44Click},
    {"N45", &MenuCommands::N45Click},
    {"N47", &MenuCommands::N47Click},
    {"N48", &MenuCommands::N48Click},
    {"N49", &MenuCommands::N49Click},
    {"N50", &MenuCommands::N50Click},
    {"N51", &MenuCommands::N51Click},
    {"N52", &MenuCommands::N52Click},
    {"N53", &MenuCommands::N53Click},
    {"N55", &MenuCommands::N55Click},
    {"N56", &MenuCommands::N56Click},
    {"N57", &MenuCommands::N57Click},
    {"N58", &MenuCommands::N58Click},
    {"N14", &MenuCommands::N14Click},
    {"N12", &MenuCommands::N12Click},
    {"N60", &MenuCommands::N60Click},
    {"N61", &MenuCommands::N61Click},
    // The pop-up menu's item saves the picture as "N16" does.
    {"N11", &MenuCommands::N16Click},
};

}  // namespace

// Keeps references only, so everything passed in must outlive this object. The loop ties each row
// of the table to its item by name, so a new command needs a row there as well as a method; a
// method without a row is never run by a click.
MenuCommands::MenuCommands(World& world, Scene& scene, Dialogs& dialogs,
                           const Observation& observation, TForm1& window, SettingBars& bars,
                           ObservationFeed& feed, TForm2& startDialog, TAboutBox& aboutBox,
                           TForm3& curveDialog, LabWindow& lab)
    : world_(world),
      scene_(scene),
      dialogs_(dialogs),
      observation_(observation),
      window_(window),
      bars_(bars),
      feed_(feed),
      startDialog_(startDialog),
      aboutBox_(aboutBox),
      curveDialog_(curveDialog),
      lab_(lab) {
    for (const auto& [name, handler] : kCommands) {
        // With `this` as the context object, Qt drops the connection when the commands are
        // destroyed, so a later click cannot reach a dead object. The handler is copied into the
        // lambda, which outlives the loop's variables.
        connect(window_.Item(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, handler = handler] {
                    (this->*handler)();
                    // A checkable item has already flipped itself: the world decides.
                    window_.SyncMarks();
                });
    }
}

// --- Marks ---------------------------------------------------------------------------------------

void MenuCommands::ToggleMark(const char* name, bool& mark) {
    // The flag is flipped first and the item is then set from it, not toggled, because a clicked
    // checkable item has already flipped itself. With the flag false, a click checks the item, the
    // flag becomes true and setChecked(true) changes nothing. setChecked does not emit triggered,
    // so the command is not run again.
    mark = !mark;
    window_.Item(QString::fromLatin1(name))->setChecked(mark);
}

void MenuCommands::N5Click() {
    ToggleMark("N5", world_.Menu.N5);
}
void MenuCommands::N21Click() {
    ToggleMark("N21", world_.Menu.N21);
}
void MenuCommands::N22Click() {
    ToggleMark("N22", world_.Menu.N22);
}
void MenuCommands::N30Click() {
    ToggleMark("N30", world_.Menu.N30);
}
void MenuCommands::N40Click() {
    ToggleMark("N40", world_.Menu.N40);
}
void MenuCommands::N41Click() {
    ToggleMark("N41", world_.Menu.N41);
}

void MenuCommands::N23Click() {
    ToggleMark("N23", world_.Menu.N23);
    // The mark and MonstersFeed are flipped separately, neither being computed from the other, so
    // they stay in step only if they began so. Code that sets one elsewhere must set the other
    // too. Any nonzero value becomes 0, and 0 becomes 1.
    world_.MonstersFeed = world_.MonstersFeed == 0 ? 1 : 0;
}

void MenuCommands::N28Click() {
    // As in N23Click, the setting and its mark flip independently; their order here makes no
    // difference.
    world_.CreaturesFeed = world_.CreaturesFeed == 0 ? 1 : 0;
    ToggleMark("N28", world_.Menu.N28);
}

void MenuCommands::N34Click() {
    ToggleMark("N34", world_.Menu.N34);
    world_.StrictHalving = world_.StrictHalving == 0 ? 1 : 0;
}

void MenuCommands::N15Click() {
    // Qt does not trigger a disabled item, so this check matters to code that calls the method
    // directly: the mark and SoundOn then stay as they were.
    if (!window_.Item("N15")->isEnabled()) {
        return;
    }
    ToggleMark("N15", world_.Menu.N15);
    // Taken from the mark just flipped, so the two agree after each call whatever SoundOn held
    // before.
    world_.SoundOn = world_.Menu.N15 ? 1 : 0;
}

void MenuCommands::N19Click() {
    SwitchToDay(world_, window_);
    // The table's connection syncs the marks after a click; doing it here too keeps them right
    // when the method is called directly.
    window_.SyncMarks();
}

void MenuCommands::N20Click() {
    SwitchToNight(world_, window_);
    window_.SyncMarks();
}

void MenuCommands::N3Click() {
    startDialog_.show();
    startDialog_.raise();
    startDialog_.activateWindow();
}

void MenuCommands::N7Click() {
    // Ends the whole program through the start dialog: the application is told not to quit with
    // its last window, and closing this dialog is what ends it.
    startDialog_.close();
}

void MenuCommands::N8Click() {
    world_.FoodStock = 0;
}

void MenuCommands::N12Click() {
    aboutBox_.show();
    aboutBox_.raise();
}

void MenuCommands::N14Click() {
    // HelpPage goes by the language in force since the start, so a language just picked in the
    // menu does not change the page until the program is restarted.
    dialogs_.OpenDocument(HelpPage(world_.SourceDir));
}

void MenuCommands::N60Click() {
    ChooseLanguage(Language::kRussian);
}

void MenuCommands::N61Click() {
    ChooseLanguage(Language::kEnglish);
}

// Inside this class the name hides the core's function of the same name, so N60Click and N61Click
// only have the choice kept and the running program's texts are untouched.
void MenuCommands::ChooseLanguage(Language language) {
    // The keeper is empty until SetLanguageKeeper is called, and calling an empty std::function
    // throws. The message is shown either way.
    if (keepLanguage_) {
        keepLanguage_(language);
    }
    // Said in both languages: the texts change only at the next start.
    dialogs_.Message(&window_, BoxIcon::Information, Tr("MainMenu", "Тирхан."),
                     QStringLiteral("Язык сменится при следующем запуске программы.\n"
                                    "The language changes at the next start of the program."));
}

void MenuCommands::N39Click() {
    curveDialog_.ShowDialog();
}

// --- The commands that open a setting bar, the feeding box or the palette
// -------------------------

void MenuCommands::N9Click() {
    bars_.OpenBar(kFoodPeriodBar);
}

void MenuCommands::N27Click() {
    bars_.OpenBar(kCreatureAppetiteBar);
}

void MenuCommands::N25Click() {
    bars_.OpenBar(kMonsterAppetiteBar);
}

void MenuCommands::N35Click() {
    bars_.OpenBar(kMutationAmplitudeBar);
}

void MenuCommands::N37Click() {
    bars_.OpenBar(kStarveTimeBar);
}

void MenuCommands::N10Click() {
    bars_.OpenFeeding();
}

void MenuCommands::N38Click() {
    bars_.OpenPalette();
}

// --- The world's creatures and the planet's files -----------------------------------------------

void MenuCommands::N36Click() {
    World& w = world_;
    // An empty world leaves before the timer is touched, so its interval stays as it was.
    if (w.CreatureCount == 0) {
        return;
    }
    // The interval is 0 while the velocities are rewritten and 1 afterwards. The earlier value is
    // not kept, and a return added in between would leave it at 0.
    window_.Timer1().setInterval(0);
    for (std::size_t i = 0; i < w.CreatureCount; ++i) {
        Creature& c = w.Creatures[i];
        // The calls on the world's generator go in a fixed order, VX then VY, creature by
        // creature: for two creatures VX0, VY0, VX1, VY1. Another order would hand out different
        // velocities from the same generator state.
        c.VX = FreshVelocityComponent(w.Rng);
        c.VY = FreshVelocityComponent(w.Rng);
    }
    window_.Timer1().setInterval(1);
}

QString MenuCommands::SaveFileName(QWidget* parent, const FileDialogSettings& settings) {
    // Drops the filter entry, for callers whose file format does not depend on it.
    return SaveFile(parent, settings).name;
}

FileChoice MenuCommands::SaveFile(QWidget* parent, const FileDialogSettings& settings) {
    FileChoice choice = dialogs_.SaveFile(parent, settings);
    // A cancelled dialog returns before the output check, which would otherwise be given an empty
    // path.
    if (choice.name.isEmpty()) {
        return choice;
    }
    if (const auto refusal = OutputCheck().File(choice.name.toStdString()).Refusal()) {
        // The refusal is shown here, so callers just stop on an empty name and need no box of
        // their own.
        ReportError(dialogs_, parent, QString::fromStdString(*refusal));
        return {};
    }
    return choice;
}

// A bitmap, or a PNG picture when the name ends in .png or, with another ending, when the PNG
// entry of the filter was chosen.
void MenuCommands::N16Click() {
    const FileChoice choice = SaveFile(&window_, window_.SavePictureDialog1());
    const QString& name = choice.name;
    if (name.isEmpty()) {
        return;
    }
    // The filter entry gives only the fallback format; PictureFormatOf then weighs it against the
    // name. So "pond.png" saved under the bitmap entry is still a PNG, and "pond.dat" under the
    // PNG entry is one too.
    const ScenePictureFormat chosen =
        FilterNamesPng(choice.filter) ? ScenePictureFormat::kPng : ScenePictureFormat::kBitmap;
    if (const auto cause = WritePicture(scene_.Image(), name.toStdString(),
                                        PictureFormatOf(name.toStdString(), chosen))) {
        // Both texts go in through a single arg call, which fills the places in one pass, so a
        // "%2" inside the file name is not taken for a place to fill.
        ReportError(dialogs_, &window_,
                    Tr("MainMenu", "Не удаётся записать рисунок в файл \"%1\" (%2)")
                        .arg(name, QString::fromStdString(*cause)));
    }
}

void MenuCommands::N32Click() {
    const QString name = SaveFileName(&window_, window_.SaveDialog1());
    if (name.isEmpty()) {
        return;
    }
    // SaveWorld returns an error only on failure, and its own message is shown without a text
    // added here.
    if (const auto error = SaveWorld(world_, name.toStdString())) {
        ReportError(dialogs_, &window_, QString::fromStdString(error->Message()));
    }
}

void MenuCommands::N33Click() {
    const QString name = dialogs_.OpenFileName(&window_, window_.OpenDialog1());
    // A cancelled dialog skips LoadPlanet and still reaches the interval of 1 below, as a
    // successful load does; only a failed load returns early. The name needs no output check,
    // since the file is read and not replaced.
    if (!name.isEmpty() && !window_.LoadPlanet(name)) {
        return;  // the timer stays stopped over the world as it was
    }
    window_.Timer1().setInterval(1);
}

}  // namespace tirhan::ui
