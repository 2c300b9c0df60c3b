// One ActionScript 3 byte-code block (the ABC data of a DoABC or DoABC2
// record), read as a whole into its constant pool, method signatures,
// metadata, classes, scripts and method bodies. Once read it does not
// change: its text is made by AS3SourceWriter, any number of them at once.
#pragma once

#include "as3/abc_input.h"
#include "as3/abc_records.h"
#include "swf/records/tag_code.h"
#include "as3/class_source.h"
#include "as3/constant_pool.h"
#include "as3/movie_definitions.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

class CSWFTag;

// The URI of the built-in AS3 namespace, which source names AS3 without a declaration.
inline constexpr std::string_view kBuiltinNamespace = "http://adobe.com/AS3/2006/builtin";

// Where a namespace definition ("namespace ns = uri") is made: by a script
// (owner null, in its package) or in a class body (owner, package "").
struct AS3NamespaceDeclaration {
    std::string name;
    std::string package;
    const AS3ClassSource* owner = nullptr;
    // Declared nowhere the block shows (a library's the movie leaves out):
    // the owner's members are in it, so its text declares it privately.
    std::string impliedUri;
    // Declared without a URI: the compiler made its namespace package-internal
    // under a URI of its own, which the text does not write.
    bool withoutUri = false;
};

class AS3AbcFile {
public:
    // Both keep a private copy of the bytes; the second also remembers where
    // the block lies in the movie buffer.
    AS3AbcFile(const uint8_t* data, size_t size, int tag, CSWFTag* owner);
    AS3AbcFile(const uint8_t* base, size_t offset, size_t size, int tag, CSWFTag* owner);
    // The bytes of a block found at `offset` of the movie buffer.
    AS3AbcFile(std::span<const uint8_t> bytes, size_t offset, int tag, CSWFTag* owner);
    // Records point at each other and at the file: the file stays where it is.
    AS3AbcFile(const AS3AbcFile&) = delete;
    AS3AbcFile& operator=(const AS3AbcFile&) = delete;
    ~AS3AbcFile();

    // A block stands alone until it joins the other blocks of its movie.
    void JoinMovie(std::shared_ptr<AS3MovieDefinitions> movie);

    // Reads the block; only the first call does anything (the others, on
    // any thread, wait for it). Never throws: a block that ends early (or
    // claims more than it holds) keeps every record read whole before that
    // point and is marked truncated.
    void Parse(bool headerOnly);

    bool IsParsed() const { return parsed_; }
    bool IsTruncated() const { return in_.Truncated(); }
    // Why and where reading stopped early; "" when it did not.
    const std::string& GetError() const { return in_.Error(); }

    // Both "Application" and "UIComponentDescriptor" are strings of the pool.
    bool IsFlexApplication() const { return sawApplication_ && sawUIComponentDescriptor_; }
    const AS3MethodInfo* GetMethodInfo(size_t index) const;
    const AS3ClassSource* GetClassSource(size_t index) const;

    uint16_t GetMajorVersion() const { return majorVersion_; }
    uint16_t GetMinorVersion() const { return minorVersion_; }
    int GetTagCode() const { return tagCode_; }
    size_t GetOffset() const { return offset_; }
    CSWFTag* GetOwner() const { return owner_; }
    const AS3ConstantPool& GetConstantPool() const { return pool_; }
    const std::vector<AS3MetadataInfo>& GetMetadata() const { return metadata_; }
    const std::vector<AS3MethodInfo>& GetMethodInfos() const { return methods_; }
    const std::vector<AS3ClassSource>& GetClassSources() const { return classes_; }
    const std::vector<AS3ScriptInfo>& GetScripts() const { return scripts_; }
    // The script whose traits hold the trait (by address), or whose traits
    // declare the class; null when none does.
    const AS3ScriptInfo* ScriptHolding(const AS3TraitInfo& trait) const;
    const AS3ScriptInfo* ScriptOf(const AS3ClassSource& classSource) const;
    const std::vector<AS3MethodBody>& GetMethodBodies() const { return bodies_; }

    // Whether a script of the block declares a public definition (a class,
    // function, variable, constant or namespace) of that name in the package.
    bool DefinesInPackage(const std::string& package, const std::string& name) const
    {
        return packageDefinitions_.contains({package, name});
    }

    // The package of a name looked up through a namespace set (a class,
    // interface or function another package defines): the first package of
    // the set that a block of the movie names it in; "" for none.
    std::string PackageThroughSet(const AS3Multiname& multiname) const;
    // Whether a name in a namespace whose URI is a package's name (as the
    // Flex compiler names mx.core::mx_internal) is that package's definition,
    // as a block of the movie names it.
    bool MovieNamesInPackage(const std::string& package, const std::string& name) const
    {
        return movie_->NamesInPackage(package, name);
    }

