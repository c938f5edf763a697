#pragma once
// The whole graphics platform.
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/handles.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/gpu/png.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/text.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
