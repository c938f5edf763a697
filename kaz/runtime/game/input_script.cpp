/*
 * Turns the text form into two lists, key holds and mouse positions, and answers per-frame
 * questions by searching them. Parsing works entry by entry and stores its results through the
 * same hold and mouse calls that code can use directly, so both routes share their checks and
 * ordering. The queries change nothing, so frames may be asked for in any order, including the one
 * before the current.
 */
#include <kaz/runtime/game/input_script.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include <kaz/runtime/game/keys.h>

namespace rt {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<int> to_int(std::string_view s) {
    // from_chars skips no blanks, so they are trimmed first; requiring it to stop at the end
    // rejects "12x", and a number too large for int fails through ec.
    s = trim(s);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<int> InputScript::key_code(std::string_view name) {
    name = trim(name);
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return ord(name[0]);
    // A bare "#" is too short for this branch and ends as an unknown name; "#256" is refused
    // because codes stop at 255.
    if (name.size() > 1 && name[0] == '#') {
        const auto code = to_int(name.substr(1));
        if (code && *code >= 0 && *code < kKeyCount) return code;
        return std::nullopt;
    }
    const std::string n = lower(name);
    for (const NamedKey& key : named_keys()) {
        if (n == key.name) return key.code;
    }
    return std::nullopt;
}

std::span<const InputScript::NamedKey> InputScript::named_keys() {
    static constexpr NamedKey kNamed[] = {{"esc", vk_escape},  {"escape", vk_escape}, {"space", vk_space},
                                          {"enter", vk_enter}, {"left", vk_left},     {"right", vk_right},
                                          {"up", vk_up},       {"down", vk_down}};
    return kNamed;
}

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
    InputScript script;
    auto fail = [&](std::string_view entry, std::string_view why) -> std::optional<InputScript> {
        if (error) *error = "input entry \"" + std::string(entry) + "\": " + std::string(why);
        return std::nullopt;
    };
    while (!trim(text).empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = trim(text.substr(0, comma));
        // The rest is cut off before the entry is examined, so the continue for an empty entry
        // still advances: "1:h,,2:3" reads as two entries.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (entry.empty()) continue;
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) return fail(entry, "expected FRAME:KEY");
        const std::string_view frames = entry.substr(0, colon);
        const std::string_view what = trim(entry.substr(colon + 1));
        const std::size_t dash = frames.find('-');
        // Without a dash, npos makes substr take all of frames, and last copies first: "7" gives 7
        // to 7, "3-5" gives 3 to 5. A leading minus leaves the first part empty, so "-1" is
        // refused.
        const auto first = to_int(frames.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : to_int(frames.substr(dash + 1));
        if (!first || !last || *first < 0 || *last < *first) return fail(entry, "bad frame or frame range");
        if (lower(what.substr(0, 6)) == "mouse=") {
            const std::string_view at = what.substr(6);
            const std::size_t slash = at.find('/');
            const auto mx = to_int(at.substr(0, slash));
            const auto my = slash == std::string_view::npos ? std::nullopt : to_int(at.substr(slash + 1));
            if (!mx || !my) return fail(entry, "expected mouse=X/Y");
            script.mouse(*first, *mx, *my);
            continue;
        }
        const auto key = key_code(what);
        if (!key) return fail(entry, "unknown key");
        script.hold(*first, *last, *key);
    }
    return script;
}

void InputScript::hold(int first, int last, int key) {
    if (key < 0 || key >= kKeyCount || last < first) return;
    holds_.push_back({first, last, key});
}

void InputScript::mouse(int frame, int x, int y) {
    mice_.push_back({frame, x, y});
    // Sorting by frame lets mouse_at keep the last match, and stability makes the later added of
    // two entries for one frame win.
    std::stable_sort(mice_.begin(), mice_.end(),
                     [](const Mouse& a, const Mouse& b) { return a.frame < b.frame; });
}

bool InputScript::key_down(int frame, int key) const {
    return std::any_of(holds_.begin(), holds_.end(),
                       [&](const Hold& h) { return h.key == key && frame >= h.first && frame <= h.last; });
}

// With entries at frames 2 and 10, frame 9 yields the one at 2 and frame 1 yields null. The
// pointer is into mice_, so adding an entry may invalidate it.
const InputScript::Mouse* InputScript::mouse_at(int frame) const {
    const Mouse* found = nullptr;
    for (const Mouse& m : mice_) {
        if (m.frame <= frame) found = &m;
    }
    return found;
}

int InputScript::mouse_x(int frame) const {
    const Mouse* m = mouse_at(frame);
    return m ? m->x : 512;
}

int InputScript::mouse_y(int frame) const {
    const Mouse* m = mouse_at(frame);
    return m ? m->y : 384;
}

}  // namespace rt
