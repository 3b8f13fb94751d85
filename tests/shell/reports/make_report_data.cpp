// Fills a data folder with dossiers and acts through the act store, for trying the reports by
// hand: zav4_date_rapoarte <data folder> [dd.MM.yyyy of the last act, today by default].

#include <QDate>
#include <cstdio>
#include <exception>

#include "ActeRaportFixture.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <data folder> [dd.MM.yyyy]\n", argv[0]);
    return 2;
  }
  try {
    zav::registry::FoldereRulare foldere = zav::registry::FoldereRulare::initiale();
    foldere.DataDir = argv[1];
    std::filesystem::create_directories(foldere.DataDir);
    zav::registry::ServiciiProgram servicii(foldere);
    const QDate azi = QDate::currentDate();
    zav::db::Date ultima = argc > 2 ? zav::db::Date::parse(argv[2]) : zav::db::Date{azi.year(), azi.month(), azi.day()};
    const int acte = zav::test::ScrieActeRaport(servicii, ultima);
    std::printf("%d acte salvate in %s\n", acte, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
