// The two forms the program writes its tables in. The standard one separates the cells with
// commas and puts a point before a number's decimals, as RFC 4180 and the C locale have it; a
// spreadsheet in a Russian locale reads such a file as one column of text. The Russian one
// separates the cells with semicolons and puts a comma before the decimals, which that
// spreadsheet opens as it is. Everything else (the header's names, the rows' ends, quoted
// cells) is alike in both.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tirhan {

enum class CsvForm { Standard, Russian };

// "standard" and "ru", the names the command line and the settings use; none for any other.
std::optional<CsvForm> CsvFormNamed(std::string_view name);
const char* CsvFormName(CsvForm form);

// Whole rows of the standard form in `form`, appended to `out`: as they are for the standard
// form; for the Russian one with every separator a semicolon, the point of every plain number
// (an optional minus, digits, a point, digits, an optional exponent) a comma, and quotes around
// a cell that holds a semicolon.
void AppendInForm(std::string& out, std::string_view standardRows, CsvForm form);
std::string InForm(std::string_view standardRows, CsvForm form);

// The form a table is in, told by its first row: Russian when that row has a semicolon outside
// quotes and no comma there but decimal commas (between two digits), standard otherwise.
CsvForm FormOf(std::string_view table);

// The table in the standard form, whichever it was written in: what AppendInForm made of it
// comes back byte for byte (but for a plain cell that held a semicolon, which stays quoted).
// The rows and their ends stay where they were, so a reader's line numbers hold for the file.
std::string AsStandard(std::string_view table);

}  // namespace tirhan
