// The core's texts in the chosen language: Russian as written, English from the generated table,
// a text the table lacks as written; and the placeholders a translation moves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sim/words.h"

namespace tirhan {
namespace {

class WordsTest : public ::testing::Test {
protected:
    void TearDown() override { ChooseLanguage(Language::kRussian); }
};

TEST_F(WordsTest, RussianIsTheTextItselfAndEnglishComesFromTheTable) {
    ASSERT_GT(kEnglishWordCount, 0u);
    const TranslatedWords& entry = kEnglishWords[kEnglishWordCount / 2];
    EXPECT_EQ(Words(entry.context, entry.source), entry.source);
    ChooseLanguage(Language::kEnglish);
    EXPECT_STREQ(Words(entry.context, entry.source), entry.translation);
    // Another context, or a text not in the table, stays as written.
    const char* unknown = "такого текста нет";
    EXPECT_EQ(Words(entry.context, unknown), unknown);
    EXPECT_EQ(Words("NoSuchContext", entry.source), entry.source);
}

TEST_F(WordsTest, TableIsSortedForTheLookup) {
    for (std::size_t i = 1; i < kEnglishWordCount; ++i) {
        const TranslatedWords& a = kEnglishWords[i - 1];
        const TranslatedWords& b = kEnglishWords[i];
        const int context = std::strcmp(a.context, b.context);
        EXPECT_TRUE(context < 0 || (context == 0 && std::strcmp(a.source, b.source) < 0))
            << a.context << " " << a.source;
    }
}

TEST_F(WordsTest, LanguagesByName) {
    EXPECT_EQ(LanguageNamed("ru"), Language::kRussian);
    EXPECT_EQ(LanguageNamed("en"), Language::kEnglish);
    for (const char* other : {"", "EN", "english", "de", "en_US"}) {
        EXPECT_FALSE(LanguageNamed(other)) << other;
    }
    EXPECT_STREQ(LanguageCode(Language::kEnglish), "en");
    EXPECT_STREQ(LanguageCode(Language::kRussian), "ru");
}

TEST(Fill, PutsTheArgumentsWhereThePatternSays) {
    struct Case {
        const char* pattern;
        const char* expected;
    } const cases[] = {
        {"%1: от %2 до %3", "a: от b до c"},
        {"%3 before %1", "c before a"},
        {"100% %1", "100% a"},     // a % before no digit stays
        {"%4 %9 %0", "%4 %9 %0"},  // beyond the arguments, and %0, stay
        {"end %", "end %"},
        {"%1%1", "aa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fill(c.pattern, {"a", "b", "c"}), c.expected) << c.pattern;
    }
}

}  // namespace
}  // namespace tirhan
