// The language of both programs' texts, chosen at start: `--language en|ru` on the command line,
// else the one chosen in the menu "Справка" (kept in the user's settings file beside the other
// remembered choices, ui/remembered.h), else Russian. The environment's locale plays no part.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>
#include <string>

#include "sim/words.h"

namespace tirhan::ui {

// The language kept in `settingsFile`; nothing when none is kept, the file is unreadable or the
// name is empty.
std::optional<Language> KeptLanguage(const QString& settingsFile);
// Keeps `language` in `settingsFile` for the next start (nothing with an empty name).
void KeepLanguage(const QString& settingsFile, Language language);

// Chooses `language` for the core's texts (sim/words.h) and, for English, installs into `app` the
// windows' English catalogue tirhan_en.qm from the asset folder `sourceDir`; in either language
// Qt's own catalogue of it (qtbase_ru or qtbase_en), so that the standard dialogs and buttons
// follow, where Debian's translations are installed. False when the English catalogue is missing
// (the windows then stay Russian).
bool InstallLanguage(QCoreApplication& app, Language language, const QString& sourceDir);

// The help page of the asset folder `sourceDir` in the chosen language: in English the short
// English page YeltHelp_en.htm where the folder has it, else (and in Russian) YeltHelp.htm.
QString HelpPage(const std::string& sourceDir);

}  // namespace tirhan::ui
