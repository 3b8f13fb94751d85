// loopback_servers [SECONDS]: starts the test backup server and the test web server on
// 127.0.0.1 and prints the environment that points the program at them; the web server's
// address file names the backup server, and suggestions are answered "SUCCES". A line "refuza"
// on its standard input makes the server refuse deletes ("/DEL NO") and password changes
// ("/SET_PASS NO"), a line "accepta" makes it take them again. Stops after SECONDS (default
// 1800) or when its standard input closes.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "ServerBackupLoopback.h"
#include "ServerHttpLoopback.h"

int main(int argc, char** argv) {
  const int secunde = argc > 1 ? std::stoi(argv[1]) : 1800;
  zav::test::ServerBackupLoopback backup;
  backup.CuCont([](zav::test::ContFictiv& cont) {
    cont.confirmat = false;
    cont.mesajeInfo = {"Bine ati venit in contul de salvari!"};
  });
  zav::test::ServerHttpLoopback web;
  web.Seteaza("/demo/BackUpS/adr.txt", {200, "127.0.0.1\r\n"});
  web.Seteaza("/sugestii.php", {200, "<html>SUCCES</html>"});
  std::printf("ZAV4_SERVER_WEB=%s\nZAV4_PORT_BACKUP=%u\n", web.Adresa().c_str(), backup.Port());
  std::printf("cont: ion.popescu@primarie.ro / PAROLA1, cod 123\n");
  std::fflush(stdout);
  const auto sfarsit = std::chrono::steady_clock::now() + std::chrono::seconds(secunde);
  std::string linie;
  while (std::chrono::steady_clock::now() < sfarsit) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char c;
    if (::read(STDIN_FILENO, &c, 1) <= 0) break;
    if (c != '\n') {
      linie += c;
      continue;
    }
    if (linie == "refuza" || linie == "accepta") {
      const bool refuza = linie == "refuza";
      backup.CuCont([refuza](zav::test::ContFictiv& cont) {
        cont.refuzaStergerea = refuza;
        cont.raspunsSetPass = refuza ? "NO" : "OK";
      });
      std::printf("%s\n", refuza ? "stergerile si parolele noi sunt refuzate" : "stergerile si parolele noi sunt primite");
      std::fflush(stdout);
    }
    linie.clear();
  }
  for (const auto& c : web.Cereri()) std::printf("web: %s\n", c.c_str());
  return 0;
}
