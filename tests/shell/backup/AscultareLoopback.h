#pragma once
// The listening side both test servers share: a socket on 127.0.0.1 at a port the system
// chooses, and the loop that serves one connection at a time until asked to stop.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace zav::test {

/// A listening socket on 127.0.0.1; `port` receives the port the system chose.
inline int AscultaPeLoopback(std::uint16_t& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresa{};
  adresa.sin_family = AF_INET;
  adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t lungime = sizeof adresa;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa) != 0 ||
      ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresa), &lungime) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("a test server cannot listen on 127.0.0.1");
  }
  port = ntohs(adresa.sin_port);
  return fd;
}

/// Accepts and serves connections one after the other until `opreste` is set.
inline void ServesteConexiuni(int ascultare, const std::atomic<bool>& opreste,
                              const std::function<void(int client)>& serveste) {
  while (!opreste) {
    pollfd p{ascultare, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int client = ::accept4(ascultare, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    serveste(client);
    ::close(client);
  }
}

}  // namespace zav::test
