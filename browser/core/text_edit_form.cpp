/*
 * Carries a text's settings from a tag record to the editing form and back. ReadTextProperties
 * turns the record's display strings into a CReplaceText, FillForm shows that in the form, and
 * BuildReplaceText makes a new CReplaceText from the form. The record's kind decides which fields
 * count: textKind is 1 for text other than an edit text, 2 for a plain edit text and 3 for an HTML
 * one, whose font, size, colour and alignment are left alone.
 */
#include "browser/core/text_edit_form.h"

#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

#include <algorithm>
#include <charconv>

namespace kvx {

namespace {

bool IsYes(const CSWFTag& record, const char* name) { return record.GetPropertyText(name) == "yes"; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // blanks pad short values
}

// Reads the leading digits and ignores what follows, so "240 x" gives 240. Text that does not
// start with a number, or a number too large for the type, gives 0.
int32_t Decimal(std::string_view text)
{
    int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool IsHtmlEditText(const CSWFTag& record)
{
    return record.tagCode == TagCode::DefineEditText && IsYes(record, "Is HTML");
}

} // namespace

int32_t ParseTextColor(std::string_view value)
{
    const size_t open = value.find('(');
    if (open == std::string_view::npos) return 0;
    std::string_view digits = value.substr(open + 1);
    uint32_t rgb = 0;
    // Skips the two characters after the parenthesis and takes the next six as RGB digits:
    // "(0xFF8000)" becomes 0xFFFF8000 once the alpha is set. Digits missing at the end count as 0.
    for (size_t i = 2; i < 8; ++i) rgb = rgb << 4 | uint32_t(i < digits.size() && digits[i] != ')' ? HexDigit(digits[i]) : 0);
    return int32_t(0xFF000000u | rgb);
}

void ReadTextProperties(CReplaceText& part, const CSWFTag& record)
{
    part.text = record.GetPropertyText("Initial Text");
    const bool editText = record.tagCode == TagCode::DefineEditText;
    if (editText) {
        part.editable = IsYes(record, "Is Input Text");
        part.selectable = IsYes(record, "Selectable");
        part.border = IsYes(record, "Has Border");
        // The order of the tests matters: a password field is 3 whatever its other flags, then a
        // single line is 0, and word wrap only chooses between 2 and 1 for multiline text.
        part.lineType = IsYes(record, "Show As Password") ? 3
                        : !IsYes(record, "Multiline")     ? 0
                        : IsYes(record, "Word Wrap")      ? 2
                                                          : 1;
    }
    if (IsHtmlEditText(record)) {
        part.textKind = 3;
        return;
    }
    const std::string font = record.GetPropertyText("Using Font");
    // Keeps what stands before the parenthesis, or the whole text when there is none.
    part.fontName = font.substr(0, font.find('('));
    // Twips to whole pixels, rounded down: 250 gives 12.
    part.height = Decimal(record.GetPropertyText("Using Font Height")) / 20;
    part.color = ParseTextColor(record.GetPropertyText("Text Color"));
    part.bold = part.italic = 0;
    part.alignment = editText ? Decimal(record.GetPropertyText("Align")) : 0;
    part.textKind = editText ? 2 : 1;
}

std::vector<int> SizeEntries(int size)
{
    std::vector<int> sizes(kTextSizes.begin(), kTextSizes.end());
    // Finds the first entry not below the size, which is both the duplicate check and the
    // insertion point that keeps the list ascending; kTextSizes must be sorted for this. With 12
    // and 14 as neighbours, 13 goes between them. A size of 0 or less adds nothing.
    const auto place = std::lower_bound(sizes.begin(), sizes.end(), size);
    if (size > 0 && (place == sizes.end() || *place != size)) sizes.insert(place, size);
    return sizes;
}

void FillForm(TextForm& form, const CReplaceText& part)
{
    // A line type outside kLineModes falls back to the first mode.
    form.lineMode = part.lineType >= 0 && part.lineType < int(kLineModes.size()) ? part.lineType : 0;
    form.editable = part.editable != 0;
    form.border = part.border != 0;
    form.selectable = part.selectable != 0;
    // An empty font name, like a height of 0 or less below, means the part has none, and the form
    // keeps its current value.
    if (!part.fontName.empty()) form.fontName = part.fontName;
    form.color = int32_t(0xFF000000u | uint32_t(part.color));
    if (part.height > 0) form.size = part.height;
    form.bold = part.bold != 0;
    form.italic = part.italic != 0;
    form.left = part.alignment == 0;
    form.right = part.alignment == 1;
    form.centre = part.alignment == 2;
}

void BuildReplaceText(CReplaceText& part, const TextForm& form, const CSWFTag& record)
{
    part.text = ToCrLf(form.text);
    part.editable = form.editable;
    part.selectable = form.selectable;
    part.border = form.border;
    part.lineType = form.lineMode;
    if (IsHtmlEditText(record)) {
        part.textKind = 3;
        return;
    }
    part.fontName = form.fontName;
    part.height = form.size;
    part.color = int32_t(0xFF000000u | uint32_t(form.color));
    part.bold = form.bold;
    part.italic = form.italic;
    // The inverse of FillForm's mapping: 0 left, 1 right, 2 centre. With no button set it is 0.
    part.alignment = form.left ? 0 : form.centre ? 2 : form.right ? 1 : 0;
    if (record.tagCode == TagCode::DefineEditText) {
        part.textKind = 2;
        return;
    }
    // Other text has no field behaviour, so the values copied from the form above are cleared
    // again.
    part.editable = part.selectable = part.border = 0;
    part.lineType = part.alignment = 0;
    part.textKind = 1;
}

std::string ToCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            // Skips the line feed of an existing pair, so it stays one break instead of becoming
            // two. A lone CR or LF also becomes one pair.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace kvx
