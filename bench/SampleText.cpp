/*
 * Builds random but plausible Romanian values for the generated rows. It draws names, places,
 * streets and phrases from fixed tables, and assembles codes, numbers and long texts from them.
 * Every choice goes through the Random passed in. The personal code gets a computed check digit.
 * fitColumn is the one helper here that uses no randomness: it trims UTF-8 text to a column's
 * width in characters.
 */
#include "SampleText.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace zav::bench {

namespace {

using namespace std::string_view_literals;

constexpr std::array kSurnames = {
    "Popescu"sv, "Ionescu"sv, "Popa"sv, "Constantinescu"sv, "Dumitrașcu"sv, "Știrbu"sv,
    "Țîrlea"sv, "Mănescu"sv, "Bălănescu"sv, "Grigoraș"sv, "Vâlcu"sv, "Pîrvu"sv, "Munteanu"sv,
    "Rusu"sv, "Ciobanu"sv, "Lungu"sv, "Moraru"sv, "Țurcanu"sv, "Bîrlădeanu"sv, "Căpraru"sv,
    "Ștefănescu"sv, "Andrieș"sv, "Tănase"sv, "Bogdan"sv, "Hârțescu"sv, "Apostu"sv, "Cârlan"sv,
    "Vasiliu"sv, "Ursache"sv, "Nistor"sv, "Pătrașcu"sv, "Mocanu"sv, "Răileanu"sv, "Zăgan"sv,
    "Agavriloaei"sv, "Buruiană"sv, "Chiriac"sv, "Dascălu"sv, "Enache"sv, "Frunză"sv};

constexpr std::array kMaleNames = {
    "Ștefan"sv, "Mihai"sv, "Ion"sv, "Gheorghe"sv, "Vasile"sv, "Constantin"sv, "Andrei"sv,
    "Cătălin"sv, "Răzvan"sv, "Costică"sv, "Neculai"sv, "Dănuț"sv, "Florin"sv, "Ovidiu"sv,
    "Bogdan"sv, "Tudor"sv, "Sorin"sv, "Lucian"sv, "Marius"sv, "Petru"sv};

constexpr std::array kFemaleNames = {
    "Ioana"sv, "Maria"sv, "Elena"sv, "Ana"sv, "Mihaela"sv, "Cătălina"sv, "Ștefania"sv,
    "Larisa"sv, "Tatiana"sv, "Mădălina"sv, "Răzvana"sv, "Geta"sv, "Viorica"sv, "Aurelia"sv,
    "Irina"sv, "Roxana"sv, "Dănuța"sv, "Oana"sv, "Simona"sv, "Lăcrămioara"sv};

constexpr std::array kFirmWords = {
    "Construcții"sv, "Instal"sv, "Agro"sv, "Imobiliare"sv, "Proiect"sv, "Trans"sv,
    "Comerț"sv, "Energie"sv, "Grup"sv, "Servicii"sv};

constexpr std::array kFirmPlaces = {
    "Bârlad"sv, "Tutova"sv, "Moldova"sv, "Vaslui"sv, "Siret"sv, "Prut"sv, "Zorleni"sv,
    "Crasna"sv, "Racova"sv, "Horoiata"sv};

struct Locality {
  std::string_view county;
  std::string_view name;
  std::string_view postalPrefix;
  std::array<std::string_view, 3> villages;  // empty for a town
};

// Bârlad is listed three times, so a uniform pick chooses it for 3 of 15 draws. An empty villages
// array marks a town.
constexpr std::array kLocalities = {
    Locality{"Vaslui"sv, "Bârlad"sv, "731"sv, {}},
    Locality{"Vaslui"sv, "Bârlad"sv, "731"sv, {}},
    Locality{"Vaslui"sv, "Bârlad"sv, "731"sv, {}},
    Locality{"Vaslui"sv, "Vaslui"sv, "730"sv, {}},
    Locality{"Vaslui"sv, "Huși"sv, "735"sv, {}},
    Locality{"Vaslui"sv, "Negrești"sv, "735"sv, {}},
    Locality{"Vaslui"sv, "Zorleni"sv, "737"sv, {"Popeni"sv, "Dealu Mare"sv, "Simila"sv}},
    Locality{"Vaslui"sv, "Puiești"sv, "737"sv, {"Cetățuia"sv, "Fundătura"sv, "Iezer"sv}},
    Locality{"Vaslui"sv, "Pădureni"sv, "737"sv, {"Ciocani"sv, "Văleni"sv, "Todireni"sv}},
    Locality{"Vaslui"sv, "Țuțora"sv, "737"sv, {"Stroiești"sv, "Bălțați"sv, "Frunzeni"sv}},
    Locality{"Vaslui"sv, "Grivița"sv, "737"sv, {"Odaia Bursucani"sv, "Trestiana"sv, "Lăleni"sv}},
    Locality{"Iași"sv, "Iași"sv, "700"sv, {}},
    Locality{"Galați"sv, "Tecuci"sv, "805"sv, {}},
    Locality{"Bacău"sv, "Podu Turcului"sv, "607"sv, {"Bălănești"sv, "Căbești"sv, "Fichitești"sv}},
    Locality{"Neamț"sv, "Roman"sv, "611"sv, {}},
};

constexpr std::array kStreets = {
    "Str. Republicii"sv, "Str. Ștefan cel Mare"sv, "Bd. Epureanu"sv,
    "Str. Mihail Kogălniceanu"sv, "Str. Vasile Alecsandri"sv, "Str. Ion Creangă"sv,
    "Str. Mărășești"sv, "Str. Câmpului"sv, "Str. Păcii"sv, "Str. Nicolae Iorga"sv,
    "Str. Tecuciului"sv, "Str. Gării"sv, "Str. Victoriei"sv, "Str. Școlii"sv,
    "Str. Mihai Eminescu"sv, "Str. Alexandru Vlahuță"sv, "Str. Fântânilor"sv,
    "Str. Morilor"sv, "Str. Zorilor"sv, "Str. Mânăstirii"sv, "Str. Țuguiata"sv,
    "Str. Dimitrie Cantemir"sv, "Str. Unirii"sv, "Str. Trandafirilor"sv};

constexpr std::array kIssuers = {
    "SPCLEP Bârlad"sv, "SPCLEP Vaslui"sv, "SPCLEP Huși"sv, "Poliția Bârlad"sv,
    "SPCEP Iași"sv, "SPCLEP Tecuci"sv};

// "VS" appears three times, so it is drawn for 3 of 8 picks.
constexpr std::array kIdSeries = {"VS"sv, "VS"sv, "VS"sv, "VX"sv, "MZ"sv, "IS"sv, "GL"sv, "ZC"sv};

constexpr std::array kDesigners = {
    "SC Proiect Tutova SRL"sv, "SC Arhitectura Bârlădeană SRL"sv, "BIA arh. Mănescu Dan"sv,
    "SC Construct Design Vaslui SRL"sv, "SC Studio Țîrlea Arhitectură SRL"sv,
    "SC Urbanproiect Moldova SA"sv, "BIA arh. Știrbu Ioana"sv, "SC Topocad Bârlad SRL"sv};

constexpr std::array kPurposePhrases = {
    "construire locuință unifamilială P+1E"sv, "anexă gospodărească"sv,
    "împrejmuire teren la stradă și pe limitele laterale"sv,
    "racorduri la rețelele de apă, canalizare și gaze naturale"sv,
    "branșament electric și firidă de distribuție"sv, "garaj autoturism și terasă acoperită"sv,
    "extindere și mansardare locuință existentă"sv, "reabilitare termică a fațadelor"sv,
    "desființare construcție existentă C1 din paiantă"sv, "amenajare acces auto și pietonal"sv,
    "spațiu comercial la parter, cu schimbare de destinație"sv,
    "hală depozitare cu structură metalică"sv, "foișor din lemn și bucătărie de vară"sv,
    "sistem fotovoltaic pe acoperiș, 10 kW"sv, "fosă septică vidanjabilă"sv,
    "alipire a două loturi și dezmembrare în trei loturi"sv,
    "vânzare-cumpărare, intabulare și rectificare de suprafață"sv};

constexpr std::array kRegimePhrases = {
    std::array{"Imobilul se află în intravilanul localității, conform PUG aprobat"sv,
               "proprietate privată a persoanelor fizice, fără sarcini înscrise în cartea funciară"sv,
               "terenul nu este inclus în lista monumentelor istorice și nici în zona lor de protecție"sv,
               "nu există interdicții temporare sau definitive de construire"sv},
    std::array{"Folosința actuală: curți-construcții și arabil"sv,
               "destinația stabilită prin PUG: zonă de locuințe cu regim mic de înălțime"sv,
               "reglementări fiscale conform HCL privind impozitele și taxele locale"sv,
               "terenul se încadrează în zona de impozitare B"sv},
    std::array{"POT maxim 35%, CUT maxim 0,9, regim maxim de înălțime P+2E"sv,
               "retragere minimă față de aliniament 5,00 m și 2,00 m față de limitele laterale"sv,
               "accesul auto se va realiza din drumul public existent"sv,
               "se vor asigura două locuri de parcare în interiorul parcelei"sv},
    std::array{"Zona este echipată cu rețele de alimentare cu apă și canalizare"sv,
               "rețea de distribuție a gazelor naturale pe latura de nord a străzii"sv,
               "racordarea se face cu avizul operatorilor de rețele"sv,
               "iluminatul public existent se păstrează"sv}};

constexpr std::array kFindingPhrases = {
    "la data controlului s-a constatat executarea de lucrări fără autorizație de construire"sv,
    "lucrările constau în turnarea fundației și ridicarea zidăriei la cota +2,80 m"sv,
    "nu a fost afișat panoul de identificare a investiției"sv,
    "lucrările nu respectă prevederile autorizației emise, retragerea față de stradă fiind de 2,10 m"sv,
    "proprietarul a fost somat să oprească lucrările și să intre în legalitate"sv,
    "s-a dispus aducerea terenului la starea inițială în termen de 60 de zile"sv};

// Appends phrases until the byte length reaches the target, so the result can overrun by up to one
// phrase plus its separator. A target of 0 leaves the text empty.
void appendPhrases(std::string& text, std::size_t targetLength, auto pickPhrase) {
  while (text.size() < targetLength) {
    if (!text.empty()) text += "; ";
    text += pickPhrase();
  }
}

// Zero-pads to two digits; for example 7 gives "07".
std::string twoDigits(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

std::string digits(Random& random, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('0' + random.below(10));
  return s;
}

// Builds the code from a century-and-sex digit (1 or 2 before 2000, 5 or 6 after), then yy, mm and
// dd, a fixed "37", and three random digits. The thirteenth digit comes from a weighted sum of the
// first twelve.
std::string cnpFor(Random& random, bool male, db::Date birth) {
  int century = birth.year < 2000 ? (male ? 1 : 2) : (male ? 5 : 6);
  std::string cnp = std::to_string(century);
  cnp.append(twoDigits(birth.year % 100)).append(twoDigits(birth.month));
  cnp.append(twoDigits(birth.day)).append("37").append(digits(random, 3));
  static constexpr int kWeights[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (cnp[i] - '0') * kWeights[i];
  // A remainder of 10 becomes check digit 1; for example a sum of 120 gives 120 % 11 = 10, so the
  // check digit is 1.
  int check = sum % 11 == 10 ? 1 : sum % 11;
  return cnp + static_cast<char>('0' + check);
}

std::string personName(Random& random, bool male) {
  std::string name(random.pick(kSurnames));
  name += ' ';
  name += male ? random.pick(kMaleNames) : random.pick(kFemaleNames);
  return name;
}

}  // namespace

// Counts only bytes that are not UTF-8 continuation bytes (10xxxxxx). It cuts just before the lead
// byte of the character past the limit. For example "Ștefan" with 3 keeps "Ște": Ș takes two
// bytes, so the cut falls at byte 4. A limit of 0 gives "" for any text.
std::string fitColumn(const std::string& text, std::size_t characters) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == characters) return text.substr(0, i);
      ++count;
    }
  }
  return text;
}

