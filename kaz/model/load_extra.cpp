// The extra section: named entries of per-submodel value lists, which the toolkit steps over.
#include <kaz/model/load_sections.h>

void kaz__load_extra(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::extra));
    const int count = static_cast<int>(file.read(rt::buffer_u8));
    const double smallestEntry = 1 + 4.0 * load.submodelCount;
    if (!file.require(count * smallestEntry, std::to_string(count) + " extra entries")) return;
    for (int e = 0; e < count; ++e) {
        file.read_string();
        for (int s = 0; s < load.submodelCount; ++s) {
            const double values = file.read(rt::buffer_u32);
            if (!file.skip(values * 4, "extra values")) return;
        }
    }
}
