/*
 * Turns a stream of bytes into numbers or raw lines while counting the physical line it stands on.
 * Peek shows the next byte, refilling the buffer when it runs out, and Advance steps past it; the
 * other steps rest on this pair, though SkipBlanks walks the chunk directly for speed. Value ties
 * one read together: blanks, token, parse, then the rest of the line. A refusal leaves its reason
 * in stop_, which a later success does not clear, so it has meaning only after a read returned
 * false.
 */
#include "persist/value_reader.h"

#include <cstring>

namespace tirhan {

namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 16;
constexpr std::size_t kIntegerTokenLength = 32;
constexpr std::size_t kFloatTokenLength = 64;
constexpr char kEndOfFileMark = 26;  // Ctrl-Z ends the text wherever it stands

}  // namespace

ValueReader::ValueReader(ByteSource& source) : source_(source), buffer_(kChunkSize) {}

// Returns the byte as 0..255, so that bytes above 127 cannot be mistaken for the -1 of the end.
// Once ended_ is set the source is not asked again.
int ValueReader::Peek() {
    if (pos_ == len_) {
        if (ended_) {
            return -1;
        }
        const std::ptrdiff_t got = source_.Read(buffer_.data(), buffer_.size());
        pos_ = 0;
        // A failed read becomes an empty chunk and so ends the text; readFailed_ alone tells it
        // from a true end.
        len_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        if (got < 0) {
            readFailed_ = true;
        }
        // Bytes before the mark still count: with the mark at offset 5, five bytes are served and
        // then the text ends.
        if (const void* mark = std::memchr(buffer_.data(), kEndOfFileMark, len_)) {
            len_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.data());
            ended_ = true;
        }
        if (len_ == 0) {
            ended_ = true;
            return -1;
        }
    }
    return static_cast<unsigned char>(buffer_[pos_]);
}

// Needs a Peek that has just returned a byte, since pos_ is not checked here.
void ValueReader::Advance() {
    const char c = buffer_[pos_++];
    // CR counts at once and an LF right behind it does not. afterCr_ is a member because the pair
    // may be split between two chunks.
    if (c == '\r' || (c == '\n' && !afterCr_)) {
        ++line_;
    }
    afterCr_ = c == '\r';
}

void ValueReader::SkipBlanks() {
    // A file may hold billions of blank bytes: one tight loop over each chunk, in locals.
    while (Peek() >= 0) {
        const char* const bytes = buffer_.data();
        std::size_t i = pos_;
        std::int64_t line = line_;
        bool afterCr = afterCr_;
        while (i < len_ && static_cast<unsigned char>(bytes[i]) <= 32) {
            const char c = bytes[i++];
            line += c == '\r' || (c == '\n' && !afterCr) ? 1 : 0;
            afterCr = c == '\r';
        }
        pos_ = i;
        line_ = line;
        afterCr_ = afterCr;
        if (i < len_) {
            return;
        }
    }
}

bool ValueReader::TakeToken(std::size_t maxLength) {
    SkipBlanks();
    int c = Peek();
    token_.clear();
    // Taken after the blanks, so an error names the token's own line.
    stopLine_ = line_;
    if (c < 0) {
        stop_ = ReadStop::kEndOfText;
        return false;
    }
    while (token_.size() < maxLength && c > 32) {
        token_ += static_cast<char>(c);
        Advance();
        c = Peek();
    }
    return true;
}

void ValueReader::SkipRestOfLine() {
    int c = Peek();
    while (c >= 0 && c != '\r' && c != '\n') {
        Advance();
        c = Peek();
    }
    if (c == '\r') {
        Advance();
        if (Peek() == '\n') {
            Advance();
        }
    } else if (c == '\n') {
        Advance();
    }
    ++valuesRead_;
}

bool ValueReader::EndsAfterBlanks() {
    SkipBlanks();
    return Peek() < 0;
}

ValueReader::LineEnd ValueReader::WholeLine(std::string& text, std::size_t maxLength) {
    text.clear();
    int c = Peek();
    while (c >= 0 && c != '\r' && c != '\n') {
        // Tested before the byte is added, so a line of exactly maxLength bytes still passes.
        if (text.size() == maxLength) {
            return LineEnd::kTooLong;
        }
        text += static_cast<char>(c);
        Advance();
        c = Peek();
    }
    if (c < 0) {
        return LineEnd::kEndOfText;
    }
    if (c == '\n') {
        return LineEnd::kBadEnd;
    }
    Advance();
    c = Peek();
    if (c < 0) {
        return LineEnd::kEndOfText;  // the CR is there, its LF is not
    }
    if (c != '\n') {
        return LineEnd::kBadEnd;
    }
    Advance();
    return LineEnd::kCrLf;
}

// A refused token that runs into the end of the text, where one more digit would make it a
// number, is a text cut short rather than a bad number.
template <typename T>
bool ValueReader::Value(T& value, std::size_t maxLength,
                        ParsedNumber<T> (*parse)(std::string_view)) {
    if (!TakeToken(maxLength)) {
        return false;
    }
    const ParsedNumber<T> parsed = parse(token_);
    if (parsed.fault == NumberFault::kRange) {
        stop_ = ReadStop::kOutOfRange;
        return false;
    }
    if (parsed.fault == NumberFault::kSyntax) {
        // At the end of the text "-" is tried as "-0", which parses, so it was cut short; "x"
        // stays bad with the extra digit. A token of full length was stopped by the limit instead.
        const bool cutShort = token_.size() < maxLength && Peek() < 0 &&
                              parse(token_ + '0').fault != NumberFault::kSyntax;
        stop_ = cutShort ? ReadStop::kEndOfText : ReadStop::kBadNumber;
        return false;
    }
    value = parsed.value;
    SkipRestOfLine();
    return true;
}

bool ValueReader::Integer(std::int32_t& value) {
    return Value(value, kIntegerTokenLength, &ParseDecimalInt32);
}

bool ValueReader::Float(Extended& value) {
    return Value(value, kFloatTokenLength, &ParseDecimalFloat);
}

}  // namespace tirhan
