/*
 * Runs a game as a chain of rooms filled with instances, one frame at a time. run_frame polls the
 * backend, sends each group of events to the instances, draws, and then lets the backend move the
 * clock. Events only ask for a room change or the end; apply_pending carries it out between
 * groups, so no instance is destroyed while its own event runs. The free functions at the end act
 * on the game that start made current, and fall back to 0, -1 or false without one.
 */
#include <kaz/runtime/game/game.h>

#include <algorithm>
#include <numeric>

#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/matrices.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

namespace rt {
namespace {

Game* g_current = nullptr;

// A room whose start always asks for another room would otherwise never reach a frame.
constexpr int kMaxChainedRoomChanges = 1000;

}  // namespace

Game* game_current() {
    return g_current;
}

// speed_ is read from the member, as the parameter has been moved from by then; definition_ must
// therefore stay declared before speed_.
Game::Game(GameDef definition, std::unique_ptr<GameBackend> backend)
    : definition_(std::move(definition)), backend_(std::move(backend)), speed_(definition_.speed) {}

// Ending first lets the room_end events run while the game is still whole and can still be found
// through game_current.
Game::~Game() {
    if (running_) end();
    if (g_current == this) g_current = nullptr;
}

bool Game::start() {
    if (definition_.rooms.empty() || !backend_ || !backend_->open()) return false;
    // Current and running before the first room is entered: its create events may already call the
    // free functions, and request_room ignores requests while running_ is false.
    g_current = this;
    gpu_reset_state();
    running_ = true;
    frame_ = 0;
    enter_room(0);
    apply_pending();
    return running_;
}

double Game::now_ms() const {
    return backend_ ? backend_->now_ms() : 0.0;
}

// The range test keeps codes outside the array from being used as an index.
bool Game::key_pressed(int key) const {
    if (key < 0 || key >= kKeyCount) return false;
    return input_.pressed[key];
}

// Only notes the room; a later request before the next apply_pending replaces it. Requests made
// from room_end events are dropped through leaving_.
void Game::request_room(int room) {
    if (!running_ || leaving_) return;
    if (room < 0 || room >= room_count()) {
        report_error("Unexisting room number: " + rt::string(room));
        return;
    }
    pendingRoom_ = room;
}

Instance* Game::add_instance(std::unique_ptr<Instance> instance, double x, double y, double depth) {
    Instance* made = instance.get();
    made->x = x;
    made->y = y;
    made->depth = depth;
    if (made->id < 0) made->id = nextId_++;
    // Listed before its events run, so create can find it in the list. The list owns it; made
    // stays valid when the list grows, because only the owning pointers move.
    instances_.push_back(std::move(instance));
    made->pre_create();
    made->create();
    return made;
}

template <class Event>
void Game::for_each_instance(Event event) {
    // Instances made during the group join the list but not this group's pass.
    const std::size_t count = instances_.size();
    // Indexes the list afresh each time, since an event that adds an instance may move its
    // storage. The list must not shrink during a pass.
    for (std::size_t i = 0; i < count; ++i) event(*instances_[i]);
}

void Game::enter_room(int room) {
    room_ = room;
    view_set_enabled(false);
    for (int v = 0; v < kViewCount; ++v) {
        view_set_visible(v, false);
        view_set_camera(v, Camera{});
    }
    const RoomDef& def = definition_.rooms[static_cast<std::size_t>(room)];
    // Ids given at run time start at 100000 and stay above the placed ones seen so far: after a
    // placed id of 100004 the next is at least 100005.
    nextId_ = std::max(nextId_, 100000);
    for (const PlacedInstance& placed : def.instances) {
        if (!placed.make) continue;
        std::unique_ptr<Instance> instance = placed.make();
        if (!instance) continue;
        instance->id = placed.id;
        add_instance(std::move(instance), placed.x, placed.y, placed.depth);
        nextId_ = std::max(nextId_, placed.id + 1);
    }
    // Sent once all placed instances exist, and also to the persistent ones carried over from the
    // previous room.
    for_each_instance([](Instance& i) { i.room_start(); });
}

void Game::leave_room() {
    leaving_ = true;
    for_each_instance([](Instance& i) { i.room_end(); });
    leaving_ = false;
    std::erase_if(instances_, [](const std::unique_ptr<Instance>& i) { return !i->persistent; });
}

// Tells whether anything changed, so that run_frame can drop the rest of the frame. An end request
// wins over a room request.
bool Game::apply_pending() {
    bool applied = false;
    for (int chain = 0; change_pending(); ++chain) {
        applied = true;
        if (endRequested_ || chain >= kMaxChainedRoomChanges) {
            if (!endRequested_) report_error("Room changes do not settle: the game ends");
            leave_room();
            // leave_room spares persistent instances; at the end of the game they go too.
            instances_.clear();
            endRequested_ = false;
            pendingRoom_ = -1;
            running_ = false;
            break;
        }
        const int next = pendingRoom_;
        // Cleared before the change, so a request made by the new room's own events is kept for
        // the next turn of the loop.
        pendingRoom_ = -1;
        leave_room();
        enter_room(next);
    }
    return applied;
}

// Destroys the instances at once, so it must not be called from one of their events; those use
// game_end.
void Game::end() {
    if (!running_) return;
    endRequested_ = true;
    apply_pending();
}

// Greater depths are drawn first and end up behind; equal depths keep list order. Depths 100, 0,
// 100 draw as 0, 2, 1. Instances made while drawing wait for the next frame.
void Game::run_draw_events() {
    std::vector<std::size_t> order(instances_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return instances_[a]->depth > instances_[b]->depth;
    });
    auto draw_all = [&] {
        for (std::size_t i : order) {
            if (i < instances_.size() && instances_[i]->visible) instances_[i]->draw();
        }
    };
    // Each visible view draws all instances again, so one draw event can run several times a
    // frame.
    if (view_get_enabled()) {
        for (int v = 0; v < kViewCount; ++v) {
            if (view_get_visible(v) && view_apply(v)) draw_all();
        }
        return;
    }
    matrix_set(matrix_view, matrix_build_identity());
    matrix_set(matrix_projection, matrix_build_projection_pixels(room_def().width, room_def().height));
    draw_all();
}

