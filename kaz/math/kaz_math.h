#pragma once
// The math library: vectors, matrices, quaternions, dual quaternions, interpolation and intersection
// tests.
#include <kaz/math/dualquat.h>
#include <kaz/math/interpolate.h>
#include <kaz/math/intersect.h>
#include <kaz/math/matrix.h>
#include <kaz/math/quat.h>
#include <kaz/math/real_array.h>
#include <kaz/math/screw.h>
#include <kaz/math/tri_box.h>
#include <kaz/math/vector.h>
