// For the tests that start a web server of their own on 127.0.0.1: a free
// port, the server started with its output dropped, and a plain GET.
#pragma once

#include "transfer/CurlLibrary.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vostrell {
namespace test {

// A port of 127.0.0.1 that nothing listens on; 0 when none is found.
inline int FreeLoopbackPort() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(listener);
    return port;
}

// Starts the program (arguments[0] is its absolute path) with its output
// dropped; its process id, for the caller to stop it by.
inline pid_t StartQuietly(const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// The page at url: its status (0 when no answer came) and its text.
inline long HttpGet(const std::string& url, std::string& body) {
    if (!StartCurl()) return 0;
    CURL* curl = Curl().easy_init();
    Curl().easy_setopt(curl, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    Curl().easy_setopt(curl, CURLOPT_NOPROXY, "*");
    Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
        static_cast<std::string*>(out)->append(data, size * count);
        return size * count;
    });
    Curl().easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    long status = 0;
    if (Curl().easy_perform(curl) == CURLE_OK) Curl().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    Curl().easy_cleanup(curl);
    return status;
}

}  // namespace test
}  // namespace vostrell
