/*
 * Converts zip path separators to Windows ones, byte by byte.
 */
#include "zip/procedural/zip_types.h"

namespace zip {

void SlashesToBackslashes(char* name)
{
    // An empty name ends the loop at once; null would crash.
    for (; *name; ++name)
        if (*name == '/')
            *name = '\\';
}

} // namespace zip
