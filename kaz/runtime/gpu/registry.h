#pragma once
// Resources of one kind, named by ids that are never reused. Records are plain data; whoever frees a
// record releases its GL objects first.
#include <memory>
#include <vector>

namespace rt::gpu_detail {

template <class T>
class Registry {
  public:
    int add(T value) {
        records_.push_back(std::make_unique<T>(std::move(value)));
        ++live_;
        return static_cast<int>(records_.size()) - 1;
    }
    T* get(int id) {
        if (id < 0 || id >= static_cast<int>(records_.size())) return nullptr;
        return records_[id].get();
    }
    void remove(int id) {
        if (get(id) == nullptr) return;
        records_[id].reset();
        --live_;
    }
    int live() const { return live_; }
    // Calls f(id, record) for each live record.
    template <class F>
    void for_each(F&& f) {
        for (int i = 0; i < static_cast<int>(records_.size()); ++i)
            if (records_[i]) f(i, *records_[i]);
    }
    // Drops every record; ids stay used.
    void clear() {
        for (auto& r : records_) r.reset();
        live_ = 0;
    }

  private:
    std::vector<std::unique_ptr<T>> records_;
    int live_ = 0;
};

}  // namespace rt::gpu_detail
