#pragma once

// A set of object addresses that is only asked whether it holds one. The addresses sit in one
// open-addressed array, so that a walk marking many nodes makes a few arrays rather than a heap
// block per node and finds a mark without following a chain. Nothing can walk it in order.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class AddressSet {
public:
    // True when the address was not in the set before.
    bool insert(void const* address) {
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(address);
        if (key == 0) return !std::exchange(m_holds_null, true);
        if (2 * (m_size + 1) > m_slots.size()) Grow();
        std::size_t const mask = m_slots.size() - 1;
        for (std::size_t at = Home(key, mask);; at = (at + 1) & mask) {
            if (m_slots[at] == key) return false;
            if (m_slots[at] == 0) {
                m_slots[at] = key;
                ++m_size;
                return true;
            }
        }
    }
    bool contains(void const* address) const {
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(address);
        if (key == 0) return m_holds_null;
        if (m_slots.empty()) return false;
        std::size_t const mask = m_slots.size() - 1;
        for (std::size_t at = Home(key, mask);; at = (at + 1) & mask) {
            if (m_slots[at] == key) return true;
            if (m_slots[at] == 0) return false;
        }
    }
    std::size_t size() const { return m_size + (m_holds_null ? 1 : 0); }
    bool empty() const { return size() == 0; }
    void clear() {
        m_slots.clear();
        m_size = 0;
        m_holds_null = false;
    }
    void swap(AddressSet& other) noexcept {
        m_slots.swap(other.m_slots);
        std::swap(m_size, other.m_size);
        std::swap(m_holds_null, other.m_holds_null);
    }

private:
    // Objects are aligned: the low bits say little, the multiplication spreads the rest.
    static std::size_t Home(std::uintptr_t key, std::size_t mask) {
        const std::uint64_t mixed = static_cast<std::uint64_t>(key >> 3) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed ^ (mixed >> 32)) & mask;
    }
    // Twice the room, the held addresses placed again; at most half the slots are ever taken.
    void Grow() {
        std::vector<std::uintptr_t> old(m_slots.empty() ? 16 : 2 * m_slots.size(), 0);
        old.swap(m_slots);
        std::size_t const mask = m_slots.size() - 1;
        for (std::uintptr_t key : old) {
            if (key == 0) continue;
            std::size_t at = Home(key, mask);
            while (m_slots[at] != 0) at = (at + 1) & mask;
            m_slots[at] = key;
        }
    }

    std::vector<std::uintptr_t> m_slots;
    std::size_t m_size = 0;
    bool m_holds_null = false;
};
