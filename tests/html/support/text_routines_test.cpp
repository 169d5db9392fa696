#include "html/support/text_routines.h"

#include "support/rescanning_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;

TEST(TextRoutines, TrimBlanksCutsControlCharactersAtBothEndsOnly)
{
    struct Case
    {
        std::string in, want;
    };
    const std::vector<Case> cases = {
        {" \t\r\n \x01", ""},           {"", ""}, {"  a b  ", "a b"}, {"\ta\tb\r\n", "a\tb"},
        {"\xA0x\xA0", "\xA0x\xA0"}, // bytes above 127 are not blanks
        {std::string("\0x\0", 3), "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimBlanks(c.in), c.want) << c.in;
}

TEST(TextRoutines, PercentDecodingStopsAtTheFirstBadEscape)
{
    struct Case
    {
        std::string in, want;
    };
    const std::vector<Case> cases = {
        {"a%20b", "a b"},
        {"a%2", "a%2"},
        {"ab%", "ab%"},
        {"a%zz%20b", "a%zz%20b"},   // a bad escape stops, later ones stay
        {"a%20%g1%20", "a %g1%20"}, // decoded up to the bad one
        {"x%2541", "xA"},           // the produced "%" is decoded again
        {"x%25%41", "x%%41"},       // the produced "%" then meets "%4", which stops
        {"%41bc", "Abc"},           // a leading escape is decoded like any other
        {"%20%20", "  "},
        {"%4a%4A", "JJ"}, // either case of hex digits
        {"%25", "%"},
        {"no escapes", "no escapes"},
        {"%00", std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        DecodePercentEscapes(s);
        EXPECT_EQ(s, c.want) << c.in;
    }
}

TEST(TextRoutines, PercentDecodingAgreesWithTheRescanningLoopOnEveryShortText)
{
    // Every text of up to six characters over an alphabet where escapes produce "%" and letters, and break.
    const std::string alphabet = "%2541g";
    std::string s;
    for (int length = 0; length <= 6; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= static_cast<int>(alphabet.size());
        for (int n = 0; n < combinations; ++n) {
            s.clear();
            for (int i = 0, k = n; i < length; ++i, k /= static_cast<int>(alphabet.size()))
                s += alphabet[static_cast<size_t>(k) % alphabet.size()];
            std::string decoded = s;
            DecodePercentEscapes(decoded);
            ASSERT_EQ(decoded, testing_support::RescanningDecode(s)) << s;
        }
    }
}

TEST(TextRoutines, UrlToLocalPathGivesWindowsPaths)
{
    struct Case
    {
        std::string in, want;
    };
    const std::vector<Case> cases = {
        {"file:///C|/My%20Files/page.htm", "C:\\My Files\\page.htm"},
        {"FILE:///c|/a.htm", "c:\\a.htm"},
        {"file://server/share/a.htm", "server\\share\\a.htm"},
        {"img/top.gif", "img\\top.gif"},
        {"my%20page.htm", "my page.htm"},
        {"file:a|b.htm", "file:a|b.htm"}, // without "/" only the escapes are decoded
        {"a%2Fb", "a\\b"},                // the decoded "/" counts
        {"x/file:///y", "x\\y"},          // the first "file:///" goes wherever it stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlToLocalPath(c.in), c.want) << c.in;
}

TEST(TextRoutines, UrlToServerPathPutsTheRootBeforeRootedPaths)
{
    struct Case
    {
        std::string url, root, want;
    };
    const std::vector<Case> cases = {
        {"/docs/a.htm", "C:\\www", "C:\\www\\docs\\a.htm"},
        {"  /docs/a.htm  ", "C:\\www", "C:\\www\\docs\\a.htm"},
        {"//host/share/a.htm", "C:\\www", "\\\\host\\share\\a.htm"},
        {"/docs/a.htm", "", "\\docs\\a.htm"},
        {"docs/a.htm", "C:\\www", "docs\\a.htm"},
        {"file:///C|/a.htm", "C:\\www", "C:\\a.htm"},
        {"\\a:x", "root", "root\\a:x"}, // a ":" that is not the second character is no drive
        {"\\:x", "root", "\\:x"},       // a second-character ":" reads as a drive
        {"", "root", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlToServerPath(c.url, c.root), c.want) << c.url;
}

TEST(TextRoutines, ReplaceAllCharsAndMinMax)
{
    std::string s = "a|b|c";
    ReplaceAllChars(s, '|', ':');
    EXPECT_EQ(s, "a:b:c");
    EXPECT_EQ(SmallerOf(-3, 2), -3);
    EXPECT_EQ(LargerOf(-3, 2), 2);
}