    std::string GetAccessKeyword(uint32_t multiname) const { return pool_.GetAccessKeyword(multiname); }
    // The definition of a namespace (by its index) that code of the class
    // `within` (null: outside any class) names it by: its own class's first,
    // then a script's. With anyClass, else the one some class declares.
    // Else one the player's or the Flex framework's library defines; null
    // for any other.
    const AS3NamespaceDeclaration* FindNamespaceDeclaration(uint32_t ns, const AS3ClassSource* within,
                                                            bool anyClass = false) const;
    // The definition of the user namespace a member's name (a multiname
    // index) lies in, as FindNamespaceDeclaration; null for any other name.
    const AS3NamespaceDeclaration* FindMemberNamespace(uint32_t multiname, const AS3ClassSource* within) const;
    // The namespaces the class's text declares for its members because nothing else does.
    std::vector<const AS3NamespaceDeclaration*> GetImpliedNamespaces(const AS3ClassSource& owner) const;

    // This block's number among those made in the process: never given
    // again, so it names the block for as long as the process runs.
    uint64_t GetSerial() const { return serial_; }
    const uint8_t* GetData() const { return bytes_.data(); }
    size_t GetSize() const { return bytes_.size(); }
    size_t GetReadPosition() const { return in_.Position(); }

private:
    void ReadBlock(bool headerOnly);
    void ReadConstantPool();
    AS3Multiname ReadMultiname();
    void ReadMethodInfos();
    void ReadMetadata();
    void ReadClasses();
    void ReadScripts();
    void ReadMethodBodies();
    std::vector<AS3TraitInfo> ReadTraits(bool isStatic);
    AS3TraitInfo ReadTrait(bool isStatic);
    // Each class of a script's class traits that lies outside its package
    // block is written after the package block of the script's other classes.
    void LinkTrailingClasses();
    // Numbers every trait in block order and gives each method the first
    // trait that binds it as its owner.
    void NumberTraits();
    // Names the namespaces that script constants declare.
    void FindDeclaredNamespaces();
    // The namespaces a class's members are in that nothing declares.
    void FindImpliedNamespaces();
    // The package of a public definition's name; "" for any other.
    std::string DeclaringPackage(uint32_t multiname) const;
    // The packages each class imports for its interfaces, as far as the
    // block's own pool tells.
    void FindInterfacePackages();
    // A namespace set's packages, worked out once per set.
    const AS3SetPackages& PackagesOfSet(uint32_t set) const;
    // The public definitions of every package the scripts declare.
    void FindPackageDefinitions();

    // Reads entries first..count-1 with readOne(index) and appends each one
    // read whole; stops at the end of the block.
    template <typename T, typename ReadOne>
    void ReadTable(std::vector<T>& table, uint32_t first, uint32_t count, const char* what, ReadOne readOne);

    uint16_t majorVersion_ = 0;
    uint16_t minorVersion_ = 0;
    std::once_flag parseOnce_;
    std::atomic<bool> parsed_ = false;
    AS3ConstantPool pool_;
    std::vector<AS3MetadataInfo> metadata_;
    std::vector<AS3MethodInfo> methods_;
    std::vector<AS3ClassSource> classes_;
    std::vector<AS3ScriptInfo> scripts_;
    // Namespace name (URI) -> where a script declares it.
    std::map<std::string, AS3NamespaceDeclaration, std::less<>> declaredNamespaces_;
    // Namespace name -> where class bodies declare it.
    std::multimap<std::string, AS3NamespaceDeclaration, std::less<>> classNamespaces_;
    std::vector<AS3MethodBody> bodies_;
    // (package, name) of each public definition.
    std::set<std::pair<std::string, std::string>> packageDefinitions_;
    static uint64_t NextSerial();

    uint64_t serial_ = NextSerial();
    int tagCode_ = 0;
    std::vector<uint8_t> bytes_;
    // Reads the copy.
    AS3AbcInput in_{bytes_};
    bool sawApplication_ = false;
    bool sawUIComponentDescriptor_ = false;
    size_t offset_ = 0;
    CSWFTag* owner_ = nullptr;

    std::shared_ptr<AS3MovieDefinitions> movie_ = std::make_shared<AS3MovieDefinitions>();
    mutable std::mutex setPackagesMutex_;
    mutable std::unordered_map<uint32_t, AS3SetPackages> setPackages_;
};

} // namespace kvx
