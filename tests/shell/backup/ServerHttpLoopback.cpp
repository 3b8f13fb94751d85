/*
 * Serves canned HTTP answers to the tests on a loopback listening socket, from one thread that
 * hands each accepted connection to serveste. serveste reads a request up to its blank line,
 * records the request line, picks the answer by path, may hold it back while watching for a
 * hang-up, and then sends it whole or one byte at a time. The answers, the recorded lines and the
 * hang-up count are shared with the test thread under mutex_. opreste_ ends every wait.
 */
#include "ServerHttpLoopback.h"

#include "AscultareLoopback.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace zav::test {

ServerHttpLoopback::ServerHttpLoopback() {
  ascultare_ = AscultaPeLoopback(port_);
  fir_ = std::thread([this] { ruleaza(); });
}

ServerHttpLoopback::~ServerHttpLoopback() {
  // opreste_ is set before the join so that the loops in serveste end, and the listening socket is
  // closed only once the thread has stopped.
  opreste_ = true;
  fir_.join();
  ::close(ascultare_);
}

std::string ServerHttpLoopback::Adresa() const { return "http://127.0.0.1:" + std::to_string(port_); }

void ServerHttpLoopback::Seteaza(const std::string& cale, RaspunsHttp raspuns) {
  std::lock_guard<std::mutex> blocare(mutex_);
  raspunsuri_[cale] = std::move(raspuns);
}

std::vector<std::string> ServerHttpLoopback::Cereri() {
  std::lock_guard<std::mutex> blocare(mutex_);
  return cereri_;
}

int ServerHttpLoopback::Abandonate() {
  std::lock_guard<std::mutex> blocare(mutex_);
  return abandonate_;
}

void ServerHttpLoopback::ruleaza() {
  ServesteConexiuni(ascultare_, opreste_, [this](int client) { serveste(client); });
}

void ServerHttpLoopback::serveste(int client) {
  std::string cerere;
  // Only polls that time out advance asteptat, so about 5 s of silence ends the read. A request
  // without a blank line is still answered from what arrived.
  for (int asteptat = 0; cerere.find("\r\n\r\n") == std::string::npos && asteptat < 5000 && !opreste_;) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) {
      asteptat += 50;
      continue;
    }
    char bloc[4096];
    ssize_t n = ::recv(client, bloc, sizeof bloc, 0);
    if (n <= 0) return;
    cerere.append(bloc, static_cast<std::size_t>(n));
  }
  const std::string linie = cerere.substr(0, cerere.find("\r\n"));
  RaspunsHttp raspuns{404, "negasit"};
  {
    std::lock_guard<std::mutex> blocare(mutex_);
    cereri_.push_back(linie);
    // With no space, find gives npos and npos + 1 wraps to 0. For "GET /a.txt?x HTTP/1.1" the
    // target is "/a.txt?x" and the key is "/a.txt".
    const std::size_t inceput = linie.find(' ') + 1;
    const std::string tinta = linie.substr(inceput, linie.find(' ', inceput) - inceput);
    auto gasit = raspunsuri_.find(tinta.substr(0, tinta.find('?')));
    if (gasit != raspunsuri_.end()) raspuns = gasit->second;
  }
  for (int asteptat = 0; asteptat < raspuns.pauzaMs && !opreste_; asteptat += 10) {
    pollfd p{client, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 10) > 0) {
      // The request was read whole: anything now is the client hanging up.
      std::lock_guard<std::mutex> blocare(mutex_);
      ++abandonate_;
      return;
    }
  }
  const std::string antet = "HTTP/1.1 " + std::to_string(raspuns.stare) + " X\r\nContent-Type: text/plain\r\n" +
                            "Content-Length: " + std::to_string(raspuns.corp.size() + raspuns.lipsa) +
                            "\r\nConnection: close\r\n\r\n";
  auto trimite = [client](std::string_view octeti) {
    for (std::size_t trimisi = 0; trimisi < octeti.size();) {
      ssize_t n = ::send(client, octeti.data() + trimisi, octeti.size() - trimisi, MSG_NOSIGNAL);
      if (n <= 0) return false;
      trimisi += static_cast<std::size_t>(n);
    }
    return true;
  };
  if (raspuns.picurareMs <= 0) {
    trimite(antet + raspuns.corp);
    return;
  }
  if (!trimite(antet)) return;
  for (char octet : raspuns.corp) {
    // The sleep comes before each byte, so a 9-byte body at 300 ms takes 2.7 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(raspuns.picurareMs));
    if (opreste_ || !trimite(std::string_view(&octet, 1))) return;
  }
}

}  // namespace zav::test
