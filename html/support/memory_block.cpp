/*
 * Allocates a heap buffer inside a record that owns it, and reports a negative size and a failed
 * allocation by the same exception.
 */
#include "html/support/memory_block.h"

#include "platform/core/exceptions.h"

#include <new>
#include <string>

namespace html {

std::unique_ptr<AllocRec> AllocBlock(int bytes)
{
    // Checked before the cast to size_t, which would turn -1 into the largest size.
    if (bytes < 0)
        throw plat::EOutOfMemory(std::string(plat::msg::OutOfMemory));
    auto rec = std::make_unique<AllocRec>();
    rec->Storage.reset(new (std::nothrow) std::byte[static_cast<size_t>(bytes)]);
    if (!rec->Storage)
        throw plat::EOutOfMemory(std::string(plat::msg::OutOfMemory));
    rec->Memory = rec->Storage.get();
    rec->Size = bytes;
    return rec;
}

void FreeBlock(std::unique_ptr<AllocRec> rec)
{
    rec.reset();
}

} // namespace html
