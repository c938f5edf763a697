#pragma once
// Builds ".kaz" model files in code, section by section, in the layout kaz_model_load reads:
// a NUL-terminated magic, eight section offsets and two reserved words (u32), the compiled flag and
// the submodel count (u8), then the sections in the order textures, materials, submodels, nodes,
// collision, rig, animations, extra. Little-endian throughout; strings end with a NUL.
//
// The description holds what a file says, not what a loader makes of it: counts are the sizes of the
// vectors (u8 counts must stay below 256), names are written as given. Tests that need a damaged file
// write a sound one and patch its bytes at the offsets that come back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kaz_writer {

using Bytes = std::vector<std::uint8_t>;

// One vertex of the 44-byte model layout.
struct FileVertex {
    std::array<float, 3> position{};
    std::array<float, 3> normal{0, 0, 1};
    std::array<float, 2> uv{};
    std::array<std::uint8_t, 4> tangent{255, 128, 128, 255};
    std::array<std::uint8_t, 4> bones{};
    std::array<std::uint8_t, 4> weights{255, 0, 0, 0};
};
Bytes vertex_bytes(const std::vector<FileVertex>& vertices);
// n triangles (3n vertices) with distinct positions.
Bytes triangle_bytes(int triangles);

struct FileTexture {
    std::string name{};
    // Compiled files: the rectangle on the page image (u offset, v offset, u scale, v scale).
    std::array<float, 4> rect{0, 0, 1, 1};
    // Files that are not compiled: the pixels, 4 bytes each, width * height * 4 of them.
    int width = 0, height = 0;
    int flag = 0;
    Bytes pixels{};
};
// An embedded texture of one colour (r, g, b, a).
FileTexture solid_texture(std::string name, int width, int height, std::array<std::uint8_t, 4> rgba);

struct FileMaterial {
    std::string name{};
    int type = 0;
    std::uint8_t reflectivity = 0, damping = 0, celSteps = 0, rimPower = 0, rimFactor = 0;
    // Written for types 2 and 5 only.
    std::uint8_t normalMapFactor = 127, minSamples = 0, maxSamples = 0, heightMapScale = 0;
    // Written for type 3 only.
    std::uint8_t outlineThickness = 0;
    std::array<std::uint8_t, 3> outlineColour{};
    // Written for types 4 and 5 only.
    std::string reflectionMap{};
    std::uint8_t reflectionFactor = 0;
};

struct FileSubmodel {
    Bytes vertices{};
    std::string material{}, texture{}, normalMap{};
    int visible = 1;
    std::vector<std::vector<std::uint32_t>> reservedGroups{};  // the first reserved list
    std::vector<std::uint32_t> reservedValues{};               // the second
};

struct FileNodeType {
    std::string name{};
    std::string second{};
    float number = 0;
};

// Position, to and up of a node or path point.
struct FileFrame {
    std::array<float, 3> position{};
    std::array<float, 3> to{1, 0, 0};
    std::array<float, 3> up{0, 0, 1};
};

struct FileProperty {
    int type = 0;  // 0 number, 1 text, 2 path, others have no value
    float number = 0;
    std::string text{};
    // Type 2:
    int closed = 0;
    int records = 0;  // 36-byte records written as zeros, which the reader steps over
    std::vector<FileFrame> points{};
};
FileProperty number_property(float value);
FileProperty text_property(std::string text);
FileProperty path_property(int closed, std::vector<FileFrame> points, int records = 0);

struct FileNode {
    int type = 0;
    FileFrame frame{};
    bool hasLight = false;
    std::array<float, 8> light{};
    std::vector<FileProperty> properties{};
};

struct FileBone {
    std::array<float, 8> dq{0, 0, 0, 1, 0, 0, 0, 0};
    int parent = 0;
    int extra = 0;
};

struct FileKeyframe {
    float time = 0;
    std::vector<std::array<float, 8>> bones{};  // one per bone of the rig
};

struct FileAnimation {
    std::string name{};
    std::vector<FileKeyframe> keyframes{};
};

struct FileExtraEntry {
    std::string name{};
    std::vector<std::vector<std::uint32_t>> perSubmodel{};  // one value list per submodel
};

struct ModelFile {
    std::string magic = "BelunsModelFormat 3.0";
    int compiledFlag = 0;
    std::vector<FileTexture> textures{};
    std::vector<FileMaterial> materials{};
    std::vector<FileSubmodel> submodels{};
    std::vector<FileNodeType> nodeTypes{};
    int nodeTypeCount = -1;  // the table's count byte; -1 writes 4 per type
    std::vector<FileNode> nodes{};
    std::array<std::uint8_t, 3> ambient{102, 102, 102};
    // No collision data when both are empty; otherwise both blocks are written (either may be empty
    // only when the triangle block is not).
    Bytes colTriangles{}, colRegions{};
    std::vector<FileBone> bones{};
    std::vector<FileAnimation> animations{};
    std::vector<FileExtraEntry> extras{};
};

enum class FileSection { textures, materials, submodels, nodes, collision, rig, animations, extra };

struct WrittenFile {
    Bytes bytes{};
    std::array<std::uint32_t, 8> offsets{};  // by FileSection
    std::uint32_t offset(FileSection s) const { return offsets[static_cast<std::size_t>(s)]; }
};

WrittenFile write_model_file(const ModelFile& model);
// Replaces the file with the bytes, whole or not at all (kaz/runtime/file_replace.h); false when it
// cannot be written.
bool save_bytes(const Bytes& bytes, const std::string& path);

// Little-endian patching of written bytes.
void poke_u8(Bytes& bytes, std::size_t at, std::uint8_t value);
void poke_u32(Bytes& bytes, std::size_t at, std::uint32_t value);

// A model with every section filled: two embedded textures, materials of all six types, two
// submodels, node types, nodes with a light and properties of every type (a closed and an open
// path), collision blocks, a three-bone rig, two animations and an extra entry.
ModelFile full_model_file();

}  // namespace kaz_writer
