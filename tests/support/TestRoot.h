// Gives each test process a private root folder and points HOME and the XDG
// folders into it, so no test reads or writes the user's real folders.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vostrell {
namespace test {

inline std::string PrepareTestRoot() {
    char pattern[] = "/tmp/vostrell-test-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root) std::abort();
    std::string r(root);
    setenv("VOSTRELL_TEST_ROOT", r.c_str(), 1);
    setenv("HOME", (r + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (r + "/home/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (r + "/home/.cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (r + "/home/Documents").c_str(), 1);
    std::string mk = "mkdir -p '" + r + "/home/Documents' '" + r + "/home/.config' '" + r + "/home/.cache'";
    if (std::system(mk.c_str()) != 0) std::abort();
    return r;
}

inline void RemoveTestRoot(const std::string& root) {
    if (getenv("VOSTRELL_KEEP_TEMP") || root.empty()) return;
    std::string rm = "rm -rf '" + root + "'";
    if (std::system(rm.c_str()) != 0) { /* left for the system's cleaner */ }
}

}  // namespace test
}  // namespace vostrell
