#pragma once
// The collision queries in their plain, literal form, kept as the oracle that the fast forms in
// kaz/collision/ are compared with bit for bit: each storage form read value by value through the
// runtime's buffer calls or the unpacked vectors, every leaf copied into a vector, every triangle
// into an array of 12 reals, the cast's stack growing on demand. Only the cast's pass limit is a
// parameter (the fast cast bounds its walk by the size of the tree instead of 1000 passes).
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <kaz/collision/nearest_surface_point.h>
#include <kaz/collision/triangle_nearest_point.h>
#include <kaz/math/real_array.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>

namespace kaz_literal {

inline constexpr long kUnlimitedPasses = std::numeric_limits<long>::max();

// The public scripts and their buffer twins, as kaz/collision/ defines them; `maxPasses` bounds the
// cast's tree walk (1000 passes before the walk was bounded by the tree's size).
kaz::RealArray cast_ray(int model, double x1, double y1, double z1, double x2, double y2, double z2,
                        long maxPasses);
kaz::RealArray cast_ray_buffer(int model, double x1, double y1, double z1, double x2, double y2, double z2,
                               long maxPasses);
kaz::RealArray avoid(int model, double x, double y, double z, double radius, double xup, double yup,
                     double zup);
kaz::RealArray avoid_buffer(int model, double x, double y, double z, double radius, double xup, double yup,
                            double zup);
kaz::RealArray avoid_slope(int model, double x, double y, double z, double radius, double xup, double yup,
                           double zup, double slopeMin, double slopeMax);
kaz::RealArray avoid_slope_buffer(int model, double x, double y, double z, double radius, double xup,
                                  double yup, double zup, double slopeMin, double slopeMax);
double find_nearest_point(int model, double x, double y, double z, NearestSurfacePoint& caller);
TriangleNearestPoint triangle_nearest_point(kaz::Reals p, kaz::Reals tri);

namespace detail {

std::optional<std::int64_t> to_index(double v);
std::int64_t leaf_count(double count, std::int64_t index, std::int64_t valueCount);

struct ListForm {
    std::span<const std::array<double, 12>> grid;
    std::span<const double> list;

    std::int64_t value_count() const { return static_cast<std::int64_t>(list.size()); }
    double value(std::int64_t i) const { return list[static_cast<std::size_t>(i)]; }
    std::array<double, 3> origin() const { return {list[1], list[2], list[3]}; }
    bool triangle(double number, kaz::RealArray& out) const;
    std::vector<double> region(double x, double y, double z) const;
    std::vector<double> leaf(std::int64_t index) const;
};

struct BufferForm {
    rt::Buffer triangles;
    rt::Buffer regions;
    std::int64_t triangleCount = 0;
    std::int64_t valueCount = 0;

    std::int64_t value_count() const { return valueCount; }
    double value(std::int64_t i) const;
    std::array<double, 3> origin() const;
    bool triangle(double number, kaz::RealArray& out) const;
    std::vector<double> region(double x, double y, double z) const;
    std::vector<double> leaf(std::int64_t index) const;
};

std::optional<ListForm> list_form(const ModelRecord* model);
std::optional<BufferForm> buffer_form(const ModelRecord* model);

// The nearest-surface-point search's leaf (ListForm and BufferForm).
template <class Form>
std::vector<double> nearest_leaf(const Form& form, double x, double y, double z);

}  // namespace detail
}  // namespace kaz_literal
