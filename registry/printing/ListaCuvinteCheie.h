#pragma once
// The keywords of an act for printing: an ordered list of NAME=VALUE lines. A lookup takes the
// first line of a key; setting a key changes (or, with an empty value, removes) its first line;
// appending adds a line even when the key has one, and that earlier line keeps winning lookups.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zav::registry {

/// The value of an unticked check: printed as a single no-break space, so that its box "[ ]"
/// neither stretches nor breaks across lines in justified text.
inline constexpr std::string_view kBifaGoala = "@ZAV4_EMPTY@";
/// The value of a ticked check: printed in bold.
inline constexpr std::string_view kBifaPusa = "X";

class ListaCuvinteCheie {
 public:
  struct Linie {
    std::string cheie;
    std::string valoare;
  };

  void Goleste();

  /// The value of the key's first line; nullptr when the key has none.
  const std::string* Cauta(std::string_view cheie) const;
  bool Contine(std::string_view cheie) const { return Cauta(cheie) != nullptr; }
  /// The value of the key's first line; empty when the key has none.
  std::string Valoare(std::string_view cheie) const;

  /// Adds a line at the end, even when the key already has one.
  void Adauga(std::string_view cheie, std::string valoare);
  /// Changes the value of the key's first line, or adds a line when it has none; an empty value
  /// removes the first line instead.
  void Seteaza(std::string_view cheie, std::string valoare);
  /// The key holds "X" when `bifat`, else "@ZAV4_EMPTY@" (it is added when missing).
  void SeteazaBifa(std::string_view cheie, bool bifat);
  /// Sets the value; the key exists afterwards, with an empty value when the value is empty.
  void SeteazaValoare(std::string_view cheie, std::string valoare);

  /// The lines in their order.
  std::vector<Linie> Linii() const;
  std::size_t Numar() const { return ramase_; }

 private:
  struct HashText {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  static constexpr std::size_t kNiciuna = static_cast<std::size_t>(-1);
  /// The live lines of a key, chained: the first (which lookups find) and the last.
  struct Lant {
    std::size_t primul = kNiciuna;
    std::size_t ultimul = kNiciuna;
  };
  struct LinieInterna {
    const std::string* cheie;  // the key as held by `chei_`, whose nodes do not move
    std::string valoare;
    std::size_t urmatoarea = kNiciuna;  // the key's next live line
    bool stearsa = false;
  };

  std::unordered_map<std::string, Lant, HashText, std::equal_to<>> chei_;
  std::vector<LinieInterna> linii_;
  std::size_t ramase_ = 0;
};

}  // namespace zav::registry
