#pragma once
// Storage for the entries of directories, which come by the thousand with every directory read: blocks of one
// size, cut from slabs that are kept for reuse, so that reading a directory costs neither an allocator call
// per entry nor fresh pages each time. Each thread takes from and gives back to its own free blocks; the slabs
// stay for the life of the process. Builds with a sanitizer use the global allocator, so that it can watch
// every entry.
#include <cstddef>

namespace zip {

void* TakeEntryBlock(size_t size);
void GiveEntryBlock(void* block, size_t size) noexcept;

} // namespace zip
