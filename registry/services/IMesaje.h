#pragma once
// The program's message box as forms and routines see it: a title, a text, the buttons to offer
// and the kind of message, answered with the button pressed. Replaceable, so tests answer it.

#include <QString>
#include <cstdint>

namespace zav::registry {

/// Button flags, combined.
enum ButoaneMesaj : std::uint16_t { ButonDa = 1, ButonNu = 2, ButonOK = 4, ButonRenunt = 8 };

/// Kinds of message; any value other than these four shows as an error.
enum TipMesaj : std::uint8_t { TipAtentie = 0, TipEroare = 1, TipInformatie = 2, TipConfirmare = 3 };

/// The button pressed.
enum RezultatMesaj : int { RezultatOK = 1, RezultatRenunt = 2, RezultatDa = 6, RezultatNu = 7 };

class IMesaje {
 public:
  virtual ~IMesaje() = default;
  /// Shows the message modally and returns the button pressed (RezultatRenunt on Esc, and at
  /// once when no button is asked for).
  virtual int Mesaj(const QString& titlu, const QString& text, std::uint16_t butoane,
                    std::uint8_t tip) = 0;
};

}  // namespace zav::registry
