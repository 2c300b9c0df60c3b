#include "exportkit/as2_class_scripts.h"

#include "model/action/zel_action.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/timeline/sprite.h"

namespace kvx {

std::vector<As2ClassScript> As2ClassScripts(const zelLibrary& library)
{
    std::vector<As2ClassScript> classes;
    for (const auto& component : library.Components()) {
        if (!component->IsType(GObjSprite)) continue;
        const zelAction* action = static_cast<const zelSprite&>(*component).Timeline().initClipActions.get();
        if (action && action->IsClassDefinition()) classes.push_back({action->GetClassName(), action->scriptText});
    }
    return classes;
}

std::vector<As2ClassScript> MovieAs2ClassScripts(const CSWFParse& movie)
{
    const ModelRun run;
    const ImportedMovie imported = ImportSWF(movie, {});
    return As2ClassScripts(*imported.library);
}

} // namespace kvx
