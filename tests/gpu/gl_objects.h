#pragma once
// The GL objects alive in the current context, by kind, for leak tests of the platform's own objects
// (the handle kinds have live counts; GL objects behind them have none).
#include <ostream>

namespace kaz_test {

struct GlObjects {
    int programs = 0, shaders = 0, textures = 0, samplers = 0;
    int framebuffers = 0, renderbuffers = 0, vertex_arrays = 0, buffers = 0;
    friend bool operator==(const GlObjects&, const GlObjects&) = default;
    friend std::ostream& operator<<(std::ostream& os, const GlObjects& o) {
        return os << "{programs " << o.programs << ", shaders " << o.shaders << ", textures " << o.textures
                  << ", samplers " << o.samplers << ", framebuffers " << o.framebuffers << ", renderbuffers "
                  << o.renderbuffers << ", vertex arrays " << o.vertex_arrays << ", buffers " << o.buffers
                  << "}";
    }
};

// Asks GL about every name up to past the largest it hands out now, so it finds every live object
// whether or not the driver reuses the names of deleted ones.
GlObjects live_gl_objects();

}  // namespace kaz_test
