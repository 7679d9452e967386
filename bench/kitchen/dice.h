#pragma once

#include <cmath>
#include <iterator>
#include <random>

namespace benchkitchen {

// Draws from the Mersenne twister's raw output, whose sequence the standard fixes, so
// that a seed gives the same kitchen with any standard library.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}
    double real(double low, double high) {
        return low + (high - low) * (static_cast<double>(m_engine()) / 4294967296.0);
    }
    int pick(int low, int high) {
        return low + static_cast<int>(m_engine() % static_cast<unsigned>(high - low + 1));
    }
    bool chance(double share) { return real(0, 1) < share; }
    double money(double low, double high) { return std::round(real(low, high) * 100) / 100; }
    double grams(double low, double high) { return std::round(real(low, high) * 10) / 10; }
    // One of the items, each as likely.
    template <class Items> const auto& of(const Items& items) {
        return items[static_cast<std::size_t>(pick(0, static_cast<int>(std::size(items)) - 1))];
    }

private:
    std::mt19937 m_engine;
};

} // namespace benchkitchen
