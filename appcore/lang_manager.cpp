/*
 * Keeps the interface language of the process and translates texts into it. Init reads the
 * catalogue, then takes the forced language or the one stored in the profile, and SelectLanguage
 * loads its table; Translate returns the English text as long as there is no table. The free
 * functions at the end go through one shared manager, which GetLangManager makes on demand. The
 * current record and the loaded table are separate state: the record is what gets saved, the table
 * is what translates, and they may differ until the next start.
 */
#include "appcore/lang_manager.h"

#include "appcore/app_folders.h"
#include "appcore/app_profile.h"
#include "appcore/error_report.h"
#include "appcore/lang_id.h"
#include "appcore/string_table.h"
#include "appcore/text_case.h"
#include "util/string_util.h"
#include "util/utf.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tinyxml2.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

constexpr char kEnglish[] = "English";
// The message shown when a language file cannot be read.
constexpr unsigned kFailedToOpenId = 62109;
constexpr uint64_t kMaxCatalogueBytes = 4u << 20;


std::string Attribute(const tinyxml2::XMLElement& element, const char* name)
{
    // tinyxml2 returns null for a missing attribute, and a std::string must not be built from
    // null.
    const char* value = element.Attribute(name);
    return value ? value : "";
}

std::unique_ptr<CLangManager>& Instance()
{
    // The profile is made first so that it goes last: the manager saves its
    // settings into it when it goes at exit.
    static kvx::ProfileStore& profile = kvx::AppProfile();
    static std::unique_ptr<CLangManager> manager;
    (void)profile;
    return manager;
}

} // namespace

CLangManager::CLangManager(kvx::ProfileStore& profile, std::string dataFolder)
    : profile_(profile), dataFolder_(std::move(dataFolder))
{
    current_.name = kEnglish;
    current_.fixed = "no";
}

CLangManager::~CLangManager()
{
    table_.reset();
    SaveSettings();
}

// Catalogues are written on Windows too, so "\" separates folders; a value
// that leaves the "Languages" folder is refused (empty path).
std::string CLangManager::TranslationPath(std::string_view value) const
{
    std::string relative(value);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path path(relative);
    // On POSIX "C:/x" is a relative path, so only the colon test catches drive letters. The ".."
    // check below goes part by part, so a name such as "a..b" passes. The empty result ends up as
    // the entry's dataPath, whose table then fails to load and is reported by SelectLanguage.
    if (relative.empty() || path.is_absolute() || relative.find(':') != std::string::npos) return {};
    for (const fs::path& part : path)
        if (part == "..") return {};
    return dataFolder_ + "/Languages/" + relative;
}

bool CLangManager::LoadCatalogue()
{
    // Cleared first, so that a failed read leaves no entries and no forced name from an earlier
    // one.
    catalogue_.clear();
    forcedName_.clear();
    std::ifstream in(dataFolder_ + "/Languages/Languages.xml", std::ios::binary);
    if (!in) return false;
    // Asks for one byte more than the limit: a file of exactly 4 MiB passes, while a larger one
    // fills the extra byte and is refused. Reaching the end of the file sets the fail bit, so
    // gcount, not the stream's state, tells how much was read.
    std::string text(kMaxCatalogueBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxCatalogueBytes) return false;

    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) return false;
    forcedName_ = Attribute(*root, "fixlang");
    // Elements only: a comment in the catalogue is no language.
    for (const auto* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        LangInfo info;
        info.name = Attribute(*child, "elname");
        info.type = Attribute(*child, "ltype");
        info.range = std::string(Trimmed(Attribute(*child, "langrange")));
        info.dataPath = TranslationPath(Attribute(*child, "ltransdatas"));
        catalogue_.push_back(std::move(info));
    }
    return !catalogue_.empty();
}

void CLangManager::Init()
{
    if (!LoadCatalogue()) return;
    if (forcedName_.empty()) {
        LoadSettings();
        SelectLanguage(current_.name);
        return;
    }
    // SelectLanguage returns false for English, hence the second test; on a new manager the
    // current record is then still the constructor's English. A forced name that is neither
    // English nor in the catalogue saves nothing here. The stored settings are not loaded on this
    // path.
    if (SelectLanguage(forcedName_) || EqualsIgnoringCase(forcedName_, kEnglish)) SaveSettings();
}

void CLangManager::LoadSettings()
{
    current_.name = profile_.GetString("", "Lang.name", kEnglish);
    current_.type = profile_.GetString("", "Lang.type");
    current_.dataPath = profile_.GetString("", "Lang.Data");
    current_.fixed = profile_.GetString("", "Lang.Fixed", "no");
}

void CLangManager::SaveSettings()
{
    // "Lang.Fixed" is read by LoadSettings but not written back here, so the stored lock keeps its
    // value.
    profile_.SetString("", "Lang.name", current_.name);
    profile_.SetString("", "Lang.type", current_.type);
    profile_.SetString("", "Lang.Data", current_.dataPath);
}

