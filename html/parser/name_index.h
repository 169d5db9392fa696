#pragma once
// A fixed open-addressing hash over a list of names, built at compile time, giving the position of the first
// entry with a name. The lexer looks up every tag, attribute and reference name, so this replaces walking the
// name tables row by row; names are compared exactly, as the tables are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace html {

template <std::size_t Slots> class NameIndex
{
    static_assert((Slots & (Slots - 1)) == 0, "slot count is a power of two");

public:
    // Position of each name; the first entry of a name wins, later equal names are not indexed.
    template <std::size_t N> constexpr explicit NameIndex(const std::array<std::string_view, N>& names)
    {
        static_assert(N < Slots, "at least one slot stays empty, so that a miss ends");
        for (std::size_t i = 0; i < N; ++i) {
            std::size_t at = Hash(names[i]) & (Slots - 1);
            bool seen = false;
            while (slots_[at].Taken != 0) {
                if (slots_[at].Name == names[i]) {
                    seen = true;
                    break;
                }
                at = (at + 1) & (Slots - 1);
            }
            if (!seen)
                slots_[at] = {names[i], static_cast<std::uint16_t>(i + 1)};
        }
    }

    // The position of the first entry named name; -1 when none.
    constexpr int Find(std::string_view name) const
    {
        for (std::size_t at = Hash(name) & (Slots - 1);; at = (at + 1) & (Slots - 1)) {
            const Slot& slot = slots_[at];
            if (slot.Taken == 0)
                return -1;
            if (slot.Name == name)
                return slot.Taken - 1;
        }
    }

private:
    struct Slot
    {
        std::string_view Name;
        // Position + 1, so that an all-zero slot is empty.
        std::uint16_t Taken = 0;
    };

    // FNV-1a.
    static constexpr std::uint32_t Hash(std::string_view s)
    {
        std::uint32_t h = 2166136261u;
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

    std::array<Slot, Slots> slots_{};
};

} // namespace html
