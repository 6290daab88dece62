// A web server of a test's own on 127.0.0.1 (a free port), answering from
// a table of canned pages, and the transfer engine the update check runs on.
#pragma once

#include "transfer/FtpWorkerBase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

namespace vostrell {
namespace test {

// Serves canned answers by path, one connection at a time; remembers the
// request lines. A path with a delay answers that much later.
class LoopbackWebServer {
public:
    struct Page {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };

    LoopbackWebServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        listen(m_listener, 8);
        m_thread = std::thread([this] { Run(); });
    }
    ~LoopbackWebServer() {
        m_stop = true;
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
    }

    wxString Address() const { return wxString::Format(wxT("http://127.0.0.1:%d"), m_port); }
    void Set(const std::string& path, const Page& page) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pages[path] = page;
    }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }

private:
    void Run() {
        while (!m_stop) {
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            const std::string line = request.substr(0, request.find("\r\n"));
            const size_t start = line.find(' ') + 1;
            const std::string target = line.substr(start, line.rfind(' ') - start);
            const std::string path = target.substr(0, target.find('?'));
            Page page{404, "<html>not here</html>", 0};
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_requests.push_back(line);
                if (m_pages.count(path)) page = m_pages[path];
            }
            for (int waited = 0; waited < page.delayMs && !m_stop; waited += 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::string answer = "HTTP/1.1 " + std::to_string(page.status) +
                                       " X\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                                       std::to_string(page.body.size()) + "\r\n\r\n" + page.body;
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::map<std::string, Page> m_pages;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// The engine with one worker, as the program's network manager runs it.
class LoopbackEngine : public FtpWorkerBase {
public:
    LoopbackEngine() : FtpWorkerBase(nullptr, 1) { SetMaxThreads(1); }
    ~LoopbackEngine() override { DeleteThreadPool(); }
    bool NeedsConflictCheck(ftpWorkerMsg*) override { return false; }
};

}  // namespace test
}  // namespace vostrell
