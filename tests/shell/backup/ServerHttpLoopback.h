#pragma once
// A small HTTP server for the tests, on 127.0.0.1 and a port the system chooses, in its own
// thread: it serves the backup server's address file and takes suggestions. Each path answers
// with a status and a body; a body can be announced longer than it is (cut short), the
// server can wait before answering, and it can drip the body one byte at a time. It records every request line.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zav::test {

struct RaspunsHttp {
  int stare = 200;
  std::string corp;
  /// Bytes announced in Content-Length beyond the body (the body then arrives cut short).
  std::size_t lipsa = 0;
  /// A wait before answering; a client that hangs up during it is counted (Abandonate).
  int pauzaMs = 0;
  /// When set, the body is sent one byte at a time, this many milliseconds apart.
  int picurareMs = 0;
};

class ServerHttpLoopback {
 public:
  ServerHttpLoopback();
  ~ServerHttpLoopback();
  ServerHttpLoopback(const ServerHttpLoopback&) = delete;
  ServerHttpLoopback& operator=(const ServerHttpLoopback&) = delete;

  std::uint16_t Port() const { return port_; }
  /// "http://127.0.0.1:<port>".
  std::string Adresa() const;
  /// The answer to the path (the part of the request target before "?"); others get 404.
  void Seteaza(const std::string& cale, RaspunsHttp raspuns);
  std::vector<std::string> Cereri();
  /// How many clients hung up while the server still held back their answer.
  int Abandonate();

 private:
  void ruleaza();
  void serveste(int client);

  int ascultare_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> opreste_{false};
  std::mutex mutex_;
  std::map<std::string, RaspunsHttp> raspunsuri_;
  std::vector<std::string> cereri_;
  int abandonate_ = 0;
  std::thread fir_;
};

}  // namespace zav::test
