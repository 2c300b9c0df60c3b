/*
 * Writes the tree as text in a depth-first walk that keeps its own stack, so deep nesting costs no
 * call stack.
 */
#include "browser/core/tree_dump.h"

#include "util/utf.h"

namespace kvx {

std::string DumpTree(const ResourceTreeModel& tree)
{
    std::string text;
    struct Level {
        TreeItemId item;
        size_t depth;
    };
    std::vector<Level> pending;
    // Pushed last to first, because the stack returns the newest entry first: children A, B, C are
    // written as A, B, C, each followed by its own descendants.
    const auto push = [&](TreeItemId parent, size_t depth) {
        const auto& children = tree.GetChildren(parent);
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back({*it, depth});
    };
    push(kNoItem, 0);
    while (!pending.empty()) {
        const Level level = pending.back();
        pending.pop_back();
        text.append(level.depth, '\t');
        text += WideToNativeUtf8(tree.GetItemText(level.item));
        text += '\t' + std::to_string(tree.GetItemImage(level.item));
        const int check = tree.GetCheckState(level.item);
        if (check != kNoCheckBox) text += '\t' + std::to_string(check);
        text += '\n';
        push(level.item, level.depth + 1);
    }
    return text;
}

} // namespace kvx
