/*
 * Keeps the state that the compile calls share and hands out the page names. The first number is
 * fixed from the saved files; from then on the size of the name map is the counter, so a name is
 * used up only once a sprite is entered under it.
 */
#include <kaz/compiler/compile_globals.h>

#include <algorithm>
#include <string_view>

#include <kaz/runtime/files.h>
#include <kaz/runtime/numeric.h>

std::vector<int> KAZ_texPageModelList;
SpriteQueue KAZ_texPagePriority;
std::map<rt::Sprite, std::string> KAZ_compiledTexMap;

namespace {
bool compileOpen = false;
double firstPageNumber = 0;

// The page number N of a name "CompiledTex<N>.png", or -1 for any other name. A number of more than
// nine digits is beyond any page a compile can reach.
double saved_page_number(const std::string& fileName) {
    const std::string_view prefix = "CompiledTex", suffix = ".png";
    // The length test demands at least one character between prefix and suffix, so std::stod never
    // gets an empty string.
    if (fileName.size() <= prefix.size() + suffix.size() || !fileName.starts_with(prefix) ||
        !fileName.ends_with(suffix)) {
        return -1;
    }
    const std::string digits =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stod(digits);
}
}  // namespace

bool kaz__compile_is_open() {
    return compileOpen;
}

void kaz__compile_set_open(bool open) {
    compileOpen = open;
}

void kaz__number_pages_after_saved_ones() {
    // With pages 0 and 7 saved, the next compile starts at 8; gaps are not filled.
    double highest = -1;
    for (const std::string& name : rt::directory_entry_names(rt::game_save_id() + "KAZ compiled models\\")) {
        highest = std::max(highest, saved_page_number(name));
    }
    firstPageNumber = highest + 1;
}

std::string kaz__next_compiled_tex_name() {
    return "CompiledTex" + rt::string(firstPageNumber + static_cast<double>(KAZ_compiledTexMap.size()));
}

const std::string& kaz__compiled_tex_name(rt::Sprite sprite) {
    auto it = KAZ_compiledTexMap.find(sprite);
    // The name is made before the insertion, from the map's old size.
    if (it == KAZ_compiledTexMap.end())
        it = KAZ_compiledTexMap.emplace(sprite, kaz__next_compiled_tex_name()).first;
    return it->second;
}
