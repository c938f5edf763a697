/*
 * Resets the shared compile state, then fixes the first page number from disk.
 */
#include <kaz/compiler/compile.h>
#include <kaz/compiler/compile_globals.h>

int kaz_compile_start() {
    KAZ_texPageModelList.clear();
    KAZ_texPagePriority.clear();
    KAZ_compiledTexMap.clear();
    kaz__number_pages_after_saved_ones();
    kaz__compile_set_open(true);
    return 0;
}
