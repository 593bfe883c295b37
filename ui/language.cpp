/*
 * Carries the language choice from one start to the next and applies it. KeptLanguage and
 * KeepLanguage read and write one key of an INI file, while InstallLanguage sets the core's
 * language and installs the translators. HelpPage goes by the core's choice, so it must be called
 * after InstallLanguage to follow it.
 */
#include "ui/language.h"

#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include "scene/asset_folder.h"

namespace tirhan::ui {

namespace {

const QString kKey = QStringLiteral("language");

}  // namespace

std::optional<Language> KeptLanguage(const QString& settingsFile) {
    if (settingsFile.isEmpty()) {
        return std::nullopt;
    }
    const QSettings settings(settingsFile, QSettings::IniFormat);
    return LanguageNamed(settings.value(kKey).toString().toStdString());
}

void KeepLanguage(const QString& settingsFile, Language language) {
    if (settingsFile.isEmpty()) {
        return;
    }
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(kKey, QString::fromLatin1(LanguageCode(language)));
    settings.sync();
}

bool InstallLanguage(QCoreApplication& app, Language language, const QString& sourceDir) {
    ChooseLanguage(language);
    const bool english = language == Language::kEnglish;
    auto* qt = new QTranslator(&app);
    if (qt->load(english ? QStringLiteral("qtbase_en") : QStringLiteral("qtbase_ru"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(qt);
    }
    // The texts in the source are Russian already, so Russian needs no catalogue beyond Qt's own.
    if (!english) {
        return true;
    }
    auto* own = new QTranslator(&app);
    if (!own->load(QStringLiteral("tirhan_en"), sourceDir)) {
        delete own;
        return false;
    }
    // Qt searches the translator installed last first, so this catalogue goes before Qt's own for
    // a text that both hold.
    app.installTranslator(own);
    return true;
}

QString HelpPage(const std::string& sourceDir) {
    if (ChosenLanguage() == Language::kEnglish && AssetExists(sourceDir, "YeltHelp_en.htm")) {
        return QString::fromStdString(AssetPath(sourceDir, "YeltHelp_en.htm"));
    }
    return QString::fromStdString(AssetPath(sourceDir, "YeltHelp.htm"));
}

}  // namespace tirhan::ui
