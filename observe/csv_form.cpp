#include "observe/csv_form.h"

#include <cstddef>

namespace tirhan {

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `cell` is a plain number whose decimals follow `point`: an optional minus, digits,
// the point, digits, and an optional exponent (e or E, an optional sign, digits).
bool DecimalNumber(std::string_view cell, char point) {
    std::size_t at = 0;
    const auto digits = [&cell, &at] {
        const std::size_t from = at;
        while (at < cell.size() && Digit(cell[at])) {
            ++at;
        }
        return at > from;
    };
    if (at < cell.size() && cell[at] == '-') {
        ++at;
    }
    if (!digits() || at == cell.size() || cell[at] != point) {
        return false;
    }
    ++at;
    if (!digits()) {
        return false;
    }
    if (at < cell.size() && (cell[at] == 'e' || cell[at] == 'E')) {
        ++at;
        if (at < cell.size() && (cell[at] == '-' || cell[at] == '+')) {
            ++at;
        }
        if (!digits()) {
            return false;
        }
    }
    return at == cell.size();
}

// One cell written again with the separators of the other form: `from` and `to` are the
// separators, `point` and `decimal` a number's decimal marks in the form read and the form
// written. A quoted cell stays as it was; a plain one that holds the new separator is quoted.
void AppendCell(std::string& out, std::string_view cell, char to, char point, char decimal) {
    if (!cell.empty() && cell.front() == '"') {
        out.append(cell);
    } else if (DecimalNumber(cell, point)) {
        for (const char c : cell) {
            out.push_back(c == point ? decimal : c);
        }
    } else if (cell.find(to) != std::string_view::npos) {
        out.push_back('"');
        out.append(cell);
        out.push_back('"');
    } else {
        out.append(cell);
    }
}

// The whole text, cell by cell, from one form's separators to the other's. A quoted cell runs to
// its closing quote (a doubled quote inside it is part of it), line ends and all.
void Convert(std::string& out, std::string_view text, char from, char to, char point,
             char decimal) {
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        const char c = at < text.size() ? text[at] : '\n';
        if (quoted && at == text.size()) {
            out.append(text.substr(start));  // a quote never closed: the rest as it is
            break;
        }
        if (quoted) {
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                ++at;  // a doubled quote, part of the cell
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"' && at == start) {
            quoted = true;
            continue;
        }
        if (c != from && c != '\n' && c != '\r') {
            continue;
        }
        AppendCell(out, text.substr(start, at - start), to, point, decimal);
        if (at < text.size()) {
            out.push_back(c == from ? to : c);
        }
        start = at + 1;
    }
}

}  // namespace

std::optional<CsvForm> CsvFormNamed(std::string_view name) {
    if (name == "standard") {
        return CsvForm::Standard;
    }
    if (name == "ru") {
        return CsvForm::Russian;
    }
    return std::nullopt;
}

const char* CsvFormName(CsvForm form) {
    return form == CsvForm::Russian ? "ru" : "standard";
}

void AppendInForm(std::string& out, std::string_view standardRows, CsvForm form) {
    if (form == CsvForm::Standard) {
        out.append(standardRows);
    } else {
        Convert(out, standardRows, ',', ';', '.', ',');
    }
}

std::string InForm(std::string_view standardRows, CsvForm form) {
    std::string out;
    AppendInForm(out, standardRows, form);
    return out;
}

CsvForm FormOf(std::string_view table) {
    bool quoted = false;
    bool semicolon = false;
    for (std::size_t at = 0; at < table.size(); ++at) {
        const char c = table[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '\n' || c == '\r') {
            break;
        } else if (c == ';') {
            semicolon = true;
        } else if (c == ',' && !(at > 0 && Digit(table[at - 1]) && at + 1 < table.size() &&
                                 Digit(table[at + 1]))) {
            return CsvForm::Standard;  // a comma that is no decimal comma
        }
    }
    return semicolon ? CsvForm::Russian : CsvForm::Standard;
}

std::string AsStandard(std::string_view table) {
    if (FormOf(table) == CsvForm::Standard) {
        return std::string(table);
    }
    std::string out;
    Convert(out, table, ';', ',', ',', '.');
    return out;
}

}  // namespace tirhan