void Game::count_frame() {
    ++fpsFrames_;
    const double now = now_ms();
    // The small tolerance is for rounding: sixty steps of 1000/60 ms may add up to just under
    // 1000, and the second would otherwise close a frame late.
    if (now - fpsSecondStart_ >= 1000.0 - 1e-6) {
        fps_ = fpsFrames_;
        fpsFrames_ = 0;
        fpsSecondStart_ = now;
    }
}

bool Game::run_frame() {
    if (!running_) return false;
    input_ = backend_->poll(frame_);
    if (input_.quit) {
        end();
        return false;
    }
    bool drawn = false;
    // A lambda, so that a return after a room change skips the remaining events but still reaches
    // end_frame and the frame count.
    [&] {
        for_each_instance([](Instance& i) { i.begin_step(); });
        if (apply_pending()) return;
        for (int key = 0; key < kKeyCount; ++key) {
            if (!key_pressed(key)) continue;
            for_each_instance([key](Instance& i) { i.key_press(key); });
        }
        if (apply_pending()) return;
        for_each_instance([](Instance& i) { i.step(); });
        if (apply_pending()) return;
        for_each_instance([](Instance& i) { i.end_step(); });
        if (apply_pending()) return;
        gpu_begin_frame(room_def().background);
        run_draw_events();
        if (apply_pending()) return;
        gpu_begin_gui();
        for_each_instance([](Instance& i) {
            if (i.visible) i.draw_gui();
        });
        gpu_end_gui();
        if (apply_pending()) return;
        gpu_end_frame();
        drawn = true;
    }();
    // The clock moves on after the frame, so the frame's events all see one current_time.
    backend_->end_frame(frame_, speed_, drawn);
    count_frame();
    ++frame_;
    return running_;
}

// A negative count runs until the game ends. The frame in which the user quits is counted too.
int Game::run(int frames) {
    int ran = 0;
    while (running_ && (frames < 0 || ran < frames)) {
        run_frame();
        ++ran;
    }
    return ran;
}

void room_goto(int room) {
    if (Game* g = game_current()) g->request_room(room);
}

// Counts from the current room, not the requested one: two calls in one event in room 2 both ask
// for room 3.
void room_goto_next() {
    Game* g = game_current();
    if (!g) return;
    if (g->room() + 1 >= g->room_count()) {
        report_error("Moving to next room after the last room.");
        return;
    }
    g->request_room(g->room() + 1);
}

void game_end() {
    if (Game* g = game_current()) g->request_end();
}

int room_index() {
    Game* g = game_current();
    return g && g->room() >= 0 ? g->room() : -1;
}

int room_width() {
    Game* g = game_current();
    return g && g->room() >= 0 ? g->room_def().width : 0;
}

int room_height() {
    Game* g = game_current();
    return g && g->room() >= 0 ? g->room_def().height : 0;
}

void game_set_speed(double value, int type) {
    Game* g = game_current();
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!g || !(value > 0)) return;
    // In microseconds the value is the length of a frame: 20000 gives 50 frames per second.
    g->set_speed(type == gamespeed_microseconds ? 1000000.0 / value : value);
}

double game_get_speed(int type) {
    Game* g = game_current();
    if (!g) return 0;
    return type == gamespeed_microseconds ? 1000000.0 / g->speed() : g->speed();
}

double current_time() {
    Game* g = game_current();
    return g ? g->now_ms() : 0;
}

double fps() {
    Game* g = game_current();
    return g ? g->fps() : 0;
}

bool keyboard_check(int key) {
    Game* g = game_current();
    if (!g) return false;
    const auto& down = g->input().down;
    // The two special codes ask about the whole keyboard, so they are handled before the range
    // test.
    if (key == vk_nokey) return std::none_of(down.begin(), down.end(), [](bool d) { return d; });
    if (key == vk_anykey) return std::any_of(down.begin(), down.end(), [](bool d) { return d; });
    return key > 0 && key < kKeyCount && down[key];
}

bool keyboard_check_pressed(int key) {
    Game* g = game_current();
    return g && g->key_pressed(key);
}

int window_mouse_get_x() {
    Game* g = game_current();
    return g ? g->input().mouseX : 0;
}

int window_mouse_get_y() {
    Game* g = game_current();
    return g ? g->input().mouseY : 0;
}

}  // namespace rt
