#pragma once
// A section that cannot be laid out (a table with too many columns): its cell shows the message once and drops it.
#include "platform/core/exceptions.h"

namespace html {

class EProcessError : public plat::Exception
{
public:
    using plat::Exception::Exception;
};

} // namespace html
