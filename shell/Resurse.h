#pragma once
// The files the program carries are compiled into this library as Qt resources; a static
// library's resources are registered only when the program asks for them.

namespace zav::shell {

/// Registers the program's resources, so registry::CaleResursa and registry::ResursaInFisier find
/// them; call once before the first lookup (main and tests). Calling it again does no harm.
void IncarcaResurse();

}  // namespace zav::shell