Person randomApplicant(Random& random, db::Date when) {
  Person person;
  // About 12% of applicants are firms. A firm gets a fiscal code and an administrator but no
  // personal code.
  if (random.chance(0.12)) {
    person.name = "SC " + std::string(random.pick(kFirmWords)) + " " +
                  std::string(random.pick(kFirmPlaces)) + (random.chance(0.8) ? " SRL" : " SA");
    person.cui = "RO" + digits(random, 8);
    bool male = random.chance(0.5);
    person.representative = personName(random, male) + ", administrator";
  } else {
    bool male = random.chance(0.55);
    person.name = personName(random, male);
    // Days run only up to 28, so every month gives a valid date for the personal code.
    db::Date birth{random.between(1940, 2003), random.between(1, 12), random.between(1, 28)};
    person.cnp = cnpFor(random, male, birth);
    // An authorised representative, when present, is of the opposite sex to the applicant.
    if (random.chance(0.1)) person.representative = personName(random, !male) + ", împuternicit";
  }
  person.idSeries = std::string(random.pick(kIdSeries));
  person.idNumber = digits(random, 6);
  person.idIssuer = std::string(random.pick(kIssuers));
  // The identity paper's date falls 30 to 3600 days before `when`.
  person.idDate = db::Date::fromDayNumber(when.toDayNumber() - random.between(30, 3600));
  return person;
}