bool CLangManager::SelectLanguage(std::string_view name)
{
    const auto entry = std::find_if(catalogue_.begin(), catalogue_.end(),
                                    [&](const LangInfo& info) { return EqualsIgnoringCase(info.name, name); });
    if (entry == catalogue_.end()) return false;
    // The old table goes before the new one is tried, so English and a failed load both end with
    // untranslated text. For English the result is false and current_ stays as it was, which is
    // why SetLanguageByIndex sets the record itself before calling.
    table_.reset();
    if (EqualsIgnoringCase(name, kEnglish)) return false;

    auto table = std::make_unique<CStringTable>(entry->dataPath, NativeUtf8ToWide(entry->name));
    if (!table->IsLoaded()) {
        // From here on `name` must not be read: Init passes a view of current_.name, which this
        // assignment replaces. The record is set to English before the report, and with no table
        // the message itself comes out in English. The `fixed` flag belongs to the profile, not to
        // the entry, so it is carried over.
        current_ = LangInfo{kEnglish, {}, current_.fixed, {}, {}};
        kvx::ReportError(FormatString(kFailedToOpenId, {entry->dataPath.empty() ? entry->name : entry->dataPath}));
        return true;
    }
    table_ = std::move(table);
    current_ = LangInfo{entry->name, entry->type, current_.fixed, entry->range, entry->dataPath};
    return true;
}

bool CLangManager::SelectByLangId(std::string_view langId)
{
    for (const LangInfo& info : catalogue_)
        if (!info.range.empty() && kvx::LangRangeContains(info.range, langId)) return SelectLanguage(info.name);
    return false;
}

bool CLangManager::IsFixed() const { return EqualsIgnoringCase(current_.fixed, "yes"); }

void CLangManager::SelectFromLocale()
{
    if (!forcedName_.empty() || IsFixed()) return;
    // An empty id, from a locale the table does not know, matches no range and leaves the language
    // alone.
    SelectByLangId(kvx::UserLangId());
}

void CLangManager::SetLanguageByIndex(int index, bool loadNow)
{
    if (index < 0 || static_cast<size_t>(index) >= catalogue_.size()) return;
    const LangInfo& entry = catalogue_[static_cast<size_t>(index)];
    // Without loadNow only the record changes: texts keep coming from the old table, the
    // destructor saves the new name, and the next Init loads it.
    current_ = LangInfo{entry.name, entry.type, current_.fixed, entry.range, entry.dataPath};
    if (loadNow) SelectLanguage(entry.name);
}

int CLangManager::GetCurrentIndex() const
{
    for (size_t i = 0; i < catalogue_.size(); ++i)
        if (EqualsIgnoringCase(catalogue_[i].name, current_.name)) return static_cast<int>(i);
    return 0;
}

std::vector<LanguageMenuItem> CLangManager::BuildLanguageMenu() const
{
    std::vector<LanguageMenuItem> items;
    if (IsFixed() || !forcedName_.empty()) return items;
    // The ids 11024 to 11224 give 201 places. An item's id less kFirstLanguageCommand is its
    // catalogue index, as SetLanguageByIndex expects: the fourth entry has id 11027 and index 3.
    const size_t count = std::min<size_t>(catalogue_.size(), kLastLanguageCommand - kFirstLanguageCommand + 1);
    for (size_t i = 0; i < count; ++i)
        items.push_back({kFirstLanguageCommand + static_cast<int>(i), catalogue_[i].name});
    return items;
}

std::u16string CLangManager::Translate(std::u16string_view english) const
{
    return table_ ? table_->Translate(english) : std::u16string(english);
}

std::u16string CLangManager::FormatString(unsigned id, std::initializer_list<kvx::FormatArg> args) const
{
    const std::u16string english(kvx::EnglishString(id).value_or(u""));
    return kvx::SafeFormat(Translate(english), english, args);
}

CLangManager& GetLangManager()
{
    auto& manager = Instance();
    if (!manager) {
        // Stored before Init, so a message shown while it runs finds this one.
        manager = std::make_unique<CLangManager>(kvx::AppProfile(), kvx::DataFolder());
        manager->Init();
    }
    return *manager;
}

CLangManager& InitLangManagerFromLocale()
{
    CLangManager& manager = GetLangManager();
    manager.SelectFromLocale();
    return manager;
}

// The destructor saves the settings. A later GetLangManager call makes a new manager and runs Init
// again.
void FreeLangManager() { Instance().reset(); }

void LoadLangString(std::u16string& text, unsigned id)
{
    // With an unknown id the caller's old text is what gets translated, so callers can pass a
    // default in `text`.
    if (const auto english = kvx::EnglishString(id)) text = *english;
    text = GetLangManager().Translate(text);
}

std::u16string LangString(unsigned id)
{
    std::u16string text;
    LoadLangString(text, id);
    return text;
}

void TranslateText(std::u16string& result, std::u16string_view english)
{
    result = GetLangManager().Translate(english);
}

std::u16string FormatLangString(unsigned id, std::initializer_list<kvx::FormatArg> args)
{
    return GetLangManager().FormatString(id, args);
}

} // namespace kvx
