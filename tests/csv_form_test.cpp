// The tables' two forms: the standard one as it is, the Russian one with semicolons and decimal
// commas, and back again; and the observation's table read in either form.
#include <gtest/gtest.h>

#include <string>

#include "observe/csv.h"
#include "observe/csv_form.h"

namespace tirhan {
namespace {

// Each case is used in both directions, so the two texts must be exact inverses, byte for byte,
// row ends included. A pair that loses anything on the way back does not belong in this table.
struct FormCase {
    const char* what;
    const char* standard;
    const char* russian;
};

// A point turns into a comma only where the whole plain cell is a number with digits on both sides
// of the point: 1.5e-07 changes, while 1., .5 and v1.2.3 stay. The digits are kept as text, so
// 3.14159265358979 loses nothing and the capital E of -2.25E+10 survives.
const FormCase kCases[] = {
    {"integers and zero", "0,1,-7,1000000\r\n", "0;1;-7;1000000\r\n"},
    {"fractions, negative and long", "-0.5000,0.0000,3.14159265358979,-12345.678901234\r\n",
     "-0,5000;0,0000;3,14159265358979;-12345,678901234\r\n"},
    {"exponents", "1.5e-07,-2.25E+10\n", "1,5e-07;-2,25E+10\n"},
    {"empty cells stay empty", ",1.5,,\r\n", ";1,5;;\r\n"},
    {"words and names stay as they are", "tick,mean_colour,c47,v1.2.3,1.,.5,-\r\n",
     "tick;mean_colour;c47;v1.2.3;1.;.5;-\r\n"},
    {"a quoted cell keeps its commas and points", "\"a,b\",\"x \"\"1.5\"\"\",2.5\n",
     "\"a,b\";\"x \"\"1.5\"\"\";2,5\n"},
    {"a quoted cell over two lines", "\"one\r\ntwo, 1.5\",0.25\r\n",
     "\"one\r\ntwo, 1.5\";0,25\r\n"},
    {"several rows, the last without its end", "a,b\r\n1.5,2\r\n-3.25,4",
     "a;b\r\n1,5;2\r\n-3,25;4"},
    {"nothing", "", ""},
};

TEST(CsvFormTest, TheRussianFormAndBackAgain) {
    for (const FormCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InForm(c.standard, CsvForm::Standard), c.standard);
        EXPECT_EQ(InForm(c.standard, CsvForm::Russian), c.russian);
        // AsStandard is not told the form and has to find it from the text. That is why the next
        // check gives it a text already in the standard form, which must come back unchanged.
        EXPECT_EQ(AsStandard(c.russian), std::string(c.standard));
        EXPECT_EQ(AsStandard(c.standard), std::string(c.standard));
    }
}

TEST(CsvFormTest, APlainCellWithASemicolonIsQuotedInTheRussianForm) {
    // Left plain, a;b would read as two cells once the semicolon separates, so the cell gains
    // quotes. The way back keeps them, so this text is not restored byte for byte and cannot stand
    // among the cases above.
    EXPECT_EQ(InForm("a;b,1.5\r\n", CsvForm::Russian), "\"a;b\";1,5\r\n");
    // Read back, it stays quoted: the same cell to a reader of the standard form.
    EXPECT_EQ(AsStandard("\"a;b\";1,5\r\n"), "\"a;b\",1.5\r\n");
}

TEST(CsvFormTest, TheFormIsToldByTheFirstRow) {
    EXPECT_EQ(FormOf("tick;creatures\r\n1,5;2\r\n"), CsvForm::Russian);
    // The semicolon in the second row has no say, because the first row has already settled the
    // form.
    EXPECT_EQ(FormOf("tick,creatures\r\n1;2\r\n"), CsvForm::Standard);
    EXPECT_EQ(FormOf("\"a,b\";c\n"), CsvForm::Russian);
    EXPECT_EQ(FormOf("\"a;b\",c\n"), CsvForm::Standard);
    // A first row without any separator counts as standard, even though a later row has
    // semicolons.
    EXPECT_EQ(FormOf("tick\n1;2\n"), CsvForm::Standard);
    // Both signs stand unquoted here. Split at the semicolons, the row gives 1,5 and -2,25 and 3,
    // where each comma is a decimal one, so it is Russian; in the next row the piece b,1.5 is no
    // number, so it is standard.
    EXPECT_EQ(FormOf("1,5;-2,25;3\n"), CsvForm::Russian);
    EXPECT_EQ(FormOf("a;b,1.5\n"), CsvForm::Standard);
    EXPECT_EQ(FormOf(""), CsvForm::Standard);
}

TEST(CsvFormTest, NamesOfTheForms) {
    EXPECT_EQ(CsvFormNamed("standard"), CsvForm::Standard);
    EXPECT_EQ(CsvFormNamed("ru"), CsvForm::Russian);
    // The name must match exactly: another case, a longer word or a trailing space gives no form.
    for (const char* name : {"", "RU", "russian", "std", "ru "}) {
        EXPECT_EQ(CsvFormNamed(name), std::nullopt) << name;
    }
    EXPECT_STREQ(CsvFormName(CsvForm::Russian), "ru");
    EXPECT_STREQ(CsvFormName(CsvForm::Standard), "standard");
}

// A table of two samples in the standard form, as the observation writes it.
std::string TwoSamples() {
    std::string text = HistoryCsvHeader();
    Sample a;
    a.tick = 0;
    a.creatures = 3;
    a.food = 100;
    a.meanColour = 16.6667;
    a.sdColour = 19.3276;
    // The counts add up to the number of creatures: 2 + 1 = 3 here, and the extra one at index 0
    // makes 4 in the second sample.
    a.counts[3] = 2;
    a.counts[44] = 1;
    Sample b = a;
    b.tick = 10;
    b.born = 1;
    b.creatures = 4;
    b.counts[0] = 1;
    b.meanColour = 12.5;
    AppendHistoryCsvRow(text, a);
    AppendHistoryCsvRow(text, b);
    return text;
}

TEST(CsvFormTest, TheObservationsTableReadsTheSameInEitherForm) {
    const std::string standard = TwoSamples();
    const std::string russian = InForm(standard, CsvForm::Russian);
    // Without this check the comparison below would prove nothing if the conversion returned its
    // input.
    ASSERT_NE(russian, standard);
    // The first comma of the whole text is the one inside 16,6667, so neither the header nor an
    // earlier cell kept a separating comma.
    EXPECT_EQ(russian.find(','), russian.find("16,6667") + 2);
    EXPECT_EQ(russian.find('.'), std::string::npos);
    const CsvRead fromStandard = ReadHistoryCsv(standard);
    const CsvRead fromRussian = ReadHistoryCsv(russian);
    ASSERT_FALSE(fromStandard.fault.has_value());
    ASSERT_FALSE(fromRussian.fault.has_value()) << fromRussian.fault->cause;
    ASSERT_EQ(fromRussian.samples.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(fromRussian.samples[i].tick, fromStandard.samples[i].tick);
        EXPECT_EQ(fromRussian.samples[i].meanColour, fromStandard.samples[i].meanColour);
        EXPECT_EQ(fromRussian.samples[i].sdColour, fromStandard.samples[i].sdColour);
        EXPECT_EQ(fromRussian.samples[i].counts, fromStandard.samples[i].counts);
    }
    // A fault in the Russian form names the line of the file.
    std::string broken = russian;
    // The search from the end finds the mean of the second sample. Putting a semicolon for its
    // comma splits that cell in two, so the row has one cell too many.
    broken.replace(broken.rfind("12,5000"), 7, "12;5000");
    const CsvRead faulty = ReadHistoryCsv(broken);
    ASSERT_TRUE(faulty.fault.has_value());
    EXPECT_EQ(faulty.fault->line, 3);
}

}  // namespace
}  // namespace tirhan
