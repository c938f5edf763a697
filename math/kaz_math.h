#pragma once
// The math library: vectors, matrices, quaternions, dual quaternions, interpolation and intersection
// tests.
#include "math/dualquat.h"
#include "math/interpolate.h"
#include "math/intersect.h"
#include "math/matrix.h"
#include "math/quat.h"
#include "math/real_array.h"
#include "math/screw.h"
#include "math/tri_box.h"
#include "math/vector.h"
