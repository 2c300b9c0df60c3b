// Where the member, register and call handlers branch off while an
// ActionScript 2 class definition is being recognised. Recognition is not
// decoded yet, so class mode never starts and every hook leaves the
// ordinary form to its handler.
#include "as2/action_decompiler.h"

bool CSWFActionDecompiler::ClassGetMember(CSWFOperand&, const CSWFOperand&) { return false; }

bool CSWFActionDecompiler::ClassSetMember(std::unique_ptr<CSWFOperand>&, std::unique_ptr<CSWFOperand>&,
                                          std::unique_ptr<CSWFOperand>&)
{
    return false;
}

bool CSWFActionDecompiler::ClassKeepsRegister(uint8_t, const CSWFOperand&) { return false; }

void CSWFActionDecompiler::NoteClassMember(std::string_view, const CSWFOperand&) {}
