/*
 * Checks how ValueReader counts lines and reports a failing source, on text made up on demand, so
 * that over two billion lines need no file or large buffer. The source gives out its head, then
 * line ends, then its tail or an error, and is used up by reading.
 */
#include "persist/value_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace tirhan {
namespace {

// A text of `head`, then `blankLines` line ends (LF), then `tail`, made up as it is read; a read
// error in place of the tail when `failAtTail`.
class GeneratedText final : public ByteSource {
public:
    GeneratedText(std::string head, std::uint64_t blankLines, std::string tail,
                  bool failAtTail = false)
        : head_(std::move(head)),
          blanks_(blankLines),
          tail_(std::move(tail)),
          failAtTail_(failAtTail) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        // One call serves one part only, even with room left in the buffer, so an error comes in a
        // later call than the last good bytes.
        if (!head_.empty()) {
            return Take(head_, buffer, size);
        }
        if (blanks_ > 0) {
            // Compared in 64 bits, so a count beyond size_t is not cut short.
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, blanks_));
            std::memset(buffer, '\n', n);
            blanks_ -= n;
            return static_cast<std::ptrdiff_t>(n);
        }
        if (failAtTail_) {
            return -1;
        }
        return Take(tail_, buffer, size);
    }

private:
    static std::ptrdiff_t Take(std::string& text, char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, text.size());
        std::memcpy(buffer, text.data(), n);
        text.erase(0, n);
        return static_cast<std::ptrdiff_t>(n);
    }

    std::string head_;
    std::uint64_t blanks_;
    std::string tail_;
    bool failAtTail_;
};

TEST(ValueReader, CountsLinesBeyondTheRangeOfAnInt) {
    const std::uint64_t blankLines = (std::uint64_t{1} << 31) + 3;
    GeneratedText text("7\r\n", blankLines, "abc\r\n");
    ValueReader values(text);
    std::int32_t value = 0;
    ASSERT_TRUE(values.Integer(value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(values.Integer(value));
    EXPECT_EQ(values.Stop(), ReadStop::kBadNumber);
    EXPECT_EQ(values.Token(), "abc");
    EXPECT_EQ(values.Line(), static_cast<std::int64_t>(2 + blankLines));
    EXPECT_EQ(values.ValuesRead(), 1u);
}

TEST(ValueReader, AReadErrorEndsTheTextAndIsTold) {
    // The 4 is never handed out; with it the second token would be 34, not 3.
    GeneratedText text("12\r\n3", 0, "4\r\n", true);
    ValueReader values(text);
    std::int32_t value = 0;
    ASSERT_TRUE(values.Integer(value));
    EXPECT_FALSE(values.ReadFailed());
    // The token stops where the text broke off.
    ASSERT_TRUE(values.Integer(value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(values.ReadFailed());
    EXPECT_FALSE(values.Integer(value));
    EXPECT_EQ(values.Stop(), ReadStop::kEndOfText);
}

}  // namespace
}  // namespace tirhan
