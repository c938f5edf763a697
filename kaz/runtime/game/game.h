#pragma once
// The game: rooms, instances and the frame loop, in the runtime's event order.
//
// Room start: for each placed instance, in order, PreCreate then Create; then Room Start for every
// instance. Each frame: Begin Step, key presses, Step, End Step, then the Draw events (greater depth
// first, creation order among equal depths; once per visible view when views are enabled), then the
// Draw GUI pass. Leaving a room: Room End for every instance, persistent ones included; then the
// non-persistent instances are removed.
//
// A room change (room_goto, room_goto_next) or game_end asked for inside an event takes effect when
// that event group has run for every instance: the rest of the frame, drawing included, is skipped.
// One asked for during a room's start takes effect as soon as the start has run, before any frame.
// game_end runs Room End for every instance and stops the loop.
//
// One game is current at a time (the last one started); the free functions below act on it and do
// nothing (or give 0 / nullptr) without one.
#include <memory>
#include <type_traits>
#include <vector>

#include <kaz/runtime/game/backend.h>
#include <kaz/runtime/game/instance.h>
#include <kaz/runtime/game/room.h>

namespace rt {

class Game {
  public:
    Game(GameDef definition, std::unique_ptr<GameBackend> backend);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Opens the back end, makes this the current game and enters room 0. False when the back end
    // cannot open or the game has no room.
    bool start();
    // Runs one frame; false once the game has ended (then nothing more runs).
    bool run_frame();
    // Runs frames until the game ends or `frames` have run (any number when negative); returns the
    // number run.
    int run(int frames = -1);
    // game_end from outside the events, at once.
    void end();

    bool running() const { return running_; }
    // Frames run so far.
    int frame() const { return frame_; }
    int room() const { return room_; }
    const RoomDef& room_def() const { return definition_.rooms[static_cast<std::size_t>(room_)]; }
    int room_count() const { return static_cast<int>(definition_.rooms.size()); }
    // The live instances in creation order.
    const std::vector<std::unique_ptr<Instance>>& instances() const { return instances_; }

    // What the free functions below reach.
    void request_room(int room);
    void request_end() { endRequested_ = true; }
    Instance* add_instance(std::unique_ptr<Instance> instance, double x, double y, double depth);
    void set_speed(double fps) { speed_ = fps; }
    double speed() const { return speed_; }
    double now_ms() const;
    double fps() const { return fps_; }
    const InputFrame& input() const { return input_; }
    bool key_pressed(int key) const;

  private:
    template <class Event>
    void for_each_instance(Event event);
    void enter_room(int room);
    void leave_room();
    bool change_pending() const { return pendingRoom_ >= 0 || endRequested_; }
    // Applies a pending room change or end; true if one was applied.
    bool apply_pending();
    void run_draw_events();
    void count_frame();

    GameDef definition_;
    std::unique_ptr<GameBackend> backend_;
    std::vector<std::unique_ptr<Instance>> instances_{};
    InputFrame input_{};
    int room_ = -1;
    int pendingRoom_ = -1;
    bool endRequested_ = false;
    bool leaving_ = false;
    bool running_ = false;
    int frame_ = 0;
    int nextId_ = 100000;
    double speed_ = 30;
    double fps_ = 0;
    double fpsSecondStart_ = 0;
    int fpsFrames_ = 0;
};

Game* game_current();

// Room and game control.
void room_goto(int room);
void room_goto_next();
void game_end();
// The current room's index, width and height (-1, 0, 0 without a game).
int room_index();
int room_width();
int room_height();

// Speed types of game_set_speed / game_get_speed.
inline constexpr int gamespeed_fps = 0;
inline constexpr int gamespeed_microseconds = 1;
void game_set_speed(double value, int type);
double game_get_speed(int type);

// Milliseconds since the game started (the virtual clock when headless).
double current_time();
// Frames counted in the last whole second of the clock (0 during the first second).
double fps();

// Whether the key is held in this frame; vk_nokey: no key is held, vk_anykey (1): some key is.
inline constexpr int vk_anykey = 1;
bool keyboard_check(int key);
// Whether the key went down since the last frame.
bool keyboard_check_pressed(int key);
int window_mouse_get_x();
int window_mouse_get_y();

// Makes an instance of object T at (x, y) with that depth in the current room, runs its PreCreate and
// Create, and returns it (nullptr without a game).
template <class T, class... Args>
T* instance_create_depth(double x, double y, double depth, Args&&... args) {
    static_assert(std::is_base_of_v<Instance, T>);
    Game* game = game_current();
    if (!game) return nullptr;
    return static_cast<T*>(game->add_instance(std::make_unique<T>(std::forward<Args>(args)...), x, y, depth));
}

// The first instance of object T (in creation order), as a variable read through the object's name
// reaches it; nullptr when there is none.
template <class T>
T* instance_first() {
    Game* game = game_current();
    if (!game) return nullptr;
    for (const auto& instance : game->instances()) {
        if (auto* found = dynamic_cast<T*>(instance.get())) return found;
    }
    return nullptr;
}

template <class T>
int instance_number() {
    Game* game = game_current();
    if (!game) return 0;
    int count = 0;
    for (const auto& instance : game->instances()) count += dynamic_cast<T*>(instance.get()) != nullptr;
    return count;
}

}  // namespace rt
