/*
 * Keeps the entries unsorted in the order of adding and finds the largest by a linear scan at each
 * request. The lookups and the removal share max_entry, so they agree on which of several equal
 * priorities comes first.
 */
#include <kaz/compiler/sprite_queue.h>

#include <algorithm>

void SpriteQueue::add(rt::Sprite sprite, double priority) {
    entries_.push_back({sprite, priority});
}

std::optional<double> SpriteQueue::find_priority(rt::Sprite sprite) const {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.sprite == sprite; });
    if (it == entries_.end()) return std::nullopt;
    return it->priority;
}

// Gives end() for an empty queue, which must not be dereferenced: callers test for empty first.
std::vector<SpriteQueue::Entry>::const_iterator SpriteQueue::max_entry() const {
    // Strictly greater, so the earliest added of equal priorities wins.
    auto best = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->priority > best->priority) best = it;
    }
    return best;
}

rt::Sprite SpriteQueue::find_max() const {
    return entries_.empty() ? rt::Sprite{} : max_entry()->sprite;
}

double SpriteQueue::find_max_priority() const {
    return entries_.empty() ? 0 : max_entry()->priority;
}

rt::Sprite SpriteQueue::delete_max() {
    if (entries_.empty()) return rt::Sprite{};
    const auto it = max_entry();
    const rt::Sprite sprite = it->sprite;
    // erase keeps the remaining entries in order, which the tie rule relies on.
    entries_.erase(it);
    return sprite;
}
