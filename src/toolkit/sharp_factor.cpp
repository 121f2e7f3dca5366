/*
 * Finds the largest picture set dividing a window factor and accepts the factor up to twice that
 * set's scale.
 */
#include "toolkit/sharp_factor.h"

namespace kelda {

int set_for_factor(int factor, unsigned sets) {
    sets |= 2u;
    // Capped at 31, the highest bit a 32-bit mask can be shifted to.
    for (int s = factor < 31 ? factor : 31; s > 1; --s)
        if (factor % s == 0 && (sets >> s & 1u)) return s;
    return 1;
}

bool sharp_at(int factor, unsigned sets) { return factor >= 1 && factor <= 2 * set_for_factor(factor, sets); }

// With sets 1 and 4, factor 7 passes 6 and 5 and gives 4.
int sharp_factor(int factor, unsigned sets) {
    for (int f = factor; f > 1; --f)
        if (sharp_at(f, sets)) return f;
    return 1;
}

int step_sharp_factor(int factor, int step, int largest, unsigned sets) {
    for (int f = factor + step; f >= 1 && f <= largest; f += step)
        if (sharp_at(f, sets)) return f;
    return factor;
}

}  // namespace kelda
