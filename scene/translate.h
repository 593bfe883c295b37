// The windows' and the charts' texts, written in Russian with their context and shown through
// Qt's translations: in English when the English catalogue is installed (ui/language.h), else as
// written. A table's entries are marked with QT_TRANSLATE_NOOP and shown through Tr as well.
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <cstdint>

#include "sim/words.h"

namespace tirhan {

inline QString Tr(const char* context, const char* russian) {
    return QCoreApplication::translate(context, russian);
}

// The locale of the numbers beside the texts: Russian (decimal commas) or, in English, English.
inline QLocale TextLocale() {
    return ChosenLanguage() == Language::kEnglish ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                  : QLocale(QLocale::Russian, QLocale::Russia);
}

// The Russian form of a noun for `n` (1 такт, 2 такта, 5 тактов, 21 такт, 11 тактов) to be shown
// through Tr: in English `one` for 1 and `many` otherwise, since their translations are English's
// two forms.
inline const char* CountedForm(std::uint64_t n, const char* one, const char* few,
                               const char* many) {
    if (ChosenLanguage() == Language::kEnglish) {
        return n == 1 ? one : many;
    }
    const std::uint64_t last = n % 10;
    const std::uint64_t lastTwo = n % 100;
    return (lastTwo >= 11 && lastTwo <= 14) ? many
           : last == 1                      ? one
           : (last >= 2 && last <= 4)       ? few
                                            : many;
}

}  // namespace tirhan
