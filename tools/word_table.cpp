// tirhan-word-table CATALOGUE.ts OUT.cpp: writes the English table of sim/words.h from the
// catalogue, for the programs that link no Qt (this build tool reads the catalogue with Qt's
// XML reader). Unfinished, vanished and empty translations are left out, so such a text stays
// Russian.
// tirhan-word-table --check CATALOGUE.ts: lists every entry that is not translated, or whose
// translation has other %1..%9 or other spaces at its ends than its source (texts are joined
// from such pieces); exit 1 when there is one.
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Entry {
    std::string context;
    std::string source;
    std::string translation;
    bool finished = false;
};

// A C++ string literal of `text`'s bytes.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool Read(const QString& name, std::vector<Entry>& entries) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tirhan-word-table: cannot open %s\n", qPrintable(name));
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const auto tag = xml.name();
        if (tag == QStringLiteral("name")) {
            context = xml.readElementText();
        } else if (tag == QStringLiteral("message")) {
            entry = Entry{context.toStdString(), {}, {}, false};
        } else if (tag == QStringLiteral("source")) {
            entry.source = xml.readElementText().toStdString();
        } else if (tag == QStringLiteral("translation")) {
            entry.finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
            entry.translation = xml.readElementText().toStdString();
            entry.finished = entry.finished && !entry.translation.empty();
            entries.push_back(entry);
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "tirhan-word-table: %s:%lld: %s\n", qPrintable(name),
                     static_cast<long long>(xml.lineNumber()), qPrintable(xml.errorString()));
        return false;
    }
    return true;
}

// The %1..%9 of `text`, sorted, and its leading and trailing spaces and line breaks.
std::string Shape(const std::string& text) {
    std::string marks;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') {
            marks += text[i + 1];
        }
    }
    std::sort(marks.begin(), marks.end());
    const std::size_t first = text.find_first_not_of(" \n");
    const std::size_t last = text.find_last_not_of(" \n");
    const std::string lead = text.substr(0, first == std::string::npos ? text.size() : first);
    const std::string tail = last == std::string::npos ? std::string() : text.substr(last + 1);
    return marks + "|" + lead + "|" + tail;
}

int Check(const std::vector<Entry>& entries) {
    int faults = 0;
    for (const Entry& e : entries) {
        const char* fault = !e.finished                               ? "not translated"
                            : Shape(e.source) != Shape(e.translation) ? "not of the source's shape"
                                                                      : nullptr;
        if (fault != nullptr) {
            std::printf("%s: \"%s\": %s\n", e.context.c_str(), e.source.c_str(), fault);
            ++faults;
        }
    }
    std::printf("%zu entries, %d faults\n", entries.size(), faults);
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3) {
        std::fputs("usage: tirhan-word-table CATALOGUE.ts OUT.cpp | --check CATALOGUE.ts\n",
                   stderr);
        return 2;
    }
    std::vector<Entry> entries;
    if (!Read(QString::fromLocal8Bit(argv[check ? 2 : 1]), entries)) {
        return 1;
    }
    if (check) {
        return Check(entries);
    }
    std::erase_if(entries, [](const Entry& e) { return !e.finished; });
    const auto key = [](const Entry& e) { return std::tie(e.context, e.source); };
    std::sort(entries.begin(), entries.end(),
              [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
    std::string out =
        "// Generated by tirhan-word-table from the English catalogue: do not edit.\n"
        "#include \"sim/words.h\"\n\nnamespace tirhan {\n\nconst TranslatedWords kEnglishWords[] "
        "= {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && key(entries[i]) == key(entries[i - 1])) {
            std::fprintf(stderr, "tirhan-word-table: %s: \"%s\" twice\n",
                         entries[i].context.c_str(), entries[i].source.c_str());
            return 1;
        }
        out += "    {" + Literal(entries[i].context) + ", " + Literal(entries[i].source) + ", " +
               Literal(entries[i].translation) + "},\n";
    }
    // An empty catalogue still gives an array of one element.
    out += entries.empty() ? "    {\"\", \"\", \"\"},\n" : "";
    out += "};\n\nconst std::size_t kEnglishWordCount = " + std::to_string(entries.size()) +
           ";\n\n}  // namespace tirhan\n";
    QSaveFile save(QString::fromLocal8Bit(argv[2]));
    if (!save.open(QIODevice::WriteOnly) ||
        save.write(out.data(), static_cast<qint64>(out.size())) < 0 || !save.commit()) {
        std::fprintf(stderr, "tirhan-word-table: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
