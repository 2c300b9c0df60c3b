// The factory through which the timeline makes its character keys.
#pragma once

#include <memory>

namespace kvx {

class zelCharacterKey;

class zelVexanFactory {
public:
    virtual ~zelVexanFactory() = default;
    // A new key with its defaults, owned by the caller.
    virtual std::unique_ptr<zelCharacterKey> CreateCharacterKey() const;

    // The run's one factory, made on first use and kept until exit.
    static const zelVexanFactory& Global();
};

} // namespace kvx
