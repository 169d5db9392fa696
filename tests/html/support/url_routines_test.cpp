/*
 * Checks three string functions for URLs: cutting one down to its directory, joining a relative
 * one to a base, and telling whether one is absolute. Each test is a table of inputs and expected
 * results, and nothing is fetched. The results of the first function end in "/", a form the second
 * accepts as its base.
 */
#include "html/support/url_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;

TEST(UrlRoutines, UrlDirectoryKeepsTheClosingSlash)
{
    struct Case
    {
        std::string url, want;
    };
    // The query is cut off before the last "/" is sought, so the one in "x=1/2" does not count,
    // and neither do the two behind "http:". Without any other "/" the whole text is kept and gets
    // one added.
    const std::vector<Case> cases = {
        {"http://host/dir/page.htm?x=1/2", "http://host/dir/"},
        {"http://host", "http://host/"},
        {"  http://host/  ", "http://host/"},
        {"styles/main.css", "styles/"},
        {"main.css", "main.css/"},
        {"/main.css", "/main.css/"}, // a leading "/" is no directory
        {"a/b/c", "a/b/"},
        {"", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlDirectory(c.url), c.want) << c.url;
}

TEST(UrlRoutines, JoinUrlResolvesAgainstTheBase)
{
    struct Case
    {
        std::string base, rel, want;
    };
    // The base is taken as a directory even without a closing "/", so "dir" stays in the third
    // row. Each ".." removes one directory but stops at the host: of the three applied to "/a/b/",
    // the third has nothing left to remove.
    const std::vector<Case> cases = {
        {"http://host/dir/", "img/a.gif", "http://host/dir/img/a.gif"},
        {"http://host/dir/", "/img/a.gif", "http://host/img/a.gif"},
        {"http://host/dir", "img/a.gif", "http://host/dir/img/a.gif"},
        {"http://host/a/b/", "../c.gif", "http://host/a/c.gif"},
        {"http://host/a/b/", "../../../c.gif", "http://host/c.gif"},
        {"http://host/", "../c.gif", "http://host/c.gif"},
        {"http://host/a/", "./c.gif", "http://host/a/c.gif"},
        {"http://host/a/", "x/./y/../c.gif", "http://host/a/x/c.gif"},
        {"http://host/a/", "  c.gif  ", "http://host/a/c.gif"},
        {"http://host/a/", "", "http://host/a/"},
        // A base that is only a host joins behind the host.
        {"http://host", "/a.css", "http://host/a.css"},
        {"http://host", "../a.css", "http://host/a.css"},
        {"http://host", "a.css", "http://host/a.css"},
        // A network-path reference takes only the scheme of the base.
        {"http://host/a/", "//cdn/x/../y.css", "http://cdn/y.css"},
        // Bases without a scheme.
        {"styles/", "img/a.gif", "styles/img/a.gif"},
        {"styles/sub/", "../a.gif", "styles/a.gif"},
        {"main", "a.gif", "main/a.gif"},
        {"/a/", "../c", "/c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinUrl(c.base, c.rel), c.want) << c.base << " + " << c.rel;
}

TEST(UrlRoutines, IsAbsoluteUrlLooksAtTheFirstSchemeMark)
{
    struct Case
    {
        std::string s;
        bool want;
    };
    const std::vector<Case> cases = {
        {"http://host/page.htm", true},
        {"ftp://host", true},
        {"MailTo:someone@host", true},
        {"see mailto:x", true},
        {"dir/http://host/", false},
        {"page.htm", false},
        {"", false},
        {"://", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAbsoluteUrl(c.s), c.want) << c.s;
}
