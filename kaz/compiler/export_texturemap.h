#pragma once
// The texture-map exporter.

// For each submodel i of the model, saves game_save_id + "TexMapTest" + i + the model's name with
// its first ".kaz" replaced by ".png": the sprite of the submodel's texture entry with the outline
// of each of the submodel's triangles drawn on it in black, at the vertices' texture coordinates
// after the entry's offset and scale. Each image has its sprite's size; a submodel whose texture has
// no sprite is skipped. A last triangle with fewer than three corners is not drawn. Changes neither
// the model nor the registry; leaves the draw colour white and the render target as it was.
// Returns 0 (also for an id that names no model).
int kaz_export_texturemap(int model);
