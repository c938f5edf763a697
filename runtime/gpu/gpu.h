#pragma once
// The whole graphics platform.
#include "runtime/gpu/camera.h"
#include "runtime/gpu/context.h"
#include "runtime/gpu/draw.h"
#include "runtime/gpu/handles.h"
#include "runtime/gpu/headless.h"
#include "runtime/gpu/png.h"
#include "runtime/gpu/shader.h"
#include "runtime/gpu/state.h"
#include "runtime/gpu/surface.h"
#include "runtime/gpu/text.h"
#include "runtime/gpu/texture.h"
#include "runtime/gpu/vertex.h"
