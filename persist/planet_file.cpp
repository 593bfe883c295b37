#include "persist/planet_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "sim/simulation.h"

namespace tirhan {

namespace {

constexpr int kHeaderLines = 24;
constexpr int kLinesPerCreature = 10;  // nine record fields and one danger flag
constexpr std::size_t kIntegerTokenLength = 32;
constexpr std::size_t kFloatTokenLength = 64;

constexpr char kEndOfFileMark = 26;  // Ctrl-Z ends the text wherever it stands

// ---------------------------------------------------------------------------------------------
// Writing

void AppendLine(std::string& out, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
    out += "\r\n";
}

void AppendLine(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

int Mark(bool ticked) {
    return ticked ? 1 : 0;
}

std::string PlanetText(const World& w) {
    const std::size_t n = w.CreatureCount;
    std::string out;
    out.reserve(kHeaderLines * 8 + n * (2 * 25 + 8 * 8));

    AppendLine(out, w.CreatureCount);
    AppendLine(out, w.DeathCount);
    AppendLine(out, w.FoodStock);
    AppendLine(out, w.CreaturesFeed);
    AppendLine(out, w.MonstersFeed);
    AppendLine(out, w.MonsterAppetiteNow);
    AppendLine(out, w.StarveTime / 10);
    AppendLine(out, w.FoodGrowth);
    AppendLine(out, w.CreatureAppetite);
    AppendLine(out, w.DayClock);
    AppendLine(out, w.MaxSize);
    AppendLine(out, w.MonsterX);
    AppendLine(out, w.WorldActive);
    AppendLine(out, w.FoodPeriod);
    AppendLine(out, w.MonsterClock);
    AppendLine(out, w.MutationAmplitude);
    AppendLine(out, w.StrictHalving);
    AppendLine(out, Mark(w.Menu.N21));
    AppendLine(out, Mark(w.Menu.N5));
    AppendLine(out, Mark(w.Menu.N22));
    AppendLine(out, w.CurveLeft);
    AppendLine(out, w.CurvePeak);
    AppendLine(out, w.CurveRight);
    AppendLine(out, w.CurveBreak);

    // The arrays hold CreatureCount entries; should one ever be shorter, the missing entries are
    // written as zeros so that the file still describes CreatureCount creatures.
    for (std::size_t k = 0; k < n; ++k) {
        const Creature c = k < w.Creatures.size() ? w.Creatures[k] : Creature{};
        AppendLine(out, c.X);
        AppendLine(out, c.Y);
        AppendLine(out, c.Color);
        AppendLine(out, FormatFloat(c.VX));
        AppendLine(out, FormatFloat(c.VY));
        AppendLine(out, c.Size);
        AppendLine(out, c.HungerClock);
        AppendLine(out, c.EatenFrame);
        AppendLine(out, c.EatenPhase);
    }
    for (std::size_t k = 0; k < n; ++k) {
        AppendLine(out, k < w.DangerFlags.size() ? w.DangerFlags[k] : Flag{0});
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reading

// A byte stream over the file with the line count of the text: CR LF, a lone CR and a lone LF
// each end one line. Ctrl-Z and the physical end of the file both end the text.
class PlanetReader {
public:
    explicit PlanetReader(std::ifstream& in) : in_(in) {}

    // The next byte, or -1 at the end of the text.
    int Peek() {
        if (pos_ == len_ && !Fill()) {
            return -1;
        }
        return static_cast<unsigned char>(buffer_[pos_]);
    }

    void Advance() {
        const char c = buffer_[pos_++];
        if (c == '\r' || (c == '\n' && !afterCr_)) {
            ++line_;
        }
        afterCr_ = c == '\r';
    }

    // The 1-based line the next byte belongs to.
    int Line() const { return line_; }
    bool ReadFailed() const { return readFailed_; }

private:
    bool Fill() {
        if (ended_) {
            return false;
        }
        in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        len_ = static_cast<std::size_t>(in_.gcount());
        pos_ = 0;
        if (in_.bad()) {
            readFailed_ = true;
        }
        for (std::size_t i = 0; i < len_; ++i) {
            if (buffer_[i] == kEndOfFileMark) {
                len_ = i;
                ended_ = true;
                break;
            }
        }
        if (len_ == 0) {
            ended_ = true;
            return false;
        }
        return true;
    }

    std::ifstream& in_;
    std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 16);
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    bool readFailed_ = false;
    bool afterCr_ = false;
    int line_ = 1;
};

// Why a value could not be read; the load turns it into a FileError.
struct ReadFailure {
    int line = 0;
    std::string cause;
};

const char* RussianPlural(std::size_t n, const char* one, const char* few, const char* many) {
    const std::size_t lastTwo = n % 100;
    const std::size_t last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14) {
        return many;
    }
    if (last == 1) {
        return one;
    }
    if (last >= 2 && last <= 4) {
        return few;
    }
    return many;
}

std::string BadNumber(const std::string& token) {
    return "неверный формат числа «" + token + "»";
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional sign and decimal digits in the signed 32-bit range.
bool ParseInteger(const std::string& token, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i == token.size()) {
        return false;
    }
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        if (!IsDigit(token[i])) {
            return false;
        }
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > std::int64_t{1} << 31) {
            return false;
        }
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

// The parts of a decimal number: [sign] digits [. digits] [E|e [sign] digits], with at least one
// digit before or after the point.
struct DecimalParts {
    bool negative = false;
    std::string mantissa;       // the digits and the point as written
    std::int64_t exponent = 0;  // saturated far beyond every meaningful value
    int magnitude = 0;          // decimal exponent of the first non-zero digit
    bool zero = true;
};

bool SplitDecimal(const std::string& token, DecimalParts& parts) {
    constexpr std::int64_t kExponentLimit = 1'000'000'000;
    std::size_t i = 0;
    parts.negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        parts.negative = token[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    int integerDigits = 0;
    int fractionDigits = 0;
    int firstNonZero = -1;  // position among all mantissa digits
    while (i < token.size() && IsDigit(token[i])) {
        if (firstNonZero < 0 && token[i] != '0') {
            firstNonZero = integerDigits;
        }
        ++integerDigits;
        ++i;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && IsDigit(token[i])) {
            if (firstNonZero < 0 && token[i] != '0') {
                firstNonZero = integerDigits + fractionDigits;
            }
            ++fractionDigits;
            ++i;
        }
    }
    if (integerDigits + fractionDigits == 0) {
        return false;
    }
    parts.mantissa = token.substr(mantissaStart, i - mantissaStart);
    parts.exponent = 0;
    if (i < token.size() && (token[i] == 'E' || token[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            negativeExponent = token[i] == '-';
            ++i;
        }
        if (i == token.size()) {
            return false;
        }
        for (; i < token.size(); ++i) {
            if (!IsDigit(token[i])) {
                return false;
            }
            if (parts.exponent < kExponentLimit) {
                parts.exponent = parts.exponent * 10 + (token[i] - '0');
            }
        }
        if (negativeExponent) {
            parts.exponent = -parts.exponent;
        }
    }
    if (i != token.size()) {
        return false;
    }
    parts.zero = firstNonZero < 0;
    parts.magnitude =
        parts.zero ? 0 : static_cast<int>(parts.exponent + integerDigits - 1 - firstNonZero);
    return true;
}

bool FromChars(const std::string& text, Extended& value) {
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// A decimal number, read independently of the process locale. A value too large for the
// extended type is refused; one too small to be normal becomes the nearest subnormal or zero.
bool ParseFloat(const std::string& token, Extended& value) {
    DecimalParts parts;
    if (!SplitDecimal(token, parts)) {
        return false;
    }
    const Extended sign = parts.negative ? -1.0L : 1.0L;
    if (parts.zero) {
        value = sign * 0.0L;
        return true;
    }
    const std::string unsignedToken = parts.negative || token[0] == '+' ? token.substr(1) : token;
    Extended magnitude = 0;
    const auto result =
        std::from_chars(unsignedToken.data(), unsignedToken.data() + unsignedToken.size(),
                        magnitude, std::chars_format::general);
    if (result.ec == std::errc{} && result.ptr == unsignedToken.data() + unsignedToken.size()) {
        value = sign * magnitude;
        return true;
    }
    if (result.ec != std::errc::result_out_of_range || parts.magnitude >= 0) {
        return false;  // overflow
    }
    // Below the normal range. Anything under 10^-4952 is less than half the smallest subnormal.
    if (parts.magnitude < -4952) {
        value = sign * 0.0L;
        return true;
    }
    // Read the number 10^27 times larger, which is normal, and divide by 10^27, which the
    // extended type holds exactly; the division rounds to the subnormal.
    constexpr int kScale = 27;
    const std::string scaled = parts.mantissa + "e" + std::to_string(parts.exponent + kScale);
    if (!FromChars(scaled, magnitude)) {
        return false;
    }
    value = sign * (magnitude / 1e27L);
    return true;
}

// Reads the values of the file one by one, each by the same rule: pass over every byte up to 32
// (blank lines included), take the token up to the next such byte, parse it, and skip the rest
// of its line.
class ValueReader {
public:
    explicit ValueReader(PlanetReader& reader) : reader_(reader) {}

    // False with `failure` set when the value cannot be read.
    bool Integer(std::int32_t& value) { return Read(kIntegerTokenLength, ParseInteger, value); }
    bool Float(Extended& value) { return Read(kFloatTokenLength, ParseFloat, value); }

    std::size_t ValuesRead() const { return valuesRead_; }
    int Line() const { return reader_.Line(); }
    bool ReadFailed() const { return reader_.ReadFailed(); }

    ReadFailure failure;
    bool endOfText = false;

private:
    template <typename T>
    bool Read(std::size_t maxLength, bool (*parse)(const std::string&, T&), T& value) {
        std::string token;
        int line = 0;
        if (!Token(maxLength, token, line)) {
            return false;
        }
        if (!parse(token, value)) {
            failure = {line, BadNumber(token)};
            return false;
        }
        return Done();
    }

    bool Token(std::size_t maxLength, std::string& token, int& line) {
        while (reader_.Peek() >= 0 && reader_.Peek() <= 32) {
            reader_.Advance();
        }
        if (reader_.Peek() < 0) {
            endOfText = true;
            failure.line = reader_.Line();
            return false;
        }
        line = reader_.Line();
        while (token.size() < maxLength && reader_.Peek() > 32) {
            token += static_cast<char>(reader_.Peek());
            reader_.Advance();
        }
        return true;
    }

    bool Done() {
        int c = reader_.Peek();
        while (c >= 0 && c != '\r' && c != '\n') {
            reader_.Advance();
            c = reader_.Peek();
        }
        if (c == '\r') {
            reader_.Advance();
            if (reader_.Peek() == '\n') {
                reader_.Advance();
            }
        } else if (c == '\n') {
            reader_.Advance();
        }
        ++valuesRead_;
        return true;
    }

    PlanetReader& reader_;
    std::size_t valuesRead_ = 0;
};

// Everything the file holds, read apart from the world so that a failed load changes nothing.
struct PlanetImage {
    std::array<std::int32_t, kHeaderLines> header{};
    Molekular creatures;
    std::vector<Flag> dangerFlags;
};

Word Low16(std::int32_t v) {
    return static_cast<Word>(static_cast<std::uint32_t>(v));
}

Flag Low8(std::int32_t v) {
    return static_cast<Flag>(static_cast<std::uint32_t>(v));
}

bool ReadImage(ValueReader& values, PlanetImage& image) {
    for (std::int32_t& v : image.header) {
        if (!values.Integer(v)) {
            return false;
        }
    }
    // The vectors grow only with the values actually read: a count the file does not live up to
    // costs nothing.
    const std::size_t n = Low16(image.header[0]);
    for (std::size_t k = 0; k < n; ++k) {
        Creature c;
        std::int32_t v = 0;
        if (!values.Integer(c.X) || !values.Integer(c.Y) || !values.Integer(v)) {
            return false;
        }
        c.Color = Low16(v);
        if (!values.Float(c.VX) || !values.Float(c.VY)) {
            return false;
        }
        std::array<Word*, 4> words = {&c.Size, &c.HungerClock, &c.EatenFrame, &c.EatenPhase};
        for (Word* field : words) {
            if (!values.Integer(v)) {
                return false;
            }
            *field = Low16(v);
        }
        image.creatures.push_back(c);
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::int32_t v = 0;
        if (!values.Integer(v)) {
            return false;
        }
        image.dangerFlags.push_back(Low8(v));
    }
    return true;
}

// Puts a completely read planet into the world. Nothing here can fail.
void Install(World& w, PlanetImage& image, ContactMatrix& contacts) {
    const auto& h = image.header;
    w.CreatureCount = Low16(h[0]);
    w.DeathCount = Low16(h[1]);
    w.FoodStock = Low16(h[2]);
    w.CreaturesFeed = Low8(h[3]);
    w.MonstersFeed = Low8(h[4]);
    w.MonsterAppetiteNow = Low16(h[5]);
    w.MonsterAppetite = w.MonsterAppetiteNow;
    w.StarveTime = WrapWord(std::int64_t{Low16(h[6])} * 10);
    w.FoodGrowth = Low16(h[7]);
    w.CreatureAppetite = Low16(h[8]);
    w.DayClock = Low16(h[9]);
    w.MaxSize = Low16(h[10]);
    w.MonsterX = Low16(h[11]);
    w.WorldActive = Low8(h[12]);
    w.FoodPeriod = Low16(h[13]);
    w.MonsterClock = Low16(h[14]);
    w.MutationAmplitude = Low16(h[15]);
    w.StrictHalving = Low8(h[16]);
    w.Menu.N34 = w.StrictHalving != 0;
    w.Menu.N21 = Low8(h[17]) != 0;
    w.Menu.N5 = Low8(h[18]) != 0;
    w.Menu.N22 = Low8(h[19]) != 0;
    w.Menu.N28 = w.CreaturesFeed == 0;
    w.Menu.N23 = w.MonstersFeed == 0;
    w.CurveLeft = Low16(h[20]);
    w.CurvePeak = Low16(h[21]);
    w.CurveRight = Low16(h[22]);
    w.CurveBreak = Low16(h[23]);
    UpdateSurvivalLines(w);

    w.Creatures = std::move(image.creatures);
    w.DangerFlags = std::move(image.dangerFlags);
    w.Contacts = std::move(contacts);
}

std::optional<FileError> LoadInto(World& w, const std::string& fileName) {
    namespace fs = std::filesystem;
    const fs::path path(fileName);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return FileError{fileName, 0, "не удаётся открыть файл"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return FileError{fileName, 0, "не удаётся открыть файл"};
    }

    PlanetReader reader(in);
    ValueReader values(reader);
    PlanetImage image;
    const bool complete = ReadImage(values, image);
    if (values.ReadFailed()) {
        return FileError{fileName, 0, "ошибка чтения файла"};
    }
    if (!complete) {
        if (!values.endOfText) {
            return FileError{fileName, values.failure.line, values.failure.cause};
        }
        const std::size_t read = values.ValuesRead();
        const std::size_t expected =
            read == 0 ? kHeaderLines
                      : kHeaderLines + kLinesPerCreature * std::size_t{Low16(image.header[0])};
        return FileError{fileName, values.failure.line,
                         "файл кончился раньше времени: прочитано " + std::to_string(read) + " " +
                             RussianPlural(read, "значение", "значения", "значений") + " из " +
                             std::to_string(expected)};
    }

    // Every pair counts as touching after a load.
    ContactMatrix contacts;
    contacts.Resize(image.creatures.size());
    contacts.Fill(1);
    Install(w, image, contacts);
    return std::nullopt;
}

}  // namespace

std::string FileError::Message() const {
    std::string text = "Файл \"" + fileName + "\"";
    if (line > 0) {
        text += ", строка " + std::to_string(line);
    }
    text += ": " + cause;
    return text;
}

std::string FormatFloat(Extended value) {
    if (std::isnan(value)) {
        value = 0;
    } else if (std::isinf(value)) {
        value = value < 0 ? -std::numeric_limits<Extended>::max()
                          : std::numeric_limits<Extended>::max();
    }
    if (value == 0) {
        return " 0.00000000000000E+0000";
    }

    // Eighteen significant digits, correctly rounded: "d.ddddddddddddddddde±x..."
    char scientific[40];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                       std::chars_format::scientific, 17);
    std::array<char, 18> digits{};
    digits[0] = scientific[0];
    for (int i = 1; i < 18; ++i) {
        digits[i] = scientific[i + 1];
    }
    int exponent = 0;
    std::from_chars(scientific + 20 + (scientific[20] == '+' ? 1 : 0), written.ptr, exponent);

    // Then rounded at the sixteenth digit, five or more upward.
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }

    std::string text;
    text.reserve(23);
    text += value < 0 ? '-' : ' ';
    text += digits[0];
    text += '.';
    text.append(digits.data() + 1, 14);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    char exponentDigits[4];
    for (int i = 3, rest = magnitude; i >= 0; --i, rest /= 10) {
        exponentDigits[i] = static_cast<char>('0' + rest % 10);
    }
    text.append(exponentDigits, 4);
    return text;
}

std::optional<FileError> SaveWorld(const World& w, const std::string& fileName) {
    namespace fs = std::filesystem;
    const fs::path target(fileName);
    fs::path temporary = target;
    temporary += ".tmp";

    std::string text;
    try {
        text = PlanetText(w);
    } catch (const std::bad_alloc&) {
        return FileError{fileName, 0, "недостаточно памяти"};
    }

    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            return FileError{fileName, 0, "не удаётся создать файл"};
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        const bool written = out.good();
        out.close();
        if (!written || out.fail()) {
            fs::remove(temporary, ec);
            return FileError{fileName, 0, "ошибка записи в файл"};
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return FileError{fileName, 0, "не удаётся заменить файл"};
    }
    return std::nullopt;
}

std::optional<FileError> LoadWorld(World& w, const std::string& fileName) {
    w.Timer1Interval = 0;
    try {
        return LoadInto(w, fileName);
    } catch (const std::bad_alloc&) {
        return FileError{fileName, 0, "недостаточно памяти"};
    }
}

}  // namespace tirhan
