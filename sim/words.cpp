/*
 * Holds the one process-wide language choice and turns Russian source texts into the texts that
 * are shown. Words hands its argument back untouched in Russian, and otherwise searches the sorted
 * English table by context and source, falling back to the Russian text. Fill works apart from the
 * language: it puts values into the numbered places of a pattern.
 */
#include "sim/words.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tirhan {

namespace {

std::atomic<Language> chosen{Language::kRussian};

// Must order entries exactly as the table is sorted, or the binary search in Words would miss
// entries that are there.
bool Before(const TranslatedWords& entry, const TranslatedWords& key) {
    const int byContext = std::strcmp(entry.context, key.context);
    return byContext < 0 || (byContext == 0 && std::strcmp(entry.source, key.source) < 0);
}

}  // namespace

void ChooseLanguage(Language language) {
    chosen.store(language, std::memory_order_relaxed);
}

Language ChosenLanguage() {
    return chosen.load(std::memory_order_relaxed);
}

std::optional<Language> LanguageNamed(std::string_view name) {
    if (name == "ru") {
        return Language::kRussian;
    }
    if (name == "en") {
        return Language::kEnglish;
    }
    return std::nullopt;
}

const char* LanguageCode(Language language) {
    return language == Language::kEnglish ? "en" : "ru";
}

const char* Words(const char* context, const char* russian) {
    if (ChosenLanguage() == Language::kRussian) {
        return russian;
    }
    const TranslatedWords key{context, russian, nullptr};
    const TranslatedWords* end = kEnglishWords + kEnglishWordCount;
    const TranslatedWords* found = std::lower_bound(kEnglishWords, end, key, Before);
    // lower_bound gives the first entry not less than the key, which may be another text.
    if (found == end || std::strcmp(found->context, context) != 0 ||
        std::strcmp(found->source, russian) != 0) {
        return russian;
    }
    return found->translation;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t index = static_cast<std::size_t>(next - '1');
        // With one argument, %1 gives index 0 and is replaced, while %2 gives index 1 and stays as
        // written.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
            out += arguments.begin()[index];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace tirhan
