#include "foundation/HandBack.h"

#include <wx/app.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace vostrell {

namespace {

struct Registry {
    std::mutex mutex;
    bool ended = false;
    uint64_t next = 1;
    size_t running = 0;  // workers whose result is neither handed over nor dropped
    std::map<uint64_t, std::function<void(std::any&)>> awaited;
};

// Never destroyed: a detached worker may finish after the static objects of
// the program are gone.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// On the application's thread.
void Deliver(uint64_t ticket, std::any& result) {
    std::function<void(std::any&)> then;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto found = registry.awaited.find(ticket);
        if (found == registry.awaited.end()) return;
        then = std::move(found->second);
        registry.awaited.erase(found);
    }
    then(result);
}

}  // namespace

namespace handback {

bool Start(std::function<std::any()> work, std::function<void(std::any&)> then, wxString* why) {
    Registry& registry = TheRegistry();
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (registry.ended) {
            if (why) *why = wxT("the program is ending");
            return false;
        }
        if (wxAppConsole::GetInstance()) {
            ticket = registry.next++;
            registry.awaited.emplace(ticket, std::move(then));
            ++registry.running;
        }
    }
    if (ticket == 0) {
        std::any result = work();
        then(result);
        return true;
    }
    try {
        std::thread([ticket, work = std::move(work)]() mutable {
            std::any result = work();
            work = nullptr;
            Registry& registry = TheRegistry();
            // The application is read under the lock that its end takes.
            std::lock_guard<std::mutex> lock(registry.mutex);
            --registry.running;
            wxAppConsole* app = registry.ended ? nullptr : wxAppConsole::GetInstance();
            if (!app) return;
            app->CallAfter([ticket, result = std::move(result)]() mutable { Deliver(ticket, result); });
        }).detach();
    } catch (const std::system_error& error) {
        std::function<void(std::any&)> dropped;
        {
            std::lock_guard<std::mutex> lock(registry.mutex);
            --registry.running;
            auto found = registry.awaited.find(ticket);
            if (found != registry.awaited.end()) {
                dropped = std::move(found->second);
                registry.awaited.erase(found);
            }
        }
        if (why) *why = wxString::FromUTF8(error.what());
        return false;
    }
    return true;
}

}  // namespace handback

void EndHandBacks() {
    std::map<uint64_t, std::function<void(std::any&)>> released;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.ended = true;
        released.swap(registry.awaited);
    }
}

size_t AwaitedHandBacks() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.awaited.size();
}

size_t RunningHandBackWorkers() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.running;
}

}  // namespace vostrell
