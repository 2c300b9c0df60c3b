/*
 * Finds ActionScript 2 classes in the init clip actions of library sprites, and uses them to list
 * class scripts and to settle a document's script version.
 */
#include "exportkit/as2_class_scripts.h"

#include "model/action/zel_action.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"

#include <algorithm>

namespace kvx {

// Null without init actions or when they define no class. The sprite's timeline owns the result.
const zelAction* As2ClassActionsOf(const zelSprite& sprite)
{
    const zelAction* actions = sprite.Timeline().initClipActions.get();
    return actions && actions->IsClassDefinition() ? actions : nullptr;
}

int DocumentActionScriptVersion(const CSWFParse* movie, const std::vector<zelObj*>& components)
{
    // ABC blocks settle it as 3 before any component is looked at; a null movie goes straight to
    // the components.
    if (movie && !movie->GetAbcBlocks().empty()) return 3;
    const bool definesClass = std::any_of(components.begin(), components.end(), [](const zelObj* component) {
        return component->IsType(GObjSprite) && As2ClassActionsOf(static_cast<const zelSprite&>(*component));
    });
    return definesClass ? 2 : 1;
}

std::vector<As2ClassScript> As2ClassScripts(const zelLibrary& library)
{
    std::vector<As2ClassScript> classes;
    for (const auto& component : library.Components()) {
        if (!component->IsType(GObjSprite)) continue;
        if (const zelAction* action = As2ClassActionsOf(static_cast<const zelSprite&>(*component)))
            classes.push_back({action->GetClassName(), action->scriptText});
    }
    return classes;
}

std::vector<As2ClassScript> MovieAs2ClassScripts(const CSWFParse& movie)
{
    // Declared before the import, so it is destroyed after the imported movie.
    const ModelRun run;
    const ImportedMovie imported = ImportSWF(movie, {});
    return As2ClassScripts(*imported.library);
}

} // namespace kvx
