#include "zip/component/entry_store.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_ENTRY_STORE_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_ENTRY_STORE_OFF 1
#endif
#endif

namespace zip {

#ifndef ZEL_ENTRY_STORE_OFF

namespace {

constexpr size_t BlockSize = 160;  // the size of an entry, rounded up; larger requests go to the allocator
constexpr size_t SlabBlocks = 512; // blocks cut from one slab

struct FreeBlock
{
    FreeBlock* next;
};

// Every slab ever cut, so that the blocks stay valid whichever thread holds them.
std::mutex slabsGuard;
std::vector<std::unique_ptr<unsigned char[]>>* slabs = new std::vector<std::unique_ptr<unsigned char[]>>();

thread_local FreeBlock* freeBlocks = nullptr;

void CutSlab()
{
    auto slab = std::make_unique<unsigned char[]>(BlockSize * SlabBlocks);
    for (size_t i = SlabBlocks; i-- > 0;)
        freeBlocks = new (slab.get() + i * BlockSize) FreeBlock{freeBlocks};
    std::lock_guard<std::mutex> lock(slabsGuard);
    slabs->push_back(std::move(slab));
}

} // namespace

void* TakeEntryBlock(size_t size)
{
    if (size > BlockSize)
        return ::operator new(size);
    if (!freeBlocks)
        CutSlab();
    FreeBlock* b = freeBlocks;
    freeBlocks = b->next;
    return b;
}

void GiveEntryBlock(void* block, size_t size) noexcept
{
    if (!block)
        return;
    if (size > BlockSize) {
        ::operator delete(block);
        return;
    }
    freeBlocks = new (block) FreeBlock{freeBlocks};
}

#else

void* TakeEntryBlock(size_t size)
{
    return ::operator new(size);
}

void GiveEntryBlock(void* block, size_t) noexcept
{
    ::operator delete(block);
}

#endif

} // namespace zip
