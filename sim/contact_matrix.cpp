#include <algorithm>
#include <cstring>

#include "sim/world.h"

namespace tirhan {

void ContactMatrix::Resize(std::size_t n) {
    if (n == n_) {
        return;
    }
    std::vector<std::uint8_t> cells(n * n, 0);
    const std::size_t keep = std::min(n, n_);
    for (std::size_t row = 0; row < keep; ++row) {
        std::memcpy(cells.data() + row * n, cells_.data() + row * n_, keep);
    }
    cells_ = std::move(cells);
    n_ = n;
}

void ContactMatrix::Fill(std::uint8_t value) {
    std::fill(cells_.begin(), cells_.end(), value);
}

void ContactMatrix::Remove(std::size_t index) {
    const std::size_t m = n_ - 1;
    // Compact in place: the rows keep their order and each drops its entry in column `index`.
    // Destinations never run ahead of their sources, so one forward sweep suffices.
    std::uint8_t* dst = cells_.data();
    for (std::size_t row = 0; row < n_; ++row) {
        if (row == index) {
            continue;
        }
        const std::uint8_t* src = cells_.data() + row * n_;
        std::memmove(dst, src, index);
        std::memmove(dst + index, src + index + 1, m - index);
        dst += m;
    }
    cells_.resize(m * m);
    n_ = m;
}

void ContactMatrix::SetRowAndColumn(std::size_t index, std::uint8_t value) {
    std::memset(cells_.data() + index * n_, value, n_);
    for (std::size_t row = 0; row < n_; ++row) {
        cells_[row * n_ + index] = value;
    }
}

}  // namespace tirhan
