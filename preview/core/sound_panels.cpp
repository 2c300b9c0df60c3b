/*
 * Holds both ends of the invoke XML exchange between the program and its sound panels. The
 * program's end builds list, selection and play calls from the resource tree and answers panel
 * requests; the panel's end parses those calls into rows and writes the requests. Sounds are named
 * by tree handle in requests but by list position in selections, so a selection makes sense only
 * after the list it refers to. A pending replacement takes precedence over the stored sound
 * wherever a type or path is needed.
 */
#include "preview/core/sound_panels.h"

#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/sound_dump_buffer.h"
#include "preview/core/external_interface_xml.h"
#include "preview/core/xml_document.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"

#include <cstdlib>
#include <strings.h>

namespace kvx {

using namespace XML_FUNC;

namespace {

// The length test comes first, so that a text shorter than the suffix never yields a pointer
// before its start.
bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    const size_t length = std::char_traits<char>::length(suffix);
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, suffix) == 0;
}

std::string FileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Text(std::string text)
{
    CXmlString value;
    value.SetValue(std::move(text));
    return value.ToXml();
}

CXmlString StringValue(std::string text)
{
    CXmlString value;
    value.SetValue(std::move(text));
    return value;
}

CXmlNumber NumberValue(int32_t number)
{
    CXmlNumber value;
    value.SetValue(number);
    return value;
}

// The arguments of a call or request: each a number, a string or an array
// of them, numbers in either way of writing.
struct CallArgument {
    std::string kind;  // "number", "string", "array"
    std::string text;
    std::vector<std::string> items;  // array item texts
};

// Appends to the arguments given, so callers pass an empty vector. False means the XML did not
// load, and then neither output has been touched.
bool ReadCall(const std::string& xml, std::string& name, std::vector<CallArgument>& arguments)
{
    CXmlDocumentWrapper document;
    if (!document.LoadXml(xml)) return false;
    const CXmlNodeWrapper invoke = document.AsNode();
    name = invoke.GetValue("name");
    const CXmlNodeWrapper list = invoke.FindNode("arguments");
    for (int i = 0, n = list.NumNodes(); i < n; ++i) {
        const CXmlNodeWrapper node = list.GetNode(i);
        CallArgument argument{node.GetName(), node.GetText(), {}};
        // Each array child is a property wrapper whose first child holds the value: <property
        // id="0"><number>7</number></property> yields "7".
        if (argument.kind == "array")
            for (int j = 0, m = node.NumNodes(); j < m; ++j) argument.items.push_back(node.GetNode(j).GetNode(0).GetText());
        arguments.push_back(std::move(argument));
    }
    return true;
}

// The arguments are inserted as they are, so they must already be well-formed XML.
std::string Request(const char* name, const std::string& arguments)
{
    return std::string("<invoke name=\"") + name + "\" returntype=\"xml\"><arguments>" + arguments + "</arguments></invoke>";
}

} // namespace

std::string SoundItemType(const CResourceTree& tree, TreeItemId item)
{
    if (const EditSWFAndValue* edit = tree.pendingEdits.Lookup(item))
        return EndsWithNoCase(WideToNativeUtf8(edit->displayText), ".mp3") ? "mp3" : "wav";
    CSWFTag* const* record = std::get_if<CSWFTag*>(&tree.GetItemData(item));
    // The item data may hold something other than a tag, or a null tag; both count as format -1
    // rather than being dereferenced.
    const int format = record && *record ? GetSwfParser()->GetSoundFormat(**record) : -1;
    return CSoundDumpBuffer::IsWavWrittenFormat(format) ? "wav" : "mp3";
}

// Finds the file to play, reads its format for the description, and packs path, description and
// name in the order ReadSetSoundCall takes them apart. When the format cannot be read the call is
// still made, with an empty description.
std::string BuildSetSoundCall(const CResourceTree& tree, TreeItemId item)
{
    std::string path;
    bool wav = false;
    const EditSWFAndValue* edit = tree.pendingEdits.Lookup(item);
    if (edit) {
        path = WideToNativeUtf8(edit->displayText);
        wav = EndsWithNoCase(path, ".wav");
    } else {
        // Dump fills in the path and its result tells which of the two format lookups below
        // applies.
        wav = GetSoundDumpBuffer().Dump(tree, item, path);
    }
    if (path.empty()) return {};
    int khz = 0, kbps = 0, channels = 0;
    WavFormatInfo wave;
    Mp3FrameInfo stream;
    // A replacing file was never dumped: its own header tells.
    const bool waveKnown = wav && (edit ? ReadWavFormatInfo(path, wave) : GetSoundDumpBuffer().FindSoundInfo(path, wave));
    const bool streamKnown = !wav && (edit ? ReadMp3Info(path, stream) : GetSoundDumpBuffer().FindStreamInfo(path, stream));
    if (waveKnown) {
        khz = int(wave.sampleRate / 1000);
        // Widened to 64 bits before the multiplication, which could overflow 32. CD-quality sound
        // has 176400 bytes per second, giving 1411, and its rate of 44100 gives 44.
        kbps = int(uint64_t(wave.byteRate) * 8 / 1000);
        channels = wave.channels;
    } else if (streamKnown) {
        khz = stream.sampleRate / 1000;
        kbps = stream.bitRate;
        channels = stream.channels;
    }
    std::string description;
    if (channels > 0)
        description = std::to_string(khz) + "khz " + std::to_string(kbps) + "Kbps " + (channels == 1 ? "Mono" : "Stereo");
    // A WAV dump plays as its ".wav.mp3" encoding; it is named as the WAV.
    std::string name = FileName(path);
    // Dropping four characters turns "a.wav.mp3" into "a.wav"; the path sent keeps the full name,
    // since that is the file to open.
    if (wav && EndsWithNoCase(name, ".wav.mp3")) name.resize(name.size() - 4);
    CXmlFuncDesc call;
    call.SetName("setSound");
    call.AddArgument(StringValue(path));
    call.AddArgument(StringValue(description));
    call.AddArgument(StringValue(name));
    return call.ToXml();
}