Address randomAddress(Random& random) {
  const Locality& locality = random.pick(kLocalities);
  Address address;
  address.county = locality.county;
  address.locality = locality.name;
  // A village is drawn only for localities that have villages, and then only 60% of the time.
  if (!locality.villages[0].empty() && random.chance(0.6))
    address.village = random.pick(locality.villages);
  address.street = random.pick(kStreets);
  address.number = std::to_string(random.between(1, 240));
  if (random.chance(0.2)) address.number += static_cast<char>('A' + random.below(3));
  // Block, floor and flat are filled only for addresses with no village.
  if (address.village.empty() && random.chance(0.35)) {
    address.block = std::string("B").append(std::to_string(random.between(1, 120)));
    address.floor = std::to_string(random.between(0, 10));
    address.flat = std::to_string(random.between(1, 80));
  }
  address.postalCode = std::string(locality.postalPrefix) + digits(random, 3);
  return address;
}

std::string randomPhone(Random& random) { return "07" + digits(random, 8); }

std::string randomEmail(Random& random, const std::string& name) {
  std::string local;
  for (char c : name) {
    // Keeps ASCII letters only, lowercased by setting bit 0x20, so diacritic letters are dropped.
    // For example "Popescu Ștefan" gives "popescutefan".
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) local += static_cast<char>(c | 0x20);
    // The local part stops at 14 letters.
    if (local.size() >= 14) break;
  }
  static constexpr std::array kDomains = {"@yahoo.com"sv, "@gmail.com"sv, "@primariabarlad.ro"sv};
  return local + digits(random, 2) + std::string(random.pick(kDomains));
}

