// The service host's request handling: each input is sent as it is, as the raw bytes of one
// connection, to a host on loopback; the host must answer or close, and stay up for the next.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/service_host/service_host.h"

namespace {

tools::ServiceHost& Host() {
    static std::unique_ptr<tools::ServiceHost> host = [] {
        tools::ServiceHostOptions options;
        options.dataDir =
            std::filesystem::temp_directory_path() / ("velloway-fuzz-host-" + std::to_string(::getpid()));
        auto started = tools::ServiceHost::Start(options);
        if (!started) std::abort();
        return std::move(*started);
    }();
    return *host;
}

int Port() {
    static const int port = [] {
        const std::string address = Host().Address();
        return std::stoi(address.substr(address.rfind(':') + 1));
    }();
    return port;
}

}  // namespace

// The host starts (and draws its pictures, which loads fontconfig once) before the first input, so
// that what it keeps for its whole life is not taken for a leak of one input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)Port();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(Port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) std::abort();  // the host fell over
    timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    char answer[4096];
    while (::recv(fd, answer, sizeof answer, 0) > 0) {
    }
    ::close(fd);
    return 0;
}
