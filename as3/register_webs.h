// The variables a register holds in turn: some compilers give one register
// to several locals, each with its own type. A web is a set of stores and
// the reads they reach that reach each other; webs that never meet are
// separate variables.
#pragma once

#include "as3/abc_records.h"
#include "as3/decoded_body.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvx {

struct As3RegisterWeb {
    uint32_t reg = 0;
    // Where its first store lies in code order.
    uint32_t firstStore = 0;
    // Every read of it lies after that store, and the method's start reaches
    // none: decoded in code order, it can take a name of its own at its
    // first store.
    bool separable = true;
    // Some instruction reads what it stores (a default stored at the start
    // and stored over before any read is read by none).
    bool read = false;
    // The type of the coercion before its first coerced store; empty when
    // no store is coerced.
    std::string coercedType;
};

struct As3RegisterWebs {
    // Only the webs of registers that hold more than one.
    std::vector<As3RegisterWeb> webs;
    // By WebKey: the web of each access of those registers.
    std::unordered_map<uint64_t, uint32_t> webAt;

    static uint64_t WebKey(uint32_t offset, uint32_t reg) { return uint64_t(offset) << 32 | reg; }
    // The web the access of the register at the offset belongs to, or -1.
    int64_t WebOf(uint32_t offset, uint32_t reg) const
    {
        // Most bodies have none: every local read and store asks.
        if (webAt.empty()) return -1;
        const auto found = webAt.find(WebKey(offset, reg));
        return found == webAt.end() ? -1 : int64_t(found->second);
    }
};

// The webs of the registers from firstLocal on, with the types of the
// coerced stores by their offsets. Branches, jump tables and the handlers of
// the try blocks are followed; a body whose instructions times its try
// blocks pass a bound gets none.
As3RegisterWebs FindRegisterWebs(const As3DecodedBody& body, std::span<const AS3ExceptionInfo> handlers,
                                 uint32_t firstLocal, const std::map<uint32_t, std::string>& coercedStores);

} // namespace kvx
