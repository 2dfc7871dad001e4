#include "engine/render/PassOrder.h"

#include <algorithm>

#include "engine/render/Shader.h"

namespace engine::render {

bool DrawsBefore(const PassKey& a, const PassKey& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= kQueueTransparent) return a.depth > b.depth;
    if (a.shader != b.shader) return a.shader < b.shader;
    return a.depth < b.depth;
}

namespace {

// Stable insertion sort of [first, last): an element moves left only past elements it draws
// before.
void InsertionSort(PassKey* first, PassKey* last) {
    for (PassKey* i = first + 1; i < last; ++i) {
        PassKey v = *i;
        PassKey* j = i;
        while (j > first && DrawsBefore(v, *(j - 1))) {
            *j = *(j - 1);
            --j;
        }
        *j = v;
    }
}

// Merges the sorted runs [a, mid) and [mid, end) into out; on ties the left run goes first.
void Merge(const PassKey* a, const PassKey* mid, const PassKey* end, PassKey* out) {
    const PassKey* b = mid;
    while (a < mid && b < end) *out++ = DrawsBefore(*b, *a) ? *b++ : *a++;
    out = std::copy(a, mid, out);
    std::copy(b, end, out);
}

}  // namespace

void SortPassKeys(std::vector<PassKey>& keys, std::vector<PassKey>& buffer) {
    constexpr size_t kRun = 16;  // runs this short are sorted by insertion
    const size_t n = keys.size();
    if (n < 2) return;
    for (size_t i = 0; i < n; i += kRun) InsertionSort(keys.data() + i, keys.data() + std::min(n, i + kRun));
    if (n <= kRun) return;
    buffer.resize(n);
    PassKey* from = keys.data();
    PassKey* to = buffer.data();
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            Merge(from + lo, from + mid, from + hi, to + lo);
        }
        std::swap(from, to);
    }
    if (from != keys.data()) std::copy(from, from + n, keys.data());
}

}  // namespace engine::render
