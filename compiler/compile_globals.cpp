/*
 * Holds state shared by the texture compiler, including a table that names each sprite on first
 * request.
 */
#include "compiler/compile_globals.h"

#include "runtime/numeric.h"

std::vector<int> KAZ_texPageModelList;
SpriteQueue KAZ_texPagePriority;
std::map<rt::Sprite, std::string> KAZ_compiledTexMap;

namespace {
bool compileOpen = false;
}

bool kaz__compile_is_open() {
    return compileOpen;
}

void kaz__compile_set_open(bool open) {
    compileOpen = open;
}

const std::string& kaz__compiled_tex_name(rt::Sprite sprite) {
    auto it = KAZ_compiledTexMap.find(sprite);
    if (it == KAZ_compiledTexMap.end()) {
        // The size is taken before the insertion, so the first sprite gets number 0.
        const std::string name = "CompiledTex" + rt::string(static_cast<double>(KAZ_compiledTexMap.size()));
        it = KAZ_compiledTexMap.emplace(sprite, name).first;
    }
    // The reference outlives later insertions, since std::map never moves its elements.
    return it->second;
}
