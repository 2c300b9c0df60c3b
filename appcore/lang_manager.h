// The user-interface language: the catalogue of installed languages
// ("Languages/Languages.xml" in the data folder), the language in use and its
// translation table. English is built in and needs no file.
#pragma once

#include "appcore/lang_string_table.h"
#include "appcore/profile_store.h"
#include "appcore/safe_format.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One catalogue entry; texts are UTF-8.
namespace kvx {

struct LangInfo {
    std::string name;      // "elname"; shown in the menu, stored as "Lang.name"
    std::string type;      // "ltype", stored as "Lang.type"
    std::string fixed;     // only the current record: "Lang.Fixed"; "yes" locks the language
    std::string range;     // "langrange": language ids in hex separated by "|"
    std::string dataPath;  // the translation file, below the "Languages" folder; stored as "Lang.Data"
};

struct LanguageMenuItem {
    int commandId;
    std::string name;
};

class CLangManager {
public:
    static constexpr int kFirstLanguageCommand = 11024;
    static constexpr int kLastLanguageCommand = 11224;

    CLangManager(kvx::ProfileStore& profile, std::string dataFolder);
    // Stores the current language in the profile.
    ~CLangManager();
    CLangManager(const CLangManager&) = delete;
    CLangManager& operator=(const CLangManager&) = delete;

    // Reads the catalogue and selects the forced language, or else the one the
    // profile names.
    void Init();
    bool LoadCatalogue();
    void LoadSettings();
    void SaveSettings();

    // Loads the named language's table. False when the name is not in the
    // catalogue or is English. A table that cannot be read is reported and
    // leaves English in use (true).
    bool SelectLanguage(std::string_view name);
    // Selects the first catalogue entry whose range holds the id (hex text).
    bool SelectByLangId(std::string_view langId);
    // The first-run choice: the language of the user's locale, unless a
    // language is forced by the catalogue or fixed by "Lang.Fixed".
    void SelectFromLocale();

    // Makes the entry current (an index outside the catalogue does nothing);
    // with loadNow also loads it, else it applies from the next start.
    void SetLanguageByIndex(int index, bool loadNow);
    // The current language's catalogue index, 0 when it is not listed.
    int GetCurrentIndex() const;

    // The language menu's items; empty when no menu is offered (fixed or
    // forced language, empty catalogue). At most 201 items, the ids the main
    // window handles.
    std::vector<LanguageMenuItem> BuildLanguageMenu() const;

    std::u16string Translate(std::u16string_view english) const;
    // The string's English text translated and formatted with SafeFormat.
    std::u16string FormatString(unsigned id, std::initializer_list<kvx::FormatArg> args) const;

    const std::vector<LangInfo>& Catalogue() const { return catalogue_; }
    const LangInfo& Current() const { return current_; }
    const std::string& ForcedName() const { return forcedName_; }
    bool HasTable() const { return table_ != nullptr; }

private:
    bool IsFixed() const;
    std::string TranslationPath(std::string_view value) const;

    kvx::ProfileStore& profile_;
    std::string dataFolder_;
    std::vector<LangInfo> catalogue_;
    std::unique_ptr<CStringTable> table_;
    LangInfo current_;
    std::string forcedName_;
};

// The process-wide manager, made on first use over the application profile
// and data folder.
CLangManager& GetLangManager();
// The first run's start: the manager with the locale's language.
CLangManager& InitLangManagerFromLocale();
// Saves the current language and deletes the manager.
void FreeLangManager();

// The string table's English text of `id` (the text keeps its old value when
// the id is unknown), then translated.
void LoadLangString(std::u16string& text, unsigned id);
// The same text, returned (empty when the id is unknown).
std::u16string LangString(unsigned id);
void TranslateText(std::u16string& result, std::u16string_view english);
// LoadLangString's text formatted with SafeFormat against the English text.
std::u16string FormatLangString(unsigned id, std::initializer_list<kvx::FormatArg> args);

} // namespace kvx
