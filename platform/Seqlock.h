// Seqlock<T>: a small plain record that one thread publishes and other threads read
// whole, without locks and without ever seeing half of one update and half of another.
// Writers must be serialised by the caller; readers retry while a write is under way.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T>
class Seqlock {
    static_assert(std::is_trivially_copyable<T>::value, "Seqlock holds plain records only");
    static constexpr size_t wordCount = (sizeof(T) + sizeof(uint64_t) - 1) / sizeof(uint64_t);

public:
    explicit Seqlock(const T& initial = T()) { store(initial); }

    void store(const T& value)
    {
        uint64_t staged[wordCount] = {};
        std::memcpy(staged, &value, sizeof(T));
        const uint32_t sequence = version.load(std::memory_order_relaxed);
        version.store(sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (size_t i = 0; i < wordCount; ++i)
            words[i].store(staged[i], std::memory_order_relaxed);
        version.store(sequence + 2, std::memory_order_release);
    }

    T load() const
    {
        uint64_t staged[wordCount];
        uint32_t before, after;
        do {
            before = version.load(std::memory_order_acquire);
            for (size_t i = 0; i < wordCount; ++i)
                staged[i] = words[i].load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            after = version.load(std::memory_order_relaxed);
        } while ((before & 1) != 0 || before != after);
        T value;
        std::memcpy(&value, staged, sizeof(T));
        return value;
    }

private:
    std::atomic<uint32_t> version{0};
    std::atomic<uint64_t> words[wordCount];
};