// The calls must be delivered in the order returned: the panel rebuilds its rows unchecked on
// "sendData", and "setSelected" then marks them by position.
std::vector<std::string> SoundViewModel::ShowCalls(bool shown, uint32_t faceColour) const
{
    CXmlArray names, handles, types, selection;
    const TreeItemId sounds = tree_.GetCategoryItem(TreeCategory::Sound);
    if (shown && sounds != kNoItem) {
        const std::vector<TreeItemId>& items = tree_.GetChildren(sounds);
        for (size_t position = 0; position < items.size(); ++position) {
            const TreeItemId item = items[position];
            names.AddItem(StringValue(WideToNativeUtf8(tree_.GetItemText(item))));
            handles.AddItem(NumberValue(int32_t(item)));
            types.AddItem(StringValue(SoundItemType(tree_, item)));
            // The position counts all children, checked or not, so it matches the row index in the
            // three arrays above.
            if (tree_.GetCheckState(item) == kChecked) selection.AddItem(NumberValue(int32_t(position)));
        }
    }
    CXmlFuncDesc sendData;
    sendData.SetName("sendData");
    sendData.AddArgument(names);
    sendData.AddArgument(handles);
    sendData.AddArgument(types);
    sendData.AddArgument(StringValue("sound"));
    sendData.AddArgument(NumberValue(int32_t(faceColour)));
    CXmlFuncDesc setSelected;
    setSelected.SetName("setSelected");
    setSelected.AddArgument(selection);
    return {sendData.ToXml(), setSelected.ToXml()};
}

std::string SoundViewModel::SetSelectedCall(const std::vector<int>& positions)
{
    CXmlArray selection;
    for (int position : positions) selection.AddItem(NumberValue(position));
    CXmlFuncDesc call;
    call.SetName("setSelected");
    call.AddArgument(selection);
    return call.ToXml();
}

// Searches the current children instead of converting the handle back, so a stale handle or one
// from another category gives kNoItem. The comparison uses the same 32-bit narrowing with which
// ShowCalls sent the handles.
TreeItemId SoundViewModel::ListedItem(int64_t handle) const
{
    const TreeItemId sounds = tree_.GetCategoryItem(TreeCategory::Sound);
    if (sounds == kNoItem || handle <= 0) return kNoItem;
    for (TreeItemId item : tree_.GetChildren(sounds))
        if (int32_t(item) == handle) return item;
    return kNoItem;
}

std::optional<std::string> SoundViewModel::OnFlashCall(const std::string& request)
{
    CXmlFuncDesc call;
    call.SetRequest(request);
    const std::string name = call.GetName();
    CXmlArgumentList arguments;
    call.ParseArguments(arguments);
    // Handlers below read the number only under this test, so a request with no argument or
    // another kind is ignored.
    const bool hasNumber = !arguments.empty() && arguments[0].kind == VT_INT;
    if (strcasecmp(name.c_str(), "sendselectdata") == 0) {
        const TreeItemId sounds = tree_.GetCategoryItem(TreeCategory::Sound);
        // Checked before anything is cleared, so a malformed request leaves the tree's checks as
        // they were.
        if (sounds == kNoItem || arguments.empty() || (arguments[0].kind & XML_FUNC::VT_ARRAY) == 0) return std::nullopt;
        // Without the tree's notification: the panel knows its checks already.
        for (TreeItemId item : tree_.GetChildren(sounds)) tree_.SetCheckStateNoNotify(item, kUnchecked);
        for (int32_t handle : arguments[0].numbers)
            if (const TreeItemId item = ListedItem(handle)) tree_.SetCheckStateNoNotify(item, kChecked);
    } else if (strcasecmp(name.c_str(), "itemClick") == 0) {
        if (!hasNumber) return std::nullopt;
        // A handle of -1 stands for the tree's current selection, which is not looked up among the
        // sounds and so may be an item of another category.
        const TreeItemId item = arguments[0].number == -1 ? tree_.GetSelection() : ListedItem(arguments[0].number);
        if (item != kNoItem && actions_.showInfo) actions_.showInfo(item);
    } else if (strcasecmp(name.c_str(), "getsoundpath") == 0) {
        const TreeItemId item = hasNumber ? ListedItem(arguments[0].number) : kNoItem;
        if (item == kNoItem) return std::nullopt;
        std::string path;
        // A replacement is already a file on disk, so its own path is the answer and nothing is
        // dumped.
        if (const EditSWFAndValue* edit = tree_.pendingEdits.Lookup(item)) path = WideToNativeUtf8(edit->displayText);
        else GetSoundDumpBuffer().Dump(tree_, item, path);
        return Text(path);
    } else if (strcasecmp(name.c_str(), "itemDoubleClick") == 0) {
        const TreeItemId item = hasNumber ? ListedItem(arguments[0].number) : kNoItem;
        if (item != kNoItem && actions_.select) actions_.select(item);
    }
    return std::nullopt;
}

