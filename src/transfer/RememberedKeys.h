// What the engine learns about servers while it works (a server that speaks
// only TLS 1.3, one that lists by MLSD, a folder where MOVE is refused) and
// the worker threads consult for every later job: a set of keys ("host:port",
// a folder's URL) under a lock of its own.
#pragma once

#include <wx/string.h>

#include <mutex>
#include <set>

namespace vostrell {

class RememberedKeys {
public:
    bool Contains(const wxString& key) const {
        std::lock_guard<std::mutex> guard(lock);
        return keys.count(key) > 0;
    }
    void Insert(const wxString& key) {
        std::lock_guard<std::mutex> guard(lock);
        keys.insert(key);
    }
    void Erase(const wxString& key) {
        std::lock_guard<std::mutex> guard(lock);
        keys.erase(key);
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock);
        keys.clear();
    }

private:
    mutable std::mutex lock;
    std::set<wxString> keys;
};

}  // namespace vostrell
