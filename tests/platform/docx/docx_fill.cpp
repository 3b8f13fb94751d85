// docx_fill MODEL OUT NAME=VALUE...
// Fills the .docx model with the values as printing does (an unticked check "@ZAV4_EMPTY@" as a
// no-break space, a ticked one "X" in bold, CR LF as new paragraphs) and writes OUT beside it and renamed
// over it. Exits with 1 and the message on failure (unknown keywords, no keyword, not a .docx),
// with 2 on a wrong command line. A test program: it is not installed.

#include <iostream>
#include <string_view>

#include "CompletareModel.h"
#include "DocxDocument.h"
#include "FileOps.h"
#include "ListaCuvinteCheie.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "docx_fill MODEL OUT NAME=VALUE...\n";
    return 2;
  }
  zav::registry::ListaCuvinteCheie valori;
  for (int i = 3; i < argc; ++i) {
    std::string_view argument = argv[i];
    std::size_t egal = argument.find('=');
    if (egal == std::string_view::npos || egal == 0) {
      std::cerr << "Argumentul nu are forma NAME=VALUE: " << argument << "\n";
      return 2;
    }
    valori.Adauga(argument.substr(0, egal), std::string(argument.substr(egal + 1)));
  }
  try {
    auto model = zav::docx::DocxDocument::open(argv[1]);
    int completate = zav::registry::CompleteazaModel(model, valori);
    zav::os::writeFileAtomically(argv[2], model.bytes());
    std::cout << completate << " cuvinte-cheie completate\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