int64_t ReadCallNumber(const std::string& text)
{
    // Hex digits are read as a 32-bit pattern and then given a sign, so "0x1f" is 31 and
    // "0xffffffff" is -1. The size test requires at least one character after the prefix.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return int64_t(int32_t(uint32_t(std::strtoul(text.c_str() + 2, nullptr, 16))));
    return ReadDecimal(text);
}

// A recognised name returns true even when its arguments are too few to use; false is for
// unreadable XML or another call.
bool SoundListModel::OnCall(const std::string& call)
{
    std::string name;
    std::vector<CallArgument> arguments;
    if (!ReadCall(call, name, arguments)) return false;
    if (strcasecmp(name.c_str(), "sendData") == 0) {
        // The old rows go before the arguments are counted, so a "sendData" with fewer than three
        // leaves an empty list.
        items_.clear();
        if (arguments.size() < 3) return true;
        // Rows are built only as far as all three arrays reach: 3 names, 2 handles and 3 types
        // give 2 rows.
        const size_t count = std::min({arguments[0].items.size(), arguments[1].items.size(), arguments[2].items.size()});
        for (size_t i = 0; i < count; ++i)
            items_.push_back({arguments[0].items[i], ReadCallNumber(arguments[1].items[i]), arguments[2].items[i], false});
        // The colour is the fifth argument, after the "sound" text; without it the previous colour
        // stays.
        if (arguments.size() >= 5) colour_ = uint32_t(ReadCallNumber(arguments[4].text));
        return true;
    }
    if (strcasecmp(name.c_str(), "setSelected") == 0) {
        // The call carries the whole selection, so earlier checks are dropped first, and a call
        // without arguments unchecks every row.
        for (Item& item : items_) item.checked = false;
        if (!arguments.empty())
            for (const std::string& position : arguments[0].items) {
                const int64_t at = ReadCallNumber(position);
                // Positions outside the current rows are skipped; the sign is tested before the
                // conversion to size_t, which would make a negative value huge.
                if (at >= 0 && size_t(at) < items_.size()) items_[size_t(at)].checked = true;
            }
        return true;
    }
    return false;
}

// Changes only the panel's copy; the program learns of it through the next SelectDataRequest.
void SoundListModel::SetChecked(size_t index, bool checked)
{
    if (index < items_.size()) items_[index].checked = checked;
}

std::string SoundListModel::IsReadyRequest()
{
    return Request("isready", "");
}

std::string SoundListModel::SelectDataRequest() const
{
    std::string array = "<array>";
    // Ids number the checked rows without gaps: with rows 0 and 2 checked and handles 7 and 9,
    // property 0 holds 7 and property 1 holds 9.
    int id = 0;
    for (const Item& item : items_)
        if (item.checked)
            array += "<property id=\"" + std::to_string(id++) + "\"><number>" + std::to_string(item.handle) +
                     "</number></property>";
    return Request("sendselectdata", array + "</array>");
}

std::string SoundListModel::ItemRequest(const char* name, size_t index) const
{
    // A row that no longer exists gives an empty string, which callers must not send as a request.
    if (index >= items_.size()) return {};
    return Request(name, "<number>" + std::to_string(items_[index].handle) + "</number>");
}

// Accepts only a reply whose root is a string element. Unreadable XML and other value kinds give
// the same empty result as an empty path.
std::string SoundListModel::ReplyPath(const std::string& reply)
{
    CXmlDocumentWrapper document;
    if (!document.LoadXml(reply)) return {};
    const CXmlNodeWrapper node = document.AsNode();
    return node.GetName() == "string" ? node.GetText() : std::string();
}

std::optional<SoundPlayerCall> ReadSetSoundCall(const std::string& call)
{
    std::string name;
    std::vector<CallArgument> arguments;
    // Only the path is required; a missing description or name stays empty in the result.
    if (!ReadCall(call, name, arguments) || strcasecmp(name.c_str(), "setSound") != 0 || arguments.empty()) return std::nullopt;
    SoundPlayerCall result{arguments[0].text, {}, {}};
    if (arguments.size() > 1) result.description = arguments[1].text;
    if (arguments.size() > 2) result.name = arguments[2].text;
    return result;
}

} // namespace kvx
