// The language of the texts the programs show: Russian, the language every text is written in,
// or English, looked up in the table built from translations/tirhan_en.ts (the catalogue the
// windows' translations come from as well). Standard library only: the runner and the core use
// it where the windows use Qt's translations.
//
// A text is written in place, in Russian, with the name of its context:
//     return Words("Settings", "Неверный формат числа!");
// and a text that must stay a constant (a table's entry) is marked with TIRHAN_WORD and looked up
// where it is shown. The catalogue's maintenance reads both spellings (scripts/translations.sh).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Marks `text` for the catalogue under `context`; it stays the Russian text.
#define TIRHAN_WORD(context, text) text

namespace tirhan {

enum class Language { kRussian, kEnglish };

// The language chosen for this process; Russian until ChooseLanguage says otherwise. Choose it
// at start, before any thread is started.
void ChooseLanguage(Language language);
Language ChosenLanguage();

// "ru" or "en"; nothing for any other name.
std::optional<Language> LanguageNamed(std::string_view name);
const char* LanguageCode(Language language);

// `russian` itself in Russian; in English its translation under `context`, or `russian` when
// the catalogue has none.
const char* Words(const char* context, const char* russian);

// `pattern` with %1..%9 replaced by the arguments in order (a % before any other character
// stays), so that a translation may put them where its language wants them.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// One entry of the generated English table, sorted by context, then source (bytewise).
struct TranslatedWords {
    const char* context;
    const char* source;
    const char* translation;
};

// The generated table (english_words.cpp in the build) and its size.
extern const TranslatedWords kEnglishWords[];
extern const std::size_t kEnglishWordCount;

}  // namespace tirhan
