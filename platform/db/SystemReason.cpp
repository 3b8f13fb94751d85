/*
 * Maps an errno value to the Romanian reason text shown to users, through one switch. Codes that
 * mean the same thing to a user share one text. Any code not listed falls through to a generic
 * text that carries the number itself.
 */
#include "SystemReason.h"

#include <cerrno>

namespace zav::db {

std::string systemReason(int error) {
  switch (error) {
    case EACCES:
    // EACCES and EPERM both reach this one text, so a user never needs to tell the two apart.
    case EPERM: return "acces interzis";
    case EROFS: return "locul este numai pentru citire";
    case ENOSPC: return "discul este plin";
    case EDQUOT: return "spatiul permis pe disc s-a terminat";
    case ENOENT: return "fisierul sau folderul nu exista";
    case EEXIST: return "exista deja";
    case ENOTDIR: return "o parte a caii nu este folder";
    case EISDIR: return "este un folder";
    case ENOTEMPTY: return "folderul nu este gol";
    case EBUSY:
    case ETXTBSY: return "fisierul este folosit de alt program";
    case EMFILE:
    case ENFILE: return "prea multe fisiere deschise";
    case ENAMETOOLONG: return "numele este prea lung";
    case EIO: return "eroare de citire sau scriere pe disc";
    case EXDEV: return "mutare intre discuri diferite";
    case ENOLCK: return "fisierul nu poate fi blocat";
    case ESTALE: return "fisierul de pe server nu mai este valabil";
    case EFBIG: return "fisierul este prea mare";
    case ELOOP: return "prea multe legaturi in cale";
    case EINVAL: return "operatie nepermisa pentru acest fisier";
    // Any errno not listed above ends up here, with its number appended so that it can still be
    // traced; 999, for example, gives the fixed text followed by " 999".
    default: return "eroare de sistem " + std::to_string(error);
  }
}

}  // namespace zav::db
