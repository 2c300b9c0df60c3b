/*
 * Ties one block of ABC bytes to the definitions its movie shares, and answers questions about the
 * block's scripts, classes, packages and namespaces. A block starts with movie definitions of its
 * own and swaps them when it joins a movie. FindDeclaredNamespaces fills two maps, one for scripts
 * and one for class bodies, and then has FindImpliedNamespaces add what the members use but
 * nothing declares. FindNamespaceDeclaration reads both maps, even while the second is still being
 * filled, so the order of these steps matters. The lookups hand out pointers into the block's own
 * tables, which must not be resized afterwards.
 */
#include "as3/abc_file.h"

#include "as3/opcode_codes.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace kvx {

AS3AbcFile::AS3AbcFile(const uint8_t* data, size_t size, int tag, CSWFTag* owner)
    : AS3AbcFile(std::span(data, size), 0, tag, owner)
{
}

AS3AbcFile::AS3AbcFile(const uint8_t* base, size_t offset, size_t size, int tag, CSWFTag* owner)
    : AS3AbcFile(std::span(base + offset, size), offset, tag, owner)
{
}

// The bytes are copied before in_ is built on them, because bytes_ is declared ahead of in_ in the
// class; keep that order.
AS3AbcFile::AS3AbcFile(std::span<const uint8_t> bytes, size_t offset, int tag, CSWFTag* owner)
    : tagCode_(tag), bytes_(bytes.begin(), bytes.end()), offset_(offset), owner_(owner)
{
    // movie_ already holds the block's own definitions here, from its default initializer.
    movie_->Join(*this);
}

// Runs before the members are destroyed, so the block is still whole when it leaves.
AS3AbcFile::~AS3AbcFile() { movie_->Leave(*this); }

// The movie must not be null: it is used at once.
void AS3AbcFile::JoinMovie(std::shared_ptr<AS3MovieDefinitions> movie)
{
    // Leaving comes first, since the assignment below may destroy the old definitions.
    movie_->Leave(*this);
    movie_ = std::move(movie);
    movie_->Join(*this);
}

const AS3SetPackages& AS3AbcFile::PackagesOfSet(uint32_t set) const
{
    // Held while the entry is being filled, so a second thread asking for the same set waits and
    // never sees half a list.
    const std::lock_guard lock(setPackagesMutex_);
    auto [packages, first] = setPackages_.try_emplace(set);
    if (first)
        for (const uint32_t ns : pool_.GetNamespaceSet(set))
            if (pool_.GetNamespace(ns).kind == AS3Namespace::PackageNamespace) {
                const std::string& name = pool_.GetNamespaceName(ns);
                // The size before the append is the new name's index, and a repeated name is
                // skipped: a, b, a gives the order a, b with positions 0 and 1.
                if (packages->second.positions.try_emplace(name, packages->second.ordered.size()).second)
                    packages->second.ordered.push_back(name);
            }
    // Entries of the map stay where they are as it grows.
    return packages->second;
}

std::string AS3AbcFile::PackageThroughSet(const AS3Multiname& multiname) const
{
    // Other kinds of name are not looked up through a namespace set here, so they give "".
    if (multiname.kind != AS3Multiname::Multiname) return {};
    return movie_->FindPackage(pool_.GetString(multiname.name), PackagesOfSet(multiname.lookupSet));
}

