#pragma once
// Skeletal animation: poses, samples, blending, baking, lookup and bone edits.
#include "animation/animation_linearize.h"
#include "animation/animation_lookup.h"
#include "animation/bone_orientation.h"
#include "animation/pose.h"
#include "animation/pose_edit.h"
#include "animation/sample_blend.h"
#include "animation/sample_create.h"
#include "animation/sample_from_pose.h"
