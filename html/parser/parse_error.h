#pragma once
// The HTML reader's one error: the entry points catch it and keep what was built so far.
#include "platform/core/exceptions.h"

namespace html {

class EParseError : public plat::Exception
{
public:
    using plat::Exception::Exception;
};

} // namespace html
