// Text crossing into Java and back: UTF-8 and UTF-16 with every length of sequence, and damaged input.
#include <gtest/gtest.h>

#include "android/JniStrings.h"

using android::utf16ToUtf8;
using android::utf8ToUtf16;

TEST(JniStrings, EveryLengthOfSequenceRoundTrips) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"Bride", u"Bride"},
        {"\xC3\xBC", u"\u00FC"},                               // ü, two bytes
        {"\xE6\x96\xB0\xE5\xA8\x98", u"\u65B0\u5A18"},         // 新娘, three bytes each
        {"\xF0\x9F\x92\x8D", u"\U0001F48D"},                   // a ring, four bytes: a surrogate pair in UTF-16
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // a NUL stays (the JNI's modified UTF-8 would not)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(JniStrings, DamagedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},                                // not a lead byte
        {"a\xC3", u"a\uFFFD"},                              // cut short at the end
        {"\xC3(", u"\uFFFD("},                              // a lead byte without its continuation
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    // Lone surrogates from Java: a high one at the end, a low one alone, a high one before a letter.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDC8D))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD83D), u'x'}), "\xEF\xBF\xBDx");
}
