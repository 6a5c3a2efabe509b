#include "core/app/Messages.h"

namespace kartotex::messages {

std::string RecordNotFound(std::string_view name) {
    return "Záznam '" + std::string(name) + "' neexistuje.";
}

std::string FilterNotFound(std::string_view name) {
    return "Filtr '" + std::string(name) + "' v souboru schemes.idx neexistuje.";
}

std::string SchemesError(int errorNumber) {
    return "Chyba progrmu... ( " + std::to_string(errorNumber) + ")";
}

} // namespace kartotex::messages
