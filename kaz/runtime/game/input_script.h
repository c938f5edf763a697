#pragma once
// Scripted input for headless runs: which keys are held and where the mouse is, frame by frame, so a
// run without a window is the same every time.
//
// Text form, entries separated by commas (frames count from 0, the first frame after the game
// started):
//   F:KEY        KEY goes down in frame F and up in frame F + 1 (one key press)
//   F-G:KEY      KEY is held from frame F through frame G
//   F:mouse=X/Y  the mouse is at window pixel (X, Y) from frame F on
// KEY is a digit or letter ("3", "h"), one of the named keys (esc or escape, space, enter, left, right,
// up, down), or "#" and a key code ("#27").
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class InputScript {
  public:
    // nullopt (with *error saying which entry is wrong) for text that does not follow the form.
    static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);
    // The key code of a KEY of the text form; nullopt for an unknown name.
    static std::optional<int> key_code(std::string_view name);
    // The keys named by a word (lower case; the text form takes any case).
    struct NamedKey {
        std::string_view name;
        int code;
    };
    static std::span<const NamedKey> named_keys();

    void press(int frame, int key) { hold(frame, frame, key); }
    void hold(int first, int last, int key);
    void mouse(int frame, int x, int y);

    bool key_down(int frame, int key) const;
    // Where the mouse is in that frame: the latest mouse entry at or before it, else the window's
    // centre (512, 384), the neutral point of a game that reads the mouse.
    int mouse_x(int frame) const;
    int mouse_y(int frame) const;

  private:
    struct Hold {
        int first, last, key;
    };
    struct Mouse {
        int frame, x, y;
    };
    const Mouse* mouse_at(int frame) const;
    std::vector<Hold> holds_{};
    std::vector<Mouse> mice_{};
};

}  // namespace rt
