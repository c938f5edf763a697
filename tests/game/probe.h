#pragma once
// A game object that writes every event it receives into a shared journal, and can be given extra
// behaviour per event, for tests of the frame loop.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <kaz/runtime/game/game.h>

namespace kaz_test {

using Journal = std::vector<std::string>;

class Probe : public rt::Instance {
  public:
    Probe(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    std::string_view object_name() const override { return name_; }

    std::function<void(Probe&)> onCreate, onStep, onEndStep, onDraw;
    std::function<void(Probe&, int)> onKey;

    void pre_create() override { note("precreate"); }
    void create() override {
        note("create");
        if (onCreate) onCreate(*this);
    }
    void room_start() override { note("roomstart"); }
    void begin_step() override { note("beginstep"); }
    void key_press(int key) override {
        note("key" + std::to_string(key));
        if (onKey) onKey(*this, key);
    }
    void step() override {
        note("step");
        if (onStep) onStep(*this);
    }
    void end_step() override {
        note("endstep");
        if (onEndStep) onEndStep(*this);
    }
    void draw() override {
        note("draw");
        if (onDraw) onDraw(*this);
    }
    void draw_gui() override { note("gui"); }
    void room_end() override { note("roomend"); }

  private:
    void note(const std::string& event) { journal_->push_back(name_ + ":" + event); }
    std::string name_;
    Journal* journal_;
};

// A placed probe; `setup` adds behaviour to it before it is created.
inline rt::PlacedInstance placed_probe(std::string name, Journal* journal, double depth = 0,
                                       std::function<void(Probe&)> setup = {}) {
    rt::PlacedInstance p;
    p.depth = depth;
    p.make = [name, journal, setup] {
        auto probe = std::make_unique<Probe>(name, journal);
        if (setup) setup(*probe);
        return probe;
    };
    return p;
}

inline std::unique_ptr<rt::GameBackend> headless(rt::InputScript input = {}) {
    rt::HeadlessOptions options;
    options.input = std::move(input);
    return rt::make_headless_backend(std::move(options));
}

// The journal entries from the first one equal to `from` on (all of them when `from` is empty).
inline Journal since(const Journal& journal, const std::string& from) {
    auto it = from.empty() ? journal.begin() : std::find(journal.begin(), journal.end(), from);
    return Journal(it, journal.end());
}

}  // namespace kaz_test
