// backup_client --host H --port P [options] OPERATION [ARGS]: runs one exchange of the backup
// session against a backup server and prints its outcome, and on failure the title and text the
// backup window would show. Options: --web URL (fetch the server's address from URL's address
// file instead of --host), --email, --parola, --localitate ("<locality>/<county>"), --temp DIR
// (work folder, default the current one), --asteptare MS, --ping MS, --termen MS (the deadline
// of the address file's download).
// Operations: login | cod N | parola-email | schimba-parola NOUA | trimite FISIER OBS | lista |
// sterge ID | descarca ID. Exit code 0 on success, 1 on a failure, 2 on wrong arguments.
#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

#include "SesiuneBackup.h"

using namespace zav::shell;

namespace {

int utilizare() {
  std::cerr << "utilizare: backup_client --host H --port P [--web URL] [--email E] [--parola P]\n"
               "  [--localitate L] [--temp DIR] [--asteptare MS] [--ping MS] [--termen MS]\n"
               "  OPERATIE [ARGUMENTE]\n";
  return 2;
}

void afiseaza(const RaspunsServer& r) {
  if (r.parolaIncorecta) {
    std::cout << "Conectare la server: Parola este incorecta!\n";
    return;
  }
  if (r.codNeconfirmat) std::cout << "CODCONF " << (*r.codNeconfirmat ? "NO" : "DA") << "\n";
  if (r.dataIn) std::cout << "DATAIN " << *r.dataIn << "\n";
  if (r.dataExp) std::cout << "DATAEXP " << *r.dataExp << "\n";
  if (r.oraServer) std::cout << "NOWSERVER " << *r.oraServer << "\n";
  for (const std::string& m : r.mesaje) std::cout << "Mesaj de la Server: " << m << "\n";
  if (r.stergereRefuzata) std::cout << "DEL NO\n";
  if (r.parolaRefuzata) std::cout << "SET_PASS NO\n";
  for (const AtasamentRaspuns& a : r.atasamente) std::cout << "ATTACH " << a.nume << " " << a.marime << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::map<std::string, std::string> optiuni;
  std::vector<std::string> operatie;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return utilizare();
      optiuni[a.substr(2)] = argv[++i];
    } else {
      operatie.push_back(a);
    }
  }
  if (operatie.empty() || (!optiuni.count("host") && !optiuni.count("web"))) return utilizare();

  ConfigurareBackup configurare;
  configurare.server = optiuni.count("host") ? optiuni["host"] : "";
  configurare.serverWeb = QString::fromStdString(optiuni["web"]);
  configurare.port = static_cast<quint16>(std::stoi(optiuni.count("port") ? optiuni["port"] : "1235"));
  if (optiuni.count("asteptare")) configurare.asteptareMs = std::stoi(optiuni["asteptare"]);
  if (optiuni.count("ping")) configurare.maxPingMs = static_cast<std::uint32_t>(std::stoul(optiuni["ping"]));
  configurare.http.asteptareMs = configurare.asteptareMs;
  if (optiuni.count("termen")) configurare.http.termenMs = std::stoi(optiuni["termen"]);
  const std::filesystem::path temp = optiuni.count("temp") ? optiuni["temp"] : std::filesystem::current_path().string();

  SesiuneBackup sesiune(configurare, temp);
  sesiune.Cont = {optiuni["email"], optiuni["parola"], optiuni["localitate"]};
  const std::string& op = operatie[0];
  auto argument = [&](std::size_t i) { return i < operatie.size() ? operatie[i] : std::string(); };
  try {
    RaspunsServer r;
    if (op == "login") {
      r = sesiune.Info();
    } else if (op == "cod") {
      r = sesiune.VerificaCod(std::stol(argument(1)));
    } else if (op == "parola-email") {
      r = sesiune.ParolaPeEmail();
    } else if (op == "schimba-parola") {
      r = sesiune.SchimbaParola(argument(1));
    } else if (op == "trimite") {
      r = sesiune.TrimiteSalvare(argument(1), argument(2));
    } else if (op == "lista") {
      r = sesiune.ListaSalvari();
    } else if (op == "sterge") {
      r = sesiune.StergeSalvare(argument(1));
    } else if (op == "descarca") {
      r = sesiune.DescarcaSalvare(argument(1));
    } else {
      return utilizare();
    }
    std::cout << "OK\n";
    afiseaza(r);
    return r.parolaIncorecta ? 1 : 0;
  } catch (const std::exception& e) {
    std::cout << "Transmitere date: " << e.what() << "\n";
    return 1;
  }
}
