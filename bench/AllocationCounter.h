#pragma once
#include <cstdint>

namespace Veldane::Bench {

// Heap allocations made by this program so far (every operator new, on any thread).
uint64_t AllocationCount();

// Counts the allocations made during its lifetime.
class AllocationScope {
public:
    AllocationScope() : start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - start; }

private:
    uint64_t start;
};

}  // namespace Veldane::Bench
