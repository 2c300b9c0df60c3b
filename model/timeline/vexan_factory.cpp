#include "model/timeline/vexan_factory.h"

#include "model/timeline/character_key.h"

namespace kvx {

std::unique_ptr<zelCharacterKey> zelVexanFactory::CreateCharacterKey() const
{
    return std::make_unique<zelCharacterKey>();
}

const zelVexanFactory& zelVexanFactory::Global()
{
    static const zelVexanFactory factory;
    return factory;
}

} // namespace kvx
