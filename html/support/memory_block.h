#pragma once
// A block of raw memory for image bits and similar buffers, taken from the ordinary heap at every size.
#include <cstddef>
#include <memory>

namespace html {

struct AllocRec
{
    void* Memory = nullptr; // start of the usable block
    int Size = 0;           // requested size in bytes
    std::unique_ptr<std::byte[]> Storage;
};

// Raises the class library's out-of-memory error when the block cannot be had (or bytes is negative).
std::unique_ptr<AllocRec> AllocBlock(int bytes);
// Frees the block and the record.
void FreeBlock(std::unique_ptr<AllocRec> rec);

} // namespace html
