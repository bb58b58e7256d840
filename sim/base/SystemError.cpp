/*
 * Turns an errno value into a German phrase with a single switch that keeps no state and does not
 * read errno itself, so a caller can pass a value saved before later calls overwrite it.
 */
#include "base/SystemError.h"

#include <cerrno>

namespace sim {

std::string SystemErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return "Datei oder Ordner nicht gefunden";
    case EACCES:
        return "keine Berechtigung";
    case EPERM:
        return "nicht erlaubt";
    case EISDIR:
        return "ist ein Ordner";
    case ENOTDIR:
        return "ein Teil des Pfads ist kein Ordner";
    case ENOSPC:
        return "kein Platz mehr auf dem Datenträger";
#ifdef EDQUOT
    // Guarded because not every platform defines this macro; where it is missing, the switch still
    // compiles and such an error falls to the default.
    case EDQUOT:
        return "Speicherkontingent erschöpft";
#endif
    case EFBIG:
        return "Datei zu groß";
    case EROFS:
        return "Dateisystem nur lesbar";
    case EEXIST:
        return "existiert bereits";
    case EIO:
        return "Ein-/Ausgabefehler";
    case ENAMETOOLONG:
        return "Name zu lang";
#ifdef ELOOP
    case ELOOP:
        return "zu viele Verweise hintereinander";
#endif
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ENOMEM:
        return "zu wenig Speicher";
    case EBUSY:
        return "wird gerade benutzt";
    case EXDEV:
        return "liegt auf einem anderen Datenträger";
    case EPIPE:
        return "der Empfänger hat die Verbindung geschlossen";
    case EBADF:
        return "ungültiger Dateideskriptor";
    case EINVAL:
        return "ungültiger Wert";
    // Also reached by 0, which gives "Systemfehler 0".
    default:
        return "Systemfehler " + std::to_string(error);
    }
}

} // namespace sim
