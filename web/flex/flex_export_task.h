// Decides whether a parsed movie is a Flex application and gathers the
// ActionScript 3 classes that are rebuilt as MXML documents: the
// application class (based directly on "Application") and the other MXML
// component classes. It owns the rebuilding strategy and is the writers'
// only way to it. One task serves one movie: FindApplicationClass first.
#pragma once

#include "web/flex/banana_parse.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

class AS3AbcFile;
class AS3ClassSource;
class CSWFParse;

class CFlexExportTask {
public:
    // Methods are read through the provider (the ActionScript 3 decompiler by default).
    explicit CFlexExportTask(std::shared_ptr<MethodStatementsProvider> provider = nullptr);
    ~CFlexExportTask();
    CFlexExportTask(const CFlexExportTask&) = delete;
    CFlexExportTask& operator=(const CFlexExportTask&) = delete;

    // Searches the movie's ABC blocks, in order, for the application class;
    // the search ends with the block that holds it. Without one the movie's
    // ProductInfo answer is forced to false, so that it is no longer offered
    // as a Flex project. Classes collected into otherClasses before a failing
    // search stay there.
    bool FindApplicationClass(CSWFParse& movie);
    // The same over the movie's ABC blocks that the caller has made
    // (MakeAbcFiles) and perhaps parsed already; the task keeps them.
    // `cancel`, a run's Cancel, is looked at between classes: a stopped
    // search finds no application class and leaves the movie's ProductInfo
    // answer alone.
    bool FindApplicationClass(CSWFParse& movie, std::vector<std::unique_ptr<AS3AbcFile>> blocks,
                              const std::atomic<bool>* cancel = nullptr);
    // The class's constructor builds a UIComponentDescriptor.
    bool IsMxmlComponentClass(const AS3ClassSource& classSource);
    // The strategy's rebuilding of an MXML component class; false for any other class.
    bool ParseClass(const AS3ClassSource& classSource);
    // False without a movie.
    bool ScanSymbols();
    // The class's own name and its base's, as its source text spells them.
    std::string GetClassName(const AS3ClassSource& classSource) const;
    std::string GetBaseClassName(const AS3ClassSource& classSource) const;

    // The results of the last ParseClass.
    const MxmlNode* GetRootNode() const { return strategy_->root.get(); }
    std::string GetScriptText() { return strategy_->GetScriptText(); }
    bool HasStyles() const { return strategy_->HasStyles(); }
    std::string GetCssText() { return strategy_->GetCssText(); }
    bool HasXmlLists() const { return strategy_->HasXmlLists(); }
    const std::vector<XmlListDecl>& GetXmlLists() const { return strategy_->xmlLists; }
    // folder ends with a separator.
    void ExportEmbeddedAssets(const std::string& folder);
    // The assets of the last export whose files or classes were not written.
    const std::vector<std::string>& GetAssetWarnings() const { return strategy_->assetWarnings; }

    // The blocks read by FindApplicationClass; the class records point into them.
    const std::vector<std::unique_ptr<AS3AbcFile>>& GetAbcFiles() const { return abcFiles_; }

    std::string applicationName;
    const AS3ClassSource* applicationClass = nullptr;  // not owned
    // Every other MXML component class with its short name, in block order
    // (so that the written project is the same from run to run).
    std::vector<std::pair<const AS3ClassSource*, std::string>> otherClasses;
    CSWFParse* movie = nullptr;  // not owned

private:
    std::shared_ptr<MethodStatementsProvider> provider_;
    std::unique_ptr<CBananaParse> strategy_;
    std::vector<std::unique_ptr<AS3AbcFile>> abcFiles_;
};

// The one test of a Flex application, which the export dialog's choice of
// "to FLEX" and the Flex export both make: a movie built by Flex (its
// ProductInfo record) whose ActionScript 3 holds the MXML application
// class, which `task` then holds. Needs the movie parsed in full.
bool FindFlexApplication(CFlexExportTask& task, CSWFParse& movie);

} // namespace kvx
