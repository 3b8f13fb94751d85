#pragma once
// Plausible Romanian contents for the generated tables: people, firms, addresses, identity
// papers, land-book references and the long free texts an urbanism office types.

#include <string>

#include "Random.h"
#include "Value.h"

namespace zav::bench {

struct Person {
  std::string name;        // "Popescu Ștefan"
  std::string cnp;         // 13 digits with a valid check digit; empty for a firm
  std::string cui;         // fiscal code of a firm, empty for a person
  std::string idSeries;    // identity card series and number
  std::string idNumber;
  std::string idIssuer;
  db::Date idDate;
  std::string representative;
};

struct Address {
  std::string county;      // "Vaslui"
  std::string locality;    // "Bârlad"
  std::string village;     // empty in towns
  std::string street;      // "Str. Ștefan cel Mare"
  std::string number;
  std::string block;
  std::string floor;
  std::string flat;
  std::string postalCode;
};

/// A private person (most applicants) or a firm, registered around `when`.
Person randomApplicant(Random& random, db::Date when);
Address randomAddress(Random& random);
std::string randomPhone(Random& random);
std::string randomEmail(Random& random, const std::string& name);
std::string randomOfficial(Random& random);  // a clerk or inspector of the town hall
std::string randomDesigner(Random& random);  // a design firm

/// Cadastral number, land-book reference and surface ("523,45") of a property.
std::string randomCadastralNumber(Random& random);
std::string randomLandBook(Random& random, const Address& address);
std::string randomSurface(Random& random);

/// A long free text of about `targetLength` characters built from the office's usual phrases.
std::string purposeText(Random& random, std::size_t targetLength);
std::string planningDocumentation(Random& random, int year);
std::string councilDecision(Random& random, int year);
std::string regimeText(Random& random, int regime, std::size_t targetLength);
std::string findingText(Random& random, std::size_t targetLength);

/// Cuts UTF-8 text to at most `characters` characters (the width of a code page 1250 column).
std::string fitColumn(const std::string& text, std::size_t characters);

}  // namespace zav::bench
