/*
 * Holds the run's instance in one file-level pointer that does not own it; curent throws until
 * seteazaCurent has stored a non-null instance.
 */
#include "ServiciiProgram.h"

#include <iostream>
#include <stdexcept>

namespace zav::registry {

namespace {
ServiciiProgram* instantaCurenta = nullptr;
}

ServiciiProgram::ServiciiProgram(FoldereRulare foldere, Ceas ceas)
    : foldere_(std::move(foldere)), ceas_(std::move(ceas)) {}

ServiciiProgram& ServiciiProgram::curent() {
  if (!instantaCurenta) throw std::logic_error("Serviciile programului nu au fost pornite.");
  return *instantaCurenta;
}

void ServiciiProgram::seteazaCurent(ServiciiProgram* servicii) { instantaCurenta = servicii; }

// An empty warning is dropped; otherwise it goes to the installed avertizor, or, when none is set,
// to stderr with a flush.
void ServiciiProgram::Avertizeaza(const std::string& text) const {
  if (text.empty()) return;
  if (avertizor_) {
    avertizor_(text);
  } else {
    std::cerr << text << std::endl;
  }
}

}  // namespace zav::registry
