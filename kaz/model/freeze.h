#pragma once
// Freezing a loaded model's vertex buffers.

// Freezes every submodel vertex buffer of the model (a frozen buffer can still be drawn and deleted,
// no longer filled); changes nothing else. Returns 0, also for an id that names no model.
int kaz_model_freeze(int model);
