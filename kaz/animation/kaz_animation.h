#pragma once
// Skeletal animation: poses, samples, blending, baking, lookup and bone edits.
#include <kaz/animation/animation_linearize.h>
#include <kaz/animation/animation_lookup.h>
#include <kaz/animation/bone_orientation.h>
#include <kaz/animation/pose.h>
#include <kaz/animation/pose_edit.h>
#include <kaz/animation/sample_blend.h>
#include <kaz/animation/sample_create.h>
#include <kaz/animation/sample_from_pose.h>
