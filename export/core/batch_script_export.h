// The Action category of the batch: every script of the movie in hand
// into its "Action" folder, as ActionScript text (".as" with a byte-order
// mark), as HTML pages, or as the raw action bytes (".bin"). ActionScript
// 1/2 goes owner by owner (the main timeline "MainMovie", each sprite and
// button), the whole owner and then each frame with scripts; ActionScript 3
// one file per class in folders that follow its package.
#pragma once

#include "browser/core/script_texts.h"
#include "export/core/batch_resource_export.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class AS3AbcFile;
class CSWFParse;

enum class ScriptForm : int { Text = 0, Bytecode = 1, Html = 2 };

// Files the overwrite prompt kept count as not written; a movie without
// scripts, or an ActionScript 3 movie as bytecode, writes nothing and
// fails nothing. Stops at `cancel` or a Cancel of the overwrite prompt.
// ActionScript 3 classes come from `abcFiles`, the movie's ABC blocks
// (MakeAbcFiles), parsed here where needed and left for the caller.
void BatchExportScripts(const CSWFParse& movie, const std::vector<std::unique_ptr<AS3AbcFile>>& abcFiles,
                        const std::string& actionFolder, ScriptForm form, const ScriptTextOptions& options,
                        const std::atomic<bool>& cancel, BatchResourceReport& report);

} // namespace kvx
