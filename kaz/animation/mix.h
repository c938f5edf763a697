#pragma once
// The element-wise mix of the blends and the baked road, out[k] = A[k] * w + B[k] * amount: two
// products and a sum per value, in double precision, the same doubles on every road below.
#include <cstddef>

// Mixes n values, four at a time on the AVX road (kaz/math/simd_roads.h), two at a time on the
// baseline. out may be A or B itself but must not overlap them otherwise.
void kaz__mix(const double* A, const double* B, double w, double amount, double* out, std::size_t n);
