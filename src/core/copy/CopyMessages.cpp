/*
 * Builds the Czech failure messages of the copy job. Reason turns an errno value into a short
 * phrase, and each message function puts one or two paths in Czech quotation marks and, where it
 * takes an error, appends that phrase and a full stop. The functions keep no state between calls.
 */
#include "core/copy/CopyMessages.h"

#include <cerrno>

namespace kartotex::copy_messages {

std::string Reason(int error) {
    // Codes that mean the same thing to a user share one phrase, so EACCES and EPERM both give
    // "přístup byl odepřen".
    switch (error) {
    case ENOENT:
        return "soubor nebo složka neexistuje";
    case EACCES:
    case EPERM:
        return "přístup byl odepřen";
    case ENOSPC:
    case EDQUOT:
        return "na cílovém disku není dost místa";
    case EROFS:
        return "médium je určeno jen ke čtení";
    case EIO:
        return "chyba při čtení nebo zápisu na médium";
    case ENAMETOOLONG:
        return "jméno je příliš dlouhé";
    case ENOTDIR:
        return "část cesty není složka";
    case EMFILE:
    case ENFILE:
        return "je otevřeno příliš mnoho souborů";
    case EFBIG:
        return "soubor je pro cílový disk příliš velký";
    default:
        // Any other code keeps its number, so error 22 gives "systémová chyba č. 22".
        return "systémová chyba č. " + std::to_string(error);
    }
}

std::string CannotRead(const std::string& path, int error) {
    // CannotRead("/a", ENOENT) gives "Nelze číst „/a“: soubor nebo složka neexistuje.".
    return "Nelze číst „" + path + "“: " + Reason(error) + ".";
}

std::string CannotWrite(const std::string& path, int error) {
    return "Nelze zapsat „" + path + "“: " + Reason(error) + ".";
}

std::string CannotCopy(const std::string& source, const std::string& target, int error) {
    return "Soubor „" + source + "“ nelze zkopírovat do „" + target + "“: " + Reason(error) + ".";
}

std::string CannotMakeFolder(const std::string& path, int error) {
    return "Nelze vytvořit složku „" + path + "“: " + Reason(error) + ".";
}

// The messages from here on take no error code, so they carry no Reason phrase.
std::string IntoItself(const std::string& folder, const std::string& destination) {
    return "Složku „" + folder + "“ nelze kopírovat do ní samé („" + destination + "“).";
}

std::string OntoItself(const std::string& path) {
    return "Soubor „" + path + "“ nelze kopírovat sám na sebe.";
}

std::string FolderInTheWay(const std::string& path) {
    return "Nelze nahradit složku „" + path + "“ souborem.";
}

std::string FileInTheWay(const std::string& path) {
    return "Nelze nahradit soubor „" + path + "“ složkou.";
}

std::string SpecialFile(const std::string& path) {
    return "„" + path + "“ není soubor, složka ani odkaz a nelze jej kopírovat.";
}

} // namespace kartotex::copy_messages
