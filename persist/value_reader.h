// The planet file's values, read one after another by the file's one rule, with the physical
// line each stands on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/number_text.h"
#include "sim/numbers.h"

namespace tirhan {

// The bytes of a file, chunk by chunk: the open file, or a text a test generates.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`: how many, 0 at the end, or -1 when reading failed.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

// Why a value could not be read.
enum class ReadStop {
    kNone,
    kBadNumber,   // its token is not a number of its kind (Token() holds it)
    kOutOfRange,  // its token is a number of its kind, but beyond the kind's range
    // The text ended before it, or inside it: a token that the end of the text cuts off where
    // more characters would have made it a number ("-", "1.5E+").
    kEndOfText,
};

// Every value is read by the same rule: pass over every byte up to 32 (blank lines included),
// take the token up to the next such byte (at most 32 characters for an integer, 64 for a
// float), parse it, then skip the rest of its line up to a CR and an LF right behind it. Ctrl-Z
// and the end of the source end the text; so does a failed read, which ReadFailed() tells.
// Lines are counted as they stand in the file: CR LF, a lone CR and a lone LF each end one.
class ValueReader {
public:
    explicit ValueReader(ByteSource& source);

    // False when the value could not be read; Stop() and Line() say why and where.
    bool Integer(std::int32_t& value);
    bool Float(Extended& value);

    // --- Whole lines, for what follows the planet's values -------------------------------------
    // Passes over blank bytes (as before a value); true when the text ends there.
    bool EndsAfterBlanks();
    // How a line read whole ended.
    enum class LineEnd {
        kCrLf,       // with CR LF, as every line of the file must
        kEndOfText,  // the text ended before its CR LF (or before the line began)
        kBadEnd,     // with a lone CR or a lone LF
        kTooLong,    // it is longer than the most it may hold
    };
    // The bytes of the next line up to its line end, at most `maxLength` of them. On kCrLf the
    // reader stands at the start of the next line.
    LineEnd WholeLine(std::string& text, std::size_t maxLength);
    // The 1-based line the reader stands on.
    std::int64_t CurrentLine() const { return line_; }

    ReadStop Stop() const { return stop_; }
    // The 1-based line of the refused token, or of the place where the text ended.
    std::int64_t Line() const { return stopLine_; }
    const std::string& Token() const { return token_; }
    std::uint64_t ValuesRead() const { return valuesRead_; }
    bool ReadFailed() const { return readFailed_; }

private:
    int Peek();  // the next byte, or -1 at the end of the text
    void Advance();
    void SkipBlanks();
    bool TakeToken(std::size_t maxLength);
    void SkipRestOfLine();
    template <typename T>
    bool Value(T& value, std::size_t maxLength, ParsedNumber<T> (*parse)(std::string_view));

    ByteSource& source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    bool readFailed_ = false;
    bool afterCr_ = false;
    std::int64_t line_ = 1;

    std::string token_;
    ReadStop stop_ = ReadStop::kNone;
    std::int64_t stopLine_ = 0;
    std::uint64_t valuesRead_ = 0;
};

}  // namespace tirhan
