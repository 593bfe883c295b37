// The windows in the language chosen at start: Russian as written without a catalogue, English
// with the English one installed (menus, dialogs, the charts' words, the core's messages); the
// item "Язык" keeps the next start's language in the settings file.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "scene/chart_words.h"
#include "sim/start_input.h"
#include "sim/words.h"
#include "tests/main_window_support.h"
#include "tests/ui_support.h"
#include "ui/about_box.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

// The asset folder the build lays out beside the programs, with the English catalogue in it.
QString BuiltSourceDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Source/");
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Every test starts and ends in Russian, with no catalogue installed.
    void cleanup() {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            delete translator;
        }
        ChooseLanguage(Language::kRussian);
    }

    void russianWithoutACatalogue() {
        Harness h;
        QCOMPARE(h.item("N1")->text(), QStringLiteral("Действия"));
        QCOMPARE(h.item("N59")->text(), QStringLiteral("Язык"));
        QCOMPARE(h.item("N60")->text(), QStringLiteral("Русский"));
        QVERIFY(h.item("N60")->isChecked());
        QVERIFY(!h.item("N61")->isChecked());
        QCOMPARE(h.program->form2()->windowTitle(), QStringLiteral("Ввод..."));
        QCOMPARE(ChartWords().tickAxis, QStringLiteral("такт"));
    }

    void englishWithItsCatalogue() {
        QVERIFY(InstallLanguage(*qApp, Language::kEnglish, BuiltSourceDir()));
        QCOMPARE(ChosenLanguage(), Language::kEnglish);
        Harness h;
        const struct {
            const char* item;
            const char* text;
        } items[] = {{"N1", "Actions"},
                     {"N42", "Observation"},
                     {"N2", "Help"},
                     {"N59", "Language"},
                     {"N8", "Clear the bottom of food"},
                     {"N23", "Monsters do not want to eat"},
                     {"N47", "1 tick a second"},
                     {"N60", "Русский"},
                     {"N61", "English"}};
        for (const auto& i : items) {
            QCOMPARE(h.item(i.item)->text(), QString::fromUtf8(i.text));
        }
        QVERIFY(h.item("N61")->isChecked());
        QCOMPARE(h.program->form2()->windowTitle(), QStringLiteral("Input..."));
        QCOMPARE(h.program->aboutBox()->windowTitle(), QStringLiteral("About..."));
        // The charts' words and the numbers beside them.
        QCOMPARE(ChartWords().tickAxis, QStringLiteral("tick"));
        QCOMPARE(ChartWords().locale.decimalPoint(), QStringLiteral("."));
        // The core's messages, which the start dialog shows.
        StartFields fields = DefaultStartFields();
        fields.counts[0] = "31";
        QCOMPARE(QString::fromStdString(CheckStartFields(fields).message),
                 QStringLiteral("The number of creatures of each colour must not exceed 30!"));
    }

    void englishWithoutItsCatalogueStaysRussian() {
        const QTemporaryDir empty;
        QVERIFY(!InstallLanguage(*qApp, Language::kEnglish, empty.path() + "/"));
        Harness h;
        QCOMPARE(h.item("N1")->text(), QStringLiteral("Действия"));
    }

    // The item keeps the language for the next start, says so in both languages and changes
    // nothing now.
    void languageItemKeepsTheNextStartsLanguage() {
        const QTemporaryDir dir;
        const QString file = dir.filePath("tirhan.conf");
        Harness h({}, nullptr, nullptr, SimulationTimer::kDefaultTicksPerSecond, file);
        QCOMPARE(KeptLanguage(file), std::nullopt);
        h.trigger("N61");
        QCOMPARE(KeptLanguage(file), Language::kEnglish);
        QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
        QVERIFY(h.dialogs->boxes[0].text.contains(QStringLiteral("при следующем запуске")));
        QVERIFY(h.dialogs->boxes[0].text.contains(QStringLiteral("at the next start")));
        QCOMPARE(h.item("N1")->text(), QStringLiteral("Действия"));
        QCOMPARE(ChosenLanguage(), Language::kRussian);
        h.trigger("N60");
        QCOMPARE(KeptLanguage(file), Language::kRussian);
        QVERIFY(h.item("N60")->isChecked());
    }

    // "Вызов справки." opens the English page in English where the folder has it, else the
    // Russian one.
    void helpPageInTheChosenLanguage() {
        Harness h;
        h.trigger("N14");
        QCOMPARE(h.dialogs->documents.back(), h.folder.SourceDir() + "YeltHelp.htm");
        const QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        ChooseLanguage(Language::kEnglish);
        QCOMPARE(HelpPage(folder), dir.path() + "/YeltHelp.htm");
        QFile page(dir.filePath("YeltHelp_en.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        QCOMPARE(HelpPage(folder), dir.path() + "/YeltHelp_en.htm");
        QVERIFY(QFile::exists(BuiltSourceDir() + "YeltHelp_en.htm"));
        ChooseLanguage(Language::kRussian);
        QCOMPARE(HelpPage(folder), dir.path() + "/YeltHelp.htm");
    }

    void keptLanguageIsReadStrictly() {
        const QTemporaryDir dir;
        const QString file = dir.filePath("tirhan.conf");
        for (const char* value : {"fr", "EN", "", "english"}) {
            QSettings(file, QSettings::IniFormat).setValue("language", QString::fromUtf8(value));
            QCOMPARE(KeptLanguage(file), std::nullopt);
        }
        QSettings(file, QSettings::IniFormat).setValue("language", "en");
        QCOMPARE(KeptLanguage(file), Language::kEnglish);
        QCOMPARE(KeptLanguage({}), std::nullopt);
        KeepLanguage({}, Language::kEnglish);  // nothing to keep in
    }
};

QTEST_MAIN(LanguageTest)
#include "ui_language_test.moc"