std::string randomOfficial(Random& random) {
  return personName(random, random.chance(0.5));
}

std::string randomDesigner(Random& random) { return std::string(random.pick(kDesigners)); }

std::string randomCadastralNumber(Random& random) {
  return std::to_string(random.between(70000, 99999));
}

std::string randomLandBook(Random& random, const Address& address) {
  return "CF nr. " + std::to_string(random.between(10000, 99999)) + " " + address.locality;
}

std::string randomSurface(Random& random) {
  // Surfaces are mostly small plots, with 30% drawn from a larger range. Half of them get a
  // two-digit decimal part after a comma.
  int whole = random.chance(0.7) ? random.between(150, 1500) : random.between(1500, 25000);
  if (random.chance(0.5)) return std::to_string(whole);
  return std::to_string(whole) + "," + twoDigits(random.between(0, 99));
}

std::string purposeText(Random& random, std::size_t targetLength) {
  std::string text;
  appendPhrases(text, targetLength, [&] { return random.pick(kPurposePhrases); });
  return text;
}

std::string planningDocumentation(Random& random, int year) {
  int plan = random.between(2008, year);
  std::string text = "PUG al municipiului Bârlad aprobat prin HCL nr. " +
                     std::to_string(random.between(10, 250)) + "/" + std::to_string(plan);
  if (random.chance(0.4))
    text += ", PUZ „Zona rezidențială Țuguiata” aprobat prin HCL nr. " +
            std::to_string(random.between(10, 250)) + "/" + std::to_string(random.between(plan, year));
  if (random.chance(0.5)) text += ", cu Regulamentul Local de Urbanism aferent";
  return text;
}

std::string councilDecision(Random& random, int year) {
  return "HCL nr. " + std::to_string(random.between(10, 250)) + " din " +
         db::Date{random.between(2008, year), random.between(1, 12), random.between(1, 28)}.toString();
}

std::string regimeText(Random& random, int regime, std::size_t targetLength) {
  std::string text;
  // `regime` selects one of the four phrase groups and must be 0 to 3.
  const auto& phrases = kRegimePhrases[regime];
  while (text.size() < targetLength) {
    // Phrases are split either by a sentence break with CRLF (30%) or by a semicolon. The text
    // always ends with a full stop.
    if (!text.empty()) text += random.chance(0.3) ? ".\r\n" : "; ";
    text += random.pick(phrases);
  }
  return text + ".";
}

std::string findingText(Random& random, std::size_t targetLength) {
  std::string text;
  appendPhrases(text, targetLength, [&] { return random.pick(kFindingPhrases); });
  return text;
}

}  // namespace zav::bench
