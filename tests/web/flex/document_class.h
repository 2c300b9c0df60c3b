// A compiled MXML document class "Main" whose methods are served as
// statement lists built by hand: the constructor, the generated methods the
// passes look for, event handlers, and spare methods that stand for the
// nested factory functions a statement names through a function placeholder.
#pragma once

#include "statement_fakes.h"

#include "as3/abc_file.h"
#include "script/function_placeholder.h"
#include "support/abc_asm.h"
#include "web/flex/banana_parse.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace test::flex {

constexpr uint16_t kReturnValue = 0x48, kCallPropVoid = 0x4F, kSetProperty = 0x61, kSetSlot = 0x6D;

class DocumentClass {
public:
    static constexpr size_t kSpareMethods = 12;

    // moreTraits adds instance traits of a test's own after the class's.
    explicit DocumentClass(const std::function<void(AbcAsm&, std::vector<AbcTrait>&)>& moreTraits = {})
    {
        const uint8_t returnVoid = 0x47;
        const auto method = [&] { return abc.AddMethodWithBody({returnVoid}); };
        const uint32_t priv = abc.Namespace(0x05, "");
        const auto trait = [&](const char* name, uint32_t& index) {
            index = method();
            return AbcTrait::Method(1, abc.QName(priv, name), index);
        };
        // Index 0 is never a factory: placeholders name methods from 1 on.
        method();
        for (size_t i = 0; i < kSpareMethods; ++i) spare.push_back(method());
        AbcClass c;
        c.name = abc.QName("", "Main");
        c.superName = abc.QName("mx.core", "Application");
        c.instanceInit = constructor = method();
        c.classInit = method();
        c.instanceTraits = {
            trait("___Main_Button1_click", click),
            trait("___Main_Button1_change", change),
            trait("___Main_Application1_creationComplete", created),
            trait("_Main_bindingsSetup", bindingsSetup),
            trait("_Main_StylesInit", stylesInit),
            trait("_Main_EmailValidator1_i", validator),
            trait("_Main_XMLList1_i", xmlList),
            trait("greet", greet),
        };
        if (moreTraits) moreTraits(abc, c.instanceTraits);
        const uint32_t index = abc.AddClass(c);
        abc.AddScript(method(), {AbcTrait::Class(c.name, index)});
        const std::vector<uint8_t> bytes = abc.Build();
        block = std::make_unique<AS3AbcFile>(bytes.data(), bytes.size(), 72, nullptr);
        block->Parse(false);
        fakes = std::make_shared<FakeStatements>();
        parse = std::make_unique<CBananaParse>(fakes);
    }

    const AS3ClassSource& Class() const { return block->GetClassSources().at(0); }
    std::vector<FakeStatement>& Statements(uint32_t method) { return fakes->statements[method]; }
    // The placeholder a statement holds for spare method i.
    std::string Function(size_t i) const { return MakeFunctionMarker("function ()", spare.at(i)); }
    CBananaParse& Parse()
    {
        parse->ParseClass(Class());
        return *parse;
    }

    AbcAsm abc;
    std::vector<uint32_t> spare;
    uint32_t constructor = 0, click = 0, change = 0, created = 0, bindingsSetup = 0, stylesInit = 0, validator = 0,
             xmlList = 0, greet = 0;
    std::unique_ptr<AS3AbcFile> block;
    std::shared_ptr<FakeStatements> fakes;
    std::unique_ptr<CBananaParse> parse;
};

// new UIComponentDescriptor({key: value, ...}) with the keys and values given in order.
inline FakeOperand Descriptor(const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::vector<FakeOperand> pairs;
    std::string text;
    for (const auto& [key, value] : keys) {
        text += (text.empty() ? "" : ", ") + key + ":" + value;
        pairs.emplace_back(key);
        pairs.emplace_back(value);
    }
    FakeOperand literal("{" + text + "}", pairs);
    return FakeOperand("new UIComponentDescriptor(" + literal.text + ")", {literal});
}

// return {key: value, ...}: values may be operands with arguments (arrays of descriptors).
inline FakeStatement ReturnLiteral(const std::vector<std::pair<std::string, FakeOperand>>& keys)
{
    std::vector<FakeOperand> pairs;
    std::string text;
    for (const auto& [key, value] : keys) {
        text += (text.empty() ? "" : ", ") + key + ":" + value.text;
        pairs.emplace_back(key);
        pairs.push_back(value);
    }
    FakeOperand literal("{" + text + "}", pairs);
    return {kReturnValue, {literal}, "return " + literal.text};
}

inline FakeOperand ArrayOf(const std::vector<FakeOperand>& elements)
{
    std::string text;
    for (const FakeOperand& element : elements) text += (text.empty() ? "" : ", ") + element.text;
    return FakeOperand("[" + text + "]", elements);
}

// this._documentDescriptor_ = the descriptor.
inline FakeStatement DocumentDescriptor(const FakeOperand& descriptor)
{
    return {kSetProperty, {"this._documentDescriptor_", descriptor}};
}

// Attribute name=value pairs of a node, in order.
inline std::vector<std::pair<std::string, std::string>> Attributes(const MxmlNode& node)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = 0; i < node.attributeNames.size(); ++i)
        out.emplace_back(node.attributeNames[i], node.attributeValues[i]);
    return out;
}

} // namespace test::flex

} // namespace kvx