uint64_t AS3AbcFile::NextSerial()
{
    // The atomic increment gives blocks made on different threads different numbers; counting
    // starts at 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}

const AS3MethodInfo* AS3AbcFile::GetMethodInfo(size_t index) const
{
    return index < methods_.size() ? &methods_[index] : nullptr;
}

const AS3ScriptInfo* AS3AbcFile::ScriptHolding(const AS3TraitInfo& trait) const
{
    // The test is by address, so a copy of a trait belongs to no script, and neither does a trait
    // of a class. An empty table is passed over.
    for (const AS3ScriptInfo& script : scripts_)
        if (!script.traits.empty() && &trait >= script.traits.data() && &trait < script.traits.data() + script.traits.size())
            return &script;
    return nullptr;
}

const AS3ScriptInfo* AS3AbcFile::ScriptOf(const AS3ClassSource& classSource) const
{
    // A negative script index means no script; it is ruled out before the cast to size_t would
    // make it huge.
    return classSource.script >= 0 && size_t(classSource.script) < scripts_.size() ? &scripts_[size_t(classSource.script)]
                                                                                   : nullptr;
}

const AS3ClassSource* AS3AbcFile::GetClassSource(size_t index) const
{
    return index < classes_.size() ? &classes_[index] : nullptr;
}

namespace {

// Namespaces that the player's and the Flex framework's libraries define:
// code compiled against them names them without declaring them.
const AS3NamespaceDeclaration* FindLibraryNamespace(const std::string& uri)
{
    // Built once, on the first call, and never changed, so pointers to its entries last as long as
    // the process.
    static const std::map<std::string, AS3NamespaceDeclaration, std::less<>> known = {
        {"http://www.adobe.com/2006/actionscript/flash/proxy", {"flash_proxy", "flash.utils", nullptr, {}}},
        {"http://www.adobe.com/2006/actionscript/flash/objectproxy", {"object_proxy", "mx.utils", nullptr, {}}},
        {"http://www.adobe.com/2006/flex/mx/internal", {"mx_internal", "mx.core", nullptr, {}}},
        {"http://ns.adobe.com/textLayout/internal/2008", {"tlf_internal", "flashx.textLayout", nullptr, {}}},
    };
    const auto found = known.find(uri);
    return found == known.end() ? nullptr : &found->second;
}

// A name for a namespace known only by its URI: ns_ and the URI's last word
// that is not a number ("urn:acme:tools/2008" gives ns_tools), never a keyword.
std::string ImpliedNamespaceName(std::string_view uri)
{
    // The cast matters: isalnum is undefined for a negative char.
    const auto word = [](char c) { return std::isalnum(uint8_t(c)) || c == '_'; };
    std::string_view last;
    // Works backwards word by word: "urn:acme:tools/2008" first yields 2008, which is all digits,
    // then tools, which ends the search. An empty URI gives ns_ alone.
    for (size_t end = uri.size(); end > 0;) {
        while (end > 0 && !word(uri[end - 1])) --end;
        size_t begin = end;
        while (begin > 0 && word(uri[begin - 1])) --begin;
        last = uri.substr(begin, end - begin);
        if (!std::all_of(last.begin(), last.end(), [](char c) { return std::isdigit(uint8_t(c)); })) break;
        end = begin;
    }
    return "ns_" + std::string(last);
}

} // namespace

std::string AS3AbcFile::DeclaringPackage(uint32_t multiname) const
{
    // What a script keeps to itself is named only inside it: nothing to import.
    return pool_.GetQualifiedNamespaceKind(multiname) == AS3Namespace::PackageNamespace
               ? pool_.GetMultinameNamespace(multiname)
               : std::string();
}

void AS3AbcFile::FindDeclaredNamespaces()
{
    const auto declares = [](const AS3TraitInfo& trait) {
        // Value index 0 means the slot has no initial value, so its kind says nothing.
        return trait.IsSlotLike() && trait.valueIndex != 0 && IsNamespaceConstant(trait.valueKind);
    };
    const auto withoutUri = [this](const AS3TraitInfo& trait) {
        return pool_.GetNamespace(trait.valueIndex).kind == AS3Namespace::PackageInternalNs;
    };
    // emplace keeps the first script declaration of a URI and ignores later ones.
    for (const AS3ScriptInfo& script : scripts_)
        for (const AS3TraitInfo& trait : script.traits)
            if (declares(trait))
                declaredNamespaces_.emplace(pool_.GetNamespaceName(trait.valueIndex),
                                            AS3NamespaceDeclaration{pool_.GetMultinameName(trait.name),
                                                                    DeclaringPackage(trait.name), nullptr, {},
                                                                    withoutUri(trait)});
    // Here several classes may declare the same URI, each with its own entry, told apart by owner.
    for (const AS3ClassSource& owner : classes_)
        for (const AS3TraitInfo& trait : owner.staticTraits)
            if (declares(trait))
                classNamespaces_.emplace(pool_.GetNamespaceName(trait.valueIndex),
                                         AS3NamespaceDeclaration{pool_.GetMultinameName(trait.name), {}, &owner, {},
                                                                 withoutUri(trait)});
    // Must come last: it treats as implied whatever the two maps above and the library list do not
    // explain.
    FindImpliedNamespaces();
}

void AS3AbcFile::FindImpliedNamespaces()
{
    for (const AS3ClassSource& owner : classes_) {
        // An interface's methods lie in the interface's own namespace.
        if (owner.flags & AS3ClassSource::kInterface) continue;
        for (const auto* traits : {&owner.instanceTraits, &owner.staticTraits})
            for (const AS3TraitInfo& trait : *traits) {
                // Once the first member in a namespace has added its entry, the lookup below finds
                // it for the next one, so a class gets one implied entry per URI. Another class
                // using that URI gets its own, as the lookup is not asked for other classes'
                // entries.
                const AS3Multiname m = pool_.GetMultiname(trait.name);
                if ((m.kind != AS3Multiname::QName && m.kind != AS3Multiname::QNameA) ||
                    pool_.GetNamespace(m.ns).kind != kExplicitNamespace || FindNamespaceDeclaration(m.ns, &owner))
                    continue;
                const std::string& uri = pool_.GetNamespaceName(m.ns);
                // The built-in AS3 namespace needs no declaration to be used.
                if (uri == kBuiltinNamespace) continue;
                classNamespaces_.emplace(uri, AS3NamespaceDeclaration{ImpliedNamespaceName(uri), {}, &owner, uri});
            }
    }
}

std::vector<const AS3NamespaceDeclaration*> AS3AbcFile::GetImpliedNamespaces(const AS3ClassSource& owner) const
{
    std::vector<const AS3NamespaceDeclaration*> implied;
    // The result comes in order of URI, whatever the order of the members.
    for (const auto& [uri, declaration] : classNamespaces_)
        if (declaration.owner == &owner && !declaration.impliedUri.empty()) implied.push_back(&declaration);
    return implied;
}

const AS3NamespaceDeclaration* AS3AbcFile::FindNamespaceDeclaration(uint32_t ns, const AS3ClassSource* within,
                                                                    bool anyClass) const
{
    const std::string& uri = pool_.GetNamespaceName(ns);
    // A package's internal namespace is no declared one, unless a declaration without URI made it.
    const bool withoutUri = pool_.GetNamespace(ns).kind == AS3Namespace::PackageInternalNs;
    const auto [first, last] = classNamespaces_.equal_range(uri);
    // Every class entry has an owner, so a null `within` matches none of them and the search goes
    // on to the scripts.
    for (auto it = first; it != last; ++it)
        if (it->second.owner == within && it->second.withoutUri == withoutUri) return &it->second;
    if (const auto found = declaredNamespaces_.find(uri);
        found != declaredNamespaces_.end() && found->second.withoutUri == withoutUri)
        return &found->second;
    // Another class's member can be named, but not a declaration its text only implies.
    if (anyClass && first != last && first->second.impliedUri.empty() && first->second.withoutUri == withoutUri)
        return &first->second;
    // The library entries all have a URI, so they can't answer for a namespace declared without
    // one.
    return withoutUri ? nullptr : FindLibraryNamespace(uri);
}

const AS3NamespaceDeclaration* AS3AbcFile::FindMemberNamespace(uint32_t multiname, const AS3ClassSource* within) const
{
    const AS3Multiname m = pool_.GetMultiname(multiname);
    // The kind is tested first because only a qualified name carries a single namespace index to
    // look up.
    if ((m.kind != AS3Multiname::QName && m.kind != AS3Multiname::QNameA) || !IsUserNamespaceKind(pool_.GetNamespace(m.ns).kind))
        return nullptr;
    return FindNamespaceDeclaration(m.ns, within);
}

} // namespace kvx
