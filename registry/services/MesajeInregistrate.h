#pragma once
// A message box for tests: records every message and answers from a list, or with the first
// button offered when the list is empty.

#include <deque>
#include <vector>

#include "IMesaje.h"

namespace zav::registry {

class MesajeInregistrate : public IMesaje {
 public:
  struct Apel {
    QString titlu;
    QString text;
    std::uint16_t butoane = 0;
    std::uint8_t tip = 0;
  };

  std::vector<Apel> apeluri;
  /// Answers given in order; when they run out, the first button offered is pressed.
  std::deque<int> raspunsuri;

  int Mesaj(const QString& titlu, const QString& text, std::uint16_t butoane,
            std::uint8_t tip) override {
    apeluri.push_back({titlu, text, butoane, tip});
    if (butoane == 0) return RezultatRenunt;
    if (!raspunsuri.empty()) {
      const int raspuns = raspunsuri.front();
      raspunsuri.pop_front();
      return raspuns;
    }
    if (butoane & ButonDa) return RezultatDa;
    if (butoane & ButonNu) return RezultatNu;
    if (butoane & ButonRenunt) return RezultatRenunt;
    return RezultatOK;
  }
};

}  // namespace zav::registry
