#pragma once
// Model ids as poses and samples carry them: a real at the array's end. A blended sample's id can lie
// a unit in the last place off the whole number, so it is rounded.
#include <kaz/model/model_record.h>

// The record a carried id names, or nullptr (NaN, out of range, no live record).
ModelRecord* kaz__model_from_value(double id);

// The animation of a record, or nullptr when the index is outside its animation list.
AnimationEntry* kaz__model_animation(ModelRecord& model, int animation);
