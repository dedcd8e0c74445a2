#pragma once
// Data files that do not change while a program runs (the play tables, the league directory,
// the league files, the team files) are read and parsed once per run when a cache is given:
// batch play loads them for every game through the same loaders, and the cache hands back
// the first result. A load that fails keeps nothing, so the next one fails the same way.
// Safe to share between threads.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace duv {

class DataCache {
  public:
    // The value stored under `key`, loaded by `load()` the first time. A key names one type.
    template <class T, class Load>
    std::shared_ptr<const T> get(const std::string& key, Load&& load) {
        {
            std::lock_guard lock(mutex_);
            if (auto it = items_.find(key); it != items_.end())
                return std::static_pointer_cast<const T>(it->second);
        }
        std::shared_ptr<const T> value = std::make_shared<const T>(std::forward<Load>(load)());
        std::lock_guard lock(mutex_);
        auto [it, inserted] = items_.emplace(key, value);
        return std::static_pointer_cast<const T>(it->second);
    }

    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const void>> items_;
};

// `load()` through the cache when there is one, else straight from the file: shared, or as
// a copy of its own.
template <class T, class Load>
std::shared_ptr<const T> sharedThrough(DataCache* cache, const std::string& key, Load&& load) {
    if (!cache) return std::make_shared<const T>(std::forward<Load>(load)());
    return cache->get<T>(key, std::forward<Load>(load));
}
template <class T, class Load>
T loadThrough(DataCache* cache, const std::string& key, Load&& load) {
    if (!cache) return std::forward<Load>(load)();
    return *cache->get<T>(key, std::forward<Load>(load));
}

} // namespace duv
