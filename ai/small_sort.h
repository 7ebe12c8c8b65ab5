// A stable sort for the planners' short lists: an insertion sort in place, without the buffer
// std::stable_sort asks the heap for. Equal elements keep their order, so the result is the same
// as std::stable_sort's; long ranges are left to std::stable_sort.
#pragma once

#include <algorithm>
#include <utility>

template <typename T, typename Less>
void StableSortShort(T* first, T* last, Less less) {
    constexpr long kShort = 48;
    if (last - first > kShort) {
        std::stable_sort(first, last, less);
        return;
    }
    for (T* i = first + 1; i < last; ++i) {
        if (!less(*i, *(i - 1))) continue;
        T moving = std::move(*i);
        T* j = i;
        do {
            *j = std::move(*(j - 1));
            --j;
        } while (j > first && less(moving, *(j - 1)));
        *j = std::move(moving);
    }
}
