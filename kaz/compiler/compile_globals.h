#pragma once
// The state of one texture-page compile, from kaz_compile_start to the end of kaz_compile_end.
#include <map>
#include <string>
#include <vector>

#include <kaz/compiler/sprite_queue.h>
#include <kaz/runtime/gpu/handles.h>

// The model ids entered into the compile, in the order of the kaz_compile_add_model calls.
extern std::vector<int> KAZ_texPageModelList;
// Every sprite to pack, once each, with priority floor((width + height) / 2).
extern SpriteQueue KAZ_texPagePriority;
// Sprite -> the name the compiled-model writer stores it under: "CompiledTex" + (the compile's first
// page number + the map's size just before the sprite was entered), so a compile's names run
// CompiledTex<first>, CompiledTex<first + 1>, ...
extern std::map<rt::Sprite, std::string> KAZ_compiledTexMap;

// Whether kaz_compile_start has opened a compile that kaz_compile_end has not closed yet.
bool kaz__compile_is_open();
void kaz__compile_set_open(bool open);

// Sets the compile's first page number: one above the highest N of the "CompiledTex<N>.png" pages
// already in the save area's page folder, 0 when there are none. The pages of earlier compiles stay
// as they are, and so do the pictures of the models that name them.
void kaz__number_pages_after_saved_ones();
// The export name that the next sprite entered into KAZ_compiledTexMap gets.
std::string kaz__next_compiled_tex_name();
// Gives the sprite its export name unless it has one; returns the name.
const std::string& kaz__compiled_tex_name(rt::Sprite sprite);
