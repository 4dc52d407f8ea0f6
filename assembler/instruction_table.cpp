#include "instruction_table.h"

#include <string>

namespace {

enum class Arity { none, one, two };

Arity arityOf(const InstructionEncoding& row) {
    if (row.form.empty()) return Arity::none;
    return row.form.find(',') == std::string_view::npos ? Arity::one : Arity::two;
}

}  // namespace

const InstructionEncoding* findEncoding(std::string_view mnemonic, std::string_view kind1, std::string_view kind2) {
    // All rows of one mnemonic share its arity, so the first row met decides what is compared.
    std::string wanted;
    bool arityKnown = false;
    for (const InstructionEncoding& row : kInstructionTable) {
        if (row.mnemonic != mnemonic) continue;
        if (!arityKnown) {
            arityKnown = true;
            switch (arityOf(row)) {
                case Arity::none: return &row;
                case Arity::one: wanted = formName(kind1); break;
                case Arity::two:
                    wanted = std::string(formName(kind1)) + "," + std::string(formName(kind2));
                    break;
            }
            // A kind no row accepts leaves an empty name, which no form of this arity equals.
            if (formName(kind1).empty()) return nullptr;
        }
        if (row.form == wanted) return &row;
    }
    return nullptr;
}
