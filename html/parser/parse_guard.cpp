/*
 * One process-wide flag, set by the guard's constructor and cleared by its destructor.
 */
#include "html/parser/parse_guard.h"

#include "html/parser/parse_error.h"

namespace html {

namespace {
bool parseRunning = false;
}

TParseGuard::TParseGuard()
{
    // Throwing from the constructor skips the destructor, so the outer guard's flag stays set.
    if (parseRunning)
        throw EParseError("A document is already being parsed");
    parseRunning = true;
}

TParseGuard::~TParseGuard()
{
    parseRunning = false;
}

bool TParseGuard::Running()
{
    return parseRunning;
}

} // namespace html
