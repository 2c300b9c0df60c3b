// Reading an ABC block into the model. Counts and lengths come from the file:
// no table is sized from a count before its entries have been read, and every
// loop ends at the end of the block, so a crafted count costs nothing.
#include "as3/abc_file.h"
#include "swf/records/tag_code.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>

namespace kvx {

// Appends entries first to count - 1, each read by readOne under a Where that names it. The pool
// tables pass first = 1 because their stored count includes entry 0, which is not in the block: a
// count of 3 reads entries 1 and 2, while 0 and 1 read nothing.
template <typename T, typename ReadOne>
void AS3AbcFile::ReadTable(std::vector<T>& table, uint32_t first, uint32_t count, const char* what, ReadOne readOne)
{
    // No reserve from the count: the table grows only by entries actually read.
    for (uint32_t i = first; i < count && !in_.Truncated(); ++i) {
        AS3AbcInput::Where where(in_, what, i);
        T entry = readOne(i);
        // An entry cut off by the end holds filler zeros, so it is dropped and the table keeps
        // complete entries only.
        if (in_.Truncated()) break;
        table.push_back(std::move(entry));
    }
}

// Only the first call reads, so its headerOnly decides how much of the block is loaded; a later
// call with the other value changes nothing.
void AS3AbcFile::Parse(bool headerOnly)
{
    // The movie's view of its definitions reads every block, perhaps while
    // another thread reads one of them.
    std::call_once(parseOnce_, [&] {
        parsed_ = true;
        // An allocation failure leaving the lambda would keep the once flag unset, and the next
        // call would start ReadBlock again with the cursor already advanced.
        try {
            ReadBlock(headerOnly);
        } catch (const std::bad_alloc&) {
            in_.MarkTruncated("not enough memory");
        }
    });
}

// The sections have no directory and must be read in this order. ReadClasses looks names up in the
// pool, and ReadTrait writes into methods_, so both have to be filled first. The linking passes at
// the end cross-reference the finished tables; after a truncation they still run, over what was
// read.
void AS3AbcFile::ReadBlock(bool headerOnly)
{
    if (tagCode_ == TagCode::DoAbc2) {
        AS3AbcInput::Where where(in_, "the DoABC2 header");
        in_.ReadU32();  // flags
        in_.SkipZeroTerminated();  // name
    }
    minorVersion_ = in_.ReadU16();
    majorVersion_ = in_.ReadU16();
    ReadConstantPool();
    if (headerOnly) return;
    ReadMethodInfos();
    ReadMetadata();
    ReadClasses();
    ReadScripts();
    ReadMethodBodies();
    LinkTrailingClasses();
    NumberTraits();
    FindPackageDefinitions();
    FindInterfacePackages();
    FindDeclaredNamespaces();
}

void AS3AbcFile::ReadConstantPool()
{
    pool_.Reset();
    // The cast keeps the bit pattern: FF FF FF FF 0F reads as 0xFFFFFFFF and becomes -1.
    ReadTable(pool_.ints, 1, in_.ReadU30(), "int", [&](uint32_t) { return int32_t(in_.ReadU30()); });
    ReadTable(pool_.uints, 1, in_.ReadU30(), "uint", [&](uint32_t) { return in_.ReadU30(); });
    ReadTable(pool_.doubles, 1, in_.ReadU30(), "double", [&](uint32_t) { return in_.ReadDouble(); });
    ReadTable(pool_.strings, 1, in_.ReadU30(), "string", [&](uint32_t) {
        std::string text = in_.ReadString();
        // A string cut short could match by accident, such as a longer name that breaks off right
        // after "Application".
        if (!in_.Truncated()) {
            sawApplication_ = sawApplication_ || text == "Application";
            sawUIComponentDescriptor_ = sawUIComponentDescriptor_ || text == "UIComponentDescriptor";
        }
        return text;
    });
    ReadTable(pool_.namespaces, 1, in_.ReadU30(), "namespace", [&](uint32_t) {
        AS3Namespace ns;
        ns.kind = in_.ReadU8();
        ns.name = in_.ReadU30();
        return ns;
    });
    ReadTable(pool_.namespaceSets, 1, in_.ReadU30(), "namespace set", [&](uint32_t) { return in_.ReadU30List(in_.ReadU30()); });
    ReadTable(pool_.multinames, 1, in_.ReadU30(), "multiname", [&](uint32_t) { return ReadMultiname(); });
}

// Each form stores only the parts known at compile time, in its own order, and fields that are not
// stored keep their defaults. Reading one index too many or too few would shift every multiname
// after it.
AS3Multiname AS3AbcFile::ReadMultiname()
{
    AS3Multiname m;
    const uint8_t kind = in_.ReadU8();
    // An unknown kind reads nothing more; what follows is read out of step.
    if (const AS3MultinameKindInfo* info = FindMultinameKind(kind)) {
        switch (info->form) {
        case AS3MultinameForm::QName:
            m.ns = in_.ReadU30();
            m.name = in_.ReadU30();
            break;
        case AS3MultinameForm::RTQName:
            m.name = in_.ReadU30();
            break;
        case AS3MultinameForm::RTQNameL:
            break;
        // The namespace set of these kinds is not printed: names looked up
        // through a set print bare, as the source that compiled to them.
        case AS3MultinameForm::Multiname:
            m.name = in_.ReadU30();
            m.lookupSet = in_.ReadU30();
            break;
        case AS3MultinameForm::MultinameL:
            m.lookupSet = in_.ReadU30();
            break;
        case AS3MultinameForm::TypeName: {
            m.typeBase = in_.ReadU30();
            const uint32_t params = in_.ReadU30();
            // Every parameter is read so the pool stays in step; the first is kept.
            for (uint32_t i = 0; i < params && !in_.Truncated(); ++i) {
                const uint32_t param = in_.ReadU30();
                if (i == 0) m.typeParam = param;
            }
            m.flags |= AS3Multiname::TypeNameFlag;
            break;
        }
        }
    }
    m.SetKind(kind);
    return m;
}

void AS3AbcFile::ReadMethodInfos()
{
    ReadTable(methods_, 0, in_.ReadU30(), "method", [&](uint32_t index) {
        AS3MethodInfo info;
        info.index = index;
        info.owner = this;
        // The count is stored before the return type and the types after it. It is kept because
        // the parameter names carry no count of their own.
        const uint32_t params = in_.ReadU30();
        info.returnType = in_.ReadU30();
        info.paramTypes = in_.ReadU30List(params);
        info.name = in_.ReadU30();
        info.flags = in_.ReadU8();
        if (info.flags & AS3MethodInfo::kHasOptional)
            ReadTable(info.optionalValues, 0, in_.ReadU30(), "optional value", [&](uint32_t) {
                AS3OptionalValue option;
                option.value = in_.ReadU30();
                option.kind = in_.ReadU8();
                return option;
            });
        if ((info.flags & AS3MethodInfo::kHasParamNames) && params > 0) info.paramNames = in_.ReadU30List(params);
        return info;
    });
}

void AS3AbcFile::ReadMetadata()
{
    ReadTable(metadata_, 0, in_.ReadU30(), "metadata", [&](uint32_t) {
        AS3MetadataInfo info;
        info.name = in_.ReadU30();
        const uint32_t items = in_.ReadU30();
        // Compilers write all keys, then all values.
        info.keys = in_.ReadU30List(items);
        // A block ending inside either list drops the whole entry, so kept entries have as many
        // values as keys.
        info.values = in_.ReadU30List(items);
        return info;
    });
}

// The block stores the instance part of every class first, then the class parts in the same order
// without a second count. The first loop builds the entries and the second fills in classInit and
// staticTraits by position.
void AS3AbcFile::ReadClasses()
{
    ReadTable(classes_, 0, in_.ReadU30(), "instance", [&](uint32_t index) {
        AS3ClassSource c;
        c.classIndex = index;
        c.SetAbcFile(this);
        c.name = in_.ReadU30();
        c.SetNameTexts(pool_);
        c.superName = in_.ReadU30();
        c.flags = in_.ReadU8();
        if (c.flags & AS3ClassSource::kProtectedNamespace) c.protectedNs = in_.ReadU30();
        c.interfaces = in_.ReadU30List(in_.ReadU30());
        c.instanceInit = in_.ReadU30();
        c.instanceTraits = ReadTraits(false);
        c.isPrivate = pool_.GetQualifiedNamespaceKind(c.name) == AS3Namespace::PrivateNamespace;
        return c;
    });
    for (uint32_t i = 0; i < classes_.size() && !in_.Truncated(); ++i) {
        AS3AbcInput::Where where(in_, "class", i);
        const uint32_t classInit = in_.ReadU30();
        // Read into a local so that a cut-off class part leaves the entry's fields untouched.
        std::vector<AS3TraitInfo> traits = ReadTraits(true);
        if (in_.Truncated()) break;
        classes_[i].classInit = classInit;
        classes_[i].staticTraits = std::move(traits);
        // The static initialiser runs on the class: register 0 is the class.
        if (classInit < methods_.size()) methods_[classInit].isStatic = true;
    }
}

void AS3AbcFile::ReadScripts()
{
    ReadTable(scripts_, 0, in_.ReadU30(), "script", [&](uint32_t) {
        AS3ScriptInfo script;
        script.init = in_.ReadU30();
        script.traits = ReadTraits(false);
        return script;
    });
}

// Groups the classes each script defines. The first class that is not private becomes the main one
// and receives the indexes of the script's private classes, whether they come before or after it:
// classes 4 (private), 5 and 6 (private) give class 5 the indexes 4 and 6. In a script with
// private classes only, they are attached to nothing.
void AS3AbcFile::LinkTrailingClasses()
{
    for (size_t index = 0; index < scripts_.size(); ++index) {
        AS3ClassSource* main = nullptr;
        std::vector<uint32_t> trailing;
        for (const AS3TraitInfo& trait : scripts_[index].traits) {
            if (trait.Kind() != AS3TraitInfo::Class || trait.classIndex >= classes_.size()) continue;
            AS3ClassSource& c = classes_[trait.classIndex];
            // A class named by several scripts stays with the first.
            if (c.script < 0) c.script = int64_t(index);
            if (c.isPrivate) trailing.push_back(trait.classIndex);
            else if (!main) main = &c;
        }
        if (main) main->trailingClasses.insert(trailing.begin(), trailing.end());
    }
}

// Numbers run through all instance traits, then all static traits, script traits and body traits.
// With two classes of 3 and 2 instance traits, the first static trait is number 5.
void AS3AbcFile::NumberTraits()
{
    uint32_t order = 0;
    const auto number = [&](std::vector<AS3TraitInfo>& traits) {
        for (AS3TraitInfo& trait : traits) {
            trait.order = order++;
            if (!trait.IsMethodLike() || trait.methodIndex >= methods_.size()) continue;
            int64_t& owner = methods_[trait.methodIndex].ownerTrait;
            // The lowest number wins because traits are visited in rising order; 0 is a valid
            // number, so a negative value marks a method with no owner yet.
            if (owner < 0) owner = trait.order;
        }
    };
    for (AS3ClassSource& c : classes_) number(c.instanceTraits);
    for (AS3ClassSource& c : classes_) number(c.staticTraits);
    for (AS3ScriptInfo& script : scripts_) number(script.traits);
    for (AS3MethodBody& body : bodies_) number(body.traits);
}

void AS3AbcFile::FindInterfacePackages()
{
    // An interface named through a namespace set takes the package of the
    // first name of the pool with the same string and a namespace: one walk
    // over the pool finds those of every class. The others are looked up
    // over the movie's blocks when written (PackageThroughSet).
    std::unordered_map<uint32_t, std::string> packagesOfNames;
    // Only interfaces without a namespace of their own enter the map, keyed by string index; the
    // empty value means not found yet.
    for (const AS3ClassSource& c : classes_)
        for (const uint32_t interface : c.interfaces)
            if (pool_.GetMultinameNamespace(interface).empty())
                packagesOfNames.emplace(pool_.GetMultiname(interface).name, std::string());
    if (!packagesOfNames.empty())
        for (const AS3Multiname& other : pool_.multinames) {
            const auto found = packagesOfNames.find(other.name);
            if (found != packagesOfNames.end() && found->second.empty()) found->second = other.FormatNamespace(&pool_);
        }
    for (AS3ClassSource& c : classes_)
        for (const uint32_t interface : c.interfaces) {
            // The subscript finds a key the first loop added under the same condition. A package
            // still empty is pushed as well, so interfacePackages[i] belongs to interfaces[i].
            std::string package = pool_.GetMultinameNamespace(interface);
            if (package.empty()) package = packagesOfNames[pool_.GetMultiname(interface).name];
            c.interfacePackages.push_back(std::move(package));
        }
}

// Records every script-level trait, whether class, function or variable, whose name lies in a
// package namespace; traits under other namespace kinds are left out.
void AS3AbcFile::FindPackageDefinitions()
{
    for (const AS3ScriptInfo& script : scripts_)
        for (const AS3TraitInfo& trait : script.traits)
            if (pool_.GetQualifiedNamespaceKind(trait.name) == AS3Namespace::PackageNamespace)
                packageDefinitions_.emplace(pool_.GetMultinameNamespace(trait.name), pool_.GetMultinameName(trait.name));
}

void AS3AbcFile::ReadMethodBodies()
{
    ReadTable(bodies_, 0, in_.ReadU30(), "method body", [&](uint32_t) {
        AS3MethodBody body;
        body.method = in_.ReadU30();
        body.maxStack = in_.ReadU30();
        body.localCount = in_.ReadU30();
        body.initScopeDepth = in_.ReadU30();
        body.maxScopeDepth = in_.ReadU30();
        const uint32_t codeLength = in_.ReadU30();
        body.codeStart = in_.Position();
        body.code = in_.ReadBytes(codeLength);
        ReadTable(body.exceptions, 0, in_.ReadU30(), "exception", [&](uint32_t) {
            AS3ExceptionInfo e;
            e.from = in_.ReadU30();
            e.to = in_.ReadU30();
            e.target = in_.ReadU30();
            e.type = in_.ReadU30();
            e.varName = in_.ReadU30();
            return e;
        });
        body.traits = ReadTraits(false);
        return body;
    });
    // Linked once the table has stopped growing, so the pointers stay valid.
    // A body whose method index is out of range is kept but belongs to no method.
    for (const AS3MethodBody& body : bodies_)
        if (body.method < methods_.size()) methods_[body.method].bodies.push_back(&body);
}

std::vector<AS3TraitInfo> AS3AbcFile::ReadTraits(bool isStatic)
{
    std::vector<AS3TraitInfo> traits;
    ReadTable(traits, 0, in_.ReadU30(), "trait", [&](uint32_t) { return ReadTrait(isStatic); });
    return traits;
}

// Reads the fields its kind stores, then the metadata list if flagged. A kind byte of 0x41 is a
// method (low four bits 1) with metadata (0x40). It also writes to the bound method's entry, so
// methods_ must be filled before any trait is read.
AS3TraitInfo AS3AbcFile::ReadTrait(bool isStatic)
{
    AS3TraitInfo t;
    t.isStatic = isStatic;
    t.name = in_.ReadU30();
    t.kindByte = in_.ReadU8();
    switch (t.Kind()) {
    case AS3TraitInfo::Slot:
    case AS3TraitInfo::Const:
        t.slotId = in_.ReadU30();
        t.typeName = in_.ReadU30();
        t.valueIndex = in_.ReadU30();
        // Reading the kind when the index is 0 would take the first byte of the next field.
        if (t.valueIndex != 0) t.valueKind = in_.ReadU8();
        break;
    case AS3TraitInfo::Class:
        t.slotId = in_.ReadU30();
        t.classIndex = in_.ReadU30();
        break;
    case AS3TraitInfo::Function:
        t.slotId = in_.ReadU30();
        t.methodIndex = in_.ReadU30();
        break;
    case AS3TraitInfo::Method:
    case AS3TraitInfo::Getter:
    case AS3TraitInfo::Setter:
        t.dispId = in_.ReadU30();
        t.methodIndex = in_.ReadU30();
        break;
    default:
        break;
    }
    const bool bindsMethod = t.Kind() == AS3TraitInfo::Method || t.Kind() == AS3TraitInfo::Getter ||
                             t.Kind() == AS3TraitInfo::Setter || t.Kind() == AS3TraitInfo::Function;
    // A later trait that binds the same method overwrites both fields, whereas ownerTrait in
    // NumberTraits keeps the first.
    if (bindsMethod && t.methodIndex < methods_.size()) {
        methods_[t.methodIndex].isStatic = isStatic;
        methods_[t.methodIndex].traitName = t.name;
    }
    if (t.kindByte & AS3TraitInfo::kHasMetadata) t.metadata = in_.ReadU30List(in_.ReadU30());
    return t;
}

} // namespace kvx
