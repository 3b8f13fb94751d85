#pragma once
// Filling a document model with an act's keywords: every keyword of the model must be in the
// list; an unticked check prints as a no-break space, a ticked one as a bold "X", and a
// multi-line value as separate paragraphs.

#include "DocxDocument.h"
#include "ListaCuvinteCheie.h"

namespace zav::registry {

/// What a keyword's value prints as.
docx::Replacement ValoareTiparita(const std::string& valoare);

/// Replaces every keyword of the model by its value and returns how many there were. Throws
/// EroareRegistru listing the keywords the list lacks (each as written in the model, once), or
/// when the model holds no keyword at all; the model is left unchanged then.
int CompleteazaModel(docx::DocxDocument& model, const ListaCuvinteCheie& valori);

}  // namespace zav::registry
