// The XML of the player movies' ExternalInterface: the values the program
// writes into a call, the call itself, and the readers of the movies'
// requests and replies. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::XML_FUNC {

// Argument kinds, as the movies' requests are sorted: the array kind is
// combined with the kinds of its items (0x2016 numbers, 0x2008 strings).
inline constexpr uint32_t VT_INT = 22;
inline constexpr uint32_t VT_BSTR = 8;
inline constexpr uint32_t VT_ARRAY = 0x2000;

class CXmlObject {
public:
    virtual ~CXmlObject() = default;
    virtual std::string ToXml() const = 0;
};

class CXmlString : public CXmlObject {
public:
    void SetValue(std::string text) { text_ = std::move(text); }
    std::string ToXml() const override;

private:
    std::string text_;
};

class CXmlNumber : public CXmlObject {
public:
    void SetValue(int32_t value) { value_ = value; }
    // Written in hexadecimal, which the movies read as a number.
    std::string ToXml() const override;
    // A number reply read as a decimal integer; anything else reads as 0.
    static int32_t ParseReply(const std::string& reply);

private:
    int32_t value_ = 0;
};

class CXmlBoolean : public CXmlObject {
public:
    explicit CXmlBoolean(bool value = false) : value(value) {}
    std::string ToXml() const override { return value ? "<true/>" : "<false/>"; }

    bool value;
};

class CXmlArray : public CXmlObject {
public:
    // The item is written now: changing it afterwards changes nothing here.
    // Returns the new item's index.
    int AddItem(const CXmlObject& item);
    std::string ToXml() const override;

    // Replaces the items by the values of an array or object reply, in
    // document order; a reply that is not XML leaves none.
    void ParseReply(const std::string& reply);
    int ItemCount() const { return int(items_.size()); }
    // The text of item `index`; false (text untouched) when out of range or
    // the item is an empty element.
    bool GetItemText(int index, std::string& text) const;

private:
    std::vector<std::string> items_;
};

// One argument of a request from a movie.
struct CXmlArgument {
    uint32_t kind = 0;
    int32_t number = -1;
    std::vector<std::string> strings;
    std::vector<int32_t> numbers;
    std::string text;
};
using CXmlArgumentList = std::vector<CXmlArgument>;

// A call into a movie (SetName, AddArgument, ToXml) or a request from one
// (SetRequest, GetName, ParseArguments).
class CXmlFuncDesc : public CXmlObject {
public:
    void SetName(std::string name) { name_ = std::move(name); }
    // Returns the new argument's index.
    int AddArgument(const CXmlObject& argument);
    std::string ToXml() const override;

    void SetRequest(std::string request);
    // The function name of the stored request (read once per request).
    const std::string& GetName();
    // The arguments of the stored request, in order; none when the request
    // is not XML or has no arguments element.
    bool ParseArguments(CXmlArgumentList& arguments) const;

private:
    std::string name_;
    std::string returnType_ = "xml";
    std::string request_;
    std::vector<std::string> arguments_;
};

// Reads an optional minus sign and the digits after it, as the movies write
// numbers; no digits give 0, values beyond 32 bits stop at the limit.
int32_t ReadDecimal(std::string_view text);

} // namespace kvx::XML_FUNC
